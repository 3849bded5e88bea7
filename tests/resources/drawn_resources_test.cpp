// The program's pictures as the painter loads and draws them: sizes as the
// dialogs will see them, masks that let the button face through, and button
// icons that stay apart when a disabled button reduces them to silhouettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "resources/program_resources.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr COLORREF kButtonFace = RGB(212, 208, 200);

// A colour memory DC, w x h, filled with one colour; released with the test.
class Canvas {
public:
    Canvas(int w, int h, COLORREF fill) : m_w(w), m_h(h) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all = {0, 0, w, h};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) out.push_back(GetPixel(m_dc, x, y));
        return out;
    }

private:
    int m_w, m_h;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

HICON LoadOwnSize(WORD id, int size = 0) {
    return static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

std::array<int, 2> IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return {0, 0};
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return {2 * static_cast<int>(info.xHotspot), 2 * static_cast<int>(info.yHotspot)};
}

// Which pixels of a size x size icon cover what lies below: those that read
// the same drawn over black and over white.
std::vector<bool> Coverage(HICON icon, int size) {
    Canvas black(size, size, RGB(0, 0, 0));
    Canvas white(size, size, RGB(255, 255, 255));
    DrawIconEx(black.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(white.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    std::vector<COLORREF> a = black.Pixels(), b = white.Pixels();
    std::vector<bool> covered(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) covered[i] = a[i] == b[i];
    return covered;
}

class DrawnResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramResources(); }
};

TEST_F(DrawnResources, IconsLoadAtTheSizesTheDialogsExpect) {
    const struct {
        WORD id;
        int request;  // 0: the resource's own (first) image
        int expected;
    } cases[] = {{IDR_MAINFRAME, 0, 32}, {IDR_MAINFRAME, 16, 16}, {IDI_APPLY, 0, 32},
                 {IDI_SEARCH_DEVICE, 0, 32}, {IDI_READ, 0, 32}, {IDI_EXIT, 0, 32}};
    for (const auto& c : cases) {
        HICON icon = LoadOwnSize(c.id, c.request);
        ASSERT_NE(icon, nullptr) << "icon " << c.id << " does not decode";
        EXPECT_EQ(IconSize(icon), (std::array<int, 2>{c.expected, c.expected})) << "icon " << c.id;
        DestroyIcon(icon);
    }
}

TEST_F(DrawnResources, LogoLoadsAtItsFramedSize) {
    HBITMAP logo = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_VORN_LOGO));
    ASSERT_NE(logo, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(logo, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 89);
    EXPECT_EQ(info.bmHeight, 31);
    DeleteObject(logo);
}

TEST_F(DrawnResources, EveryIconLetsTheButtonFaceShowAroundItsPicture) {
    // A lost mask would draw a solid square; a lost picture, nothing.
    for (WORD id : {IDR_MAINFRAME, IDI_APPLY, IDI_SEARCH_DEVICE, IDI_READ, IDI_EXIT}) {
        HICON icon = LoadOwnSize(id);
        ASSERT_NE(icon, nullptr);
        std::vector<bool> covered = Coverage(icon, 32);
        long opaque = std::count(covered.begin(), covered.end(), true);
        EXPECT_GT(opaque, 32 * 32 * 35 / 100) << "icon " << id << " is too faint to read";
        EXPECT_LT(opaque, 32 * 32 * 90 / 100) << "icon " << id << " hides the face behind a block";
        DestroyIcon(icon);
    }
}

TEST_F(DrawnResources, DisabledButtonIconsKeepDistinctShapes) {
    // A disabled button shows only the outline of the opaque pixels, so two
    // commands must differ in shape, not merely in colour: in at least a
    // twentieth of their pixels (an arrow turned round is about that much).
    const WORD ids[] = {IDI_APPLY, IDI_SEARCH_DEVICE, IDI_READ, IDI_EXIT};
    std::vector<std::vector<bool>> shapes;
    for (WORD id : ids) {
        HICON icon = LoadOwnSize(id);
        ASSERT_NE(icon, nullptr);
        shapes.push_back(Coverage(icon, 32));
        DestroyIcon(icon);
    }
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            long differing = 0;
            for (std::size_t k = 0; k < shapes[i].size(); ++k) differing += shapes[i][k] != shapes[j][k];
            EXPECT_GT(differing, 32 * 32 / 20) << "icons " << ids[i] << " and " << ids[j];
        }
}

TEST_F(DrawnResources, SixteenColourPicturesDrawInTheClassicPalette) {
    const COLORREF classic[] = {
        RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
        RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
        RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255),   RGB(255, 255, 255)};
    auto offPalette = [&](const std::vector<COLORREF>& pixels, COLORREF face) {
        return std::count_if(pixels.begin(), pixels.end(), [&](COLORREF c) {
            return c != face && std::find(std::begin(classic), std::end(classic), c) == std::end(classic);
        });
    };
    for (int size : {32, 16}) {
        HICON icon = LoadOwnSize(IDR_MAINFRAME, size);
        ASSERT_NE(icon, nullptr);
        Canvas canvas(size, size, kButtonFace);
        DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        EXPECT_EQ(offPalette(canvas.Pixels(), kButtonFace), 0) << "application icon, " << size << " pixels";
        DestroyIcon(icon);
    }
    HBITMAP logo = LoadBitmapA(nullptr, MAKEINTRESOURCEA(IDB_VORN_LOGO));
    ASSERT_NE(logo, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, logo);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 89; ++x) pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(logo);
    EXPECT_EQ(offPalette(pixels, kButtonFace), 0) << "logo";
}

}  // namespace
