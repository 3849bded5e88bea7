# Installs the build tree into a fresh prefix and checks that the program,
# its desktop entry and its icon land where a desktop looks for them, with
# fieldbus-ctl beside it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/fieldbus-configurator bin/fieldbus-ctl
             share/applications/fieldbus-configurator.desktop
             share/icons/hicolor/64x64/apps/fieldbus-configurator.png)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/fieldbus-configurator.desktop" entry)
if(NOT entry MATCHES "Exec=fieldbus-configurator" OR NOT entry MATCHES "Icon=fieldbus-configurator")
  message(FATAL_ERROR "the desktop entry does not name the installed program and icon")
endif()
file(REMOVE_RECURSE "${PREFIX}")
