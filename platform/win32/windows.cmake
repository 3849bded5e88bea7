# The Windows build, included by the top CMakeLists.txt with the mingw-w64
# toolchain (cmake/mingw-w64-x86_64.cmake). The system replaces the stand-in's
# window system, painter, displays and serial calls; the program's folders,
# platform/afx and platform/base are the same sources as on Linux.
include_directories(${PROJECT_SOURCE_DIR}/platform/win32/include ${PROJECT_SOURCE_DIR})
# The system's min and max macros would shadow std::min and std::max.
add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

# nlohmann/json is header-only and needs nothing but the C++ library: its
# folder alone, without the rest of the host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/host-headers)

set(FIELDBUS_LAYERS platform/win32 platform/base platform/dialog platform/afx device ctl controls resources pages app)
foreach(layer IN LISTS FIELDBUS_LAYERS)
  add_subdirectory(${layer})
endforeach()

# GoogleTest from the sources Debian's libgtest-dev ships, built for Windows.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Tests that run under Wine against the simulated instrument (scripts/wine-test).
add_subdirectory(tests/wine)
add_subdirectory(tests/layout)
add_subdirectory(tests/conformance)
add_subdirectory(tests/behaviour)
add_subdirectory(tests/pages)

# A window program, not a console one, at the top of the build folder.
set_target_properties(fieldbus-configurator PROPERTIES WIN32_EXECUTABLE ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(fieldbus-configurator PRIVATE fb_windows_resources)
# fieldbus-ctl stays a console program, beside it.
set_target_properties(fieldbus-ctl PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
