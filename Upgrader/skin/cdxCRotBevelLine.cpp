/*
 * Paints a static control as a 3D line through the middle of its client area, with its window text
 * set into the line. OnPaint fills the background and draws the two-pixel line. It then pads the
 * text with two blanks toward the line, measures it and asks PlaceBevelCaption for the caption
 * box. Finally it clears that box and draws the text there, directly for a horizontal line or
 * through a cdxCRot90DC for a vertical one. DrawEmbossedText gives both paths one look, with the
 * emboss offset turned to match.
 */
#include "Upgrader/skin/cdxCRotBevelLine.h"

#include "Upgrader/skin/cdxCRot90DC.h"

#include <string>

CString g_strTwoBlanks("  ");

const CRuntimeClass cdxCRotBevelLine::classcdxCRotBevelLine = {"cdxCRotBevelLine", sizeof(cdxCRotBevelLine),
                                                               nullptr, &CWnd::classCWnd};

namespace {

constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

} // namespace

RECT PlaceBevelCaption(const RECT& line, int cx, int cy, int nAlign, int nAngle) {
    RECT c{};
    const int lineWidth = line.right - line.left;
    const int lineHeight = line.bottom - line.top;
    // For 90 and 270 the caption box is turned: its width is the text height cy and its height is
    // the text width cx, straddling the line's left edge. Any other angle is laid out
    // horizontally.
    if (nAngle == 90 || nAngle == 270) {
        c.left = nAngle == 90 ? line.left - cy / 2 - 1 : line.left - cy / 2 + 1;
        c.right = c.left + cy;
        // The text's start lies at the bottom for left alignment at 90 and for right alignment at
        // 270.
        bool atBottom = (nAlign == 0) == (nAngle == 90);
        if (nAlign == 1) {
            c.top = line.top + (lineHeight - cx) / 2;
            c.bottom = c.top + cx;
        } else if (atBottom) {
            c.top = line.bottom - cx;
            c.bottom = line.bottom;
        } else {
            c.top = line.top;
            c.bottom = line.top + cx;
        }
    } else {
        // Example: for line {0, 50, 200, 52} and text 60 by 16, centred, top is 50 - 8 - 2 = 40,
        // bottom 56, left 70 and right 130.
        c.top = line.top - cy / 2 - 2;
        c.bottom = c.top + cy;
        if (nAlign == 1) {
            c.left = line.left + (lineWidth - cx) / 2;
            c.right = c.left + cx;
        } else if (nAlign == 2) {
            c.right = line.right;
            c.left = line.right - cx;
        } else {
            c.left = line.left;
            c.right = line.left + cx;
        }
    }
    return c;
}

void DrawEmbossedText(CDC* pDC, const char* text, RECT rc, POINT offset, BOOL bDisabled) {
    HDC dc = pDC->m_hDC;
    COLORREF oldText = ::GetTextColor(dc);
    // The colour and mode are restored at the end, so the caller's context is left as found.
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    if (bDisabled) {
        RECT shifted = rc;
        ::OffsetRect(&shifted, offset.x, offset.y);
        ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
        ::DrawTextA(dc, text, -1, &shifted, kCaptionFormat);
        ::SetTextColor(dc, ::GetSysColor(COLOR_3DSHADOW));
    } else {
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    }
    ::DrawTextA(dc, text, -1, &rc, kCaptionFormat);
    ::SetTextColor(dc, oldText);
    ::SetBkMode(dc, oldMode);
}

LRESULT cdxCRotBevelLine::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ENABLE: {
        // Redrawing is off while the default handling runs; then the whole control is invalidated
        // so OnPaint draws the new state in one pass.
        SendMessage(WM_SETREDRAW, FALSE);
        LRESULT result = Default();
        SendMessage(WM_SETREDRAW, TRUE);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return result;
    }
    case WM_ERASEBKGND:
        return TRUE; // the paint handler fills the background
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

void cdxCRotBevelLine::OnPaint() {
    CPaintDC dc(this);
    HDC hdc = dc.m_hDC;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    COLORREF savedBk = ::GetBkColor(hdc);
    HGDIOBJ oldFont = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    if (oldFont == nullptr) // the window has no font: keep the context's
        oldFont = ::GetCurrentObject(hdc, OBJ_FONT);

    // Sunken swaps the colours, putting shadow top-left and highlight bottom-right.
    COLORREF topLeft = ::GetSysColor(m_bSunkenLine ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    COLORREF bottomRight = ::GetSysColor(m_bSunkenLine ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    dc.FillSolidRect(client, ::GetSysColor(COLOR_BTNFACE));

    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const bool horizontal = width > height;
    // The line is two pixels thick, through the middle of the client area and across its longer
    // side.
    RECT line = client;
    if (horizontal) {
        line.top = client.top + height / 2;
        line.bottom = line.top + 2;
    } else {
        line.left = client.left + width / 2;
        line.right = line.left + 2;
    }
    dc.Draw3dRect(line, topLeft, bottomRight);

    int length = ::GetWindowTextLengthA(m_hWnd);
    if (length > 0) {
        // One extra byte holds the terminator GetWindowText writes; the string is then cut to the
        // count actually copied.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        text.resize(static_cast<size_t>(::GetWindowTextA(m_hWnd, text.data(), length + 1)));
        int angle = 90;
        // A leading '~' is removed and turns the text the other way; horizontal lines ignore it
        // and draw at 0.
        if (!text.empty() && text[0] == '~') {
            text.erase(0, 1);
            angle = 270;
        }
        if (horizontal)
            angle = 0;
        LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
        // Alignment comes from the style's low five bits, and values above 2 count as left.
        int align = static_cast<int>(style & 0x1F);
        if (align > 2)
            align = 0;
        const std::string blanks(g_strTwoBlanks);
        // Blanks go on the side or sides that meet the line, leaving a gap between the line and
        // the text.
        if (align == 0)
            text += blanks;
        else if (align == 2)
            text = blanks + text;
        else
            text = blanks + text + blanks;

        // DT_CALCRECT widens the rectangle to fit the text and returns its height; only the width
        // is read from the rectangle.
        RECT measure{0, 10, 0, 10};
        int textHeight =
            ::DrawTextA(hdc, text.c_str(), -1, &measure, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE);
        int textWidth = measure.right - measure.left;
        RECT caption = PlaceBevelCaption(line, textWidth, textHeight, align, angle);
        caption.bottom += 1;
        if (align == 2)
            caption.left -= 1;
        ::IntersectClipRect(hdc, caption.left, caption.top, caption.right, caption.bottom);
        // The caption was clipped just above, so this face-colour fill breaks the line only there,
        // and the text stays inside it.
        dc.FillSolidRect(caption, ::GetSysColor(COLOR_BTNFACE));

        BOOL disabled = (style & WS_DISABLED) != 0;
        if (horizontal) {
            DrawEmbossedText(&dc, text.c_str(), caption, {1, 1}, disabled);
        } else {
            cdxCRot90DC rotated;
            rotated.BeginRotated(&dc, caption, angle, TRUE);
            // A refused rotation leaves no target, so nothing is drawn and FlushToTarget returns
            // FALSE.
            if (rotated.m_pTargetDC != nullptr)
                DrawEmbossedText(&rotated, text.c_str(), rotated.m_rcRotated,
                                 RotatedEmbossOffset(rotated.m_nQuarterTurns), disabled);
            rotated.FlushToTarget();
            rotated.FreeBuffer();
        }
    }
    ::SelectObject(hdc, oldFont);
    ::SetBkColor(hdc, savedBk);
}
