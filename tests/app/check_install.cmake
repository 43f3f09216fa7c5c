# After cmake --install the player still finds its QML module and reaches its first frame.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install failed with ${code}")
endif()
execute_process(COMMAND ${PREFIX}/bin/velmarisa_player --exit-after-first-frame
                RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "installed player exited with ${code}: ${errors}")
endif()
