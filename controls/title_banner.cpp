#include "controls/title_banner.h"

#include "controls/screen_pictures.h"

namespace {

// One line, centred both ways, not clipped; '&' still marks a mnemonic.
constexpr UINT TITLE_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
// Centring in a rectangle this much larger up and left puts the title half
// of it above and left of its shadow.
constexpr int TITLE_LIFT = 4;
// The title's cell at 96 DPI; it grows with the screen as the banner does.
constexpr int TITLE_CELL = 24;

}  // namespace

BEGIN_MESSAGE_MAP(CTitleBanner, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleBanner::CTitleBanner()
    : m_titleColor(RGB(0, 255, 0)),
      m_shadowColor(RGB(0, 0, 0)),
      m_gradientStart(::GetSysColor(COLOR_BTNFACE)),
      m_gradientEnd(RGB(0, 0, 0)),
      m_faceName("MS Sans Serif"),
      m_fontHeight(ScaleToScreen(TITLE_CELL)) {
    m_font.CreateFont(m_fontHeight, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, m_faceName);
}

CTitleBanner::~CTitleBanner() { m_font.DeleteObject(); }

void CTitleBanner::SetTitle(CString text) { m_title = text; }
void CTitleBanner::SetTitleColor(COLORREF color) { m_titleColor = color; }
void CTitleBanner::SetGradientStart(COLORREF color) { m_gradientStart = color; }
void CTitleBanner::SetGradientEnd(COLORREF color) { m_gradientEnd = color; }

void CTitleBanner::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);

    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);

    CBrush caption(::GetSysColor(COLOR_ACTIVECAPTION));
    // The bands stop one row short of the bottom, because the null pen leaves that row out, so
    // this fill stays visible there as a line in the caption colour.
    memDC.FillRect(CRect(0, 0, rect.right, rect.bottom), &caption);
    caption.DeleteObject();
    memDC.SetBkMode(TRANSPARENT);

    PaintBands(&memDC, rect, BANNER_BANDS, m_gradientStart, m_gradientEnd);

    CFont* oldFont = memDC.SelectObject(&m_font);
    memDC.SetTextColor(m_shadowColor);
    CRect shadow(rect);
    memDC.DrawText(m_title, shadow, TITLE_FORMAT);
    CRect title(rect);
    title.left -= TITLE_LIFT;
    title.top -= TITLE_LIFT;
    memDC.SetTextColor(m_titleColor);
    memDC.DrawText(m_title, title, TITLE_FORMAT);
    // The font belongs to the banner and outlives this DC, so it is taken out before the DC goes.
    memDC.SelectObject(oldFont);

    dc.BitBlt(0, 0, rect.Width(), rect.Height(), &memDC, 0, 0, SRCCOPY);

    memDC.SelectObject(oldBitmap);
    bitmap.DeleteObject();
    memDC.DeleteDC();
}

void CTitleBanner::PaintBands(CDC* pDC, const CRect& rect, int nBands, COLORREF clrStart,
                              COLORREF clrEnd) {
    // Guards the division by nBands below. A single band is allowed: its step stays 0 and it is
    // painted in the start colour.
    if (nBands < 1) return;
    const int start[3] = {GetRValue(clrStart), GetGValue(clrStart), GetBValue(clrStart)};
    const int end[3] = {GetRValue(clrEnd), GetGValue(clrEnd), GetBValue(clrEnd)};
    int step[3] = {0, 0, 0};
    if (nBands > 1) {
        // Dividing by one less than the band count aims the last band at the end colour, in whole
        // steps. From 240 to 0 in 60 bands the step is -240 / 59 = -4, and the last band has 240 -
        // 59 * 4 = 4. A channel that differs by less than 59 gets a step of 0 and keeps its start
        // value.
        for (int c = 0; c < 3; ++c) step[c] = (end[c] - start[c]) / (nBands - 1);
    }
    const int bandWidth = (rect.right - rect.left) / nBands;
    pDC->SelectStockObject(NULL_PEN);

    int x = rect.left;
    int value[3] = {start[0], start[1], start[2]};
    for (int i = 0; i < nBands; ++i) {
        // The last band runs to the right edge whatever the rounding: at a width of 250, 59 bands
        // of 4 pixels end at 236 and the last is 14 wide. Below 60 pixels the band width is 0 and
        // the last band covers the whole width.
        int xNext = i == nBands - 1 ? rect.right : x + bandWidth;
        CBrush brush(RGB(static_cast<BYTE>(value[0] & 0xFF), static_cast<BYTE>(value[1] & 0xFF),
                         static_cast<BYTE>(value[2] & 0xFF)));
        CBrush* oldBrush = pDC->SelectObject(&brush);
        // The null pen leaves the last column and row out.
        pDC->Rectangle(x, rect.top, xNext + 1, rect.bottom);
        pDC->SelectObject(oldBrush);
        brush.DeleteObject();
        for (int c = 0; c < 3; ++c) value[c] += step[c];
        x = xNext;
    }
}
