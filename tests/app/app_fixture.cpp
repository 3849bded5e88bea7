/*
 * Gives each test a fresh temporary working directory and points ports 1 to 9 at paths in it where
 * nothing exists. A test first places settings bytes or simulated instruments, then runs the main
 * dialog or the whole program under a script, and afterwards reads the outcome, the settings file
 * and the message boxes. Steps that depend on file permissions run in a child process, which
 * reports back through its exit status.
 */
#include "tests/app/app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_ids.h"
#include "app/app_resources.h"
#include "tests/support/child_process.h"

namespace apptest {

namespace fs = std::filesystem;

ConfiguratorTest::ConfiguratorTest() {
    // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real path.
    std::string pattern = (fs::temp_directory_path() / "fieldbus-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary directory";
    dir_ = pattern;
    oldDir_ = fs::current_path().string();
    fs::current_path(dir_);
    // A port nobody set up must never reach a real /dev/ttyS*.
    for (int port = 1; port <= 9; ++port)
        noPorts_.push_back(
            std::make_unique<testsupport::ScopedPortPath>(port, dir_ + "/no-such-port-" + std::to_string(port)));
    RegisterConfiguratorResources();
}

ConfiguratorTest::~ConfiguratorTest() {
    // The dialog goes before the instruments it may have talked to, and the working directory is
    // left before it is deleted.
    dlg_.reset();
    instruments_.clear();
    fs::current_path(oldDir_);
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    fs::remove_all(dir_, ignored);
}

// An empty file gives an empty vector, which tests can tell from nullopt.
std::optional<std::vector<unsigned char>> ConfiguratorTest::ReadSettings() const {
    std::ifstream in(dir_ + "/" + kSettingsFileName, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void ConfiguratorTest::WriteSettings(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(dir_ + "/" + kSettingsFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, four bytes in all: port 3 gives 3, 0, 0, 0 and 258 would give 2, 1, 0, 0.
std::vector<unsigned char> ConfiguratorTest::PortBytes(int port) {
    const auto value = static_cast<unsigned>(port);
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

testsupport::SimulatedInstrument& ConfiguratorTest::Instrument(int port, sim::InstrumentState state) {
    sim::ServerOptions options;
    options.state = std::move(state);
    // Held by pointer, so the reference returned stays valid when a later call makes the vector
    // grow.
    instruments_.push_back(std::make_unique<testsupport::SimulatedInstrument>(port, std::move(options)));
    return *instruments_.back();
}

display::Outcome ConfiguratorTest::RunMainDialog(const display::Script& script, int generation) {
    dlg_ = std::make_unique<CConfiguratorDlg>();
    // Set before DoModal, so the dialog already has its generation when it starts.
    dlg_->m_nGeneration = generation;
    return driver_.Run(script, [this] { return dlg_->DoModal(); });
}

display::Outcome ConfiguratorTest::RunProgram(const display::Script& script) {
    return driver_.Run(script, [this] { return static_cast<INT_PTR>(app_.InitInstance()); });
}

std::string ConfiguratorTest::UnprivilegedUserMissing() const {
    std::string reason;
    testsupport::UnprivilegedUser(reason);
    return reason;
}

testing::AssertionResult ConfiguratorTest::RunUnprivileged(const std::function<void()>& step) {
    std::string reason;
    const std::optional<testsupport::StepUser> user = testsupport::UnprivilegedUser(reason);
    if (!user) return testing::AssertionFailure() << reason;
    // The child's exit status tells the cases apart: 0 for success, 1 for a failed expectation in
    // the step, 2 when the user could not be changed and the step never ran.
    constexpr int kCannotDrop = 2;
    testsupport::ChildProcess child([&]() {
        if (!testsupport::BecomeUser(*user)) return kCannotDrop;
        step();
        return testing::Test::HasFailure() ? 1 : 0;
    });
    const int status = child.Wait();
    if (status == 0) return testing::AssertionSuccess();
    if (status == kCannotDrop) return testing::AssertionFailure() << "could not become the unprivileged user";
    return testing::AssertionFailure() << "the unprivileged step failed (exit status " << status << ")";
}

display::Script& PickPortWithKeys(display::Script& script, int steps) {
    // The click gives the list the focus, without which the arrow keys would go elsewhere.
    script.Click(IDC_PORT);
    for (int i = 0; i < steps; ++i) script.Key(VK_DOWN);
    return script;
}

std::vector<std::string> BoxTexts(const display::Driver& driver) {
    std::vector<std::string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace apptest
