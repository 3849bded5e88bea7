#include "tests/pages/page_host.h"

#ifndef _WIN32
#include "tests/support/ui_driver_standin.h"
#endif

#include "resources/program_resources.h"
#include "pages/page_resources.h"

namespace pagetest {

HostedPageTest::HostedPageTest() = default;

void HostedPageTest::SetUp() {
    RegisterProgramResources();
    RegisterPageTemplates();
    RegisterHostTemplate();
    // A fatal failure in SetUp makes gtest skip the test body.
    ASSERT_EQ(device.OpenPort(1), 1);
}

void HostedPageTest::Run(testui::Script script, CDialog* page, UINT templateId) {
    host.firstPage = page;
    host.firstPageId = templateId;
    script.Do([this](testui::Driver&) { host.EndDialog(HOST_CLOSED_BY_TEST); });
    testui::Outcome outcome = driver.Run(script, [this] { return host.DoModal(); });
    ASSERT_TRUE(outcome.ok) << outcome.failure;
    EXPECT_EQ(outcome.result, HOST_CLOSED_BY_TEST) << "the host dialog ended early";
}

void HostedPageTest::FailRegister(WORD reg) { instrument.SetFault({sim::Fault::BadCrc, -1, reg}); }

HWND Item(const CWnd& page, int id) { return ::GetDlgItem(page.m_hWnd, id); }

std::string TextOf(HWND window) {
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> Entries(HWND combo) {
    std::vector<std::string> entries;
    int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

int Selection(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

void TypeInto(testui::Script& script, const HWND* edit, const std::string& text) {
    script.Do([edit](testui::Driver&) {
        ::SetFocus(*edit);
        ::SendMessageA(*edit, EM_SETSEL, 0, -1);
    });
    if (text.empty()) {
        script.Key(VK_DELETE);
    } else {
        script.Type(text);
    }
}

void SetSpin(HWND spin, int position) { ::SendMessageA(spin, UDM_SETPOS, 0, static_cast<LPARAM>(position)); }

void Pick(HWND combo, int index) {
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    const WPARAM command = MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo));
}

#ifndef _WIN32
int CountYellowPixels(testui::Driver& seam, HWND control) {
    display::Driver& driver = testui::NativeDriver(seam);
    RECT rc;
    ::GetClientRect(control, &rc);
    int count = 0;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            COLORREF c = driver.Pixel(control, POINT{x, y});
            if (GetRValue(c) > 128 && GetGValue(c) > 128 && GetBValue(c) < 64) ++count;
        }
    }
    return count;
}
#endif

}  // namespace pagetest
