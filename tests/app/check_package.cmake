# Builds the Debian package from the build tree with CPack, unpacks it into
# a temporary root (dpkg-deb -x) and checks it: every program under
# /usr/bin, stripped, the desktop entry pointing at /usr/bin; the unpacked
# program answers --version; the declared dependencies name the libraries
# the programs link, and the package of the dialog faces; every program has
# its manual page, listing every option its --help lists; the changelog, the
# copyright file and the icon from 16 to 256 pixels are there; and lintian
# finds no error and no warning but those about the licence, which the
# project has not chosen yet.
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

string(REPLACE "|" ";" program_list "${PROGRAMS}")
foreach(program IN LISTS program_list)
  set(page "${WORK}/root/usr/share/man/man1/${program}.1.gz")
  if(NOT EXISTS "${page}")
    message(FATAL_ERROR "no manual page: usr/share/man/man1/${program}.1.gz")
  endif()
  # The page as man shows it, in lines long enough that no option is broken.
  execute_process(COMMAND sh -c "zcat '${page}' | groff -man -Tutf8 -P-cbou -rLL=300n -rHY=0 -ww"
                  OUTPUT_VARIABLE shown ERROR_VARIABLE warnings RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff does not render the page of ${program} cleanly (${result}):\n${warnings}")
  endif()
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY "${WORK}/root/usr/bin/${program}" --help
                  OUTPUT_VARIABLE help RESULT_VARIABLE result)
  string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
  list(LENGTH options count)
  if(NOT result EQUAL 0 OR count EQUAL 0)
    message(FATAL_ERROR "${program} --help gave ${result} and no options:\n${help}")
  endif()
  foreach(option IN LISTS options)
    string(STRIP "${option}" option)
    string(FIND "${shown}" "\n       ${option}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page of ${program} does not list ${option}, which its --help does:\n${shown}")
    endif()
  endforeach()
endforeach()

set(doc "${WORK}/root/usr/share/doc/fieldbus-configurator")
execute_process(COMMAND zcat "${doc}/changelog.gz" OUTPUT_VARIABLE changelog RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT changelog MATCHES "^fieldbus-configurator \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's first entry is not version ${VERSION}: ${changelog}")
endif()
if(NOT EXISTS "${doc}/copyright")
  message(FATAL_ERROR "no copyright file")
endif()
foreach(size 16 32 48 64 128 256)
  set(icon "${WORK}/root/usr/share/icons/hicolor/${size}x${size}/apps/fieldbus-configurator.png")
  execute_process(COMMAND identify -format "%wx%h" "${icon}" OUTPUT_VARIABLE dimensions RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dimensions STREQUAL "${size}x${size}")
    message(FATAL_ERROR "the ${size}-pixel icon is '${dimensions}' (${result})")
  endif()
endforeach()

# Errors and warnings only; the licence is still to be chosen.
execute_process(COMMAND lintian --tag-display-limit 0 --fail-on none "${packages}"
                OUTPUT_VARIABLE findings ERROR_VARIABLE lintian_errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian did not run (${result}): ${lintian_errors}")
endif()
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" complaints "${findings}")
foreach(complaint IN LISTS complaints)
  if(NOT complaint MATCHES "licen[cs]e|copyright")
    message(FATAL_ERROR "lintian:\n${findings}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
