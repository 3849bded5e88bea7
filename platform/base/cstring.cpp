/*
 * A text value over std::string in which null pointers count as empty text and positions are
 * clamped or ignored instead of faulting. Left and Right reduce to Mid, and Format to FormatV, so
 * their edge cases are settled there. A caller that writes through GetBuffer must call
 * ReleaseBuffer afterwards, since until then the length counts the whole buffer and not the text
 * in it.
 */
#include "platform/base/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/base/resources.h"

namespace {

LPCSTR OrEmpty(LPCSTR text) { return text ? text : ""; }

}  // namespace

CString::CString(LPCSTR text) : text_(OrEmpty(text)) {}

CString::CString(LPCSTR text, int length) {
    // strnlen stops at a zero, so "ab" with length 5 gives two characters and nothing past its
    // terminator is read.
    if (text && length > 0) text_.assign(text, strnlen(text, static_cast<std::size_t>(length)));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) text_.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text) {
    text_ = OrEmpty(text);
    return *this;
}

CString& CString::operator=(char ch) {
    text_.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    text_ += text.text_;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    text_ += OrEmpty(text);
    return *this;
}

CString& CString::operator+=(char ch) {
    text_ += ch;
    return *this;
}

char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return '\0';
    return text_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index >= 0 && index < GetLength()) text_[static_cast<std::size_t>(index)] = ch;
}

int CString::Compare(LPCSTR text) const { return std::strcmp(text_.c_str(), OrEmpty(text)); }

int CString::CompareNoCase(LPCSTR text) const { return strcasecmp(text_.c_str(), OrEmpty(text)); }

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    // Clamped before the start is computed from it: on "abc", Right(5) becomes Mid(0, 3).
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    first = std::clamp(first, 0, GetLength());
    // Limited to what remains after first: on "abcdef", Mid(4, 10) keeps count 2 and returns "ef".
    count = std::clamp(count, 0, GetLength() - first);
    return CString(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    auto pos = text_.find(ch, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR sub, int start) const {
    // Here start may equal the length, unlike in the character search, so an empty sub is still
    // found at the end.
    if (!sub || start < 0 || start > GetLength()) return -1;
    auto pos = text_.find(sub, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    auto pos = text_.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper() {
    // toupper accepts only unsigned char values and EOF; without the inner cast, bytes above 0x7F
    // would arrive negative where char is signed.
    for (char& c : text_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : text_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::TrimLeft() {
    auto first = std::find_if(text_.begin(), text_.end(),
                              [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    text_.erase(text_.begin(), first);
    return *this;
}

CString& CString::TrimRight() {
    while (!text_.empty() && std::isspace(static_cast<unsigned char>(text_.back()))) text_.pop_back();
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

int CString::Replace(char from, char to) {
    int count = 0;
    for (char& c : text_) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR from, LPCSTR to) {
    // An empty needle matches at every position, so the loop below would never end.
    if (!from || !*from) return 0;
    // Copies, since from or to may point into text_, which the loop rewrites.
    const std::string needle(from);
    const std::string replacement(OrEmpty(to));
    int count = 0;
    // Resumes behind the inserted text, so a replacement containing the needle is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa" and counts 2.
    for (std::size_t pos = text_.find(needle); pos != std::string::npos;
         pos = text_.find(needle, pos + replacement.size())) {
        text_.replace(pos, needle.size(), replacement);
        ++count;
    }
    return count;
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
    va_list measure;
    // Each vsnprintf uses up its va_list, so the measuring pass takes a copy and leaves args for
    // the second.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, OrEmpty(format), measure);
    va_end(measure);
    if (length < 0) {
        text_.clear();
        return;
    }
    // The extra byte takes the terminator and is cut off again below. Formatting into a separate
    // string keeps arguments that point into this CString intact until the work is done.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), OrEmpty(format), args);
    text.resize(static_cast<std::size_t>(length));
    text_ = std::move(text);
}

BOOL CString::LoadStringA(UINT id) {
    const std::string* text = res::FindString(id);
    if (!text) return FALSE;
    text_ = *text;
    return TRUE;
}

LPSTR CString::GetBuffer(int minLength) {
    // Grows but does not shrink: "abc" with minLength 10 has length 10, zero-filled, until
    // ReleaseBuffer(-1) cuts it back at the first zero.
    if (minLength > GetLength()) text_.resize(static_cast<std::size_t>(minLength), '\0');
    return text_.data();
}

LPSTR CString::GetBufferSetLength(int length) {
    text_.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
    return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A length above the current one changes nothing, because of the min below.
    if (newLength < 0) newLength = static_cast<int>(std::strlen(text_.c_str()));
    text_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) { return CString(a.Str() + b.Str()); }
CString operator+(const CString& a, LPCSTR b) { return CString(a.Str() + OrEmpty(b)); }
CString operator+(LPCSTR a, const CString& b) { return CString(OrEmpty(a) + b.Str()); }
CString operator+(const CString& a, char b) { return CString(a.Str() + b); }
CString operator+(char a, const CString& b) { return CString(a + b.Str()); }

// Compares the full stored length, whereas Compare stops at the first zero.
bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
bool operator==(const CString& a, LPCSTR b) { return a.Str() == OrEmpty(b); }
bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
