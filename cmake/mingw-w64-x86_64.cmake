# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix thread
# flavour (std::thread and std::mutex over winpthread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FB_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FB_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FB_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FB_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FB_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One file that runs anywhere: the C and C++ runtimes and winpthread are
# linked in, so the program imports nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
