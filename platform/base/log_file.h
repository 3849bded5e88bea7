// A file to write a log to, opened without ever blocking on the way: a FIFO
// with no reader or a device waiting for a peer must not hang the program
// that only wanted to log. One body per system (log_file_posix.cpp,
// log_file_win32.cpp).
#pragma once

#include <cstdio>
#include <string>

namespace logfile {

// A regular file is created or emptied; a character device (/dev/null, a
// terminal, NUL) is written as it is; anything else (a FIFO, a pipe, a
// socket, a directory) is refused. Null, with *pstrFailure saying why in
// words for a person, when the file cannot be had.
FILE* Open(const char* pszPath, std::string* pstrFailure);

}  // namespace logfile
