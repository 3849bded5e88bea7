#include "platform/afx/host.h"

#include <string>
#include <vector>

namespace {

// A DLGTEMPLATEEX and its items, laid out as the dialog manager reads them:
// words, with every item starting on a double word.
class TemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void DoubleWord(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const std::string& text) {
        const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
        if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
        for (wchar_t c : wide) Word(static_cast<WORD>(c));
    }
    void Ordinal(WORD id) {
        Word(0xFFFF);
        Word(id);
    }
    void AlignToDoubleWord() {
        if (words_.size() % 2) Word(0);
    }
    LPCDLGTEMPLATEA Data() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }

private:
    std::vector<WORD> words_;
};

void WriteItem(TemplateWriter& out, const user::DialogItemTemplate& item) {
    out.AlignToDoubleWord();
    out.DoubleWord(0);  // help id
    out.DoubleWord(item.exStyle);
    // The stand-in's templates leave these two to creation, as a resource script does.
    out.DoubleWord(item.style | WS_CHILD | WS_VISIBLE);
    for (short v : {item.x, item.y, item.cx, item.cy}) out.Word(static_cast<WORD>(v));
    out.DoubleWord(item.id);
    out.Text(item.className);
    if (item.imageId) out.Ordinal(item.imageId);
    else out.Text(item.text);
    out.Word(0);  // no creation data
}

TemplateWriter WriteTemplate(const user::DialogTemplate& tmpl) {
    TemplateWriter out;
    out.Word(1);       // version
    out.Word(0xFFFF);  // extended template
    out.DoubleWord(0); // help id
    out.DoubleWord(tmpl.exStyle);
    out.DoubleWord(tmpl.style);
    out.Word(static_cast<WORD>(tmpl.items.size()));
    for (short v : {tmpl.x, tmpl.y, tmpl.cx, tmpl.cy}) out.Word(static_cast<WORD>(v));
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(tmpl.caption);
    if (tmpl.style & DS_SETFONT) {
        out.Word(tmpl.pointSize);
        out.Word(FW_NORMAL);
        out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, character set
        out.Text(tmpl.fontFace);
    }
    for (const user::DialogItemTemplate& item : tmpl.items) WriteItem(out, item);
    return out;
}

HCURSOR g_cursorBeforeWait = nullptr;

}  // namespace

namespace afx::host {

HINSTANCE ProgramModule() { return GetModuleHandleA(nullptr); }

HWND CreateDialogFromTemplate(const user::DialogTemplate& tmpl, HWND parent, DLGPROC proc) {
    // The dialog manager is done with the template once the dialog exists.
    const TemplateWriter data = WriteTemplate(tmpl);
    return CreateDialogIndirectParamA(ProgramModule(), data.Data(), parent, proc, 0);
}

void ShowWaitCursor(bool on) {
    // The program is busy on its one thread while waiting, so no window
    // gets to answer WM_SETCURSOR with its own cursor meanwhile.
    if (on) {
        g_cursorBeforeWait = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    } else {
        SetCursor(g_cursorBeforeWait ? g_cursorBeforeWait : LoadCursorA(nullptr, IDC_ARROW));
        g_cursorBeforeWait = nullptr;
    }
}

CString ExecutableName() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return CString("application");
    const std::string name(path, length);
    return CString(name.substr(name.find_last_of("\\/") + 1));
}

void ShowCommandLineText(const std::string& text, bool bError, LPCSTR pszCaption) {
    std::string lines;
    for (char c : text) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    // Redirected to a file or a pipe: a window program has the handle too.
    DWORD dwWritten = 0;
    const HANDLE hOut = GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (hOut != nullptr && hOut != INVALID_HANDLE_VALUE && GetFileType(hOut) != FILE_TYPE_UNKNOWN &&
        WriteFile(hOut, lines.data(), static_cast<DWORD>(lines.size()), &dwWritten, nullptr))
        return;
    // Started from a command prompt, which got its prompt back as the program
    // started: the text goes below it. Access denied: the process has a
    // console already (Wine gives a window program its parent's).
    const bool bAttached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (bAttached || GetLastError() == ERROR_ACCESS_DENIED) {
        const HANDLE hConsole = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
        const std::string below = "\r\n" + lines;
        const bool bShown = hConsole != INVALID_HANDLE_VALUE &&
                            WriteConsoleA(hConsole, below.data(), static_cast<DWORD>(below.size()), &dwWritten, nullptr);
        if (hConsole != INVALID_HANDLE_VALUE) CloseHandle(hConsole);
        if (bAttached) FreeConsole();
        if (bShown) return;
    }
    // Started from Explorer or a shortcut.
    MessageBoxA(nullptr, text.c_str(), pszCaption, MB_OK | (bError ? MB_ICONERROR : MB_ICONINFORMATION));
}

bool IsReadableFile(LPCSTR path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace afx::host
