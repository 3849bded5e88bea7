// An owner-drawn push button that paints its whole face itself: a
// three-dimensional or flat look, an icon or masked bitmap beside or above
// the caption, default frame and focus rectangle, check mode, a drop menu,
// a link target, sounds, a cursor of its own and a see-through face.
#pragma once

#include "platform/afx/afx.h"

constexpr BYTE ALIGN_IMAGE_LEFT = 0;
constexpr BYTE ALIGN_IMAGE_TOP = 1;
constexpr BYTE ALIGN_IMAGE_RIGHT = 2;
// Below the caption, mirroring ALIGN_IMAGE_TOP.
constexpr BYTE ALIGN_IMAGE_BOTTOM = 3;

constexpr DWORD IBR_OK = 0;
constexpr DWORD IBR_BAD_ICON = 1;
constexpr DWORD IBR_BAD_BITMAP = 2;
constexpr DWORD IBR_BAD_ALIGN = 4;
constexpr DWORD IBR_BAD_PRESS_STYLE = 6;

constexpr BYTE PRESS_SHIFT_DIAGONAL = 0;
constexpr BYTE PRESS_SHIFT_DOWN = 1;

// As the idle icon (id or handle): a grey copy of the main icon.
constexpr int ICON_GRAY_COPY = -2;

constexpr int LINK_TARGET_SIZE = 260;

class CImageButton : public CButton {
public:
    struct IconImage {
        HICON hIcon;
        DWORD width;
        DWORD height;
    };
    struct BitmapImage {
        HBITMAP hBitmap;
        DWORD width;
        DWORD height;
        HBITMAP hMask;
    };
    struct SoundSpec {
        LPCSTR sound;
        HMODULE module;
        DWORD flags;
    };

    CImageButton();
    virtual ~CImageButton();

    DWORD SetFlatLook(BOOL flat, BOOL repaint);
    DWORD SetImageAlignment(BYTE align, BOOL repaint);
    DWORD SetPressedShift(BYTE style, BOOL repaint);
    DWORD SetCheckState(int check, BOOL repaint);
    int GetCheckState();
    DWORD ResetColors(BOOL repaint);
    DWORD SetLinkTarget(LPCSTR target);
    DWORD SetIconResources(UINT iconId, UINT idleIconId);
    // Takes ownership of both icons.
    DWORD SetIcons(HICON icon, HICON idleIcon);
    // Takes ownership of both bitmaps; pixels of the transparent colour
    // become the mask's see-through area. idleBitmap may be none.
    DWORD SetBitmaps(HBITMAP bitmap, COLORREF transparent, HBITMAP idleBitmap,
                     COLORREF idleTransparent);
    void ReleaseImages(BOOL destroy);

    // Properties the program leaves at their defaults.
    DWORD SetHotColors(COLORREF back, COLORREF text, BOOL repaint);
    DWORD SetNormalColors(COLORREF back, COLORREF text, BOOL repaint);
    DWORD SetFocusBackColor(COLORREF back, BOOL repaint);
    DWORD SetFlatOptions(BOOL flatBorder, BOOL focusWhenFlat, BOOL hoverInactive, BOOL repaint);
    DWORD SetImageMargins(int x, int y, BOOL repaint);
    DWORD SetEmbossDisabledBitmap(BOOL emboss, BOOL repaint);
    DWORD SetParentBackground(BOOL seeThrough, BOOL repaint);
    // Takes ownership of the cursor.
    DWORD SetButtonCursor(HCURSOR cursor);
    // Takes ownership of the menu; owner receives the chosen command.
    DWORD SetDropMenu(HMENU menu, HWND owner, BOOL repaint);
    DWORD SetMenuNotify(HWND wnd, UINT message, LPARAM param);
    // The sound text must outlive the button (a literal or a resource id).
    DWORD SetHoverSound(LPCSTR sound, HMODULE module, DWORD flags);
    DWORD SetClickSound(LPCSTR sound, HMODULE module, DWORD flags);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;

    virtual DWORD PaintFace(CDC* pDC, RECT* rect);
    virtual DWORD PaintHotBorder(CDC* pDC, RECT* rect);
    virtual void PaintIcon(CDC* pDC, BOOL hasCaption, const RECT* item, RECT* caption,
                           BOOL pressed, BOOL disabled);
    virtual void PaintBitmap(CDC* pDC, BOOL hasCaption, const RECT* item, RECT* caption,
                             BOOL pressed, BOOL disabled);
    virtual void PaintCaption(CDC* pDC, LPCSTR text, const RECT* item, RECT* caption,
                              BOOL pressed, BOOL disabled);

    void EndHover();
    void EnsureToolTip();
    void CopyParentBackground(CDC* pDC);
    void LayoutImage(BOOL hasCaption, const RECT* item, RECT* caption, BOOL pressed, DWORD width,
                     DWORD height, RECT* image);
    HICON MakeGrayIcon(HICON icon);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnClicked();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg UINT OnGetDlgCode();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_embossDisabledBitmap = TRUE;
    int m_imageMarginX = 3;
    int m_imageMarginY = 3;
    int m_pressShiftX = 1;
    int m_pressShiftY = 1;
    BOOL m_flat = TRUE;
    BOOL m_hover = FALSE;
    BOOL m_parentBackground = FALSE;
    BOOL m_pressed = FALSE;
    BOOL m_focused = FALSE;
    BOOL m_disabled = FALSE;
    BOOL m_defaultButton = FALSE;
    BOOL m_checkMode = FALSE;
    BYTE m_imageAlign = ALIGN_IMAGE_LEFT;
    BOOL m_flatBorder = TRUE;
    BOOL m_focusWhenFlat = FALSE;
    COLORREF m_hotBack = 0;
    COLORREF m_hotText = 0;
    COLORREF m_normalBack = 0;
    COLORREF m_normalText = 0;
    COLORREF m_focusBack = 0;
    HWND m_hMenuOwner = nullptr;
    BOOL m_menuOpen = FALSE;
    HMENU m_hDropMenu = nullptr;
    HCURSOR m_hButtonCursor = nullptr;
    CToolTipCtrl m_tipCtrl;
    CDC m_snapDC;
    CBitmap m_snapBitmap;
    CBitmap* m_pSnapOldBitmap = nullptr;
    BOOL m_hoverInactive = TRUE;
    BOOL m_checked = FALSE;
    char m_linkTarget[LINK_TARGET_SIZE] = {};
    IconImage m_icons[2] = {};
    BitmapImage m_bitmaps[2] = {};
    HWND m_menuNotifyWnd = nullptr;
    UINT m_menuNotifyMsg = 0;
    LPARAM m_menuNotifyParam = 0;
    SoundSpec m_hoverSound = {};
    SoundSpec m_clickSound = {};

private:
    void Repaint();
    void RepaintIf(BOOL repaint);
    void DropSnapshot();
    int ChooseImage(bool idleSet, BOOL pressed) const;
    DWORD PlaceBitmap(int slot, HBITMAP bitmap, COLORREF transparent);
};
