/*
 * Draws content turned by quarter turns through an offscreen buffer. BeginRotated maps the target
 * rectangle into rotated coordinates and reuses or grows one memory context and bitmap. When
 * asked, it first copies the target's visible pixels in, turned. It then points the window origin
 * at the rotated visible rectangle, so callers draw upright in rotated coordinates. FlushToTarget
 * turns the buffer back onto the target once, by the inverse count 4 - k, and FreeBuffer restores
 * the context's own attributes and deletes it. DrawIconAndText lays out an icon and text in the
 * rotated space, nesting a second context to keep an icon upright.
 */
#include "Upgrader/skin/cdxCRot90DC.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// (s, c) of k quarter turns.
struct Turn {
    int s;
    int c;
};
// Index k gives the turn: k=1 maps (x, y) to (-y, x), k=2 to (-x, -y) and k=3 to (y, -x), so
// turning by k and then by 4 - k returns every point to where it was.
constexpr Turn kTurns[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

// Masking with 3 accepts any k, including 4 - k and negative counts in two's complement (-1 & 3 is
// 3); for example k=1 maps (3, 5) to (-5, 3).
POINT MapPoint(POINT p, int k) {
    const Turn& t = kTurns[k & 3];
    return {t.c * p.x + t.s * p.y, t.c * p.y - t.s * p.x};
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// A 32-bit top-down picture with its context.
struct Pixels {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    DWORD* bits = nullptr;

    Pixels(int w, int h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        // A negative height makes the rows top-down, so row j starts at bits[j * w], which is the
        // indexing TurnedCopy uses.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* data = nullptr;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &data, nullptr, 0);
        dc = ::CreateCompatibleDC(nullptr);
        // bits stays null unless both handles were made, which is the single test callers make;
        // the destructor frees whichever handle did get made.
        if (bitmap != nullptr && dc != nullptr) {
            previous = ::SelectObject(dc, bitmap);
            bits = static_cast<DWORD*>(data);
        }
    }
    // The bitmap is deselected before DeleteDC and DeleteObject, since GDI does not delete a
    // bitmap that is still selected into a context.
    ~Pixels() {
        if (previous != nullptr)
            ::SelectObject(dc, previous);
        if (dc != nullptr)
            ::DeleteDC(dc);
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
    }
    // Copying is deleted because each copy would free the same handles in its destructor.
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
};

// Copies w by h pixels of `src` at (x, y) onto the parallelogram `points` of
// `dst` (PlgBlt's arguments) for the parallelograms of quarter turns, pixel
// for pixel. PlgBlt itself does this on Windows, but some GDI
// implementations stretch instead of turning; this gives one picture
// everywhere.
BOOL TurnedCopy(HDC dst, const POINT points[3], HDC src, int x, int y, int w, int h) {
    // An empty source copies nothing and counts as success.
    if (w <= 0 || h <= 0)
        return TRUE;
    // ux and uy are the source's x and y edges as vectors on the destination; the fourth corner is
    // points[1] + uy.
    const POINT ux{points[1].x - points[0].x, points[1].y - points[0].y};
    const POINT uy{points[2].x - points[0].x, points[2].y - points[0].y};
    const int left = std::min({points[0].x, points[1].x, points[2].x, points[1].x + uy.x});
    const int top = std::min({points[0].y, points[1].y, points[2].y, points[1].y + uy.y});
    // For a quarter turn one component of each edge is zero, so these sums give the destination
    // box, w by h or h by w.
    const int outW = std::abs(ux.x) + std::abs(uy.x);
    const int outH = std::abs(ux.y) + std::abs(uy.y);
    // A box of another area cannot hold the source pixel for pixel, so the copy fails.
    if (outW * outH != w * h)
        return FALSE; // not a quarter turn of the source
    Pixels in(w, h);
    Pixels out(outW, outH);
    if (in.bits == nullptr || out.bits == nullptr)
        return FALSE;
    ::BitBlt(in.dc, 0, 0, w, h, src, x, y, SRCCOPY);
    ::GdiFlush();
    // Each source pixel lands in the destination pixel that holds its centre, p0 + (i + 1/2)/w *
    // ux + (j + 1/2)/h * uy, scaled by 2wh to stay in integers.
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // The pixel's centre on the parallelogram, in doubled units.
            long px = 2L * points[0].x * w * h + (2L * i + 1) * ux.x * h + (2L * j + 1) * uy.x * w;
            long py = 2L * points[0].y * w * h + (2L * i + 1) * ux.y * h + (2L * j + 1) * uy.y * w;
            // Division rounds toward zero, so a negative non-exact quotient is lowered by one to
            // floor it. Example: a 2 by 1 source turned once (ux = (0, 2), uy = (-1, 0), left =
            // -1): pixel (0, 0) gives px = -2, floor(-2/4) = -1, tx = 0, py = 2, ty = 0; pixel (1,
            // 0) gives py = 6, so ty = 1.
            long tx = px / (2L * w * h) - (px < 0 && px % (2L * w * h) != 0 ? 1 : 0) - left;
            long ty = py / (2L * w * h) - (py < 0 && py % (2L * w * h) != 0 ? 1 : 0) - top;
            // Centres that fall outside the box are dropped rather than written.
            if (tx >= 0 && tx < outW && ty >= 0 && ty < outH)
                out.bits[ty * outW + tx] = in.bits[j * w + i];
        }
    }
    // The turned pixels go out in one blit at the box's top-left, and that blit's result is the
    // function's result.
    return ::BitBlt(dst, left, top, outW, outH, out.dc, 0, 0, SRCCOPY);
}

} // namespace

// Runtime class record holding the class name and size, with no base class pointer.
const CRuntimeClass cdxCRot90DC::classcdxCRot90DC = {"cdxCRot90DC", sizeof(cdxCRot90DC), nullptr, nullptr};

int QuarterTurnsFromAngle(int nAngle) {
    // -450 gives -5 % 4 = -1, then 3, the same count as -90.
    int k = (nAngle / 90) % 4;
    return k < 0 ? k + 4 : k;
}

// Example: {0, 0, 10, 4} with k=1 maps its corners to (0, 0) and (-4, 10), which normalise to {-4,
// 0, 0, 10}, 4 wide and 10 high.
RECT RotateRectByQuarters(const RECT& rc, int k) {
    POINT a = MapPoint({rc.left, rc.top}, k);
    POINT b = MapPoint({rc.right, rc.bottom}, k);
    RECT out{a.x, a.y, b.x, b.y};
    if (out.left > out.right)
        std::swap(out.left, out.right);
    if (out.top > out.bottom)
        std::swap(out.top, out.bottom);
    return out;
}

// The three corners are turned together, so points[0] is the image of the top-left corner, and the
// edges to points[1] and points[2] are the images of the top and left edges.
void QuarterTurnPoints(const RECT& rc, int k, POINT points[3]) {
    points[0] = {rc.left, rc.top};
    points[1] = {rc.right, rc.top};
    points[2] = {rc.left, rc.bottom};
    RotatePointsByQuarters(points, 3, k);
}

void RotatePointsByQuarters(POINT* points, int count, int k) {
    for (int i = 0; i < count; ++i)
        points[i] = MapPoint(points[i], k);
}

// (c + s, c - s) is (1, 1), (-1, 1), (-1, -1) and (1, -1) for k = 0 to 3; turning each back by 4 -
// k gives (1, 1).
POINT RotatedEmbossOffset(int k) {
    const Turn& t = kTurns[k & 3];
    return {t.c + t.s, t.c - t.s};
}

// m_bFinished starts true and FlushToTarget does nothing without a target, so only a successful
// BeginRotated that was not yet flushed copies here.
cdxCRot90DC::~cdxCRot90DC() {
    if (!m_bFinished)
        FlushToTarget();
    FreeBuffer();
}

// Clearing the target and m_rcRotated is how callers detect a refusal: DrawIconAndText tests
// m_rcRotated, and the bevel line tests m_pTargetDC.
BOOL cdxCRot90DC::Refuse() {
    m_pTargetDC = nullptr;
    ::SetRectEmpty(&m_rcRotated);
    return FALSE;
}

BOOL cdxCRot90DC::BeginRotated(CDC* pTarget, const RECT& rc, int nAngle, BOOL bCopy) {
    if (pTarget == nullptr || pTarget->m_hDC == nullptr || pTarget->IsPrinting())
        return Refuse();
    RECT clip{};
    ::GetClipBox(pTarget->m_hDC, &clip);
    // m_rcVisible is the part of rc inside the target's clip box; only that part is buffered and
    // copied back, and an empty intersection is refused.
    if (!::IntersectRect(&m_rcVisible, &rc, &clip))
        return Refuse();

    m_pTargetDC = pTarget;
    m_nQuarterTurns = QuarterTurnsFromAngle(nAngle);
    m_rcSource = rc;
    m_rcRotated = RotateRectByQuarters(rc, m_nQuarterTurns);
    m_rcRotatedVisible = RotateRectByQuarters(m_rcVisible, m_nQuarterTurns);
    // Arms the flush; each refusal below sets it back before refusing.
    m_bFinished = false;
    int w = Width(m_rcRotatedVisible);
    int h = Height(m_rcRotatedVisible);

    // The memory context is made once and reused by later calls, and its own attributes are saved
    // only at creation, so FreeBuffer restores the originals.
    if (m_hDC == nullptr) {
        if (!CreateCompatibleDC(pTarget)) {
            m_bFinished = true;
            return Refuse();
        }
        m_crSavedBk = ::GetBkColor(m_hDC);
        m_nSavedBkMode = ::GetBkMode(m_hDC);
        m_crSavedText = ::GetTextColor(m_hDC);
        m_pSavedFont = ::GetCurrentObject(m_hDC, OBJ_FONT);
        m_pSavedBitmap = ::GetCurrentObject(m_hDC, OBJ_BITMAP);
    }
    // The target's colours, background mode and font are copied in, so drawing into the buffer
    // matches drawing on the target.
    HDC target = pTarget->m_hDC;
    ::SetBkColor(m_hDC, ::GetBkColor(target));
    ::SetBkMode(m_hDC, ::GetBkMode(target));
    ::SetTextColor(m_hDC, ::GetTextColor(target));
    ::SelectObject(m_hDC, ::GetCurrentObject(target, OBJ_FONT));

    // The buffer is kept when it is at least w by h and replaced when smaller in either dimension,
    // at exactly the new size (100 by 20 followed by 30 by 40 gives 30 by 40). It is deselected
    // first because a selected bitmap cannot be deleted.
    if (m_bmpBuffer.m_hObject != nullptr && (m_nBufferCx < w || m_nBufferCy < h)) {
        ::SelectObject(m_hDC, m_pSavedBitmap);
        m_bmpBuffer.DeleteObject();
    }
    if (m_bmpBuffer.m_hObject == nullptr) {
        // A buffer that cannot be made is a refusal too: drawing would go
        // into the context's one-pixel default bitmap.
        if (!m_bmpBuffer.CreateCompatibleBitmap(pTarget, w, h)) {
            m_nBufferCx = m_nBufferCy = 0;
            m_bFinished = true;
            return Refuse();
        }
        m_nBufferCx = w;
        m_nBufferCy = h;
    }

    ::SetMapMode(m_hDC, MM_TEXT);
    ::SetWindowOrgEx(m_hDC, m_rcRotatedVisible.left, m_rcRotatedVisible.top, nullptr);
    ::SetBoundsRect(m_hDC, &m_rcRotatedVisible, DCB_RESET | DCB_ACCUMULATE);
    // Selected after the origin is set, so rotated coordinates land on buffer pixels counted from
    // (0, 0).
    SelectObject(&m_bmpBuffer);

    if (bCopy) {
        // The copy covers the visible rectangle grown by one pixel on each side, turned by k into
        // the buffer.
        RECT grown = m_rcVisible;
        ::InflateRect(&grown, 1, 1);
        if (!::IsRectEmpty(&grown)) {
            // With no turn a plain blit does; otherwise the grown rectangle's corners, turned by
            // k, give TurnedCopy its parallelogram.
            if (m_nQuarterTurns == 0) {
                ::BitBlt(m_hDC, grown.left, grown.top, Width(grown), Height(grown), target, grown.left,
                         grown.top, SRCCOPY);
            } else {
                POINT points[3];
                QuarterTurnPoints(grown, m_nQuarterTurns, points);
                TurnedCopy(m_hDC, points, target, grown.left, grown.top, Width(grown), Height(grown));
            }
        }
    }
    return TRUE;
}

BOOL cdxCRot90DC::FlushToTarget() {
    // Without a target (never begun, refused or freed) there is nothing to copy.
    if (m_pTargetDC == nullptr)
        return FALSE;
    if (m_bFinished)
        return TRUE;
    // Marked before copying, so a later call such as the destructor's returns without copying a
    // second time.
    m_bFinished = true;
    if (::IsRectEmpty(&m_rcRotatedVisible))
        return TRUE;
    const RECT& rv = m_rcRotatedVisible;
    if (m_nQuarterTurns == 0) {
        ::BitBlt(m_pTargetDC->m_hDC, rv.left, rv.top, Width(rv), Height(rv), m_hDC, rv.left, rv.top, SRCCOPY);
    } else {
        POINT points[3];
        // Turning by 4 - k undoes the k turns of BeginRotated, so the rotated visible rectangle
        // lands back on m_rcVisible.
        QuarterTurnPoints(rv, 4 - m_nQuarterTurns, points);
        TurnedCopy(m_pTargetDC->m_hDC, points, m_hDC, rv.left, rv.top, Width(rv), Height(rv));
    }
    return TRUE;
}

void cdxCRot90DC::FreeBuffer() {
    // The target is dropped first, so a later FlushToTarget returns FALSE without touching the
    // deleted context.
    m_pTargetDC = nullptr;
    if (m_hDC == nullptr)
        return;
    ::SetBkColor(m_hDC, m_crSavedBk);
    ::SetBkMode(m_hDC, m_nSavedBkMode);
    ::SetTextColor(m_hDC, m_crSavedText);
    ::SelectObject(m_hDC, m_pSavedFont);
    ::SelectObject(m_hDC, m_pSavedBitmap);
    m_bmpBuffer.DeleteObject();
    m_nBufferCx = m_nBufferCy = 0;
    DeleteDC();
}

void cdxCRot90DC::DrawIconAndText(RECT r, const char* text, HICON hIcon, UINT nFormat, int nFlags, int nGap) {
    if (::IsRectEmpty(&r))
        return;
    // DT_CALCRECT is stripped so every DrawText call here draws rather than only measures.
    nFormat &= ~static_cast<UINT>(DT_CALCRECT);
    const int k = m_nQuarterTurns;

    if (hIcon != nullptr) {
        int cx = 0;
        int cy = 0;
        ICONINFO info{};
        // GetIconInfo makes bitmaps that the caller deletes. The size is read from the colour
        // bitmap, so an icon without one gets a zero size and is skipped.
        if (::GetIconInfo(hIcon, &info)) {
            BITMAP bm{};
            if (info.hbmColor != nullptr && ::GetObjectA(info.hbmColor, sizeof(bm), &bm)) {
                cx = bm.bmWidth;
                cy = bm.bmHeight;
            }
            if (info.hbmColor != nullptr)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr)
                ::DeleteObject(info.hbmMask);
        }
        if (cx != 0 || cy != 0) {
            // An icon kept upright on the target takes the turned box.
            if ((nFlags & DIT_ICON_UPRIGHT) && (k == 0 || k == 2))
                std::swap(cx, cy);
            int x = r.left;
            int y = r.top;
            // The low two bits of the format give the layout: 0 is left (icon at left, text after
            // it), 2 is right (icon at right, text before it), and anything else is centre (icon
            // centred above the text, which starts below it).
            UINT horizontal = nFormat & 3;
            if (horizontal == 0) {
                r.left += cx + nGap;
            } else if (horizontal == 2) {
                x = r.right - cx;
                r.right = x - nGap;
            } else {
                x = r.left + (Width(r) - cx) / 2;
                // Only a centred icon with no text is centred vertically as well; otherwise it
                // sits at the top.
                y = (horizontal == 1 && (text == nullptr || *text == '\0')) ? r.top + (Height(r) - cy) / 2
                                                                            : r.top;
                r.top += cy + nGap;
            }
            if (horizontal == 0 || horizontal == 2) {
                // Vertical bits: 8 puts the icon at the bottom, 4 or 12 centres it, and 0 leaves
                // it at the top.
                UINT vertical = nFormat & 12;
                if (vertical == 8)
                    y = r.bottom - cy;
                else if (vertical != 0)
                    y = r.top + (Height(r) - cy) / 2;
            }
            UINT state = DST_ICON | ((nFlags & DIT_DISABLED) ? DSS_DISABLED : 0);
            if (!(nFlags & DIT_ICON_UPRIGHT)) {
                ::DrawStateA(m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, x, y, cx, cy,
                             state);
            } else {
                // The nested context takes this buffer as its target and turns by -90 * k, which
                // QuarterTurnsFromAngle makes 4 - k (mod 4), undoing this context's turn. Its
                // destructor flushes the upright icon back into this buffer.
                cdxCRot90DC upright;
                RECT box{x, y, x + cx, y + cy};
                upright.BeginRotated(this, box, -90 * k, TRUE);
                // A refused nested context has an empty m_rcRotated, so nothing is drawn.
                if (!::IsRectEmpty(&upright.m_rcRotated))
                    ::DrawStateA(upright.m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hIcon), 0,
                                 upright.m_rcRotated.left, upright.m_rcRotated.top,
                                 Width(upright.m_rcRotated), Height(upright.m_rcRotated), state);
            }
        }
    }

    // Text is drawn only if room is left beside the icon and the text is not empty.
    if (::IsRectEmpty(&r) || text == nullptr || *text == '\0')
        return;
    COLORREF oldText = ::SetTextColor(m_hDC, ::GetSysColor(COLOR_BTNTEXT));
    int oldMode = ::SetBkMode(m_hDC, TRANSPARENT);
    // DrawText centres vertically or aligns to the bottom only for single lines, so multi-line
    // text is measured, clipped to r and moved by hand. For example, 16 pixels of text centred in
    // a 40-pixel r moves top down by 12.
    if ((nFormat & 12) != 0 && !(nFormat & DT_SINGLELINE)) {
        RECT measured = r;
        int h =
            ::DrawTextA(m_hDC, text, -1, &measured, (nFormat & ~static_cast<UINT>(DT_NOCLIP)) | DT_CALCRECT);
        RECT clip{};
        ::GetClipBox(m_hDC, &clip);
        ::IntersectClipRect(m_hDC, r.left, r.top, r.right, r.bottom);
        ::SetBoundsRect(m_hDC, &clip, DCB_RESET | DCB_ACCUMULATE);
        if ((nFormat & 12) == 4) {
            r.top = r.top + (Height(r) - h) / 2;
            r.bottom = r.top + h;
        } else {
            r.top = r.bottom - h;
        }
    }
    if (nFlags & DIT_DISABLED) {
        // The highlight copy is shifted by the screen's (1, 1) turned into this space, so after
        // the flush it lies one pixel right and below on the target; the main copy then uses the
        // shadow colour.
        POINT offset = RotatedEmbossOffset(k);
        RECT shifted = r;
        ::OffsetRect(&shifted, offset.x, offset.y);
        ::SetTextColor(m_hDC, ::GetSysColor(COLOR_3DHILIGHT));
        ::DrawTextA(m_hDC, text, -1, &shifted, nFormat);
        ::SetTextColor(m_hDC, ::GetSysColor(COLOR_3DSHADOW));
    }
    ::DrawTextA(m_hDC, text, -1, &r, nFormat);
    ::SetTextColor(m_hDC, oldText);
    ::SetBkMode(m_hDC, oldMode);
}
