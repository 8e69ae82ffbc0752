/*
 * Paints a progress bar as a fixed left-to-right colour gradient that the fill uncovers, with an
 * optional percent label, through an off-screen buffer. The range, position and step setters
 * forward to the native progress control and keep copies for OnPaint, because WindowProc routes
 * all painting here and swallows erasing. OnPaint works out the filled width, PaintBands draws
 * into a CMemDCgp whose destructor copies the buffer onto the screen, and the label goes on top
 * after that.
 */
#include "Upgrader/skin/GradientProgressCtrl.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

CMemDCgp::CMemDCgp(CDC* pTarget) : m_pTarget(pTarget) {
    // When printing, the target's own context is borrowed and drawn on directly.
    if (pTarget->IsPrinting()) {
        m_hDC = pTarget->m_hDC;
        m_bPrinting = TRUE;
        return;
    }
    ::GetClipBox(pTarget->m_hDC, &m_rcArea);
    if (!CreateCompatibleDC(pTarget))
        return;
    m_bOffscreen = TRUE;
    if (m_bmpOffscreen.CreateCompatibleBitmap(pTarget, m_rcArea.right - m_rcArea.left,
                                              m_rcArea.bottom - m_rcArea.top))
        m_pPrevBitmap = SelectObject(&m_bmpOffscreen);
    ::SetWindowOrgEx(m_hDC, m_rcArea.left, m_rcArea.top, nullptr);
}

CMemDCgp::~CMemDCgp() {
    if (!m_bOffscreen) {
        // Detach stops the CDC destructor deleting a context this object does not own, also when
        // CreateCompatibleDC failed.
        Detach(); // borrowed from the printing target
        return;
    }
    if (m_pPrevBitmap != nullptr) {
        ::BitBlt(m_pTarget->m_hDC, m_rcArea.left, m_rcArea.top, m_rcArea.right - m_rcArea.left,
                 m_rcArea.bottom - m_rcArea.top, m_hDC, m_rcArea.left, m_rcArea.top, SRCCOPY);
        SelectObject(m_pPrevBitmap);
    }
    m_bmpOffscreen.DeleteObject();
    DeleteDC();
}

CGradientProgressCtrl::CGradientProgressCtrl() : m_crEmpty(::GetSysColor(COLOR_BTNFACE)) {}

LRESULT CGradientProgressCtrl::SetRange(int nLow, int nHigh) {
    // PBM_SETRANGE packs each bound into 16 bits, but painting uses the full ints kept here.
    m_nRangeLow = nLow;
    m_nRangeHigh = nHigh;
    m_nPosition = nLow;
    return SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLow, nHigh));
}

LRESULT CGradientProgressCtrl::SetPos(int nPos) {
    m_nPosition = nPos;
    return SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos));
}

LRESULT CGradientProgressCtrl::SetStep(int nStep) {
    m_nStepSize = nStep;
    return SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep));
}

LRESULT CGradientProgressCtrl::StepIt() {
    // The kept position grows without limit.
    m_nPosition += m_nStepSize;
    return SendMessage(PBM_STEPIT);
}

LRESULT CGradientProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // TRUE marks the erase done; OnPaint covers the whole client area.
        return TRUE;
    default:
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
}

void CGradientProgressCtrl::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Positions at or beyond either bound, including exactly m_nRangeHigh, show plain button face.
    if (m_nRangeLow < m_nPosition && m_nPosition < m_nRangeHigh) {
        // Measured from 0, not the low bound: range 0..200, position 50, width 300 gives 0.25, 75
        // pixels and a 25% label.
        float fraction = static_cast<float>(m_nPosition) / static_cast<float>(m_nRangeHigh);
        // Kept within the bar: a range ending at 0 or below gives an
        // infinite or negative fraction.
        const float width = static_cast<float>(client.right - client.left);
        const float scaled = fraction * width;
        int filled =
            scaled > 0 ? (scaled < width ? static_cast<int>(scaled) : client.right - client.left) : 0;
        PaintBands(&dc, client, filled);
        if (m_bPercentLabel) {
            char label[32];
            float percent = static_cast<float>(m_nPosition) * 100.0f / static_cast<float>(m_nRangeHigh);
            std::snprintf(label, sizeof(label), "%.0f%%", static_cast<double>(percent));
            COLORREF oldText = ::SetTextColor(dc.m_hDC, m_crLabel);
            int oldMode = ::SetBkMode(dc.m_hDC, TRANSPARENT);
            ::DrawTextA(dc.m_hDC, label, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            ::SetBkMode(dc.m_hDC, oldMode);
            ::SetTextColor(dc.m_hDC, oldText);
        }
    } else {
        dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));
    }
}

void CGradientProgressCtrl::PaintBands(CDC* pDC, const RECT& rc, int nFilled) {
    CMemDCgp mem(pDC);
    if (mem.m_hDC == nullptr)
        return;
    const int r0 = GetRValue(m_crGradientFrom);
    const int g0 = GetGValue(m_crGradientFrom);
    const int b0 = GetBValue(m_crGradientFrom);
    const int dR = GetRValue(m_crGradientTo) - r0;
    const int dG = GetGValue(m_crGradientTo) - g0;
    const int dB = GetBValue(m_crGradientTo) - b0;
    // One band per step of the largest component difference: RGB(0,0,255) to RGB(255,0,0) gives
    // 255 bands, each rc.right/255 wide.
    int bands = std::abs(dB) >= std::abs(dG) ? std::abs(dB) : std::abs(dG);
    if (std::abs(dR) > bands)
        bands = std::abs(dR);
    if (bands == 0) {
        // One colour: a single band of it, so that the bar never shows
        // whatever the off-screen buffer held.
        RECT filled{0, 0, nFilled, rc.bottom + 1};
        mem.FillSolidRect(filled, m_crGradientFrom);
        mem.FillSolidRect({nFilled, 0, rc.right, rc.bottom}, m_crEmpty);
        return;
    }
    const float width = static_cast<float>(rc.right) / static_cast<float>(bands);
    const float stepR = static_cast<float>(dR) / static_cast<float>(bands);
    const float stepG = static_cast<float>(dG) / static_cast<float>(bands);
    const float stepB = static_cast<float>(dB) / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float fi = static_cast<float>(i);
        RECT band{static_cast<int>(fi * width), 0, static_cast<int>((fi + 1) * width), rc.bottom + 1};
        int red = static_cast<int>(static_cast<float>(r0) + fi * stepR) & 0xFF;
        int green = static_cast<int>(static_cast<float>(g0) + fi * stepG) & 0xFF;
        int blue = static_cast<int>(static_cast<float>(b0) + fi * stepB) & 0xFF;
        mem.FillSolidRect(band, RGB(red, green, blue));
        // The band holding the fill edge is painted whole, so the fill ends on a band edge; the
        // rest becomes the empty colour.
        if (nFilled < band.right) {
            mem.FillSolidRect({band.right, 0, rc.right, rc.bottom}, m_crEmpty);
            break;
        }
    }
}
