# The host's own Win32 code, free of Qt: built into the Windows player, and into a test program by the
# cross build on Linux (win32/cross). Both include this file.

set(VELMARISA_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR})

# velmarisa_add_win32_layer(<target>) — the static library of the layer.
function(velmarisa_add_win32_layer target)
  add_library(${target} STATIC
    ${VELMARISA_WIN32_DIR}/com_apartment.cpp
    ${VELMARISA_WIN32_DIR}/console.cpp
    ${VELMARISA_WIN32_DIR}/program_icon.cpp
    ${VELMARISA_WIN32_DIR}/title_bar_theme.cpp
    ${VELMARISA_WIN32_DIR}/window_cloak.cpp
    ${VELMARISA_WIN32_DIR}/window_placement.cpp)
  target_include_directories(${target} PUBLIC ${VELMARISA_WIN32_DIR})
  target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  target_link_libraries(${target} PUBLIC dwmapi shcore advapi32 ole32 user32)
endfunction()

# velmarisa_add_program_resources(<executable> <icon.ico> <version x.y.z> <build number>) — the icon
# (resource 101), the version record x.y.z.build ("x.y.z+build", product name "Велмариса") and the manifest.
function(velmarisa_add_program_resources target icon version build)
  set(VELMARISA_PROGRAM_ICON ${icon})
  string(REPLACE "." "," VELMARISA_VERSION_COMMAS "${version},${build}")
  set(VELMARISA_VERSION_TEXT "${version}+${build}")
  if(MSVC)
    # MSVC's linker writes the manifest resource itself, from the manifests among the sources.
    set(VELMARISA_MANIFEST_RESOURCE "")
    target_sources(${target} PRIVATE ${VELMARISA_WIN32_DIR}/player.manifest)
  else()
    set(VELMARISA_MANIFEST_RESOURCE "1 24 \"${VELMARISA_WIN32_DIR}/player.manifest\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${VELMARISA_WIN32_DIR}/player.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${icon} ${VELMARISA_WIN32_DIR}/player.manifest)
endfunction()
