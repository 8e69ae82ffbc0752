// CButtonST's painting: into the parent's picture (PaintToDC), with the
// border, the state's icon or bitmap, the caption and the focus, and the
// transparent mode's copy of the parent's background.
#include "Upgrader/skin/ButtonST.h"

#include "Upgrader/skin/ButtonSTDraw.h"

#include <string>

namespace {

using namespace buttonst;

// Fills by an opaque ExtTextOutA with no text, which paints the rectangle in the background
// colour; that colour stays set in the context afterwards.
void FillSolid(HDC hDC, int left, int top, int right, int bottom, COLORREF crColor) {
    ::SetBkColor(hDC, crColor);
    RECT rect{left, top, right, bottom};
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// A one-pixel frame: top and left edges in one colour, right and bottom in
// the other.
void Draw3dRect(HDC hDC, const RECT& rect, COLORREF crTopLeft, COLORREF crBottomRight) {
    // The top and left strips stop one pixel short and the right and bottom strips run the full
    // length, so the bottom-right colour owns both far corners: for (0,0,10,10) the top row covers
    // x 0 to 8 and the right column y 0 to 9.
    FillSolid(hDC, rect.left, rect.top, rect.right - 1, rect.top + 1, crTopLeft);
    FillSolid(hDC, rect.left, rect.top, rect.left + 1, rect.bottom - 1, crTopLeft);
    FillSolid(hDC, rect.right - 1, rect.top, rect.right, rect.bottom, crBottomRight);
    FillSolid(hDC, rect.left, rect.bottom - 1, rect.right, rect.bottom, crBottomRight);
}

// A zero-width pen draws one pixel wide; the old pen goes back before the new one is deleted,
// since GDI cannot delete a pen still selected.
void DrawPolyline(HDC hDC, int sysColor, POINT a, POINT b, POINT c) {
    HPEN hPen = ::CreatePen(PS_SOLID, 0, ::GetSysColor(sysColor));
    HGDIOBJ hOld = ::SelectObject(hDC, hPen);
    POINT points[3] = {a, b, c};
    ::Polyline(hDC, points, 3);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hPen);
}

} // namespace

// Only records the pressed, focus and disabled state; nothing is drawn here, and PaintToDC reads
// these fields later. In check mode a check state of 1 holds the button down; otherwise an open
// popup menu does.
void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (m_bCheckMode) {
        m_bDown = (lpDIS->itemState & ODS_SELECTED) || m_nCheckState == 1;
    } else {
        m_bDown = (lpDIS->itemState & ODS_SELECTED) != 0;
        if (m_hPopupMenu != nullptr && m_bMenuOpen)
            m_bDown = TRUE;
    }
    m_bHasFocus = (lpDIS->itemState & ODS_FOCUS) != 0;
    m_bDisabledState = (lpDIS->itemState & ODS_DISABLED) != 0;
}

void CButtonST::PaintToDC(CDC* pDC) {
    if (m_hWnd == nullptr || pDC == nullptr)
        return;
    HDC hDC = pDC->m_hDC;
    // Every rectangle is in the parent's client coordinates; the caption starts as the whole item
    // and LayoutContent narrows or moves it.
    RECT item = ItemRect();
    RECT caption = item;
    ::SetBkMode(hDC, TRANSPARENT);
    // Transparent mode copies the saved parent background; otherwise the virtual PaintBackground
    // runs, which paints nothing in this class.
    if (m_bTransparentMode)
        PaintParentBackground(pDC);
    else
        PaintBackground(pDC, &item);
    PaintBorder(pDC, &item);

    // One extra byte leaves room for the terminator; the string is then cut to the count really
    // copied, so an empty caption skips the caption pass.
    std::string text(static_cast<size_t>(::GetWindowTextLengthA(m_hWnd)) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()))));
    BOOL bHasTitle = !text.empty();
    // Read from the window at paint time, not from the last DrawItem.
    m_bDisabledState = !::IsWindowEnabled(m_hWnd);

    if (m_aStateIcons[0].hIcon != nullptr)
        PaintIcon(pDC, bHasTitle, &item, &caption, m_bDown, m_bDisabledState);
    if (m_aStateImages[0].hImage != nullptr) {
        // The mask turns into these two colours; a caption painted before
        // (another button's) may have left another text colour.
        ::SetBkColor(hDC, kWhite);
        ::SetTextColor(hDC, kBlack);
        PaintBitmap(pDC, bHasTitle, &item, &caption, m_bDown, m_bDisabledState);
    }
    if (bHasTitle)
        PaintCaption(pDC, text.c_str(), &item, &caption, m_bDown, m_bDisabledState);
    // The focus rectangle, inset 3 pixels, always shows on the classic look and on the flat look
    // only with flat focus on.
    if (m_bHasFocus && (!m_bFlatLook || m_bFlatFocus)) {
        RECT focus = item;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(hDC, &focus);
    }
}

DWORD CButtonST::PaintBackground(CDC*, RECT*) {
    return 0;
}

DWORD CButtonST::PaintBorder(CDC* pDC, RECT* pRect) {
    HDC hDC = pDC->m_hDC;
    const RECT& r = *pRect;
    // Pressed: a classic button gets a plain shadow frame, a flat one a sunken edge (shadow
    // top-left, highlight bottom-right) when its border is on.
    if (m_bDown) {
        if (!m_bFlatLook)
            ::FrameRect(hDC, pRect, ::GetSysColorBrush(COLOR_BTNSHADOW));
        else if (m_bFlatBorder)
            Draw3dRect(hDC, r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    } else if (m_bFlatLook) {
        if (m_bHovering && m_bFlatBorder)
            Draw3dRect(hDC, r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    } else {
        // Classic released edge: outer highlight and inner 3D light along top and left, outer dark
        // shadow and inner shadow along bottom and right.
        DrawPolyline(hDC, COLOR_BTNHIGHLIGHT, {r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top});
        DrawPolyline(hDC, COLOR_3DLIGHT, {r.left + 1, r.bottom - 1}, {r.left + 1, r.top + 1},
                     {r.right, r.top + 1});
        DrawPolyline(hDC, COLOR_3DDKSHADOW, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                     {r.right - 1, r.top - 1});
        DrawPolyline(hDC, COLOR_BTNSHADOW, {r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2},
                     {r.right - 2, r.top});
    }
    return 0;
}

// Callers read only the image's left and top; its right and bottom stay the item's.
void CButtonST::LayoutContent(BOOL bHasTitle, const RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                              int nImageWidth, int nImageHeight, RECT* rpImage) const {
    const RECT& item = *rpItem;
    int width = item.right - item.left;
    int height = item.bottom - item.top;
    // An item 100 wide and an image 32 wide give left + 34; a larger image gives a negative offset
    // and overhangs both sides equally.
    int centredLeft = item.left + (width - nImageWidth) / 2;
    int centredTop = item.top + (height - nImageHeight) / 2;
    *rpImage = item;
    switch (m_nContentAlign) {
    case ST_ALIGN_HORIZ:
        // With a caption the image sits at the left margin and the caption starts after margin
        // plus image width.
        if (bHasTitle) {
            rpImage->left += m_nMarginX;
            rpCaption->left += m_nMarginX + nImageWidth;
        } else {
            rpImage->left = centredLeft;
        }
        rpImage->top = centredTop;
        break;
    case ST_ALIGN_VERT:
        rpImage->left = centredLeft;
        if (bHasTitle) {
            rpImage->top = item.top + m_nMarginY;
            // The caption moves down one image height, without the margin.
            rpCaption->top += nImageHeight;
        } else {
            rpImage->top = centredTop;
        }
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        if (bHasTitle) {
            rpCaption->left = item.left + m_nMarginX;
            rpCaption->right = item.right - m_nMarginX - nImageWidth;
            rpImage->left = item.right - m_nMarginX - nImageWidth;
            rpImage->top = centredTop;
        } else {
            rpImage->left = centredLeft;
        }
        break;
    // ST_ALIGN_OVERLAP and any other value keep the image at the item's top-left, under an
    // unchanged caption.
    default:
        break;
    }
    // PaintCaption shifts the caption by the same rule, so both move together.
    if (bIsPressed && !m_bCheckMode)
        ::OffsetRect(rpImage, m_nPressedShiftX, m_nPressedShiftY);
}

void CButtonST::PaintIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                          BOOL bIsDisabled) {
    // Icon 0 serves hovered and pressed looks and icon 1, when set, the resting one; in check mode
    // hovering does not count.
    int index = 0;
    if (!bIsPressed && !(m_bHovering && !m_bCheckMode) && m_aStateIcons[1].hIcon != nullptr)
        index = 1;
    const ButtonStateIcon& icon = m_aStateIcons[index];
    RECT image{};
    LayoutContent(bHasTitle, rpItem, rpCaption, bIsPressed, icon.cx, icon.cy, &image);
    ::DrawStateA(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.hIcon), 0, image.left, image.top,
                 icon.cx, icon.cy, DST_ICON | (bIsDisabled ? DSS_DISABLED : 0));
}

void CButtonST::PaintBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                            BOOL bIsDisabled) {
    int index = 0;
    // Slots are 0 hover, 1 normal, 2 pressed, 3 disabled, with an empty slot falling back to 0;
    // disabled outranks pressed, pressed outranks hover.
    if (bIsDisabled)
        index = m_aStateImages[3].hImage != nullptr ? 3 : 0;
    else if (bIsPressed)
        index = m_aStateImages[2].hImage != nullptr ? 2 : 0;
    else if (!(m_bHovering && !m_bCheckMode))
        index = m_aStateImages[1].hImage != nullptr ? 1 : 0;
    const ButtonStateImage& state = m_aStateImages[index];
    RECT image{};
    LayoutContent(bHasTitle, rpItem, rpCaption, bIsPressed, state.cx, state.cy, &image);

    CDC imageDC;
    CDC maskDC;
    // If either context cannot be made, nothing is drawn.
    if (!imageDC.CreateCompatibleDC(pDC) || !maskDC.CreateCompatibleDC(nullptr))
        return;
    HGDIOBJ oldImage = imageDC.SelectObject(state.hImage);
    HGDIOBJ oldMask = maskDC.SelectObject(state.hMask);
    // The embossed grey form is used only when image 0 stands in for a missing disabled image.
    if (bIsDisabled && m_bGreyWhenDisabled && index == 0) {
        // The embossed form inks the dark pixels of what it is given; the key
        // pixels, black in the prepared image, are turned white first so that
        // they stay transparent.
        CBitmap copy;
        CDC copyDC;
        if (copy.CreateCompatibleBitmap(pDC, state.cx, state.cy) && copyDC.CreateCompatibleDC(pDC)) {
            HGDIOBJ oldCopy = copyDC.SelectObject(&copy);
            ::SetBkColor(copyDC.m_hDC, kWhite);
            ::SetTextColor(copyDC.m_hDC, kBlack);
            // White everywhere, AND with the mask leaves white only at key pixels and black
            // elsewhere, OR with the image restores its colours outside the key.
            copyDC.BitBlt(0, 0, state.cx, state.cy, nullptr, 0, 0, WHITENESS);
            copyDC.BitBlt(0, 0, state.cx, state.cy, &maskDC, 0, 0, kRopAnd);
            copyDC.BitBlt(0, 0, state.cx, state.cy, &imageDC, 0, 0, SRCPAINT);
            copyDC.SelectObject(oldCopy);
            ::DrawStateA(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(copy.m_hObject), 0,
                         image.left, image.top, state.cx, state.cy, DST_BITMAP | DSS_DISABLED);
        }
    } else {
        // AND keeps the destination where the mask is 1 and clears it elsewhere; OR then adds the
        // image, whose black key pixels leave what lies beneath.
        pDC->BitBlt(image.left, image.top, state.cx, state.cy, &maskDC, 0, 0, kRopAnd);
        pDC->BitBlt(image.left, image.top, state.cx, state.cy, &imageDC, 0, 0, SRCPAINT);
    }
    imageDC.SelectObject(oldImage);
    maskDC.SelectObject(oldMask);
}

void CButtonST::PaintCaption(CDC* pDC, const char* lpszText, RECT*, RECT* rpCaption, BOOL, BOOL) {
    HDC hDC = pDC->m_hDC;
    if (m_bDown && !m_bCheckMode)
        ::OffsetRect(rpCaption, m_nPressedShiftX, m_nPressedShiftY);
    // DT_CALCRECT only measures the wrapped text within the caption's width; the result is then
    // centred, so a 60x16 text in a 100x30 caption moves by (20, 7).
    RECT centred = *rpCaption;
    ::DrawTextA(hDC, lpszText, -1, &centred, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    ::OffsetRect(&centred, ((rpCaption->right - rpCaption->left) - (centred.right - centred.left)) / 2,
                 ((rpCaption->bottom - rpCaption->top) - (centred.bottom - centred.top)) / 2);
    ::SetBkMode(hDC, TRANSPARENT);
    // Disabled text is embossed: a highlight copy one pixel down-right, then a shadow copy in
    // place; the state colours are not used.
    if (m_bDisabledState) {
        ::OffsetRect(&centred, 1, 1);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_3DHILIGHT));
        ::DrawTextA(hDC, lpszText, -1, &centred, DT_WORDBREAK | DT_CENTER);
        ::OffsetRect(&centred, -1, -1);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_3DSHADOW));
        ::DrawTextA(hDC, lpszText, -1, &centred, DT_WORDBREAK | DT_CENTER);
        return;
    }
    int text = BTNST_COLOR_FG_OUT;
    int back = BTNST_COLOR_BK_OUT;
    // Hover or down picks the IN pair and outranks focus.
    if (m_bHovering || m_bDown) {
        text = BTNST_COLOR_FG_IN;
        back = BTNST_COLOR_BK_IN;
    } else if (m_bHasFocus) {
        text = BTNST_COLOR_FG_FOCUS;
        back = BTNST_COLOR_BK_FOCUS;
    }
    ::SetTextColor(hDC, m_aColors[text]);
    ::SetBkColor(hDC, m_aColors[back]);
    ::DrawTextA(hDC, lpszText, -1, &centred, DT_WORDBREAK | DT_CENTER);
}

// --- Transparent background ---------------------------------------------

void CButtonST::DropBackgroundCapture() {
    // The first bitmap goes back before the capture bitmap is deleted, as GDI cannot delete a
    // selected bitmap; the context goes last.
    if (m_dcBackground.m_hDC != nullptr && m_pOldBackgroundBitmap != nullptr)
        m_dcBackground.SelectObject(m_pOldBackgroundBitmap);
    m_pOldBackgroundBitmap = nullptr;
    m_bmpBackground.DeleteObject();
    m_dcBackground.DeleteDC();
}

int CButtonST::EnableTransparency(BOOL bRepaint) {
    m_bTransparentMode = TRUE;
    // Dropping the old capture makes the next paint take a fresh one.
    DropBackgroundCapture();
    return Changed(bRepaint);
}

int CButtonST::CaptureParentBackground(CDC* pDC) {
    // Refused outside transparent mode; the source must picture the parent's client area.
    if (!m_bTransparentMode || pDC == nullptr || m_hWnd == nullptr)
        return BTNST_BADPARAM;
    DropBackgroundCapture();
    TakeBackground(pDC);
    return BTNST_OK;
}

RECT CButtonST::ItemRect() const {
    RECT item{};
    ::GetWindowRect(m_hWnd, &item);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&item), 2);
    return item;
}

void CButtonST::TakeBackground(CDC* pSource) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT item = ItemRect();
    // The capture has the button's client size and is read from the source at the button's
    // top-left on the parent.
    if (m_dcBackground.CreateCompatibleDC(pSource) &&
        m_bmpBackground.CreateCompatibleBitmap(pSource, client.right, client.bottom)) {
        m_pOldBackgroundBitmap = m_dcBackground.SelectObject(&m_bmpBackground);
        m_dcBackground.BitBlt(0, 0, client.right, client.bottom, pSource, item.left, item.top, SRCCOPY);
    }
}

void CButtonST::PaintParentBackground(CDC* pDC) {
    // Without a capture, the first paint takes one from whatever the parent window shows then; it
    // is kept until DropBackgroundCapture, so a changed parent background needs
    // CaptureParentBackground or EnableTransparency.
    if (m_dcBackground.m_hDC == nullptr) {
        CWindowDC parentDC(::GetParent(m_hWnd));
        if (parentDC.m_hDC != nullptr)
            TakeBackground(&parentDC);
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT item = ItemRect();
    if (m_dcBackground.m_hDC != nullptr)
        pDC->BitBlt(item.left, item.top, client.right, client.bottom, &m_dcBackground, 0, 0, SRCCOPY);
}
