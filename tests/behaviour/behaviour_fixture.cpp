#include "tests/behaviour/behaviour_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_resources.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include "tests/support/port_env.h"
#endif

namespace behaviour {

namespace fs = std::filesystem;

#ifdef _WIN32
// The service's links are there for every port; nothing to hold.
struct BehaviourTest::Ports {};
int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }
#else
// A port nobody set up must never reach a real /dev/ttyS*.
struct BehaviourTest::Ports {
    explicit Ports(const std::string& dir) {
        for (int port = 1; port <= 9; ++port)
            held.push_back(std::make_unique<testsupport::ScopedPortPath>(port, dir + "/no-such-port-" + std::to_string(port)));
    }
    std::vector<std::unique_ptr<testsupport::ScopedPortPath>> held;
};
int ProcessId() { return static_cast<int>(getpid()); }
#endif

BehaviourTest::BehaviourTest() {
    static int serial = 0;
    dir_ = (fs::temp_directory_path() /
            ("fieldbus-behaviour-" + std::to_string(ProcessId()) + "-" + std::to_string(serial++)))
               .string();
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    oldDir_ = fs::current_path().string();
    fs::current_path(dir_);
#ifdef _WIN32
    ports_ = std::make_unique<Ports>();
#else
    ports_ = std::make_unique<Ports>(dir_);
#endif
    RegisterConfiguratorResources();
}

BehaviourTest::~BehaviourTest() {
    dlg_.reset();
    instruments_.clear();
    fs::current_path(oldDir_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::optional<std::vector<unsigned char>> BehaviourTest::ReadSettings() const {
    std::ifstream in(dir_ + "/" + kSettingsFileName, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<unsigned char> BehaviourTest::PortBytes(int port) {
    const auto value = static_cast<unsigned>(port);
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

testsupport::HostileInstrument& BehaviourTest::Instrument(int port, sim::InstrumentState state) {
    instruments_.push_back(std::make_unique<testsupport::HostileInstrument>(port, std::move(state)));
    EXPECT_TRUE(instruments_.back()->ok()) << "no instrument behind COM" << port;
    return *instruments_.back();
}

testui::Outcome BehaviourTest::RunMainDialog(const testui::Script& script, int generation) {
    dlg_ = std::make_unique<CConfiguratorDlg>();
    dlg_->m_nGeneration = generation;
    return driver_.Run(script, [this] { return dlg_->DoModal(); });
}

testui::Outcome BehaviourTest::RunProgram(const testui::Script& script) {
    return driver_.Run(script, [this] { return static_cast<INT_PTR>(app_.InitInstance()); });
}

std::vector<std::string> BoxTexts(const testui::Driver& driver) {
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace behaviour
