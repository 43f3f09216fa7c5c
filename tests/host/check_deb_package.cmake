# CPack's .deb of the player, unpacked into a scratch root: the installed player finds its libraries and its
# QML module where the package put them and reaches its first frame.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cpack failed with ${code}: ${output}")
endif()
file(GLOB packages ${WORK_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb, found: ${packages}")
endif()

execute_process(COMMAND dpkg-deb --field ${packages} Package Version Depends OUTPUT_VARIABLE fields
                RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT fields MATCHES "Package: velmarisa" OR NOT fields MATCHES "libqt6quick6"
   OR NOT fields MATCHES "qml6-module-qtquick-controls")
  message(FATAL_ERROR "the package's control fields lack the player's dependencies:\n${fields}")
endif()

set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg-deb -x ${packages} ${root} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed with ${code}")
endif()
set(player ${root}/opt/velmarisa/bin/velmarisa_player)
if(NOT EXISTS ${player})
  message(FATAL_ERROR "the package has no ${player}")
endif()
execute_process(COMMAND ${player} --exit-after-first-frame RESULT_VARIABLE code ERROR_VARIABLE errors TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed player exited with ${code}: ${errors}")
endif()
# The package, its staging and the unpacked root hold the player three times over: not kept once it runs.
file(REMOVE_RECURSE ${WORK_DIR})
