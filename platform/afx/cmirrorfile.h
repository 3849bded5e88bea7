// CMirrorFile: a file that is written as a whole or not at all. Opened with
// modeCreate, it writes a new file with a name of its own beside the one
// named, and Close() syncs it and puts it in the old one's place in one step
// (rename on Linux, ReplaceFile on Windows): a reader, a second writer, a
// crash or a full disk never meets half a file. A symbolic link is
// followed, so the link stays and its target gets the contents; the new
// file keeps the old one's mode and owner (on Windows its attributes and
// security).
//
// Where a new file would lose something it writes in place instead (no
// truncation before the write; Close() cuts the file to what was written
// and syncs it): when the directory takes no new file but the file may be
// written, when the file has other hard links, and (Linux) when its owner
// cannot be kept. Without modeCreate it opens the file as CFile does.
#pragma once

#include <string>

#include "platform/afx/cfile.h"

class CMirrorFile : public CFile {
public:
    CMirrorFile() = default;
    // Drops the new file unless Close() put it in place.
    ~CMirrorFile() override;

    // With modeCreate, fails and leaves everything as it was when the name,
    // after its links, is something other than a regular file, or a file
    // this process may not write, or when neither a new file nor an
    // in-place write is possible. The sharing flags change nothing: no other
    // opener ever sees the new file.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Puts the contents written in place; when that fails the old file
    // stays whole and the new one is removed.
    void Close() override;
    // Drops the new file, leaving the old one as it was. Bytes already
    // written in place stay.
    void Abort() override;

private:
    std::string mirrorName_;  // the new file while it is ours; empty otherwise
    std::string targetName_;  // the file the new one replaces
    bool inPlace_ = false;
};
