#include "app/settings_file.h"

#include <cstdio>
#include <string>

BOOL SaveAtomically(LPCSTR fileName, const std::function<void(CArchive&)>& write) {
    // A file there that may not be written (read-only) stays as it is, as
    // an in-place write would leave it; the rename alone would replace it.
    CFileException error;
    CFile existing;
    if (!existing.Open(fileName, CFile::modeWrite, &error) && error.m_cause != CFileException::fileNotFound) {
        return FALSE;
    }
    existing.Close();

    const std::string tempName = std::string(fileName) + ".tmp";
    CFile file;
    // Exclusive, so that two copies of the program saving at once cannot
    // interleave their bytes in the one temporary file.
    if (!file.Open(tempName.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return FALSE;
    bool written = false;
    {
        CArchive ar(&file, CArchive::store, 4096);
        write(ar);
        ar.Close();
        written = !ar.IsError();
    }
    written = written && file.Flush();
    file.Close();
    if (!written || std::rename(tempName.c_str(), fileName) != 0) {
        std::remove(tempName.c_str());
        return FALSE;
    }
    return TRUE;
}
