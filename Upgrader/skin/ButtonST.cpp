// CButtonST's images, set-up, tooltip and input; its painting is in
// ButtonSTPaint.cpp.
#include "Upgrader/skin/ButtonST.h"

#include "Upgrader/kit/platform/Platform.h"
#include "Upgrader/skin/ButtonSTDraw.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstring>

namespace {

using namespace buttonst;

// Transparent key colour that LoadStateBitmaps gives to all four state images.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

bool IsSentinel(const void* handle) {
    // BTNST_AUTO_DARKER and BTNST_AUTO_GRAY passed as handle values ask for a derived image
    // instead of naming one. Such a value must never be deleted or queried as a GDI object.
    INT_PTR value = reinterpret_cast<INT_PTR>(handle);
    return value == CButtonST::BTNST_AUTO_DARKER || value == CButtonST::BTNST_AUTO_GRAY;
}

// A resource of the program's resource module; none for an id that is not a
// 16-bit resource number.
HANDLE LoadResourceImage(int id, UINT type, int cx = 0, int cy = 0) {
    // MAKEINTRESOURCEA carries only 16 bits, so ids outside 1..0xFFFF load nothing. This is also
    // how id 0 means no image.
    if (id <= 0 || id > 0xFFFF)
        return nullptr;
    return ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), type, cx, cy, 0);
}

HBITMAP LoadResourceBitmap(int id) {
    return static_cast<HBITMAP>(LoadResourceImage(id, IMAGE_BITMAP));
}

void DeleteGivenBitmap(HBITMAP hBitmap) {
    // Null and sentinel handles are skipped, so any handle a caller passed may be given here.
    if (hBitmap != nullptr && !IsSentinel(hBitmap))
        ::DeleteObject(hBitmap);
}

// Copies `cx` by `cy` pixels of `hSource` into `hTarget`, pixel by pixel:
// pixels equal to `crKeep` stay, every other one becomes map(pixel).
template <class Map>
bool MapPixels(HBITMAP hSource, HBITMAP hTarget, int cx, int cy, COLORREF crKeep, Map map) {
    // The screen DC only serves to make both memory DCs. Any failure to get it or create them
    // returns false before anything is selected.
    CWindowDC screen(nullptr);
    CDC source;
    CDC target;
    if (screen.m_hDC == nullptr || !source.CreateCompatibleDC(&screen) || !target.CreateCompatibleDC(&screen))
        return false;
    HGDIOBJ oldSource = source.SelectObject(hSource);
    HGDIOBJ oldTarget = target.SelectObject(hTarget);
    // A failed selection skips the loop and returns false. Whichever selection did succeed is
    // still undone below, so neither bitmap stays selected into a DC.
    bool selected = oldSource != nullptr && oldTarget != nullptr;
    for (int y = 0; selected && y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            COLORREF pixel = ::GetPixel(source.m_hDC, x, y);
            ::SetPixel(target.m_hDC, x, y, pixel == crKeep ? pixel : map(pixel));
        }
    }
    if (oldSource != nullptr)
        source.SelectObject(oldSource);
    if (oldTarget != nullptr)
        target.SelectObject(oldTarget);
    return selected;
}

template <class Map> HBITMAP MapBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey, Map map) {
    CWindowDC screen(nullptr);
    // The copy is compatible with the screen, not the source. On a failed mapping it is deleted,
    // so the caller gets either a complete copy or null.
    HBITMAP hCopy = screen.m_hDC ? ::CreateCompatibleBitmap(screen.m_hDC, cx, cy) : nullptr;
    if (hCopy != nullptr && !MapPixels(hSource, hCopy, cx, cy, crKey, map)) {
        ::DeleteObject(hCopy);
        hCopy = nullptr;
    }
    return hCopy;
}

// A copy of the icon whose colour pixels other than black become map(pixel).
template <class Map> HICON MapIcon(HICON hSource, Map map) {
    ICONINFO info{};
    // GetIconInfo hands back bitmaps the caller owns, which is why both are deleted at the end on
    // every path past this check.
    if (hSource == nullptr || !::GetIconInfo(hSource, &info))
        return nullptr;
    HICON hIcon = nullptr;
    BITMAP colour{};
    if (info.hbmColor != nullptr && ::GetObjectA(info.hbmColor, sizeof(colour), &colour) == sizeof(colour)) {
        // The icon's size is taken as twice its hotspot, the same rule AddStateIcon uses.
        int cx = static_cast<int>(info.xHotspot) * 2;
        int cy = static_cast<int>(info.yHotspot) * 2;
        HBITMAP hCopy = ::CreateBitmap(cx, cy, colour.bmPlanes, colour.bmBitsPixel, nullptr);
        if (hCopy != nullptr && MapPixels(info.hbmColor, hCopy, cx, cy, kBlack, map)) {
            // The new icon keeps the source's mask and takes the mapped colour bitmap.
            // CreateIconIndirect copies the bitmaps it is given, so hCopy is deleted afterwards
            // whether or not creation succeeded.
            ICONINFO made{TRUE, 0, 0, info.hbmMask, hCopy};
            hIcon = ::CreateIconIndirect(&made);
        }
        if (hCopy != nullptr)
            ::DeleteObject(hCopy);
    }
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return hIcon;
}

COLORREF Dimmed(COLORREF crColor) {
    // Example: a component of 200 becomes 200 - 200 * 0.25 = 150.
    return CButtonST::DimColor(crColor, 0.25);
}

} // namespace

CButtonST::CButtonST() {
    // Resets the image slots without deleting anything, so they start empty. Colours are reset
    // with no repaint because no window exists yet.
    FreeImages(FALSE);
    ResetColors(FALSE);
    SetPressedShift(BTNST_PRESSED_LEFTRIGHT, FALSE);
    SetLinkUrl(nullptr);
}

// The background capture is dropped before the images are freed. The tooltip window is destroyed
// last.
CButtonST::~CButtonST() {
    DropBackgroundCapture();
    FreeImages(TRUE);
    if (m_hHoverCursor != nullptr)
        ::DestroyCursor(m_hHoverCursor);
    if (m_hPopupMenu != nullptr)
        ::DestroyMenu(m_hPopupMenu);
    m_tipCtrl.DestroyWindow();
}

// --- Images -------------------------------------------------------------

int CButtonST::LoadStateBitmaps(int nNormal, int nHover, int nPressed, int nDisabled) {
    // The hover image goes in as state 0 and the normal image as state 1. A missing hover image
    // therefore means no images are stored at all. An id of 0 leaves its state empty.
    HBITMAP hHover = LoadResourceBitmap(nHover);
    HBITMAP hNormal = LoadResourceBitmap(nNormal);
    HBITMAP hPressed = LoadResourceBitmap(nPressed);
    HBITMAP hDisabled = LoadResourceBitmap(nDisabled);
    return AssignStateBitmaps(hHover, kMagenta, hNormal, kMagenta, hPressed, kMagenta, hDisabled, kMagenta);
}

int CButtonST::LoadBitmapPair(int nBitmap, COLORREF crKey, int nBitmap2, COLORREF crKey2) {
    HBITMAP hFirst = LoadResourceBitmap(nBitmap);
    HBITMAP hSecond = nullptr;
    // BTNST_AUTO_DARKER or BTNST_AUTO_GRAY asks AssignStateBitmaps to derive state 1 from the
    // first bitmap. A second id of 0 means no second image.
    if (nBitmap2 == BTNST_AUTO_DARKER || nBitmap2 == BTNST_AUTO_GRAY)
        hSecond = BitmapSentinel(nBitmap2);
    else if (nBitmap2 != 0)
        hSecond = LoadResourceBitmap(nBitmap2);
    return AssignStateBitmaps(hFirst, crKey, hSecond, crKey2);
}

int CButtonST::AddStateImage(int state, HBITMAP hImage, COLORREF crKey) {
    // The handle is stored before it is checked. An invalid one is then still deleted when
    // FailImages frees the slots.
    ButtonStateImage& image = m_aStateImages[state];
    image.hImage = hImage;
    image.crKey = crKey;
    BITMAP info{};
    if (::GetObjectA(hImage, sizeof(info), &info) != sizeof(info))
        return BTNST_INVALIDRESOURCE;
    image.cx = info.bmWidth;
    image.cy = info.bmHeight;
    return BTNST_OK;
}

int CButtonST::Changed(BOOL bRepaint) {
    // Shared ending of the setters: repaint on request and report success.
    if (bRepaint)
        RedrawWithParent(TRUE);
    return BTNST_OK;
}

int CButtonST::FailImages(int result) {
    // Every image already stored is deleted, so a failed assignment leaves the button without
    // images.
    FreeImages(TRUE);
    return result;
}

int CButtonST::AssignStateBitmaps(HBITMAP hImage0, COLORREF crKey0, HBITMAP hImage1, COLORREF crKey1,
                                  HBITMAP hImage2, COLORREF crKey2, HBITMAP hImage3, COLORREF crKey3) {
    // The previous images are deleted before any new one is examined, so a failed call does not
    // bring them back.
    FreeImages(TRUE);
    HBITMAP images[4] = {hImage0, hImage1, hImage2, hImage3};
    COLORREF keys[4] = {crKey0, crKey1, crKey2, crKey3};
    // Every handle given passes to the button: one that is not stored (no
    // state-0 image, or a failure before its turn) is deleted here.
    auto dropFrom = [&](int first) {
        for (int state = first; state < 4; ++state)
            DeleteGivenBitmap(images[state]);
    };
    // With no state-0 image the button is left without images. Any other handles given are deleted
    // and the call still succeeds.
    if (hImage0 == nullptr) {
        dropFrom(1);
        RedrawWithParent(TRUE);
        return BTNST_OK;
    }
    if (AddStateImage(0, hImage0, crKey0) != BTNST_OK) {
        // hImage0 already sits in slot 0 and is freed by FailImages. Only states 1 to 3 need
        // dropping here.
        dropFrom(1);
        return FailImages(BTNST_INVALIDRESOURCE);
    }
    const ButtonStateImage& first = m_aStateImages[0];
    // A sentinel in state 1 becomes a darker or grey copy of state 0 with state 0's key. If the
    // copy cannot be made, images[1] is null and state 1 stays empty.
    if (IsSentinel(hImage1)) {
        images[1] = INT_PTR(hImage1) == BTNST_AUTO_DARKER
                        ? CreateDimmedBitmap(hImage0, first.cx, first.cy, crKey0)
                        : CreateGrayBitmap(hImage0, first.cx, first.cy, crKey0);
        keys[1] = crKey0;
    }
    // CreateMaskBitmap also turns hImage0's key pixels black. The derived copy above must be made
    // first, while the key pixels are still there to be kept.
    m_aStateImages[0].hMask = CreateMaskBitmap(hImage0, first.cx, first.cy, crKey0);
    if (m_aStateImages[0].hMask == nullptr) {
        dropFrom(1);
        return FailImages(BTNST_FAILEDMASK);
    }
    // Each stored state gets its own mask from its own size and key. On a failure the handles not
    // yet stored are deleted here, and FailImages frees the stored ones.
    for (int state = 1; state < 4; ++state) {
        if (images[state] == nullptr)
            continue;
        if (AddStateImage(state, images[state], keys[state]) != BTNST_OK) {
            // The current state's handle is already in its slot, so dropping starts after it.
            dropFrom(state + 1);
            return FailImages(BTNST_INVALIDRESOURCE);
        }
        ButtonStateImage& image = m_aStateImages[state];
        image.hMask = CreateMaskBitmap(image.hImage, image.cx, image.cy, image.crKey);
        if (image.hMask == nullptr) {
            dropFrom(state + 1);
            return FailImages(BTNST_FAILEDMASK);
        }
    }
    RedrawWithParent(TRUE);
    return BTNST_OK;
}

int CButtonST::LoadStateIcons(int nIcon, int cx, int cy, int nIcon2, int cx2, int cy2) {
    // A size of 0 loads the icon at the size the resource gives.
    HICON hIcon = static_cast<HICON>(LoadResourceImage(nIcon, IMAGE_ICON, cx, cy));
    HICON hIcon2 = nullptr;
    if (nIcon2 == BTNST_AUTO_DARKER || nIcon2 == BTNST_AUTO_GRAY)
        hIcon2 = IconSentinel(nIcon2);
    else if (nIcon2 != 0)
        hIcon2 = static_cast<HICON>(LoadResourceImage(nIcon2, IMAGE_ICON, cx2, cy2));
    return AssignStateIcons(hIcon, hIcon2);
}

int CButtonST::LoadStateIconPair(int nIcon, int nIcon2) {
    return LoadStateIcons(nIcon, 0, 0, nIcon2, 0, 0);
}

int CButtonST::AddStateIcon(int state, HICON hIcon) {
    // Stored before the check for the same reason as in AddStateImage. The size is twice the
    // hotspot, and the bitmaps GetIconInfo returns are deleted.
    ButtonStateIcon& icon = m_aStateIcons[state];
    icon.hIcon = hIcon;
    ICONINFO info{};
    if (hIcon == nullptr || !::GetIconInfo(hIcon, &info))
        return BTNST_INVALIDRESOURCE;
    icon.cx = static_cast<int>(info.xHotspot) * 2;
    icon.cy = static_cast<int>(info.yHotspot) * 2;
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    return BTNST_OK;
}

int CButtonST::AssignStateIcons(HICON hIcon0, HICON hIcon1) {
    FreeImages(TRUE);
    if (hIcon0 != nullptr && AddStateIcon(0, hIcon0) != BTNST_OK) {
        // The second icon was never stored, so it is destroyed here unless it is a sentinel.
        if (hIcon1 != nullptr && !IsSentinel(hIcon1))
            ::DestroyIcon(hIcon1);
        return FailImages(BTNST_INVALIDRESOURCE);
    }
    if (hIcon1 != nullptr) {
        // A sentinel becomes a derived copy of hIcon0. A derivation that fails, or one from a null
        // hIcon0, gives null, which AddStateIcon rejects.
        if (INT_PTR(hIcon1) == BTNST_AUTO_DARKER)
            hIcon1 = CreateDimmedIcon(hIcon0);
        else if (INT_PTR(hIcon1) == BTNST_AUTO_GRAY)
            hIcon1 = CreateGrayIcon(hIcon0);
        if (AddStateIcon(1, hIcon1) != BTNST_OK)
            return FailImages(BTNST_INVALIDRESOURCE);
    }
    RedrawWithParent(TRUE);
    return BTNST_OK;
}

void CButtonST::FreeImages(BOOL bDestroy) {
    // Only with bDestroy are handles deleted. Without it the slots are just cleared, which is how
    // the constructor gives them a defined empty start.
    if (bDestroy) {
        for (ButtonStateIcon& icon : m_aStateIcons) {
            if (icon.hIcon != nullptr)
                ::DestroyIcon(icon.hIcon);
        }
        for (ButtonStateImage& image : m_aStateImages) {
            if (image.hImage != nullptr)
                ::DeleteObject(image.hImage);
            if (image.hMask != nullptr)
                ::DeleteObject(image.hMask);
        }
    }
    for (ButtonStateIcon& icon : m_aStateIcons)
        icon = {};
    for (ButtonStateImage& image : m_aStateImages)
        image = {};
}

// Returns a monochrome mask and also changes hSource in place. On failure to make the mask or the
// DCs, null is returned and hSource is untouched.
HBITMAP CButtonST::CreateMaskBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey) {
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    if (hMask == nullptr)
        return nullptr;
    CDC image;
    CDC mask;
    if (!image.CreateCompatibleDC(nullptr) || !mask.CreateCompatibleDC(nullptr)) {
        ::DeleteObject(hMask);
        return nullptr;
    }
    HGDIOBJ oldImage = image.SelectObject(hSource);
    HGDIOBJ oldMask = mask.SelectObject(hMask);
    // Key pixels become 1 in the mask, then black in the image.
    COLORREF oldBk = ::SetBkColor(image.m_hDC, crKey);
    // Copying colour to monochrome makes a pixel 1 exactly where it equals the image DC's
    // background colour, here the key.
    mask.BitBlt(0, 0, cx, cy, &image, 0, 0, SRCCOPY);
    // Copying monochrome to colour turns 0 bits into the text colour and 1 bits into the
    // background colour. White for 0 leaves non-key pixels unchanged through the AND, and black
    // for 1 clears the key pixels.
    COLORREF oldText = ::SetTextColor(image.m_hDC, kWhite);
    ::SetBkColor(image.m_hDC, kBlack);
    image.BitBlt(0, 0, cx, cy, &mask, 0, 0, kRopAnd);
    ::SetTextColor(image.m_hDC, oldText);
    ::SetBkColor(image.m_hDC, oldBk);
    // The old objects are selected back so both bitmaps are free to be drawn or deleted.
    image.SelectObject(oldImage);
    mask.SelectObject(oldMask);
    return hMask;
}

HBITMAP CButtonST::CreateDimmedBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey) {
    return MapBitmap(hSource, cx, cy, crKey, Dimmed);
}

HBITMAP CButtonST::CreateGrayBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey) {
    return MapBitmap(hSource, cx, cy, crKey, GrayColor);
}

HICON CButtonST::CreateDimmedIcon(HICON hSource) {
    return MapIcon(hSource, Dimmed);
}

HICON CButtonST::CreateGrayIcon(HICON hSource) {
    return MapIcon(hSource, GrayColor);
}

COLORREF CButtonST::DimColor(COLORREF crColor, double factor) {
    // A factor outside (0, 1], NaN included since the comparison then fails, leaves the colour as
    // it is.
    if (!(factor > 0.0 && factor <= 1.0))
        return crColor;
    auto dim = [factor](BYTE c) { return static_cast<BYTE>(c - c * factor); };
    return RGB(dim(GetRValue(crColor)), dim(GetGValue(crColor)), dim(GetBValue(crColor)));
}

COLORREF CButtonST::GrayColor(COLORREF crColor) {
    // The weights sum to 1, so the result stays within 0..255. Example: pure red gives 0.299 * 255
    // = 76.2, hence grey 76.
    double luminance = 0.299 * GetRValue(crColor) + 0.587 * GetGValue(crColor) + 0.114 * GetBValue(crColor);
    BYTE grey = static_cast<BYTE>(static_cast<int>(luminance) & 0xFF);
    return RGB(grey, grey, grey);
}

// --- Set-up -------------------------------------------------------------

void CButtonST::SizeToImage() {
    int cx = 0;
    int cy = 0;
    // An icon takes precedence over a bitmap. Without a state-0 image of either kind nothing
    // changes.
    if (m_aStateIcons[0].hIcon != nullptr) {
        cx = m_aStateIcons[0].cx;
        cy = m_aStateIcons[0].cy;
    } else if (m_aStateImages[0].hImage != nullptr) {
        cx = m_aStateImages[0].cx;
        cy = m_aStateImages[0].cy;
    } else {
        return;
    }
    // Zero margins make the window exactly the image's size.
    m_nMarginX = 0;
    m_nMarginY = 0;
    // The -1 position is ignored because of SWP_NOMOVE. The window is neither redrawn nor
    // activated.
    SetWindowPos(nullptr, -1, -1, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

int CButtonST::SetPressedShift(BYTE byStyle, BOOL bRepaint) {
    // The shift is the offset in pixels given to the content while pressed. An unknown style
    // returns an error and keeps the current shift.
    switch (byStyle) {
    case BTNST_PRESSED_LEFTRIGHT:
        m_nPressedShiftX = 1;
        m_nPressedShiftY = 1;
        break;
    case BTNST_PRESSED_TOPBOTTOM:
        m_nPressedShiftX = 0;
        m_nPressedShiftY = 2;
        break;
    case BTNST_PRESSED_NONE:
        m_nPressedShiftX = 0;
        m_nPressedShiftY = 0;
        break;
    default:
        return BTNST_INVALIDPRESSEDSTYLE;
    }
    return Changed(bRepaint);
}

int CButtonST::SetContentAlign(BYTE byAlign, BOOL bRepaint) {
    // BYTE is unsigned, so every value up to ST_ALIGN_OVERLAP is accepted.
    if (byAlign > ST_ALIGN_OVERLAP)
        return BTNST_INVALIDALIGN;
    m_nContentAlign = byAlign;
    return Changed(bRepaint);
}

int CButtonST::EnableHoverTracking(BOOL bEnable, BOOL bRepaint) {
    m_bFlatLook = bEnable;
    return Changed(bRepaint);
}

int CButtonST::SetFlatBorder(BOOL bDraw, BOOL bRepaint) {
    m_bFlatBorder = bDraw;
    return Changed(bRepaint);
}

int CButtonST::SetFlatFocus(BOOL bDraw, BOOL bRepaint) {
    m_bFlatFocus = bDraw;
    return Changed(bRepaint);
}

int CButtonST::SetHoverWhenInactive(BOOL bAlways) {
    // No repaint is needed because the flag only affects later mouse moves.
    m_bHoverWhenInactive = bAlways;
    return BTNST_OK;
}

int CButtonST::SetStateColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint) {
    if (byColorIndex >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    m_aColors[byColorIndex] = crColor;
    return Changed(bRepaint);
}

int CButtonST::GetStateColor(BYTE byColorIndex, COLORREF* pcrColor) const {
    if (byColorIndex >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    if (pcrColor != nullptr)
        *pcrColor = m_aColors[byColorIndex];
    return BTNST_OK;
}

int CButtonST::ShadeStateColor(BYTE byColorIndex, short shOffset, BOOL bRepaint) {
    if (byColorIndex >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    if (shOffset < -255 || shOffset > 255)
        return BTNST_BADPARAM;
    COLORREF crColor = m_aColors[byColorIndex];
    int components[3] = {GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)};
    // The same amount for the three components, limited so that none leaves
    // 0..255.
    int amount = shOffset;
    // Example: (250, 100, 10) with +20 is limited by 250 to +5, giving (255, 105, 15). (30, 100,
    // 200) with -50 is limited by 30 to -30, giving (0, 70, 170).
    for (int c : components) {
        if (shOffset > 0 && c + shOffset > 255 && 255 - c < amount)
            amount = 255 - c;
        if (shOffset <= 0 && c + shOffset < 0 && -c > amount)
            amount = -c;
    }
    m_aColors[byColorIndex] = RGB(components[0] + amount, components[1] + amount, components[2] + amount);
    return Changed(bRepaint);
}

int CButtonST::ResetColors(BOOL bRepaint) {
    // Colour slots come in pairs: each even slot gets the button face colour and the slot after it
    // the button text colour.
    for (int slot = 0; slot < BTNST_MAX_COLORS; slot += 2) {
        m_aColors[slot] = ::GetSysColor(COLOR_BTNFACE);
        m_aColors[slot + 1] = ::GetSysColor(COLOR_BTNTEXT);
    }
    return Changed(bRepaint);
}

int CButtonST::SetCheckState(int nCheck, BOOL bRepaint) {
    // Ignored unless the button is in check mode. Any non-zero value checks it, and the result is
    // success either way.
    if (m_bCheckMode) {
        m_nCheckState = nCheck != 0 ? 1 : 0;
        if (bRepaint)
            RedrawWithParent(TRUE);
    }
    return BTNST_OK;
}

int CButtonST::LoadHoverCursor(int nCursorId, BOOL bRepaint) {
    // The old cursor is destroyed first. Id 0 just removes it, and a failed load also leaves the
    // button without one.
    if (m_hHoverCursor != nullptr)
        ::DestroyCursor(m_hHoverCursor);
    m_hHoverCursor = nullptr;
    if (nCursorId == 0)
        return BTNST_OK;
    m_hHoverCursor = static_cast<HCURSOR>(LoadResourceImage(nCursorId, IMAGE_CURSOR));
    if (m_hHoverCursor == nullptr)
        return BTNST_INVALIDRESOURCE;
    return Changed(bRepaint);
}

int CButtonST::LoadPopupMenu(int nMenu, HWND hWndOwner, BOOL bRepaint) {
    // The old menu is destroyed and the owner and open flag cleared first. Id 0 only removes the
    // menu, and the owner is kept only when a menu loads.
    if (m_hPopupMenu != nullptr)
        ::DestroyMenu(m_hPopupMenu);
    m_hPopupMenu = nullptr;
    m_hMenuOwner = nullptr;
    m_bMenuOpen = FALSE;
    if (nMenu != 0) {
        m_hPopupMenu = nMenu > 0 && nMenu <= 0xFFFF
                           ? ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nMenu))
                           : nullptr;
        if (m_hPopupMenu == nullptr)
            return BTNST_INVALIDRESOURCE;
        m_hMenuOwner = hWndOwner;
    }
    return Changed(bRepaint);
}

int CButtonST::SetMenuNotify(HWND hWnd, UINT uMsg, LPARAM lParam) {
    // OnClicked sends this message with the popup's submenu as wParam just before showing it.
    m_menuNotify = {hWnd, uMsg, lParam};
    return BTNST_OK;
}

int CButtonST::SetLinkUrl(const char* lpszUrl) {
    // The link is cleared first, so a rejected URL leaves none. Room is needed for the terminator:
    // a URL as long as the buffer is refused.
    std::memset(m_szLinkUrl, 0, sizeof(m_szLinkUrl));
    if (lpszUrl == nullptr)
        return BTNST_OK;
    size_t length = strnlen(lpszUrl, sizeof(m_szLinkUrl));
    if (length >= sizeof(m_szLinkUrl))
        return BTNST_BADPARAM;
    std::memcpy(m_szLinkUrl, lpszUrl, length);
    return BTNST_OK;
}

// --- Tooltip ------------------------------------------------------------

void CButtonST::CreateTipControl() {
    // The tooltip is made on first need once the button has a window. It starts inactive, and a
    // maximum width makes long tips wrap.
    if (m_tipCtrl.m_hWnd != nullptr || m_hWnd == nullptr)
        return;
    if (!m_tipCtrl.Create(this, m_dwTipStyle))
        return;
    m_tipCtrl.SendMessage(TTM_ACTIVATE, FALSE);
    m_tipCtrl.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
}

void CButtonST::SetTipText(const char* lpszText, BOOL bActivate) {
    if (lpszText == nullptr)
        return;
    CreateTipControl();
    if (m_tipCtrl.m_hWnd == nullptr)
        return;
    // The text is cut to whole characters in a local buffer that the tooltip messages below read.
    char text[kTipCapacity];
    ksplat::BoundedCopy(text, sizeof(text), lpszText);
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = m_hWnd;
    // One tool with id 1 covers the client area as it is now. It is added only when the tooltip
    // has no tool, and afterwards only its text is updated.
    tool.uId = 1;
    tool.lpszText = text;
    ::GetClientRect(m_hWnd, &tool.rect);
    if (m_tipCtrl.SendMessage(TTM_GETTOOLCOUNT) == 0)
        m_tipCtrl.SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    m_tipCtrl.SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    m_tipCtrl.SendMessage(TTM_ACTIVATE, bActivate);
}

void CButtonST::SetTipTextFromResource(UINT nText, BOOL bActivate) {
    CString text;
    text.LoadString(nText);
    // A string that does not load or is empty leaves the tip unchanged.
    if (!text.IsEmpty())
        SetTipText(text, bActivate);
}

int CButtonST::ActivateTip(BOOL bActivate) {
    // Without a tooltip or a tool there is nothing to activate, and 0 is returned.
    if (m_tipCtrl.m_hWnd == nullptr || m_tipCtrl.SendMessage(TTM_GETTOOLCOUNT) == 0)
        return 0;
    return static_cast<int>(m_tipCtrl.SendMessage(TTM_ACTIVATE, bActivate));
}

int CButtonST::EnableBalloonTips() {
    // The style is read only when the tooltip is created, so it takes effect only if no tooltip
    // exists yet.
    m_dwTipStyle |= TTS_BALLOON;
    return BTNST_OK;
}

// --- Shared routines and input ------------------------------------------

void CButtonST::RedrawWithParent(BOOL bErase) {
    // The parent is invalidated too, without erasing, so it repaints whatever shows around and
    // through the button.
    if (m_hWnd == nullptr)
        return;
    ::InvalidateRect(m_hWnd, nullptr, bErase);
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent != nullptr)
        ::InvalidateRect(hParent, nullptr, FALSE);
}

void CButtonST::ResetHoverState() {
    // Only a flat-look button tracks hover, so other buttons need no repaint here.
    if (!m_bFlatLook)
        return;
    m_bHovering = FALSE;
    RedrawWithParent(FALSE);
}

void CButtonST::PreSubclassWindow() {
    DWORD style = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // The check and default flags are read before the button's type bits are replaced by
    // BS_OWNERDRAW. SWP_FRAMECHANGED makes the new style take effect.
    DWORD kind = style & 0xFFFF;
    if (kind & BS_CHECKBOX)
        m_bCheckMode = TRUE;
    if ((kind & 0x1F) == BS_DEFPUSHBUTTON)
        m_bDefaultStyle = TRUE;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~DWORD{0x1F}) | BS_OWNERDRAW));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CButtonST::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages are relayed so the tooltip can show. A double-click is turned into a
    // button-down, so a quick second click presses the button again.
    CreateTipControl();
    if (m_tipCtrl.m_hWnd != nullptr)
        m_tipCtrl.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    if (pMsg->message == WM_LBUTTONDBLCLK)
        pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

void CButtonST::OnMouseMove(UINT nFlags, POINT point) {
    // The base button processes the move first. A drag begun elsewhere, with the left button held
    // and no hover yet, starts no hover.
    Default();
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    HWND hUnder = ::WindowFromPoint(screen);
    if ((nFlags & MK_LBUTTON) && !m_bHovering)
        return;
    if (!m_bFlatLook)
        return;
    // The pointer must be over this button's own window. It must also either allow hover when
    // inactive or have an active window in this thread.
    bool onButton = hUnder == m_hWnd && (m_bHoverWhenInactive || ::GetActiveWindow() != nullptr);
    if (!onButton) {
        ResetHoverState();
        return;
    }
    if (m_bHovering)
        return;
    // Hover is entered once. TrackMouseEvent then asks for the WM_MOUSELEAVE that WindowProc uses
    // to end it.
    m_bHovering = TRUE;
    RedrawWithParent(TRUE);
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    sys::TrackMouseEvent(&track);
}

BOOL CButtonST::OnClicked() {
    ::SetFocus(m_hWnd);
    // Check mode comes first, then the popup menu, then the link, and only one of them acts.
    // Returning FALSE leaves the click notification to the parent as well.
    if (m_bCheckMode) {
        m_nCheckState = 1 - m_nCheckState;
        RedrawWithParent(TRUE);
    } else if (m_hPopupMenu != nullptr) {
        RECT rect{};
        ::GetWindowRect(m_hWnd, &rect);
        // The open flag is set and painted before the modal menu runs, and cleared after it
        // closes.
        m_bMenuOpen = TRUE;
        RedrawWithParent(TRUE);
        HMENU hSubMenu = ::GetSubMenu(m_hPopupMenu, 0);
        if (m_menuNotify.hWnd != nullptr)
            ::SendMessageA(m_menuNotify.hWnd, m_menuNotify.uMsg, reinterpret_cast<WPARAM>(hSubMenu),
                           m_menuNotify.lParam);
        // The menu opens at the button's bottom-left corner. TPM_RETURNCMD returns the chosen id
        // instead of sending it, and 0 means the menu was dismissed.
        DWORD command = ::TrackPopupMenuEx(hSubMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                           rect.left, rect.bottom, m_hMenuOwner, nullptr);
        m_bMenuOpen = FALSE;
        RedrawWithParent(TRUE);
        if (command != 0)
            ::PostMessageA(m_hMenuOwner, WM_COMMAND, LOWORD(command), 0);
    } else if (m_szLinkUrl[0] != '\0') {
        SHELLEXECUTEINFOA execute{};
        execute.cbSize = sizeof(execute);
        // SEE_MASK_FLAG_NO_UI keeps the shell from showing error dialogs. The outcome is not
        // checked.
        execute.fMask = SEE_MASK_FLAG_NO_UI;
        execute.lpVerb = "open";
        execute.lpFile = m_szLinkUrl;
        execute.nShow = SW_SHOWNORMAL;
        sys::ShellExecuteExA(&execute);
    }
    return FALSE;
}

BOOL CButtonST::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        return OnClicked();
    // Reflected colour messages get the null stock brush, so no brush fills the background.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        *pResult = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        return TRUE;
    }
    return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETCURSOR:
        // Without a hover cursor the base class chooses the cursor. Returning TRUE keeps the
        // chosen one.
        if (m_hHoverCursor == nullptr)
            break;
        ::SetCursor(m_hHoverCursor);
        return TRUE;
    case WM_KILLFOCUS:
    // Losing focus or a cancelled mode ends any hover after default processing.
    case WM_CANCELMODE: {
        LRESULT result = Default();
        ResetHoverState();
        return result;
    }
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SYSCOLORCHANGE:
        // The captured background is dropped and the colours go back to the system's, replacing
        // any set with SetStateColor.
        Default();
        DropBackgroundCapture();
        ResetColors(TRUE);
        return 0;
    case WM_ACTIVATE: {
        LRESULT result = Default();
        if (LOWORD(wParam) == WA_INACTIVE)
            ResetHoverState();
        return result;
    }
    case WM_ENABLE: {
        LRESULT result = Default();
        // On disabling, focus moves to the next tab item, or else to the parent, and hover ends.
        if (!wParam) {
            HWND hParent = ::GetParent(m_hWnd);
            HWND hNext = hParent ? ::GetNextDlgTabItem(hParent, m_hWnd, FALSE) : nullptr;
            if (hNext != nullptr && hNext != m_hWnd)
                ::SetFocus(hNext);
            else if (hParent != nullptr)
                ::SetFocus(hParent);
            ResetHoverState();
        }
        return result;
    }
    case WM_GETDLGCODE:
        // The dialog manager learns whether this button is the default push button from
        // m_bDefaultStyle, which the owner-draw type no longer shows.
        return Default() | (m_bDefaultStyle ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_ERASEBKGND:
        // No erasing happens here; the button's own painting covers it.
        return FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        Default();
        // m_bDown records the press for painting. It is set after default processing.
        m_bDown = message == WM_LBUTTONDOWN;
        RedrawWithParent(FALSE);
        return 0;
    case BM_SETSTYLE: {
        WPARAM type = wParam & 0x1F;
        // The dialog manager's default/non-default choice is recorded, and the style passed on
        // keeps BS_OWNERDRAW.
        if (type == BS_DEFPUSHBUTTON)
            m_bDefaultStyle = TRUE;
        else if (type == BS_PUSHBUTTON)
            m_bDefaultStyle = FALSE;
        return DefWindowProc(BM_SETSTYLE, (wParam & ~WPARAM{0x14}) | BS_OWNERDRAW, lParam);
    }
    case WM_MOUSELEAVE:
        ResetHoverState();
        return 0;
    case BM_SETCHECK:
        // An indeterminate state counts as checked. BM_GETCHECK then reports the button's own
        // state, 0 or 1.
        SetCheckState(wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0, TRUE);
        return 0;
    case BM_GETCHECK:
        return m_nCheckState;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
