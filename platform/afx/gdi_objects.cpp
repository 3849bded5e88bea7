#include "platform/afx/gdi_objects.h"

#include <cstdlib>

#include "platform/afx/cdc.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/resource_lookup.h"

namespace {

// Never destroyed, as the window map.
afx::HandleMap<HGDIOBJ, CGdiObject>& PermanentMap() {
    // Objects with static lifetime may be destroyed late in exit, and their destructors still look
    // here.
    static auto* map = new afx::HandleMap<HGDIOBJ, CGdiObject>;
    return *map;
}

// One temporary map per kind, so FromHandle hands out an object of the
// class asked for.
template <class T>
afx::HandleMap<HGDIOBJ, CGdiObject>& TemporaryMap() {
    static auto* map = new afx::HandleMap<HGDIOBJ, CGdiObject>;
    return *map;
}

// Prefers the owner. If the owner is of another class the dynamic_cast gives null, and the caller
// gets a temporary T that borrows the handle instead.
template <class T>
T* WrapHandle(HGDIOBJ handle) {
    if (!handle) return nullptr;
    if (auto* owned = dynamic_cast<T*>(PermanentMap().LookupPermanent(handle))) return owned;
    return static_cast<T*>(TemporaryMap<T>().Temporary(handle, [handle] {
        auto object = std::make_unique<T>();
        object->m_hObject = handle;
        return object;
    }));
}

template <class T>
void SweepTemporaries() {
    TemporaryMap<T>().Sweep([](HGDIOBJ handle) {
        // The owner test is needed here because owners are recorded in PermanentMap, not in the
        // temporary map that Sweep checks by itself.
        return ::GetObjectType(handle) == 0 || PermanentMap().LookupPermanent(handle) != nullptr;
    });
}

}  // namespace

CGdiObject::~CGdiObject() {
    // Temporary and stock objects only borrow their handle.
    if (m_hObject && PermanentMap().LookupPermanent(m_hObject) == this) ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return WrapHandle<CGdiObject>(hObject); }
CPen* CPen::FromHandle(HPEN hPen) { return WrapHandle<CPen>(hPen); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return WrapHandle<CBrush>(hBrush); }
CFont* CFont::FromHandle(HFONT hFont) { return WrapHandle<CFont>(hFont); }
CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return WrapHandle<CBitmap>(hBitmap); }

// Each class that goes through WrapHandle has its own map, so a new one needs a line here or its
// temporaries pile up. Temporaries of live, unowned handles survive the sweep.
void CGdiObject::DeleteTempMap() {
    SweepTemporaries<CGdiObject>();
    SweepTemporaries<CPen>();
    SweepTemporaries<CBrush>();
    SweepTemporaries<CFont>();
    SweepTemporaries<CBitmap>();
}

// A null handle is refused, so a failed creation call comes out as FALSE from the methods that
// wrap it.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject || m_hObject || PermanentMap().LookupPermanent(hObject)) return FALSE;
    m_hObject = hObject;
    PermanentMap().SetPermanent(hObject, this);
    return TRUE;
}

// The caller takes over the handle and its deletion. For a borrowed handle the owner's map entry
// stays, since only an entry pointing to this object is removed.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ handle = m_hObject;
    if (handle) PermanentMap().RemovePermanent(handle, this);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

BOOL CGdiObject::CreateStockObject(int nIndex) {
    // Stock objects are never deleted, so they are held, not owned.
    if (m_hObject) return FALSE;
    m_hObject = ::GetStockObject(nIndex);
    return m_hObject != nullptr;
}

// The result is dropped; a failed creation shows only as a null m_hObject.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
BOOL CBrush::CreateSysColorBrush(int nIndex) {
    if (m_hObject) return FALSE;
    m_hObject = ::GetSysColorBrush(nIndex);
    return m_hObject != nullptr;
}
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                lpszFacename));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    // Stops one short of LF_FACESIZE, so the zeroed structure keeps its terminator. A null name
    // leaves the face empty.
    for (int i = 0; lpszFaceName && lpszFaceName[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = lpszFaceName[i];
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    LOGFONT lf = *lpLogFont;
    HDC dc = pDC ? pDC->m_hDC : ::GetDC(nullptr);
    // Tenths of a point to device pixels, then to the DC's logical units.
    POINT pt{0, MulDiv(GetDeviceCaps(dc, LOGPIXELSY), lf.lfHeight, 720)};
    // Subtracting the converted origin removes any shift of the DC's origin, leaving only the
    // scale.
    POINT origin{0, 0};
    DPtoLP(dc, &pt, 1);
    DPtoLP(dc, &origin, 1);
    // A negative lfHeight asks for character height rather than cell height; abs copes with
    // mapping modes whose y axis points up.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    if (!pDC) ::ReleaseDC(nullptr, dc);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

// The id travels in the low word of the pointer, so the overload below serves both ids and names.
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(static_cast<WORD>(nIDResource))); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmapA(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
