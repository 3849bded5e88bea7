#include "controls/screen_pictures.h"

namespace {

constexpr int kDesignDpi = 96;

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObject(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// Twice the hotspot, as icons are centred on it.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return {0, 0};
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    return {static_cast<LONG>(2 * info.xHotspot), static_cast<LONG>(2 * info.yHotspot)};
}

}  // namespace

int ScaleToScreen(int pixels) {
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
    if (screen) ::ReleaseDC(nullptr, screen);
    return ::MulDiv(pixels, dpi > 0 ? dpi : kDesignDpi, kDesignDpi);
}

HANDLE LoadScreenImage(UINT id, UINT type, int width, int height) {
    LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    HINSTANCE module = AfxFindResourceHandle(name, type == IMAGE_ICON ? RT_GROUP_ICON : RT_BITMAP);
    return ::LoadImageA(module, name, type, ScaleToScreen(width), ScaleToScreen(height), LR_DEFAULTCOLOR);
}

CScreenPictures::~CScreenPictures() {
    for (HBITMAP bitmap : m_bitmaps) ::DeleteObject(bitmap);
    for (HICON icon : m_icons) ::DestroyIcon(icon);
}

namespace {

bool IsStatic(HWND hwnd) {
    char name[16] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    CString found(name);
    return found.CompareNoCase("Static") == 0;
}

// The resource's own size, which is its size at 96 DPI.
SIZE DesignSize(UINT id, UINT type) {
    LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    HINSTANCE module = AfxFindResourceHandle(name, type == IMAGE_ICON ? RT_GROUP_ICON : RT_BITMAP);
    HANDLE image = ::LoadImageA(module, name, type, 0, 0, LR_DEFAULTCOLOR);
    if (!image) return {0, 0};
    SIZE size{};
    if (type == IMAGE_ICON) {
        size = IconSize(static_cast<HICON>(image));
        ::DestroyIcon(static_cast<HICON>(image));
    } else {
        size = BitmapSize(static_cast<HBITMAP>(image));
        ::DeleteObject(image);
    }
    return size;
}

}  // namespace

void CScreenPictures::Fit(CWnd* pDialog, UINT bitmapId, UINT iconId) {
    SIZE bitmap = bitmapId ? DesignSize(bitmapId, IMAGE_BITMAP) : SIZE{0, 0};
    SIZE icon = iconId ? DesignSize(iconId, IMAGE_ICON) : SIZE{0, 0};
    for (CWnd* child = pDialog->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        HWND hwnd = child->GetSafeHwnd();
        if (!IsStatic(hwnd)) continue;
        DWORD type = static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
        if (type == SS_BITMAP && bitmap.cx > 0) {
            auto shown = reinterpret_cast<HBITMAP>(::SendMessageA(hwnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
            if (BitmapSize(shown).cx == ScaleToScreen(bitmap.cx)) continue;
            auto scaled = static_cast<HBITMAP>(LoadScreenImage(bitmapId, IMAGE_BITMAP, bitmap.cx, bitmap.cy));
            if (!scaled) continue;
            m_bitmaps.push_back(scaled);
            ::SendMessageA(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled));
        } else if (type == SS_ICON && icon.cx > 0) {
            auto shown = reinterpret_cast<HICON>(::SendMessageA(hwnd, STM_GETICON, 0, 0));
            if (IconSize(shown).cx == ScaleToScreen(icon.cx)) continue;
            auto scaled = static_cast<HICON>(LoadScreenImage(iconId, IMAGE_ICON, icon.cx, icon.cy));
            if (!scaled) continue;
            m_icons.push_back(scaled);
            ::SendMessageA(hwnd, STM_SETICON, reinterpret_cast<WPARAM>(scaled), 0);
        }
    }
}
