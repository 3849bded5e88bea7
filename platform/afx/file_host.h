// What CFile and CMirrorFile ask of the system's file calls, where POSIX and
// Windows answer in different ways. file_host_posix.cpp fills it on Linux,
// file_host_win32.cpp on Windows; cfile.cpp and cmirrorfile.cpp are the same
// source on both. A file is a descriptor (an int; the C runtime's on
// Windows), -1 when there is none.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace afx::file {

// Why a call failed: CFileException's cause and the system's own code.
struct Failure {
    int cause = 0;
    LONG osError = 0;
};

// Opens a regular file with CFile's mode flags; anything else (a directory,
// a FIFO, a device) fails at once and is left as it is. The sharing flags
// are honoured as cfile.h describes for each system, and modeCreate's
// truncation waits until the file is known to be a regular one this open
// may have, so a refused open destroys nothing.
int Open(const char* path, UINT openFlags, Failure& failure);
// Bytes moved, or -1; a read returns fewer at the end of the file.
long Read(int fd, void* buffer, UINT count);
long Write(int fd, const void* buffer, UINT count);
// from is CFile::begin, current or end; the new position, or -1.
LONGLONG Seek(int fd, LONGLONG offset, UINT from);
// The file's length, or -1.
LONGLONG Length(int fd);
bool Truncate(int fd, ULONGLONG length);
// The file's contents reach the disk.
bool Sync(int fd);
bool Close(int fd);

// A file about to be replaced whole: where the name ends (after its links),
// and the old file there opened for an in-place write when it is a regular
// file this process may write. fd is -1 when there is no file (failure then
// says fileNotFound) or when it may not be written (failure says why).
struct Target {
    std::string path;
    int fd = -1;
    // The old file has other hard links, so a new file would split them.
    bool sharedByLinks = false;
};
Target OpenTarget(const char* name, Failure& failure);
// A new, empty file of that name (beside target.path) that no one else has
// opened, with the old file's owner and mode where the system keeps them on
// the new file; its descriptor, or -1 with nothing left behind and taken
// true when the name was in use already.
int CreateNew(const Target& target, const std::string& name, bool& taken, Failure& failure);
// Puts the closed file name in target's place in one step; false leaves
// both as they were.
bool PutInPlace(const std::string& name, const std::string& target);
void Remove(const std::string& name);

}  // namespace afx::file
