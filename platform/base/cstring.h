// CString: the program's text value. Eight-bit characters, one per byte,
// always zero-terminated, so it hands itself to any call taking LPCSTR.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/base/wintypes.h"

#ifndef LoadString
#define LoadString LoadStringA
#endif

class CString {
public:
    CString() = default;
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    CString(const std::string& text) : text_(text) {}

    CString& operator=(LPCSTR text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    operator LPCSTR() const { return text_.c_str(); }
    LPCSTR GetString() const { return text_.c_str(); }
    const std::string& Str() const { return text_; }

    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }

    // Index outside the text reads as '\0'; SetAt outside it does nothing.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    int Compare(LPCSTR text) const;
    int CompareNoCase(LPCSTR text) const;

    // Counts are clamped to the text, as on Windows.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // -1 when not found.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    // Returns the number of replacements.
    int Replace(char from, char to);
    int Replace(LPCSTR from, LPCSTR to);

    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);

    // From the program's string table; FALSE (text unchanged) for an unknown id.
    // Named as the window system's macro spells it, so every file sees one name.
    BOOL LoadStringA(UINT id);

    // Direct access for calls that fill a character buffer: the buffer holds
    // at least minLength characters plus the terminator. ReleaseBuffer(-1)
    // takes the length up to the first zero.
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string text_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator<(const CString& a, const CString& b);
