// A model of the card, the line and what a page knows, written from the
// rules a user is promised and not from the page's code, against the real
// pages over the hostile instrument. Seeded random steps of the user (type
// or spin the address, pick an entry, Read, Apply) and of the line (replies
// repeated or one request late, a busy register, writes acknowledged and
// not kept, settings changed to values no page accepts) run in sessions of
// one page window each. After every step the card holds what the model
// says, the user saw the messages it predicts, and no setting the user did
// not set was written. Where the line's timing decides (repeated and stale
// replies) a failure may stand in for a success; the card, and every
// "Complete", must still be true, and the model then follows the next Read.
//
//   FIELDBUS_MODEL_STEPS (default 2000, over the four pages and generations)
//   and FIELDBUS_MODEL_SEED (default 20270103: the suite must not change its
//   steps from one run to the next; a long run passes its own seed) set the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device/line_trace.h"
#include "pages/devicenet_page.h"
#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#include "tests/pages/page_host.h"

namespace pagetest {
namespace {

using testsupport::Hostility;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// One setting as the user is told it behaves.
struct ModelField {
    WORD reg;
    int editId;  // the address box, else 0
    int listId;  // a list, else 0
    int low;
    int high;
    const char* refusal;  // null: refused without a message
    bool decidesRead;
    WORD card;               // what the card holds
    std::string text;        // the address box's text
    int selection;           // a list's entry, -1 for none
    std::optional<WORD> known;
    bool set = false;
};

bool InRange(const ModelField& f, long v) { return v >= f.low && v <= f.high; }

std::optional<WORD> Shown(const ModelField& f) {
    long value = f.selection;
    if (f.editId) {
        if (f.text.empty() || f.text.size() > 5 || f.text.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        value = std::stol(f.text);
    }
    if (!InRange(f, value)) return std::nullopt;
    return static_cast<WORD>(value);
}

struct Outcome {
    std::vector<std::string> messages;  // the boxes, then the main dialog's answer
    std::vector<WORD> writes;           // registers sent
};

class Model {
public:
    Model(WORD kind, int generation) : kind_(kind) {
        const bool current = generation == GEN_CURRENT;
        if (kind == FIELDBUS_PROFIBUS) {
            fields_ = {{REG_NODE_ADDRESS, IDC_PROFIBUS_ADDRESS, 0, 1, 128, "Invalid Address", true, 0, "", -1, std::nullopt, false},
                       {REG_EXCHANGE_TABLE, 0, IDC_PROFIBUS_EXCHANGE_TABLE, 0, current ? 4 : 2, nullptr, false, 0, "", -1, std::nullopt, false}};
        } else {
            fields_ = {{REG_NODE_ADDRESS, IDC_DEVICENET_ADDRESS, 0, 0, 63, "Invalid Address", true, 0, "", -1, std::nullopt, false},
                       {REG_BAUD_RATE, 0, IDC_DEVICENET_BAUD_RATE, 0, 3, "Invalid BaudRate", true, 0, "", -1, std::nullopt, false},
                       {REG_EXCHANGE_TABLE, 0, IDC_DEVICENET_EXCHANGE_TABLE, 0, current ? 4 : 3, nullptr, false, 0, "", -1, std::nullopt, false}};
        }
    }

    // A new page window: address 1, the first table, no baud rate; nothing known.
    void NewWindow() {
        for (ModelField& f : fields_) {
            f.text = f.editId ? "1" : "";
            f.selection = f.reg == REG_EXCHANGE_TABLE ? 0 : -1;
            f.known.reset();
            f.set = false;
        }
        lastRead_ = false;
    }

    Outcome Read(const testsupport::HostileMode& mode) {
        Outcome out;
        bool complete = true;
        for (ModelField& f : fields_) {
            f.set = false;
            if (f.reg == REG_EXCHANGE_TABLE) f.selection = -1;
            const bool busy = mode.kind == Hostility::Busy && mode.reg == f.reg;
            f.known = busy ? std::nullopt : std::optional<WORD>(f.card);
            const bool accepted = !busy && InRange(f, f.card);
            if (accepted) {
                if (f.editId) f.text = std::to_string(f.card);
                if (f.listId) f.selection = f.card;
            } else if (!busy && f.refusal) {
                out.messages.push_back(f.refusal);
            }
            if (f.decidesRead && !accepted) complete = false;
        }
        lastRead_ = complete;
        out.messages.push_back(complete ? "Upload Complete" : "Upload Fail");
        return out;
    }

    Outcome Apply(const testsupport::HostileMode& mode) {
        Outcome out;
        bool anySet = false;
        for (ModelField& f : fields_) {
            if (!f.set) continue;
            anySet = true;
            if (!Shown(f)) {
                if (f.refusal) out.messages.push_back(f.refusal);
                out.messages.push_back("Download Fail");
                return out;
            }
        }
        if (!anySet) {
            out.messages.push_back(lastRead_ ? "Download Complete" : "Download Fail");
            return out;
        }
        bool hold = true;
        for (ModelField& f : fields_) {
            if (!f.set) continue;
            const WORD shown = *Shown(f);
            if (f.known != shown) {
                out.writes.push_back(f.reg);
                const bool busy = mode.kind == Hostility::Busy && mode.reg == f.reg;
                const bool ignored = mode.kind == Hostility::IgnoreWrites && mode.reg == f.reg;
                if (!busy && !ignored) f.card = shown;
                f.known = busy ? std::nullopt : std::optional<WORD>(f.card);
            }
            hold = hold && f.known == shown;
        }
        out.messages.push_back(hold ? "Download Complete" : "Download Fail");
        return out;
    }

    std::vector<ModelField>& fields() { return fields_; }
    ModelField* Address() { return &fields_[0]; }

private:
    WORD kind_;
    std::vector<ModelField> fields_;
    bool lastRead_ = false;
};

bool Uncertain(const testsupport::HostileMode& mode) {
    return mode.kind == Hostility::Duplicate || mode.kind == Hostility::StaleByOne;
}

class PageModelTest : public HostedPageTest {
protected:
    // Runs sessions of the page for kind and generation until `steps` are done.
    void RunModel(WORD kind, int generation, int steps, unsigned seed);

    // The port closes after this fixture's members are gone.
    void TearDown() override { device.m_master.SetTrace(nullptr); }

    CProfibusPage profibus;
    CDeviceNetPage devicenet;
    CLineTrace trace;
};

void PageModelTest::RunModel(WORD kind, int generation, int steps, unsigned seed) {
    constexpr int kStepsPerSession = 150;
    std::mt19937 rng(seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Model model(kind, generation);
    CFieldbusPage& page = kind == FIELDBUS_PROFIBUS ? static_cast<CFieldbusPage&>(profibus) : devicenet;
    const UINT templateId = kind == FIELDBUS_PROFIBUS ? IDD_PROFIBUS_PAGE : IDD_DEVICENET_PAGE;
    instrument.SetKind(kind);
    for (ModelField& f : model.fields()) {
        f.card = static_cast<WORD>(f.low + pick(f.high - f.low + 1));
        instrument.SetParameter(f.reg, f.card);
    }
    testsupport::HostileMode mode;
    std::vector<std::string> log;
    int done = 0;
    while (done < steps) {
        const int sessionSteps = std::min(kStepsPerSession, steps - done);
        model.NewWindow();
        bool uncertain = false;
        bool mustRead = false;
        std::optional<Outcome> expected;
        std::string action;
        bool acting = false;
        std::size_t boxesBefore = 0;
        std::size_t writtenBefore = 0;
        int result = -1;
        std::vector<std::string> before;
        testui::Script script;
        // A page window keeps the lists of the last generation it was given
        // (the other generation's run may have left them); the main dialog
        // gives it the instrument's before the user sees it.
        script.Do("the page's generation", [&](testui::Driver&) { page.SetGeneration(generation); });
        for (int i = 0; i < sessionSteps; ++i) {
            script.Do("model step", [&, i](testui::Driver& d) {
                if (HasFatalFailure()) return;
                acting = true;
                expected.reset();
                result = -1;
                boxesBefore = d.MessageBoxes().size();
                writtenBefore = line.WrittenRegisters().size();
                ModelField& address = *model.Address();
                before = {address.text};
                int choice = mustRead || uncertain ? 40 : pick(100);
                // A misbehaving line costs waits and time-outs: it keeps its
                // ways for a few steps only.
                if (mode.kind != Hostility::None && choice >= 8 && choice < 60 && pick(4) == 0) choice = 0;
                if (choice < 8) {
                    // The line changes its ways; mostly back to a healthy one.
                    const int which = pick(10);
                    const int reg = REG_NODE_ADDRESS + pick(3);
                    constexpr int kDelays[] = {500, 2000, 20000};
                    mode = which < 4   ? testsupport::HostileMode{}
                           : which < 6 ? testsupport::HostileMode{Hostility::Duplicate, kDelays[pick(3)]}
                           : which < 7 ? testsupport::HostileMode{Hostility::StaleByOne}
                           : which < 9 ? testsupport::HostileMode{Hostility::Busy, 0, reg}
                                       : testsupport::HostileMode{Hostility::IgnoreWrites, 0, reg};
                    // Copies a repeating line still owes come within its delay:
                    // the new ways start once the line has gone quiet.
                    line.SetMode(mode);
                    device.m_master.DropUntilQuiet(40);
                    action = "line mode " + std::to_string(static_cast<int>(mode.kind)) + " delay " +
                             std::to_string(mode.delayUs) + " reg " + std::to_string(mode.reg);
                } else if (choice < 12) {
                    // Someone else changes a setting, maybe to one no page accepts;
                    // the user reads next, as the model cannot know otherwise.
                    ModelField& f = model.fields()[static_cast<std::size_t>(pick(static_cast<int>(model.fields().size())))];
                    f.card = static_cast<WORD>(pick(3) == 0 ? f.high + 1 + pick(200) : f.low + pick(f.high - f.low + 1));
                    instrument.SetParameter(f.reg, f.card);
                    mustRead = true;
                    action = "card " + std::to_string(f.reg) + " := " + std::to_string(f.card);
                } else if (choice < 30) {
                    std::string text;
                    do {
                        const int kind = pick(6);
                        text = kind == 0 ? "" : std::to_string(kind == 1 ? address.high + 1 + pick(900) : address.low + pick(address.high - address.low + 1));
                    } while (text == address.text);
                    action = "type \"" + text + "\"";
                    ::SetFocus(Item(page, address.editId));
                    ::SendMessageA(Item(page, address.editId), EM_SETSEL, 0, -1);
                    if (text.empty()) {
                        d.Key(VK_DELETE);
                    } else {
                        d.Type(text);
                    }
                    address.text = text;
                    address.set = true;
                } else if (choice < 38) {
                    const std::optional<WORD> shown = Shown(address);
                    if (shown && *shown < address.high) {
                        action = "spin up";
                        ::SetFocus(Item(page, address.editId));
                        d.Key(VK_UP);
                        address.text = std::to_string(*shown + 1);
                        address.set = true;
                    } else {
                        action = "spin (not from here)";
                    }
                } else if (choice < 40 || (choice >= 60 && choice < 75)) {
                    ModelField& f = model.fields()[1 + static_cast<std::size_t>(pick(static_cast<int>(model.fields().size()) - 1))];
                    const int entry = pick(f.high + 1);
                    action = "pick " + std::to_string(entry) + " in list " + std::to_string(f.listId);
                    Pick(Item(page, f.listId), entry);
                    f.selection = entry;
                    f.set = true;
                } else if (choice < 60) {
                    action = uncertain ? "Read (the model follows)" : "Read";
                    if (uncertain) {
                        // The model learns what the page shows from a Read on a
                        // healthy line.
                        mode = {};
                        line.SetMode(mode);
                        device.m_master.DropUntilQuiet(40);
                        uncertain = false;
                    }
                    mustRead = false;
                    expected = model.Read(mode);
                    page.SetGeneration(generation);
                    result = page.ReadFromDevice(&device);
                } else {
                    action = "Apply";
                    expected = model.Apply(mode);
                    result = page.WriteToDevice(&device);
                }
                log.push_back(std::to_string(done + i) + " " + action);
                trace.Outcome("model step " + log.back());
                if (log.size() > 30) log.erase(log.begin());
                acting = false;
            });
            script.WaitFor("the step's messages answered", [&](testui::Driver& d) {
                if (d.CurrentMessageBox()) {
                    d.Key(VK_RETURN);
                    return false;
                }
                return !acting;
            });
            script.Do("model check", [&](testui::Driver& d) {
                if (HasFatalFailure()) return;
                std::string trail;
                for (const std::string& entry : log) trail += "  " + entry + "\n";
                std::vector<std::string> seen;
                const auto boxes = d.MessageBoxes();
                for (std::size_t b = boxesBefore; b < boxes.size(); ++b) seen.push_back(boxes[b].text);
                const std::vector<std::uint16_t> written = line.WrittenRegisters();
                // The card holds what the model says, whatever the line did.
                for (const ModelField& f : model.fields())
                    ASSERT_EQ(instrument.Parameter(f.reg), f.card) << "register " << f.reg << "\n" << trail;
                bool shownAsModel = true;
                std::string shownTrail;
                for (const ModelField& f : model.fields()) {
                    const std::string shown = f.editId ? "\"" + TextOf(Item(page, f.editId)) + "\""
                                                       : std::to_string(Selection(Item(page, f.listId)));
                    const std::string modelled = f.editId ? "\"" + f.text + "\"" : std::to_string(f.selection);
                    shownAsModel = shownAsModel && shown == modelled;
                    shownTrail += "  register " + std::to_string(f.reg) + " shows " + shown + ", model " + modelled + "\n";
                }
                if (!expected) {
                    ASSERT_EQ(written.size(), writtenBefore) << "written without an Apply\n" << trail;
                    // What the user typed or picked shows, whatever the line does.
                    ASSERT_TRUE(shownAsModel) << "the page shows other values than the model\n" << shownTrail << trail;
                    return;
                }
                seen.push_back(action.rfind("Read", 0) == 0 ? (result == 1 ? "Upload Complete" : "Upload Fail")
                                                            : (result == 1 ? "Download Complete" : "Download Fail"));
                // Only registers the model sends, in its order.
                for (std::size_t w = writtenBefore; w < written.size(); ++w)
                    ASSERT_NE(std::find(expected->writes.begin(), expected->writes.end(), written[w]), expected->writes.end())
                        << "register " << written[w] << " written unasked\n" << trail;
                const bool exact = seen == expected->messages;
                if (!Uncertain(mode)) {
                    ASSERT_EQ(seen, expected->messages) << trail;
                    ASSERT_TRUE(shownAsModel) << "the page shows other values than the model\n" << shownTrail << trail;
                    return;
                }
                if (exact && shownAsModel) return;
                // A line whose timing decides may turn a success into a
                // failure, never the other way, and never show another value.
                const bool apply = action == "Apply";
                ASSERT_TRUE(seen.back() == expected->messages.back() || seen.back() == (apply ? "Download Fail" : "Upload Fail"))
                    << "saw " << ::testing::PrintToString(seen) << ", expected "
                    << ::testing::PrintToString(expected->messages) << "\n" << trail;
                for (const ModelField& f : model.fields()) {
                    if (!f.editId) continue;
                    const std::string text = TextOf(Item(page, f.editId));
                    ASSERT_TRUE(text == f.text || text == before[0]) << "address shows " << text << "\n" << trail;
                }
                // The model takes what the screen shows and follows the next Read.
                for (ModelField& f : model.fields()) {
                    if (f.editId) f.text = TextOf(Item(page, f.editId));
                    if (f.listId) f.selection = Selection(Item(page, f.listId));
                }
                uncertain = true;
            });
        }
        Run(script, &page, templateId);
        if (HasFatalFailure()) {
            std::printf("model: seed %u failed\n", seed);
            return;
        }
        done += sessionSteps;
    }
}

TEST_F(PageModelTest, CardAndMessagesFollowTheModelUnderUserAndLineEvents) {
    const int total = EnvInt("FIELDBUS_MODEL_STEPS", 2000);
    const unsigned seed = static_cast<unsigned>(EnvInt("FIELDBUS_MODEL_SEED", 20270103));
    std::printf("model: seed %u, %d steps (FIELDBUS_MODEL_SEED=%u FIELDBUS_MODEL_STEPS=%d to repeat)\n", seed, total, seed,
                total);
    RecordProperty("seed", static_cast<int>(seed));
    const auto start = std::chrono::steady_clock::now();
    const std::string traceTarget = CLineTrace::ChooseTarget("", std::getenv("FIELDBUS_TRACE"));
    if (!traceTarget.empty() && trace.Start(traceTarget.c_str())) device.m_master.SetTrace(&trace);
    const struct {
        WORD kind;
        int generation;
    } pages[] = {{FIELDBUS_PROFIBUS, GEN_LEGACY}, {FIELDBUS_PROFIBUS, GEN_CURRENT}, {FIELDBUS_DEVICENET, GEN_LEGACY},
                 {FIELDBUS_DEVICENET, GEN_CURRENT}};
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(::testing::Message() << "kind " << pages[i].kind << ", generation " << pages[i].generation);
        // Each page starts on a healthy line, once the copies a repeating
        // line still owes the page before have come.
        line.SetMode({});
        device.m_master.DropUntilQuiet(40);
        RunModel(pages[i].kind, pages[i].generation, total / 4, seed + static_cast<unsigned>(i));
        if (HasFatalFailure()) return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("model: %d steps in %lld ms\n", total, static_cast<long long>(ms));
}

}  // namespace
}  // namespace pagetest
