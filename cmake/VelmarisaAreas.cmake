# The areas of the client: each is one static library and one QML module Velmarisa.<Area>, standing on the
# core (Velmarisa.Core) and the design system (Velmarisa.Design), and on the other areas it names, never on
# one it does not. The uses form no cycle; velmarisa_check_areas() fails the configuration when they do, or
# when a source includes a header of, or a view imports, an area that its own area does not name.

# velmarisa_add_area(<area> [USES <areas...>]) — called in src/features/<area>/CMakeLists.txt. The C++ is
# the folder's *.cpp/*.h, the views its qml/*.qml (at the module's root; a view imports its own module
# for its C++ types).
function(velmarisa_add_area area)
  cmake_parse_arguments(A "" "" "USES" ${ARGN})
  string(SUBSTRING ${area} 0 1 first)
  string(SUBSTRING ${area} 1 -1 rest)
  string(TOUPPER ${first} first)
  set(uri Velmarisa.${first}${rest})
  set(target velmarisa_${area})

  file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
  file(GLOB views RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS qml/*.qml)
  foreach(view IN LISTS views)
    get_filename_component(name ${view} NAME)
    set_source_files_properties(${view} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()

  set(used_targets)
  set(used_modules)
  foreach(used IN LISTS A_USES)
    list(APPEND used_targets velmarisa_${used})
    get_property(used_uri GLOBAL PROPERTY VELMARISA_AREA_URI_${used})
    list(APPEND used_modules ${used_uri})
  endforeach()

  qt_add_library(${target} STATIC)
  qt_add_qml_module(${target}
    URI ${uri}
    VERSION 1.0
    SOURCES ${sources}
    QML_FILES ${views}
    IMPORTS QtQuick
    DEPENDENCIES Velmarisa.Core Velmarisa.Design ${used_modules}
  )
  set_target_properties(${target} ${target}plugin PROPERTIES POSITION_INDEPENDENT_CODE ON)
  velmarisa_precompile(${target})
  target_link_libraries(${target} PUBLIC velmarisa_core velmarisa_design ${used_targets})
  # The generated QML type registrations include each registered header by its bare name.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES ${QT_QML_OUTPUT_DIRECTORY}/Velmarisa/${first}${rest}/qmldir
          DESTINATION ${VELMARISA_QML_INSTALL_DIR}/Velmarisa/${first}${rest})

  set_property(GLOBAL APPEND PROPERTY VELMARISA_AREAS ${area})
  set_property(GLOBAL PROPERTY VELMARISA_AREA_USES_${area} ${A_USES})
  set_property(GLOBAL PROPERTY VELMARISA_AREA_URI_${area} ${uri})
  set_property(GLOBAL PROPERTY VELMARISA_AREA_DIR_${area} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Walks the uses from <area>; <path> is the chain that led here.
function(_velmarisa_walk_uses area path)
  if(area IN_LIST path)
    list(APPEND path ${area})
    list(JOIN path " -> " chain)
    message(FATAL_ERROR "The areas use each other in a cycle: ${chain}")
  endif()
  list(APPEND path ${area})
  get_property(uses GLOBAL PROPERTY VELMARISA_AREA_USES_${area})
  foreach(used IN LISTS uses)
    _velmarisa_walk_uses(${used} "${path}")
  endforeach()
endfunction()

# The areas that <file> reaches: its "features/<area>/" includes and its "import Velmarisa.<Area>" lines.
function(_velmarisa_reached_areas file out)
  file(STRINGS ${file} lines REGEX "^#include \"features/|^import Velmarisa\\.")
  set(reached)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include \"features/([a-z_]+)/")
      list(APPEND reached ${CMAKE_MATCH_1})
    elseif(line MATCHES "^import Velmarisa\\.([A-Za-z]+)")
      string(TOLOWER ${CMAKE_MATCH_1} module)
      if(NOT module STREQUAL "core" AND NOT module STREQUAL "design")
        list(APPEND reached ${module})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reached)
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Fails the configuration on a cycle between areas, on a use of an area that does not exist, and on a
# source that reaches an area its own does not name; the core and the design system reach none.
function(velmarisa_check_areas core_dir design_dir)
  get_property(areas GLOBAL PROPERTY VELMARISA_AREAS)
  foreach(area IN LISTS areas)
    get_property(uses GLOBAL PROPERTY VELMARISA_AREA_USES_${area})
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST areas)
        message(FATAL_ERROR "The area ${area} uses ${used}, which is not an area (or is added after it)")
      endif()
    endforeach()
    _velmarisa_walk_uses(${area} "")

    get_property(dir GLOBAL PROPERTY VELMARISA_AREA_DIR_${area})
    file(GLOB files ${dir}/*.cpp ${dir}/*.h ${dir}/qml/*.qml)
    foreach(file IN LISTS files)
      _velmarisa_reached_areas(${file} reached)
      foreach(other IN LISTS reached)
        if(NOT other STREQUAL area AND NOT other IN_LIST uses)
          message(FATAL_ERROR "${file} uses the area ${other}, which ${area} does not name in its USES")
        endif()
      endforeach()
    endforeach()
  endforeach()

  file(GLOB_RECURSE files ${core_dir}/*.cpp ${core_dir}/*.h ${design_dir}/*.cpp ${design_dir}/*.h
                          ${design_dir}/*.qml)
  foreach(file IN LISTS files)
    _velmarisa_reached_areas(${file} reached)
    if(reached)
      message(FATAL_ERROR "${file} uses the area ${reached}: the core and the design system know no area")
    endif()
  endforeach()
endfunction()
