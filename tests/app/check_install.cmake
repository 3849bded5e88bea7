# Installs the build tree into a fresh prefix and checks that every program
# lands in bin/ stripped, and the desktop entry and icon where a desktop
# looks for them, the entry naming the program by its full path.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAMS=a|b|c -P check_install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_programs.cmake)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
check_programs("${PREFIX}")
check_desktop_entry("${PREFIX}" "${PREFIX}")
file(REMOVE_RECURSE "${PREFIX}")
