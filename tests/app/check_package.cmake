# Builds the Debian package from the build tree with CPack, unpacks it into
# a temporary root (dpkg-deb -x) and checks it: every program under
# /usr/bin, stripped, the desktop entry pointing at /usr/bin; the unpacked
# program answers --version; the declared dependencies name the libraries
# the programs link, and the package of the dialog faces.
#   cmake -DBUILD_DIR=... -DWORK=... -DPROGRAMS=a|b|c -DVERSION=x.y.z -P check_package.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_programs.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}\n${output}")
endif()
file(GLOB packages "${WORK}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${WORK}, found ${count}")
endif()
execute_process(COMMAND dpkg-deb -x "${packages}" "${WORK}/root" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${result}")
endif()
check_programs("${WORK}/root/usr")
check_desktop_entry("${WORK}/root/usr" "/usr")

execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${WORK}/root/usr/bin/fieldbus-configurator" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version STREQUAL "fieldbus-configurator ${VERSION}\n")
  message(FATAL_ERROR "the unpacked program's --version gave ${result}: '${version}'")
endif()

execute_process(COMMAND dpkg-deb -f "${packages}" Depends OUTPUT_VARIABLE depends)
foreach(library libc6 libsdl2-2.0-0 libfreetype6 libfontconfig1 libpng16-16 libmodbus5 fonts-wine)
  if(NOT depends MATCHES "(^|, )${library}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${library}: ${depends}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
