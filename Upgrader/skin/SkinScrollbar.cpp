/*
 * Makes two static controls act as scroll bars for a list view. Each bar keeps a thumb position in
 * pixels derived from the list's scroll position, and turns clicks, drags and held arrows into
 * scroll messages or LVM_SCROLL calls on the list. A press captures the pointer and, on an arrow,
 * starts a delay timer that becomes a repeat timer scrolling one line per tick. The release stops
 * both timers, scrolls a line for an arrow or a page for the track, and clears the held flags.
 * After each scroll the thumb is read back from the list and clamped between the arrows.
 */
#include "Upgrader/skin/SkinScrollbar.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cmath>

namespace {

// An arrow held longer than kDelayMs scrolls once every kRepeatMs.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT_PTR kDelayTimer = 2;
constexpr UINT kDelayMs = 250;
constexpr UINT kRepeatMs = 50;
constexpr int kThumbLength = 26;
constexpr int kThumbGrip = 13; // the pointer holds the thumb at its middle
constexpr int kRowPixels = 13;

// Horizontal geometry, x along the bar.
constexpr int kLeftFirst = 25;
constexpr int kHorzArrow = 26;
constexpr int kHorzHeight = 20;
// Vertical geometry, y along the bar.
constexpr int kTopFirst = 36;
constexpr int kVertWidth = 12;

SIZE ClientSize(HWND hWnd) {
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    return {rc.right, rc.bottom};
}

bool Inside(const RECT& rc, POINT point) {
    return ::PtInRect(&rc, point) != 0;
}

POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Scale of the track against the list's scroll range, 0 when the list does
// not scroll (a limit of 0 would make it infinite).
double PixelsPerStep(int track, int limit) {
    // Example: a horizontal bar 200 pixels wide has a 125-pixel track, and with a scroll limit of
    // 50 each step is 2.5 pixels.
    return limit > 0 ? static_cast<double>(track) / limit : 0;
}

// The height of the list's rows, which the list scrolls by; the usual
// height when the list has no row to measure.
int RowPixels(CListCtrl* list) {
    RECT row{};
    // LVM_GETITEMRECT takes the rectangle kind in left and measures row 0. With no rows the
    // message fails and 13 is used.
    row.left = LVIR_BOUNDS;
    if (list->SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) && row.bottom > row.top)
        return row.bottom - row.top;
    return kRowPixels;
}

} // namespace

// Both bars.

LRESULT CSkinScrollbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // Making the paint context validates the update region, so the bar draws nothing and is
        // not asked to paint again.
        CPaintDC validate(this);
        return 0;
    }
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointOf(lParam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(PointOf(lParam));
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(lParam));
        break;
    case WM_TIMER:
        OnTimer(wParam);
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CSkinScrollbar::Scroll(int code) {
    if (m_pListCtrl == nullptr)
        return;
    // An lParam of 0 names no scroll bar control, so the list acts on its own bar for this
    // direction.
    m_pListCtrl->SendMessage(m_scrollMessage, static_cast<WPARAM>(code), 0);
    UpdateThumbFromList();
}

// Horizontal bar.

void CSkinHorizontalScrollbar::UpdateThumbFromList() {
    if (m_pListCtrl == nullptr || m_hWnd == nullptr)
        return;
    int position = m_pListCtrl->GetScrollPos(SB_HORZ);
    int limit = m_pListCtrl->GetScrollLimit(SB_HORZ);
    // Example with w = 200 and limit 50, giving 2.5 pixels per step: position 10 gives x = 25 and
    // a thumb at 50. Position 3 gives x = 7.5, a thumb at 32 and a remainder of 0.5.
    m_dPixelsPerStep = PixelsPerStep(ClientSize(m_hWnd).cx - 75, limit);
    double x = m_dPixelsPerStep * position;
    double whole = std::trunc(x);
    m_nThumbPos = static_cast<int>(whole) + kLeftFirst;
    m_dThumbRemainder = x - whole;
    ClampThumb();
}

void CSkinHorizontalScrollbar::ClampThumb() {
    int w = ClientSize(m_hWnd).cx;
    // For w = 200 the first test moves a thumb past 148 back to 149. The second keeps the thumb
    // off the left arrow.
    if (m_nThumbPos + kThumbLength > w - kHorzArrow)
        m_nThumbPos = w - 51;
    if (m_nThumbPos < kLeftFirst)
        m_nThumbPos = kLeftFirst;
}

void CSkinHorizontalScrollbar::ScrollLineLeft() {
    Scroll(SB_LINELEFT);
}
void CSkinHorizontalScrollbar::ScrollLineRight() {
    Scroll(SB_LINERIGHT);
}
void CSkinHorizontalScrollbar::ScrollPageLeft() {
    Scroll(SB_PAGELEFT);
}
void CSkinHorizontalScrollbar::ScrollPageRight() {
    Scroll(SB_PAGERIGHT);
}

void CSkinHorizontalScrollbar::OnLButtonDown(POINT point) {
    ::SetCapture(m_hWnd);
    int w = ClientSize(m_hWnd).cx;
    RECT thumb{m_nThumbPos, 0, m_nThumbPos + kThumbLength, kHorzHeight};
    RECT right{w - kHorzArrow, 0, w, kHorzHeight};
    RECT left{0, 0, kHorzArrow, kHorzHeight};
    if (Inside(thumb, point))
        m_bThumbHeld = 1;
    if (Inside(right, point)) {
        m_bRightArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs, nullptr);
    }
    if (Inside(left, point)) {
        m_bLeftArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs, nullptr);
    }
}

void CSkinHorizontalScrollbar::OnMouseMove(POINT point) {
    // Once the thumb is held, every move drags it until the release clears both flags.
    if (m_bThumbHeld)
        m_bDragging = 1;
    if (!m_bDragging || m_pListCtrl == nullptr)
        return;
    // Example with w = 200 and 2.5 pixels per step: the pointer at x = 88 puts the thumb at 75, so
    // the target is (75 - 25) / 2.5 = 20, and at position 10 the list scrolls by 10. With nothing
    // to scroll, only the thumb moves.
    m_nThumbPos = point.x - kThumbGrip;
    int limit = m_pListCtrl->GetScrollLimit(SB_HORZ);
    int position = m_pListCtrl->GetScrollPos(SB_HORZ);
    m_dPixelsPerStep = PixelsPerStep(ClientSize(m_hWnd).cx - 75, limit);
    if (m_dPixelsPerStep > 0) {
        int target = static_cast<int>((m_nThumbPos - kLeftFirst) / m_dPixelsPerStep);
        m_pListCtrl->SendMessage(LVM_SCROLL, static_cast<WPARAM>(target - position), 0);
    }
    ClampThumb();
}

void CSkinHorizontalScrollbar::OnTimer(UINT_PTR id) {
    // The delay timer becomes the repeat timer only while an arrow is still held.
    if (id == kDelayTimer && (m_bRightArrowHeld || m_bLeftArrowHeld)) {
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, kRepeatMs, nullptr);
    } else if (id == kRepeatTimer) {
        if (m_bRightArrowHeld)
            ScrollLineRight();
        else if (m_bLeftArrowHeld)
            ScrollLineLeft();
    }
}

void CSkinHorizontalScrollbar::OnLButtonUp(POINT point) {
    // The thumb is read back first so that the hit tests below use the position the drag left in
    // the list.
    UpdateThumbFromList();
    KillTimer(kRepeatTimer);
    KillTimer(kDelayTimer); // a press shorter than the delay leaves it running
    ::ReleaseCapture();
    int w = ClientSize(m_hWnd).cx;
    RECT thumb{m_nThumbPos, 0, m_nThumbPos + kThumbLength, kHorzHeight};
    RECT right{w - kHorzArrow, 0, w, kHorzHeight};
    RECT left{0, 0, kHorzArrow, kHorzHeight};
    bool lineScrolled = false;
    // A release on an arrow scrolls one line. A release elsewhere outside the thumb pages toward
    // the pointer.
    if (Inside(left, point)) {
        ScrollLineLeft();
        lineScrolled = true;
    }
    if (Inside(right, point)) {
        ScrollLineRight();
        lineScrolled = true;
    }
    if (!lineScrolled && !Inside(thumb, point)) {
        if (point.x > m_nThumbPos)
            ScrollPageRight();
        else
            ScrollPageLeft();
    }
    m_bRightArrowHeld = m_bLeftArrowHeld = m_bDragging = m_bThumbHeld = 0;
}

// Vertical bar.

void CSkinVerticleScrollbar::UpdateThumbFromList() {
    if (m_pListCtrl == nullptr || m_hWnd == nullptr)
        return;
    int position = m_pListCtrl->GetScrollPos(SB_VERT);
    int limit = m_pListCtrl->GetScrollLimit(SB_VERT);
    // Example with h = 300: the track is 202 pixels, a limit of 101 gives 2 pixels per step, and
    // position 50 puts the thumb at 136.
    m_dPixelsPerStep = PixelsPerStep(ClientSize(m_hWnd).cy - 98, limit);
    m_nThumbPos = static_cast<int>(std::trunc(m_dPixelsPerStep * position)) + kTopFirst;
    ClampThumb();
}

void CSkinVerticleScrollbar::ClampThumb() {
    int h = ClientSize(m_hWnd).cy;
    // For h = 300 the thumb stays between 36 and 238.
    if (m_nThumbPos + kThumbLength > h - 37)
        m_nThumbPos = h - 62;
    if (m_nThumbPos < kTopFirst)
        m_nThumbPos = kTopFirst;
}

void CSkinVerticleScrollbar::ScrollLineUp() {
    Scroll(SB_LINEUP);
}
void CSkinVerticleScrollbar::ScrollLineDown() {
    Scroll(SB_LINEDOWN);
}
void CSkinVerticleScrollbar::ScrollPageUp() {
    Scroll(SB_PAGEUP);
}
void CSkinVerticleScrollbar::ScrollPageDown() {
    Scroll(SB_PAGEDOWN);
}

void CSkinVerticleScrollbar::OnLButtonDown(POINT point) {
    ::SetCapture(m_hWnd);
    int h = ClientSize(m_hWnd).cy;
    RECT thumb{0, m_nThumbPos, kVertWidth, m_nThumbPos + kThumbLength};
    // The up arrow spans y 11 to 37 and the down arrow h - 37 to h - 11, both 12 pixels wide.
    RECT down{0, h - 37, kVertWidth, h - 11};
    RECT up{0, 11, kVertWidth, 37};
    if (Inside(thumb, point))
        m_bThumbHeld = 1;
    if (Inside(down, point)) {
        m_bDownArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs, nullptr);
    }
    if (Inside(up, point)) {
        m_bUpArrowHeld = 1;
        SetTimer(kDelayTimer, kDelayMs, nullptr);
    }
}

void CSkinVerticleScrollbar::OnMouseMove(POINT point) {
    // Unlike on the horizontal bar, only the held flag decides whether moves drag.
    if (!m_bThumbHeld || m_pListCtrl == nullptr)
        return;
    m_nThumbPos = point.y - kThumbGrip;
    int limit = m_pListCtrl->GetScrollLimit(SB_VERT);
    int position = m_pListCtrl->GetScrollPos(SB_VERT);
    m_dPixelsPerStep = PixelsPerStep(ClientSize(m_hWnd).cy - 98, limit);
    if (m_dPixelsPerStep > 0) {
        // Here each step is one row, so the difference is turned into pixels: 3 steps with
        // 13-pixel rows scroll by 39.
        int target = static_cast<int>((m_nThumbPos - kTopFirst) / m_dPixelsPerStep);
        m_pListCtrl->SendMessage(LVM_SCROLL, 0,
                                 static_cast<LPARAM>((target - position) * RowPixels(m_pListCtrl)));
    }
    ClampThumb();
}

void CSkinVerticleScrollbar::OnTimer(UINT_PTR id) {
    if (id == kDelayTimer && (m_bDownArrowHeld || m_bUpArrowHeld)) {
        KillTimer(kDelayTimer);
        SetTimer(kRepeatTimer, kRepeatMs, nullptr);
    } else if (id == kRepeatTimer) {
        if (m_bDownArrowHeld)
            ScrollLineDown();
        else if (m_bUpArrowHeld)
            ScrollLineUp();
    }
}

void CSkinVerticleScrollbar::OnLButtonUp(POINT point) {
    UpdateThumbFromList();
    KillTimer(kRepeatTimer);
    KillTimer(kDelayTimer); // a press shorter than the delay leaves it running
    ::ReleaseCapture();
    int h = ClientSize(m_hWnd).cy;
    RECT thumb{0, m_nThumbPos, kVertWidth, m_nThumbPos + kThumbLength};
    RECT down{0, h - 37, kVertWidth, h - 11};
    RECT up{0, 11, kVertWidth, 37};
    bool lineScrolled = false;
    // A line is scrolled only when the release lands on the same arrow that was pressed.
    if (m_bUpArrowHeld && Inside(up, point)) {
        ScrollLineUp();
        lineScrolled = true;
    }
    if (m_bDownArrowHeld && Inside(down, point)) {
        ScrollLineDown();
        lineScrolled = true;
    }
    if (!lineScrolled && !Inside(thumb, point)) {
        if (point.y > m_nThumbPos)
            ScrollPageDown();
        else
            ScrollPageUp();
    }
    m_bUpArrowHeld = m_bDownArrowHeld = m_bThumbHeld = 0;
}
