// CDC: a device context object, and the DCs that come and go with a window
// (CPaintDC for WM_PAINT, CClientDC, CWindowDC). SelectObject returns the
// object that was selected before, as a C++ object, so it can be put back.
#pragma once

#include "platform/afx/cobject.h"
#include "platform/afx/gdi_objects.h"
#include "platform/base/cstring.h"
#include "platform/base/geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

class CWnd;

// Either owns its DC, after Attach or CreateCompatibleDC, or is a temporary view of one, from
// FromHandle. Only an owner deletes the DC in its destructor.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    // A copy would hold the same handle without being its registered owner, so copying is ruled
    // out.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Set it through Attach and Detach. A direct assignment bypasses the handle map, and the
    // destructor would then not delete the DC.
    HDC m_hDC = nullptr;
    // Kept equal to m_hDC by Attach, Detach and FromHandle. Queries such as GetDeviceCaps and
    // GetTextExtent use m_hDC as well.
    HDC m_hAttribDC = nullptr;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    // Null for a null handle. Otherwise gives the owning object if there is one, else a temporary
    // wrapper that callers must not delete or keep, since DeleteTempMap may drop it.
    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();
    // Takes ownership when it returns TRUE; on FALSE the handle still belongs to the caller.
    BOOL Attach(HDC hDC);
    // Hands ownership to the caller and leaves the object empty, ready for another Attach. Returns
    // null if it held nothing.
    HDC Detach();

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    int SaveDC();
    // Takes the value that SaveDC returned, or a negative number counted back from the current
    // state, such as -1 for the latest save.
    BOOL RestoreDC(int nSavedDC);
    int GetDeviceCaps(int nIndex) const;

    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Overrides are not called by FillSolidRect, which sets the colour on the handle directly.
    virtual COLORREF SetBkColor(COLORREF crColor);
    virtual COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    COLORREF GetTextColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;

    // Returns the previous origin, so a caller can put it back after drawing.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    // Takes two corners, not a size. It can only shrink the clip region; SaveDC before and
    // RestoreDC after bring the old one back.
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int GetClipBox(LPRECT lpRect) const;

    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Leaves the background colour set to clr, as Windows does.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    // One-pixel bevel: top and left edges in clrTopLeft, right and bottom in clrBottomRight.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // Takes a width and height, unlike Rectangle and IntersectClipRect, whose last two values are
    // a corner.
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;

    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, const INT* lpDxWidths);
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const;

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon);
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = nullptr);
    BOOL DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                   HBRUSH hBrush = nullptr);
};

// Lives for the handling of one WM_PAINT: the constructor begins the paint, and the destructor
// ends it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    // Filled by BeginPaint; rcPaint in it bounds the area that needs drawing. EndPaint reads it
    // again, so leave it unchanged.
    PAINTSTRUCT m_ps{};

protected:
    // The handle is copied at construction, so the destructor does not need the CWnd object.
    HWND m_hWnd;
};

// Covers the client area, with (0, 0) at its top left corner, and holds the DC until the object
// ends.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Covers the whole window, frame and caption included, with (0, 0) at the window's corner.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
