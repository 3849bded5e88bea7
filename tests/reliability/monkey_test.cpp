// The monkey: random clicks, keys, port and page changes on the running main
// dialog, against two simulated instruments that misbehave at random
// (every fault mode, changing card, vanishing and coming back). Message
// boxes are answered, menus and lists closed. An instrument may only ever
// hold its starting settings or values the monkey itself typed or picked
// (its own record, not what a control shows), checked at every event; the
// page's settings change only by those two actions. The remembered port must
// always be the one the dialog last chose; at the end no window and no GDI
// object is left beyond those of the first session. The slowest event is
// reported, not judged: a busy machine may take longer.
//
//   FIELDBUS_MONKEY_EVENTS (default 800) and FIELDBUS_MONKEY_SEED (default:
//   from the clock) set the run; the seed is printed so a failure can be
//   run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "app/app_ids.h"
#include "device/card_fields.h"
#include "device/option_tables.h"
#include "pages/page_resources.h"
#include "platform/gdi/surface.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using Clock = std::chrono::steady_clock;
using display::Driver;
using display::Script;

// The longest an event should take, which bounds the wait for the dialog
// to settle: a search that tries every address
// (21 attempts, each a 25-byte read time-out), then, once found, the
// identity read and a page read of four registers, each transaction three
// 29-byte read time-outs and one wait for a quiet line (at most four read
// time-outs and the read under way). Each attempt gets 20 ms for sending and
// scheduling, and the whole a second for a loaded or instrumented machine.
constexpr int kAttemptSlackMs = 20;
constexpr int kSearchMs = 21 * (100 + 25 + kAttemptSlackMs);
constexpr int kTransactionMs = 3 * (100 + 29 + kAttemptSlackMs) + 4 * 100 + 101;
constexpr int kEventBoundMs = kSearchMs + 5 * kTransactionMs + 1000;

// Keeps a session well inside the driver's 60 s per run: about one event in
// twelve reaches the instrument, and a failed search costs 2.7 s.
constexpr int kEventsPerSession = 120;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

int CountWindows() {
    int count = 0;
    EnumChildWindows(
        GetDesktopWindow(), [](HWND, LPARAM counter) { return ++*reinterpret_cast<int*>(counter), TRUE; },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

RECT ClientRectOf(HWND window, HWND in) {
    RECT rc{};
    GetWindowRect(window, &rc);
    POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
    ScreenToClient(in, &tl);
    ScreenToClient(in, &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

class Monkey {
public:
    Monkey(unsigned seed, std::vector<testsupport::SimulatedInstrument*> lines)
        : rng_(seed), lines_(std::move(lines)) {}

    int events() const { return events_; }
    int slowestMs() const { return slowestMs_; }
    const std::string& slowestEvent() const { return slowestEvent_; }

    // One event, chosen when its turn comes from what is on screen then.
    void Step(Driver& d, HWND main) {
        const auto now = Clock::now();
        if (events_ > 0) {
            const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastEvent_).count();
            if (tookMs > slowestMs_) {
                slowestMs_ = static_cast<int>(tookMs);
                slowestEvent_ = log_.back();
            }
        }
        if (!CheckWrittenValues(d)) return;
        if (Pick(20) == 0) Misbehave();
        Act(d, main);
        ++events_;
        lastEvent_ = Clock::now();
    }

    // Answers boxes, closes menus, lists and the about box; true once the
    // main dialog is alone and active.
    bool Settle(Driver& d, HWND main) {
        if (d.CurrentMessageBox()) {
            d.Key(VK_RETURN);
            return false;
        }
        if (d.CurrentMenu() || d.Popup("ComboLBox")) {
            d.Key(VK_ESCAPE);
            return false;
        }
        if (d.Active() != main) {
            d.Key(VK_ESCAPE);
            return false;
        }
        // Leaving the port box settles what was typed there, which may open
        // a port and report it.
        HWND port = GetDlgItem(main, IDC_PORT);
        if (GetFocus() == port || IsChild(port, GetFocus())) {
            d.Key(VK_TAB);
            return false;
        }
        return true;
    }

    std::string Log() const {
        std::string text = "last events:\n";
        for (const std::string& line : log_) text += "  " + line + "\n";
        return text;
    }

    // The firmware generation of the session, which decides the list sizes.
    void SetGeneration(int generation) { generation_ = generation; }

private:
    using Registers = std::map<std::uint32_t, std::uint16_t>;

    Registers Settings() const {
        Registers now;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            for (std::uint16_t reg : {sim::kRegNodeAddress, sim::kRegBaudRate, sim::kRegExchangeTable})
                now[static_cast<std::uint32_t>(i << 16 | reg)] = lines_[i]->instrument().Parameter(reg);
        return now;
    }

    // Every setting is one of the instrument's own starting values or one
    // the monkey chose; anything else was written by nobody's choice.
    bool CheckWrittenValues(Driver& d) {
        const Registers now = Settings();
        if (start_.empty()) start_ = now;
        for (const auto& [key, value] : now) {
            const std::uint16_t reg = key & 0xFFFF;
            if (value == start_[key] || chosen_[reg].count(value)) continue;
            d.Fail("COM" + std::to_string(1 + (key >> 16)) + " register " + std::to_string(reg) + " became " +
                   std::to_string(value) + ", a value the monkey never chose\n" + Log());
            return false;
        }
        return true;
    }

    // The page's setting controls on screen: the monkey changes them only
    // by typing a whole address or picking an entry, so that it knows what
    // it chose; its random keys and clicks leave them alone.
    static std::vector<HWND> SettingControls(Driver& d) {
        std::vector<HWND> controls;
        for (int id : {IDC_PROFIBUS_ADDRESS, IDC_PROFIBUS_ADDRESS_SPIN, IDC_PROFIBUS_EXCHANGE_TABLE,
                       IDC_DEVICENET_ADDRESS, IDC_DEVICENET_ADDRESS_SPIN, IDC_DEVICENET_BAUD_RATE,
                       IDC_DEVICENET_EXCHANGE_TABLE})
            if (HWND control = d.Control(id)) controls.push_back(control);
        return controls;
    }
    static bool OnSettingControl(Driver& d) {
        const std::vector<HWND> controls = SettingControls(d);
        return std::find(controls.begin(), controls.end(), GetFocus()) != controls.end();
    }

    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    void Note(std::string what) {
        std::string line = std::to_string(events_);
        line.insert(line.begin(), '#');
        log_.push_back(line + " " + what);
        if (log_.size() > 40) log_.pop_front();
    }

    // The instruments change their ways: a fault for some replies or, less
    // often, for all, on one register or any; another card; gone for a
    // while (a vanished instrument comes back at the next change half the
    // time, so that the monkey spends most of its time on a live line).
    void Misbehave() {
        constexpr sim::Fault kFaults[] = {sim::Fault::None,   sim::Fault::None,         sim::Fault::None,
                                          sim::Fault::Silent, sim::Fault::BadCrc,       sim::Fault::WrongAddress,
                                          sim::Fault::Exception, sim::Fault::Short,     sim::Fault::Noise,
                                          sim::Fault::Late};
        const int index = Pick(static_cast<int>(lines_.size()));
        testsupport::SimulatedInstrument& line = *lines_[index];
        if (line.server().DevicePath().empty() && Pick(2)) {
            line.server().Reappear();
            Note("COM" + std::to_string(index + 1) + " reappears");
            return;
        }
        const int which = Pick(10);
        if (which < 7) {
            const sim::Fault fault = kFaults[Pick(10)];
            const int count = Pick(6) == 0 ? -1 : 1 + Pick(4);
            const int reg = Pick(3) == 0 ? 0x3011 + Pick(3) : -1;
            line.instrument().SetFault({fault, count, reg});
            Note("COM" + std::to_string(index + 1) + " fault " + std::string(sim::FaultName(fault)) + " x" +
                 std::to_string(count) + " reg " + std::to_string(reg));
        } else if (which < 9) {
            constexpr std::uint16_t kKinds[] = {FIELDBUS_PROFIBUS, FIELDBUS_PROFIBUS, FIELDBUS_DEVICENET,
                                                FIELDBUS_DEVICENET, 0, 3};
            const std::uint16_t kind = kKinds[Pick(6)];
            line.instrument().SetKind(kind);
            Note("COM" + std::to_string(index + 1) + " kind " + std::to_string(kind));
        } else if (!line.server().DevicePath().empty()) {
            line.server().Vanish();
            Note("COM" + std::to_string(index + 1) + " vanishes");
        }
    }

    // An entry of the table list, or on a DeviceNet page of the baud rate
    // list, picked with the keys on the closed list: Home, then Down.
    void PickEntry(Driver& d) {
        const bool profibus = d.Control(IDC_PROFIBUS_EXCHANGE_TABLE) != nullptr;
        int id = profibus ? IDC_PROFIBUS_EXCHANGE_TABLE : IDC_DEVICENET_EXCHANGE_TABLE;
        std::uint16_t reg = sim::kRegExchangeTable;
        const WORD kind = profibus ? FIELDBUS_PROFIBUS : FIELDBUS_DEVICENET;
        if (!profibus && Pick(2)) {
            id = IDC_DEVICENET_BAUD_RATE;
            reg = sim::kRegBaudRate;
        }
        const int count = static_cast<int>(FieldEntries(*FindCardField(kind, reg), generation_).size());
        // Not the first table, a new page's own; any baud rate.
        const int entry = reg == sim::kRegExchangeTable ? 1 + Pick(count - 1) : Pick(count);
        Note("pick entry " + std::to_string(entry) + " of list " + std::to_string(id));
        SetFocus(d.Control(id));
        d.Key(VK_HOME);
        for (int i = 0; i < entry; ++i) d.Key(VK_DOWN);
        chosen_[reg].insert(static_cast<std::uint16_t>(entry));
    }

    void Act(Driver& d, HWND main) {
        if (auto box = d.CurrentMessageBox()) {
            Note("answer \"" + box->text + "\"");
            d.Key(Pick(2) ? VK_RETURN : VK_ESCAPE);
            return;
        }
        if (d.CurrentMenu() || d.Popup("ComboLBox")) {
            constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_ESCAPE, VK_ESCAPE};
            const UINT key = OnSettingControl(d) ? VK_ESCAPE : kKeys[Pick(4)];
            Note("popup key " + std::to_string(key));
            d.Key(key);
            return;
        }
        if (d.Active() != main) {
            Note("close the other window");
            d.Key(VK_ESCAPE);
            return;
        }
        HWND exitButton = GetDlgItem(main, IDCANCEL);
        const int choice = Pick(100);
        if (choice < 6) {
            Note("click Search Device");
            d.Click(IDC_SEARCH_DEVICE);
        } else if (choice < 12) {
            Note("click Read");
            d.Click(IDC_READ);
        } else if (choice < 20) {
            Note("click Apply");
            d.Click(IDOK);
        } else if (choice < 22) {
            Note("open the port list");
            d.Click(IDC_PORT);
        } else if (choice < 28) {
            // To a port with an instrument behind it, as a technician would,
            // in two steps, so that the port is opened again even when it
            // was the one selected.
            const int port = 1 + Pick(static_cast<int>(lines_.size()));
            Note("pick COM" + std::to_string(port));
            SetFocus(GetDlgItem(main, IDC_PORT));
            d.Key(VK_HOME);
            for (int i = 1; i < port; ++i) d.Key(VK_DOWN);
            if (port == 1) {
                d.Key(VK_DOWN);
                d.Key(VK_UP);
            }
            d.Key(VK_TAB);  // and on, so that stray arrows leave the port alone
        } else if (choice < 34 && (d.Control(IDC_PROFIBUS_ADDRESS) || d.Control(IDC_DEVICENET_ADDRESS))) {
            // A new address typed over the old one, in range or not.
            const bool profibus = d.Control(IDC_PROFIBUS_ADDRESS) != nullptr;
            const int id = profibus ? IDC_PROFIBUS_ADDRESS : IDC_DEVICENET_ADDRESS;
            int address = Pick(Pick(4) ? 130 : 1000);
            if (address == 1) address = 2;  // a new page's own
            const std::string digits = std::to_string(address);
            Note("type address " + digits);
            d.Click(id);
            // The keys must reach the box whatever the click did: after a
            // list was picked with the keys, a click on the box has been
            // seen to leave the focus on the list (seed 1415462459).
            SetFocus(d.Control(id));
            d.Key(VK_END);
            d.Type("\b\b\b\b" + digits);
            const int low = profibus ? PROFIBUS_ADDRESS_MIN : DEVICENET_ADDRESS_MIN;
            const int high = profibus ? PROFIBUS_ADDRESS_MAX : DEVICENET_ADDRESS_MAX;
            if (address >= low && address <= high) chosen_[sim::kRegNodeAddress].insert(static_cast<std::uint16_t>(address));
        } else if (choice < 40 && (d.Control(IDC_PROFIBUS_EXCHANGE_TABLE) || d.Control(IDC_DEVICENET_EXCHANGE_TABLE))) {
            PickEntry(d);
        } else if (choice < 42) {
            Note("system menu");
            d.Key(VK_SPACE, display::kAlt);
        } else if (choice < 67) {
            RECT client{};
            GetClientRect(main, &client);
            std::vector<RECT> avoid = {ClientRectOf(exitButton, main)};
            for (HWND control : SettingControls(d)) avoid.push_back(ClientRectOf(control, main));
            POINT at{};
            do {
                at = POINT{Pick(std::max<int>(1, client.right)), Pick(std::max<int>(1, client.bottom))};
            } while (std::any_of(avoid.begin(), avoid.end(), [at](const RECT& r) { return PtInRect(&r, at) != 0; }));
            Note("click at " + std::to_string(at.x) + "," + std::to_string(at.y));
            d.Click(main, at);
        } else {
            // Keys a technician might press; never one that ends the dialog
            // (Esc, or Enter and Space on a focused Exit).
            constexpr UINT kKeys[] = {VK_TAB, VK_TAB,  VK_LEFT, VK_RIGHT, VK_UP,   VK_DOWN, VK_HOME, VK_END,
                                      VK_PRIOR, VK_NEXT, VK_BACK, VK_DELETE, VK_SPACE, VK_RETURN, VK_F4, '0',
                                      '7',    '9',     'A',     VK_TAB};
            const UINT key = kKeys[Pick(20)];
            const bool onExit = GetFocus() == exitButton;
            if (onExit && (key == VK_SPACE || key == VK_RETURN)) {
                Note("key Tab (off Exit)");
                d.Key(VK_TAB);
                return;
            }
            if (OnSettingControl(d) && key != VK_TAB) {
                Note("key Tab (off a setting)");
                d.Key(VK_TAB);
                return;
            }
            const display::Keys mods = (key == VK_TAB && Pick(3) == 0) ? display::kShift
                                       : (key == VK_TAB && Pick(5) == 0) ? display::kCtrl
                                                                          : display::kNoKeys;
            Note("key " + std::to_string(key) + (mods.shift ? " shift" : "") + (mods.ctrl ? " ctrl" : ""));
            if (key >= '0' && key <= 'Z') {
                d.Type(std::string(1, static_cast<char>(key)));
            } else {
                d.Key(key, mods);
            }
        }
    }

    std::mt19937 rng_;
    std::vector<testsupport::SimulatedInstrument*> lines_;
    int events_ = 0;
    Clock::time_point lastEvent_{};
    std::deque<std::string> log_;
    int slowestMs_ = 0;
    std::string slowestEvent_;
    int generation_ = GEN_LEGACY;
    Registers start_;
    std::map<std::uint16_t, std::set<std::uint16_t>> chosen_;
};

TEST_F(ConfiguratorTest, MonkeyOnTheMainDialogAgainstMisbehavingInstruments) {
    const int total = EnvInt("FIELDBUS_MONKEY_EVENTS", 800);
    const unsigned seed = static_cast<unsigned>(
        EnvInt("FIELDBUS_MONKEY_SEED", static_cast<int>(Clock::now().time_since_epoch().count() & 0x7FFFFFFF)));
    std::printf("monkey: seed %u, %d events (FIELDBUS_MONKEY_SEED=%u FIELDBUS_MONKEY_EVENTS=%d to repeat)\n", seed,
                total, seed, total);
    RecordProperty("seed", static_cast<int>(seed));

    // Settings unlike a new page's (address 1, the first table, no baud
    // rate), which the monkey never chooses: a default written unasked shows.
    const sim::InstrumentState profibus{.node = 3, .baud = 2, .table = 1};
    sim::InstrumentState devicenet = profibus;
    devicenet.kind = FIELDBUS_DEVICENET;
    devicenet.address = 63;
    sim::InstrumentState profibusAt127 = profibus;
    profibusAt127.address = 127;
    Monkey monkey(seed, {&Instrument(1, profibus), &Instrument(2, devicenet), &Instrument(3, profibusAt127),
                         &Instrument(4, devicenet)});

    gdi::ObjectCounts baseObjects{};
    int baseWindows = 0;
    int sessions = 0;
    while (monkey.events() < total) {
        const int events = sessions == 0 ? 20 : std::min(kEventsPerSession, total - monkey.events());
        const int generation = sessions % 2 ? GEN_CURRENT : GEN_LEGACY;
        monkey.SetGeneration(generation);
        Script script;
        for (int i = 0; i < events; ++i)
            script.Do("monkey event", [this, &monkey](Driver& d) { monkey.Step(d, dlg_->GetSafeHwnd()); });
        script.WaitFor(
            "the main dialog alone", [this, &monkey](Driver& d) { return monkey.Settle(d, dlg_->GetSafeHwnd()); },
            2 * kEventBoundMs);
        script.Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script, generation);
        ASSERT_TRUE(run.ok) << "seed " << seed << ", session " << sessions << ": " << run.failure << "\n"
                            << monkey.Log();
        ASSERT_EQ(run.result, IDCANCEL);
        // The port the dialog ended with is the one remembered.
        ASSERT_EQ(ReadSettings(), PortBytes(dlg_->m_nComPort)) << "seed " << seed << "\n" << monkey.Log();
        dlg_.reset();
        driver_.Pump();
        if (sessions == 0) {
            baseObjects = gdi::LiveObjectCounts();
            baseWindows = CountWindows();
        }
        ++sessions;
    }
    EXPECT_EQ(CountWindows(), baseWindows) << "seed " << seed;
    const gdi::ObjectCounts end = gdi::LiveObjectCounts();
    EXPECT_EQ(end.total, baseObjects.total) << "seed " << seed << ": dcs " << end.dcs << "/" << baseObjects.dcs
                                            << " bitmaps " << end.bitmaps << "/" << baseObjects.bitmaps << " fonts "
                                            << end.fonts << "/" << baseObjects.fonts << " icons " << end.icons << "/"
                                            << baseObjects.icons;
    if (std::getenv("FIELDBUS_MONKEY_VERBOSE")) std::printf("%s", monkey.Log().c_str());
    std::printf("monkey: %d events in %d sessions, slowest %d ms (bound %d ms): %s\n", monkey.events(), sessions,
                monkey.slowestMs(), kEventBoundMs, monkey.slowestEvent().c_str());
}

// The first dialog may fill caches; every later one must give back all it took.
TEST_F(ConfiguratorTest, MainDialogsOpenedAndClosedAgainLeaveNoWindowOrObjectBehind) {
    gdi::ObjectCounts objects{};
    int windows = 0;
    for (int round = 0; round < 3; ++round) {
        Script script;
        script.ExpectMessageBox("Invalid Serial Port", MB_ICONERROR).Click(IDCANCEL);
        display::Outcome run = RunMainDialog(script);
        ASSERT_TRUE(run.ok) << run.failure;
        dlg_.reset();
        driver_.Pump();
        if (round == 0) {
            objects = gdi::LiveObjectCounts();
            windows = CountWindows();
            continue;
        }
        EXPECT_EQ(gdi::LiveObjectCounts().total, objects.total) << "round " << round;
        EXPECT_EQ(gdi::LiveObjectCounts().icons, objects.icons) << "round " << round;
        EXPECT_EQ(CountWindows(), windows) << "round " << round;
    }
}

}  // namespace
}  // namespace apptest
