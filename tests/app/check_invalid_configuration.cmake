# A player built for production with a plain-HTTP API address refuses to start and says why.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja
                        -DCMAKE_BUILD_TYPE=Debug -DAPP_ENV=production -DAPI_BASE_URL=http://api.example.org
                        -DWEBSOCKET_URL=wss://api.example.org/v1/realtime
                        -DVELMARISA_BUILD_TESTS=OFF -DVELMARISA_BUILD_BENCH=OFF
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "configure failed with ${code}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target velmarisa_player
                RESULT_VARIABLE code OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "build failed with ${code}: ${log}")
endif()
execute_process(COMMAND ${BUILD_DIR}/bin/velmarisa_player
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(code EQUAL 0)
  message(FATAL_ERROR "the misconfigured player started")
endif()
if(NOT err MATCHES "Production API_BASE_URL must use HTTPS")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(err MATCHES "app.configure")
  message(FATAL_ERROR "a diagnostics event was written before the configuration was valid")
endif()
