// Pictures at the screen's density. Windows lays dialogs out in units of
// the dialog font, which grows with the screen's DPI, but a picture keeps
// its pixels unless it is loaded at a size for the screen. These load each
// picture at its 96 DPI size times the screen's DPI / 96. The stand-in's
// screen is 96 DPI (it scales whole windows instead), so there they change
// nothing.
#pragma once

#include <vector>

#include "platform/afx/afx.h"

// Pixels at 96 DPI as pixels on this screen.
int ScaleToScreen(int pixels);

// A picture resource loaded at the screen's size for its 96 DPI size
// (width, height); nullptr when it cannot be loaded.
HANDLE LoadScreenImage(UINT id, UINT type, int width, int height);

// The dialog's picture statics shown at the screen's size: each SS_BITMAP
// one from the bitmap resource, each SS_ICON one from the icon resource.
// The pictures it loads go with it.
class CScreenPictures {
public:
    CScreenPictures() = default;
    ~CScreenPictures();
    CScreenPictures(const CScreenPictures&) = delete;
    CScreenPictures& operator=(const CScreenPictures&) = delete;

    void Fit(CWnd* pDialog, UINT bitmapId, UINT iconId);

private:
    std::vector<HBITMAP> m_bitmaps;
    std::vector<HICON> m_icons;
};
