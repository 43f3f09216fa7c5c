# Precompiled headers: the Qt and QCoro headers that most sources of a target include are parsed once per
# target instead of once per source. The tests share one: tests/CMakeLists.txt gives every test the same
# libraries, so that the compiler accepts it for all of them (-Winvalid-pch turns a refusal into an error).

# velmarisa_precompile(<targets...>)
function(velmarisa_precompile)
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/precompiled.h)
  endforeach()
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Winvalid-pch)
endif()
