// Fixtures for the window system's tests: a message log, a logging window
// class, a display in memory with a clock the test moves, and scripted
// steps run from the idle hook.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace usertest {

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message seen by windows of the logging classes, in order.
std::vector<Logged>& Log();
// Messages of one kind in the log, optionally for one window.
int Count(UINT msg, HWND hwnd = nullptr);
// The order in which the given messages arrived (others left out).
std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> wanted);

// "LogWindow" (CS_DBLCLKS, white background), "LogPlain" (the same without
// CS_DBLCLKS) and "LogStatic" (transparent to the mouse, as a static without
// SS_NOTIFY). Both log and pass on to
// DefWindowProc. A handler set for a message replaces the default answer.
using Handler = std::function<LRESULT(HWND, WPARAM, LPARAM)>;
void On(UINT msg, Handler handler);
HWND MakeTop(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0);
HWND MakeChild(HWND parent, int id, int x, int y, int width, int height, DWORD style = WS_VISIBLE,
               const char* cls = "LogWindow");

// "FakeButton": a push button (BS_PUSHBUTTON / BS_DEFPUSHBUTTON) or an
// automatic radio button (BS_AUTORADIOBUTTON) with the dialog codes of the
// real ones; BM_SETSTYLE changes its type, BM_CLICK checks a radio.
// "FakeEdit": answers DLGC_HASSETSEL | DLGC_WANTCHARS. Both log.
void RegisterFakeControls();

// A dialog procedure that logs, answers WM_INITDIALOG with TRUE and hands
// every message to the handler when one is set.
using DialogHandler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;
void OnDialog(DialogHandler handler);
INT_PTR CALLBACK LogDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The WM_COMMAND ids the dialog procedure received, in order.
std::vector<int> Commands(HWND dialog);

// A display that keeps nothing but what it was asked, with a clock that
// moves only when the window system waits.
class MemoryDisplay : public user::DisplayPort {
public:
    void CreateNative(const user::NativeWindowInfo& info) override { created.push_back(info); }
    void DestroyNative(HWND) override {}
    void ShowNative(HWND, user::NativeShow state) override { shows.push_back(state); }
    void MoveNative(HWND, const RECT&) override {}
    void SetNativeTitle(HWND, const std::string& title) override { titles.push_back(title); }
    void SetNativeIcon(HWND, HICON, HICON) override {}
    void ActivateNative(HWND) override {}
    void Present(HWND hwnd, HBITMAP, const std::vector<RECT>& dirty) override;
    void SetCursorShape(user::CursorShape shape) override { cursor = shape; }
    void CaptureMouse(HWND) override {}
    void WaitForInput(int timeoutMs) override;
    RECT ScreenRect() override { return RECT{0, 0, 1024, 768}; }
    std::uint64_t NowMs() override { return now; }

    std::vector<user::NativeWindowInfo> created;
    std::vector<user::NativeShow> shows;
    std::vector<std::string> titles;
    std::vector<std::pair<HWND, std::vector<RECT>>> presents;
    user::CursorShape cursor = user::CursorShape::Arrow;
    std::uint64_t now = 1000;
    // Waits with no time limit: nothing could ever happen.
    int stalls = 0;
};

// Installs a fresh display and log for each test and destroys what the test
// left behind.
class UserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Dispatches until nothing is left (messages, paints, due timers).
    void Pump();
    // Runs one step each time a loop goes idle; the last step's turn ends
    // the script.
    void Script(std::vector<std::function<void()>> steps);
    bool ScriptDone() const { return next_ >= steps_.size(); }

    MemoryDisplay display;

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

}  // namespace usertest
