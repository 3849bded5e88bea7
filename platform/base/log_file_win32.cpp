#include "platform/base/log_file.h"

#include <fcntl.h>
#include <io.h>

#include "platform/base/wintypes.h"

namespace logfile {
namespace {

std::string SystemMessage(DWORD dwError) {
    char szText[256] = {};
    DWORD nLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0,
                                   szText, sizeof szText, nullptr);
    while (nLength > 0 && (szText[nLength - 1] == '\r' || szText[nLength - 1] == '\n' || szText[nLength - 1] == '.'))
        --nLength;
    return nLength > 0 ? std::string(szText, nLength) : "system error " + std::to_string(dwError);
}

}  // namespace

FILE* Open(const char* pszPath, std::string* pstrFailure) {
    // A named pipe whose server is busy fails at once rather than waiting.
    HANDLE hFile = CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        *pstrFailure = SystemMessage(GetLastError());
        return nullptr;
    }
    std::string failure;
    switch (GetFileType(hFile)) {
        case FILE_TYPE_DISK:
            if (!SetEndOfFile(hFile)) failure = SystemMessage(GetLastError());
            break;
        case FILE_TYPE_CHAR: break;
        default: failure = "not a file or a character device"; break;
    }
    const int fd = failure.empty() ? _open_osfhandle(reinterpret_cast<intptr_t>(hFile), _O_WRONLY | _O_TEXT) : -1;
    if (fd < 0) {
        if (failure.empty()) failure = "the file cannot be written";
        CloseHandle(hFile);
        *pstrFailure = failure;
        return nullptr;
    }
    FILE* pFile = _fdopen(fd, "w");
    if (pFile == nullptr) {
        _close(fd);
        *pstrFailure = "the file cannot be written";
    }
    return pFile;
}

}  // namespace logfile
