// One page in a tab control on the desktop, filled from a simulated
// instrument, for the screenshots in docs/:
//   pages_gallery profibus|devicenet|info
#include <cstdio>
#include <cstring>

#include "resources/program_resources.h"
#include "device/fieldbus_device.h"
#include "pages/devicenet_page.h"
#include "pages/info_page.h"
#include "pages/page_resources.h"
#include "pages/profibus_page.h"
#include "platform/display/display.h"
#include "tests/pages/host_dialog.h"
#include "tests/support/simulated_instrument.h"

namespace {

// Fills the hosted page while the dialog is being initialised, so it has its values when it is
// first shown. The device is a bare pointer that must be set before DoModal and outlive the
// dialog.
class GalleryDialog : public pagetest::PageHostDialog {
public:
    CFieldbusDevice* device = nullptr;
    int generation = GEN_CURRENT;

protected:
    BOOL OnInitDialog() override {
        // The base class adds the page to the tab control, so GetPage(0) has nothing to return
        // before this call.
        PageHostDialog::OnInitDialog();
        if (CFieldbusPage* page = m_tabPages.GetPage(0)) {
            // Must precede the read: it refills the DeviceNet table list, in which register value
            // 3 then selects the 96 byte entry.
            page->SetGeneration(generation);
            page->ReadFromDevice(device);
        }
        return TRUE;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* which = argc > 1 ? argv[1] : "profibus";
    auto display = display::OpenDefault();
    RegisterProgramResources();
    // Templates are looked up by id when a dialog is created, so they are registered before
    // DoModal.
    RegisterPageTemplates();
    pagetest::RegisterHostTemplate();

    testsupport::SimulatedInstrument line(1);
    line.instrument().SetFirmware("PB-DP 3.12 rev B");
    line.instrument().SetParameter(sim::kRegNodeAddress, 12);
    line.instrument().SetParameter(sim::kRegBaudRate, 1);
    line.instrument().SetParameter(sim::kRegExchangeTable, 3);
    CFieldbusDevice device;
    device.OpenPort(1);

    // Declared before the dialog and therefore destroyed after it, as the dialog keeps a plain
    // pointer to the chosen page.
    CProfibusPage profibus;
    CDeviceNetPage devicenet;
    CInfoPage info;
    GalleryDialog dialog;
    dialog.device = &device;
    if (std::strcmp(which, "profibus") == 0) {
        dialog.firstPage = &profibus;
        dialog.firstPageId = IDD_PROFIBUS_PAGE;
        dialog.firstPageTab = "PROFIBUS";
    } else if (std::strcmp(which, "devicenet") == 0) {
        // Replaces the text set above; the page reads it later, during DoModal.
        line.instrument().SetFirmware("DNET 2.04");
        dialog.firstPage = &devicenet;
        dialog.firstPageId = IDD_DEVICENET_PAGE;
        dialog.firstPageTab = "DEVICENET";
    } else if (std::strcmp(which, "info") == 0) {
        dialog.firstPage = &info;
        dialog.firstPageId = IDD_INFO_PAGE;
        dialog.firstPageTab = "INFO";
    } else {
        std::fprintf(stderr, "usage: pages_gallery profibus|devicenet|info\n");
        return 2;
    }
    // A negative result means the dialog could not be run; closing it by any button counts as
    // success.
    return dialog.DoModal() < 0 ? 1 : 0;
}
