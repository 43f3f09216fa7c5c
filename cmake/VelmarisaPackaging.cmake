# Packages of the player from the install rules: an NSIS installer on Windows (with Qt's runtime as
# windeployqt lays it out and a Start-menu shortcut), a .deb on Linux. `cpack` in the build folder.

set(CPACK_PACKAGE_NAME "velmarisa")
set(CPACK_PACKAGE_VENDOR "Велмариса")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Велмариса — турниры по викторинам")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}.${VELMARISA_BUILD_NUMBER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Velmarisa")
# The Start-menu shortcut: program name, then the shortcut's label.
set(CPACK_PACKAGE_EXECUTABLES "velmarisa_player" "Велмариса")

if(WIN32)
  # Qt's libraries, plugins and QML modules beside the program, where windeployqt puts them; the other
  # libraries the program and its module load (QCoro, QtKeychain, GMP), found in the bin folders of the
  # CMAKE_PREFIX_PATH prefixes.
  find_program(VELMARISA_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
  set(bin "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}")
  install(CODE "
    execute_process(COMMAND \"${VELMARISA_WINDEPLOYQT}\" --qmldir \"${PROJECT_SOURCE_DIR}/src\"
                            \"${bin}/velmarisa_player.exe\" \"${bin}/$<TARGET_FILE_NAME:app>\"
                    COMMAND_ERROR_IS_FATAL ANY)")
  set(dependency_dirs)
  foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND dependency_dirs ${prefix}/bin)
  endforeach()
  install(TARGETS velmarisa_player app
          RUNTIME_DEPENDENCIES
            DIRECTORIES ${dependency_dirs}
            PRE_EXCLUDE_REGEXES "api-ms-.*" "ext-ms-.*"
            POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(CPACK_GENERATOR "NSIS")
  set(CPACK_NSIS_DEFINES "Unicode true")
  set(CPACK_NSIS_DISPLAY_NAME "Велмариса")
  set(CPACK_NSIS_PACKAGE_NAME "Велмариса")
  set(CPACK_NSIS_MUI_ICON "${VELMARISA_PROGRAM_ICON}")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\velmarisa_player.exe")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
else()
  set(CPACK_GENERATOR "DEB")
  # The program, its libraries and its QML module keep their relative layout under one folder of its own.
  set(CPACK_PACKAGING_INSTALL_PREFIX "/opt/velmarisa")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velmarisa <dev@velmarisa.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION "games")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/lib")
  # The QML modules are loaded at run time, so no library dependency names them.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, \
qml6-module-qtquick-shapes, qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, \
qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qt5compat-graphicaleffects, qt6-qpa-plugins, \
qt6-image-formats-plugins, libqt6svg6, gnome-keyring | kwalletmanager")
endif()

include(CPack)
