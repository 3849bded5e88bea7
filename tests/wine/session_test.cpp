// A technician's whole session with the real program under Wine, driven from
// outside as a person would: the windows are found with the system's own
// calls, buttons are pressed by the commands they send, message boxes are
// read and answered. scripts/wine-test names the program in
// FIELDBUS_CONFIGURATOR_EXE and puts a PROFIBUS card at slave 255 behind
// COM6, node address 12, firmware "PB-Card 1.07"; the technician last used
// COM6, as fieldbus.dat remembers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/app_ids.h"
#include "device/fieldbus_device.h"
#include "pages/page_resources.h"

namespace {

using namespace std::chrono_literals;

// Generous: a first start under Wine on a busy machine takes seconds.
constexpr auto kPatience = 60s;

// Asked of the window itself: an edit keeps its text where another
// process's GetWindowText does not look.
std::string TextOf(HWND hwnd) {
    char text[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                        static_cast<UINT>(std::chrono::milliseconds(kPatience).count()), &ignored);
    return text;
}

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// The running program; ended on every way out of a test.
class Program {
public:
    Program(const std::string& exe, const std::string& directory) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string command = "\"" + exe + "\"";
        m_started = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   directory.c_str(), &startup, &m_process);
    }
    ~Program() {
        if (!m_started) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.hProcess, 99);
            WaitForSingleObject(m_process.hProcess, INFINITE);
        }
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return m_started; }
    // The control of one of the program's dialogs that has its keyboard
    // focus (a combo box for its edit field); 0 when none.
    int FocusedControl() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(m_process.dwThreadId, &info)) return 0;
        for (HWND w = info.hwndFocus; w; w = GetParent(w)) {
            HWND parent = GetParent(w);
            if (parent && ClassOf(parent) == "#32770") return GetDlgCtrlID(w);
        }
        return 0;
    }
    // The focused control once it is `id`, or whichever holds the focus
    // when the program has not moved it there in time.
    int WaitForFocus(int id) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (FocusedControl() != id && Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return FocusedControl();
    }
    bool Running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD Id() const { return m_process.dwProcessId; }
    // The exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD WaitForExit() const {
        WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(std::chrono::milliseconds(kPatience).count()));
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

    // A visible top-level window of the program that matches; null when none
    // appeared while the program ran.
    template <typename Match>
    HWND WaitForWindow(Match match) const {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (Running() && std::chrono::steady_clock::now() < deadline) {
            for (HWND hwnd : TopLevelWindows())
                if (match(hwnd)) return hwnd;
            std::this_thread::sleep_for(10ms);
        }
        return nullptr;
    }
    // Both of the program's dialogs carry one title; a control tells them apart.
    HWND WaitForDialogWith(int controlId) const {
        return WaitForWindow([&](HWND hwnd) { return ClassOf(hwnd) == "#32770" && GetDlgItem(hwnd, controlId); });
    }
    // A message box: a dialog the given window owns.
    HWND WaitForMessageBox(HWND owner) const {
        return WaitForWindow([&](HWND hwnd) {
            return hwnd != owner && GetWindow(hwnd, GW_OWNER) == owner && ClassOf(hwnd) == "#32770";
        });
    }

private:
    std::vector<HWND> TopLevelWindows() const {
        struct Search {
            DWORD process;
            std::vector<HWND> found;
        } search{Id(), {}};
        EnumWindows(
            [](HWND hwnd, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD process = 0;
                GetWindowThreadProcessId(hwnd, &process);
                if (process == s->process && IsWindowVisible(hwnd)) s->found.push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

// Any descendant with that control id.
HWND FindControl(HWND dialog, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(hwnd) != s->id || !IsWindowVisible(hwnd)) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What a click on an enabled button sends its dialog. Posted: the program
// runs the command, and any message box in it, on its own time.
::testing::AssertionResult Press(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (!button || !IsWindowVisible(button)) return ::testing::AssertionFailure() << "no button " << id;
    if (!IsWindowEnabled(button)) return ::testing::AssertionFailure() << "button " << id << " is disabled";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return ::testing::AssertionSuccess();
}

// What a message box says: the text of its statics.
std::string MessageBoxText(HWND box) {
    std::string text;
    EnumChildWindows(
        box,
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (ClassOf(hwnd) == "Static" && !TextOf(hwnd).empty()) *reinterpret_cast<std::string*>(param) += TextOf(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// The message box's text, then its OK pressed; waits until it has gone.
std::string AnswerMessageBox(const Program& program, HWND owner) {
    HWND box = program.WaitForMessageBox(owner);
    if (!box) return "(no message box)";
    const std::string text = MessageBoxText(box);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    program.WaitForWindow([&](HWND) { return !IsWindow(box); });
    return text;
}

// Real key strokes, through the system's input queue to the window that
// has the keyboard, as a person's keyboard sends them.
void PressKeys(std::initializer_list<WORD> keys, bool shift = false) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, 0);
    for (WORD vk : keys) {
        add(vk, 0);
        add(vk, KEYEVENTF_KEYUP);
    }
    if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The message box's text; answered with the Enter key, then waits until it
// has gone.
std::string AnswerMessageBoxWithEnter(const Program& program, HWND owner) {
    HWND box = program.WaitForMessageBox(owner);
    if (!box) return "(no message box)";
    const std::string text = MessageBoxText(box);
    program.WaitForWindow([&](HWND) { return GetForegroundWindow() == box; });
    PressKeys({VK_RETURN});
    program.WaitForWindow([&](HWND) { return !IsWindow(box); });
    return text;
}

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        char base[MAX_PATH] = {};
        GetTempPathA(sizeof base, base);
        m_path = std::string(base) + "fieldbus-session-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~TemporaryDirectory() {
        DeleteFileA(File("fieldbus.dat").c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

TEST(SessionUnderWine, SearchReadChangeTheAddressApplyAndExit) {
    const char* exe = std::getenv("FIELDBUS_CONFIGURATOR_EXE");
    ASSERT_TRUE(exe && *exe) << "FIELDBUS_CONFIGURATOR_EXE names the program";
    TemporaryDirectory directory;
    const std::string remembered("\x06\x00\x00\x00", 4);
    std::ofstream(directory.File("fieldbus.dat"), std::ios::binary) << remembered;
    Program program(exe, directory.Path());
    ASSERT_TRUE(program.Started()) << "CreateProcess failed: " << GetLastError();

    HWND generation = program.WaitForDialogWith(IDC_GEN_LEGACY);
    ASSERT_TRUE(generation) << "no generation dialog";
    ASSERT_TRUE(Press(generation, IDOK));

    HWND main = program.WaitForDialogWith(IDC_SEARCH_DEVICE);
    ASSERT_TRUE(main) << "no main dialog";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDOK))) << "Apply waits for a device";

    ASSERT_TRUE(Press(main, IDC_SEARCH_DEVICE));
    EXPECT_EQ(AnswerMessageBox(program, main), "Upload Complete");
    HWND address = FindControl(main, IDC_PROFIBUS_ADDRESS);
    ASSERT_TRUE(address) << "no PROFIBUS page";
    EXPECT_EQ(TextOf(address), "12");
    EXPECT_EQ(TextOf(FindControl(main, IDC_PROFIBUS_FIRMWARE)), "PB-Card 1.07");

    // Typed over: the edit tells its page, as it does for keys.
    SendMessageA(address, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("77"));
    ASSERT_TRUE(Press(main, IDOK));
    EXPECT_EQ(AnswerMessageBox(program, main), "Download Complete");

    ASSERT_TRUE(Press(main, IDCANCEL));
    EXPECT_EQ(program.WaitForExit(), 0u);

    std::ifstream saved(directory.File("fieldbus.dat"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, remembered) << "the port, COM6, still remembered";

    // What the instrument holds, read once the program has let the port go.
    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(6), 1);
    ASSERT_EQ(device.Search(), 1);
    WORD node = 0;
    ASSERT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &node), 1);
    EXPECT_EQ(node, 77);
}

// The port list's edit field, inside the combo box.
HWND PortEdit(HWND main) { return FindWindowExA(GetDlgItem(main, IDC_PORT), nullptr, "Edit", nullptr); }

std::vector<std::string> PortEntries(HWND main) {
    HWND combo = GetDlgItem(main, IDC_PORT);
    std::vector<std::string> entries;
    const auto count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // Across processes the entry comes back in UTF-16 whichever call asks.
        wchar_t name[32] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        std::string entry;
        for (const wchar_t* c = name; *c != 0; ++c) entry += static_cast<char>(*c);
        entries.push_back(entry);
    }
    return entries;
}

// Through the program's message loop, as the mouse and the keyboard send
// them: a click in the port box (which takes the focus), all its text
// selected, the new text typed over it, then Enter when asked.
void TypeIntoPortBox(HWND main, const std::string& text, bool enter) {
    HWND edit = PortEdit(main);
    PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    PostMessageA(edit, EM_SETSEL, 0, -1);
    for (char c : text) PostMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    if (!enter) return;
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

// A mouse click on a button: the press takes the focus, the release clicks.
void ClickButton(HWND main, int id) {
    HWND button = GetDlgItem(main, id);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Waits until the program has handled everything posted to it so far.
void Settle(HWND main) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL,
                        static_cast<UINT>(std::chrono::milliseconds(kPatience).count()), &ignored);
}

// COM7 leads to "PB 1.20", COM6 to "PB-Card 1.07", and COM9 nowhere: the
// firmware Search brings says which port the list's choice reached.
TEST(SessionUnderWine, ThePortListNamesThePortInUse) {
    const char* exe = std::getenv("FIELDBUS_CONFIGURATOR_EXE");
    ASSERT_TRUE(exe && *exe) << "FIELDBUS_CONFIGURATOR_EXE names the program";
    TemporaryDirectory directory;
    std::ofstream(directory.File("fieldbus.dat"), std::ios::binary) << std::string("\x07\x00\x00\x00", 4);
    Program program(exe, directory.Path());
    ASSERT_TRUE(program.Started()) << "CreateProcess failed: " << GetLastError();
    HWND generation = program.WaitForDialogWith(IDC_GEN_LEGACY);
    ASSERT_TRUE(generation) << "no generation dialog";
    ASSERT_TRUE(Press(generation, IDOK));
    HWND main = program.WaitForDialogWith(IDC_SEARCH_DEVICE);
    ASSERT_TRUE(main) << "no main dialog";
    ASSERT_TRUE(PortEdit(main)) << "no edit field in the port list";

    // Remembered COM7: an entry of its own, after COM6, selected and used.
    const std::vector<std::string> entries = PortEntries(main);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "COM7"), entries.end());
    EXPECT_TRUE(std::find(entries.begin(), entries.end(), "COM7") > std::find(entries.begin(), entries.end(), "COM6"));
    EXPECT_EQ(TextOf(GetDlgItem(main, IDC_PORT)), "COM7");
    ASSERT_TRUE(Press(main, IDC_SEARCH_DEVICE));
    EXPECT_EQ(AnswerMessageBox(program, main), "Upload Complete");
    EXPECT_EQ(TextOf(FindControl(main, IDC_PROFIBUS_FIRMWARE)), "PB 1.20");

    // A port name and Enter: that port, opened at once.
    TypeIntoPortBox(main, "COM9", true);
    EXPECT_EQ(AnswerMessageBox(program, main), "Invalid Serial Port");
    EXPECT_EQ(TextOf(GetDlgItem(main, IDC_PORT)), "COM9");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDC_READ))) << "a port change greys Read";

    // Not a port name, then the click on Search leaves the box: the box goes
    // back to COM9, and Search goes there.
    TypeIntoPortBox(main, "COM6x", false);
    ClickButton(main, IDC_SEARCH_DEVICE);
    EXPECT_EQ(AnswerMessageBox(program, main), "No device found");
    EXPECT_EQ(TextOf(GetDlgItem(main, IDC_PORT)), "COM9");

    // A port name in lower case, and the click on Search leaves the box.
    TypeIntoPortBox(main, "com6", false);
    ClickButton(main, IDC_SEARCH_DEVICE);
    EXPECT_EQ(AnswerMessageBox(program, main), "Upload Complete");
    Settle(main);
    EXPECT_EQ(TextOf(GetDlgItem(main, IDC_PORT)), "COM6");
    EXPECT_EQ(TextOf(FindControl(main, IDC_PROFIBUS_FIRMWARE)), "PB-Card 1.07");

    ASSERT_TRUE(Press(main, IDCANCEL));
    EXPECT_EQ(program.WaitForExit(), 0u);
    std::ifstream saved(directory.File("fieldbus.dat"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x06\x00\x00\x00", 4));
}

}  // namespace

namespace {

// The keyboard alone, through the program's own message loop: Tab runs
// from the port list into the page and on to the main dialog's buttons,
// Enter inside the page is Apply, an emptied address is refused with
// nothing written, and Esc inside the page is Exit.
TEST(SessionUnderWine, TabEnterAndEscWorkThroughThePage) {
    const char* exe = std::getenv("FIELDBUS_CONFIGURATOR_EXE");
    ASSERT_TRUE(exe && *exe) << "FIELDBUS_CONFIGURATOR_EXE names the program";
    TemporaryDirectory directory;
    std::ofstream(directory.File("fieldbus.dat"), std::ios::binary) << std::string("\x06\x00\x00\x00", 4);
    Program program(exe, directory.Path());
    ASSERT_TRUE(program.Started()) << "CreateProcess failed: " << GetLastError();

    HWND generation = program.WaitForDialogWith(IDC_GEN_LEGACY);
    ASSERT_TRUE(generation) << "no generation dialog";
    program.WaitForWindow([&](HWND) { return GetForegroundWindow() == generation; });
    PressKeys({VK_RETURN});  // OK, the default button
    HWND main = program.WaitForDialogWith(IDC_SEARCH_DEVICE);
    ASSERT_TRUE(main) << "no main dialog";
    program.WaitForWindow([&](HWND) { return GetForegroundWindow() == main; });
    // The first tab stop that is enabled: Exit (Apply waits for a device).
    ASSERT_EQ(program.WaitForFocus(IDCANCEL), IDCANCEL);
    PressKeys({VK_TAB});
    ASSERT_EQ(program.WaitForFocus(IDC_SEARCH_DEVICE), IDC_SEARCH_DEVICE);
    PressKeys({VK_SPACE});
    EXPECT_EQ(AnswerMessageBoxWithEnter(program, main), "Upload Complete");
    HWND address = FindControl(main, IDC_PROFIBUS_ADDRESS);
    ASSERT_TRUE(address) << "no PROFIBUS page";

    PressKeys({VK_TAB});
    ASSERT_EQ(program.WaitForFocus(IDC_PORT), IDC_PORT);
    const std::vector<int> cycle{IDC_PROFIBUS_ADDRESS, IDC_PROFIBUS_EXCHANGE_TABLE, IDC_PROFIBUS_MODULES,
                                 IDC_READ, IDOK, IDCANCEL, IDC_SEARCH_DEVICE, IDC_PORT};
    for (int id : cycle) {
        PressKeys({VK_TAB});
        EXPECT_EQ(program.WaitForFocus(id), id) << "Tab from the control before " << id;
    }
    PressKeys({VK_TAB});
    ASSERT_EQ(program.WaitForFocus(IDC_PROFIBUS_ADDRESS), IDC_PROFIBUS_ADDRESS);
    // Tab selects the edit's text: the digits replace it.
    PressKeys({'5', '4'});
    program.WaitForWindow([&](HWND) { return TextOf(address) == "54"; });
    ASSERT_EQ(TextOf(address), "54");
    PressKeys({VK_RETURN});
    EXPECT_EQ(AnswerMessageBoxWithEnter(program, main), "Download Complete") << "Enter in the page is Apply";
    // Apply took the focus when Enter pressed it, as a click does.
    ASSERT_EQ(program.WaitForFocus(IDOK), IDOK);
    const std::vector<int> back{IDC_READ, IDC_PROFIBUS_MODULES, IDC_PROFIBUS_EXCHANGE_TABLE, IDC_PROFIBUS_ADDRESS};
    for (int id : back) {
        PressKeys({VK_TAB}, true);
        EXPECT_EQ(program.WaitForFocus(id), id) << "Shift+Tab to " << id;
    }

    // Tabbed into, the address is selected: one Backspace empties it.
    PressKeys({VK_BACK});
    program.WaitForWindow([&](HWND) { return TextOf(address).empty(); });
    ASSERT_EQ(TextOf(address), "");
    PressKeys({VK_RETURN});
    EXPECT_EQ(AnswerMessageBoxWithEnter(program, main), "Invalid Address");
    EXPECT_EQ(AnswerMessageBoxWithEnter(program, main), "Download Fail");

    ASSERT_EQ(program.WaitForFocus(IDOK), IDOK);
    for (int id : back) {
        PressKeys({VK_TAB}, true);
        ASSERT_EQ(program.WaitForFocus(id), id) << "Shift+Tab to " << id;
    }
    PressKeys({VK_ESCAPE});
    EXPECT_EQ(program.WaitForExit(), 0u) << "Esc in the page is Exit";

    CFieldbusDevice device;
    ASSERT_EQ(device.OpenPort(6), 1);
    ASSERT_EQ(device.Search(), 1);
    WORD node = 0;
    ASSERT_EQ(device.ReadParameter(REG_NODE_ADDRESS, &node), 1);
    EXPECT_EQ(node, 54) << "the emptied address wrote nothing";
}

}  // namespace
