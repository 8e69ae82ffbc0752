// CButtonST: an owner-drawn push button showing one bitmap or icon per
// visual state, with hover tracking, tooltip, popup menu, check mode and web
// link. The button's own window never paints: its parent paints it into its
// own picture through PaintToDC, and the button asks the parent to repaint
// whenever its look changes.
#pragma once

#include "framework/Framework.h"

// Images of a state. The colour image's key-colour pixels are black and the
// one-bit mask is 1 exactly there.
struct ButtonStateImage {
    HBITMAP hImage;
    int cx;
    int cy;
    HBITMAP hMask;
    COLORREF crKey;
};

struct ButtonStateIcon {
    HICON hIcon;
    int cx;
    int cy;
};

// A message sent just before the popup menu opens; no message without hWnd.
struct MenuNotifyInfo {
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
};

class CButtonST : public CButton {
public:
    // Result codes of the set-up operations.
    enum {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE = 1, // an image, icon, cursor or menu failed to load or be measured
        BTNST_FAILEDMASK = 2,
        BTNST_INVALIDINDEX = 3, // colour slot above 5
        BTNST_INVALIDALIGN = 4,
        BTNST_BADPARAM = 5, // shade out of range; background capture while not transparent
        BTNST_INVALIDPRESSEDSTYLE = 6,
    };
    // Colour slots.
    enum {
        BTNST_COLOR_BK_IN,
        BTNST_COLOR_FG_IN,
        BTNST_COLOR_BK_OUT,
        BTNST_COLOR_FG_OUT,
        BTNST_COLOR_BK_FOCUS,
        BTNST_COLOR_FG_FOCUS,
        BTNST_MAX_COLORS
    };
    // Placement of image and caption.
    enum { ST_ALIGN_HORIZ, ST_ALIGN_VERT, ST_ALIGN_HORIZ_RIGHT, ST_ALIGN_OVERLAP };
    // Pressed shifts: (1, 1), (0, 2), none.
    enum { BTNST_PRESSED_LEFTRIGHT, BTNST_PRESSED_TOPBOTTOM, BTNST_PRESSED_NONE };
    // Resource ids and handles for the second state: a dimmed or grey copy of
    // the first image.
    static constexpr int BTNST_AUTO_DARKER = -3;
    static constexpr int BTNST_AUTO_GRAY = -2;
    static constexpr int BTNST_NO_IMAGE = -1;
    static constexpr int kLinkCapacity = 260;
    // Tip texts are cut to at most 255 bytes of whole characters: a tooltip's
    // text is read back (TTM_GETTEXT) into a buffer of the reader's choice,
    // with no size on the older common controls, and the class library's
    // readers hold 256 characters.
    static constexpr int kTipCapacity = 256;

    CButtonST();
    ~CButtonST() override;

    // Bitmaps from resources (-1: none): states 0 hover, 1 normal, 2 pressed,
    // 3 disabled, all keyed by magenta.
    int LoadStateBitmaps(int nNormal, int nHover, int nPressed, int nDisabled = BTNST_NO_IMAGE);
    // One bitmap and a second for the normal state: an id, BTNST_AUTO_DARKER,
    // BTNST_AUTO_GRAY, or 0 for none.
    int LoadBitmapPair(int nBitmap, COLORREF crKey, int nBitmap2 = 0, COLORREF crKey2 = 0);
    // Takes ownership of the bitmaps. hImage1 may be BitmapSentinel(BTNST_AUTO_DARKER
    // or BTNST_AUTO_GRAY).
    int AssignStateBitmaps(HBITMAP hImage0, COLORREF crKey0, HBITMAP hImage1 = nullptr, COLORREF crKey1 = 0,
                           HBITMAP hImage2 = nullptr, COLORREF crKey2 = 0, HBITMAP hImage3 = nullptr,
                           COLORREF crKey3 = 0);
    int LoadStateIcons(int nIcon, int cx, int cy, int nIcon2 = 0, int cx2 = 0, int cy2 = 0);
    int LoadStateIconPair(int nIcon, int nIcon2 = 0);
    // Takes ownership of the icons. hIcon1 may be IconSentinel(...).
    int AssignStateIcons(HICON hIcon0, HICON hIcon1 = nullptr);
    static HBITMAP BitmapSentinel(int kind) { return reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(kind)); }
    static HICON IconSentinel(int kind) { return reinterpret_cast<HICON>(static_cast<INT_PTR>(kind)); }

    void SizeToImage();
    int SetPressedShift(BYTE byStyle, BOOL bRepaint = TRUE);
    int SetContentAlign(BYTE byAlign, BOOL bRepaint = TRUE);
    int EnableHoverTracking(BOOL bEnable, BOOL bRepaint = TRUE);
    int SetFlatBorder(BOOL bDraw, BOOL bRepaint = TRUE);
    int SetFlatFocus(BOOL bDraw, BOOL bRepaint = TRUE);
    int SetHoverWhenInactive(BOOL bAlways);
    int SetStateColor(BYTE byColorIndex, COLORREF crColor, BOOL bRepaint = TRUE);
    int GetStateColor(BYTE byColorIndex, COLORREF* pcrColor) const;
    int ShadeStateColor(BYTE byColorIndex, short shOffset, BOOL bRepaint = TRUE);
    int ResetColors(BOOL bRepaint = TRUE);
    int SetCheckState(int nCheck, BOOL bRepaint = TRUE);
    int GetCheckState() const { return m_nCheckState; }
    BOOL IsDefaultButton() const { return m_bDefaultStyle; }
    int LoadHoverCursor(int nCursorId, BOOL bRepaint = TRUE);
    int LoadPopupMenu(int nMenu, HWND hWndOwner, BOOL bRepaint = TRUE);
    int SetMenuNotify(HWND hWnd, UINT uMsg, LPARAM lParam);
    // The address a click opens. A text of kLinkCapacity bytes or more is
    // refused (the link stays empty, result BTNST_BADPARAM): a cut address
    // would open another page.
    int SetLinkUrl(const char* lpszUrl = nullptr);
    const char* GetLinkUrl() const { return m_szLinkUrl; }
    void SetTipText(const char* lpszText, BOOL bActivate = TRUE);
    void SetTipTextFromResource(UINT nText, BOOL bActivate = TRUE);
    int ActivateTip(BOOL bActivate = TRUE);
    int EnableBalloonTips();
    int EnableTransparency(BOOL bRepaint = TRUE);
    // Takes the transparent background from `pDC`, a picture of the parent's
    // client area.
    int CaptureParentBackground(CDC* pDC);

    // Paints the whole button into the parent's context `pDC` at the place
    // where the button lies on the parent.
    void PaintToDC(CDC* pDC);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Colour helpers: each component less its `factor` part (0 < factor <= 1,
    // else unchanged), and the luminance grey.
    static COLORREF DimColor(COLORREF crColor, double factor);
    static COLORREF GrayColor(COLORREF crColor);

protected:
    virtual DWORD PaintBackground(CDC* pDC, RECT* pRect);
    virtual DWORD PaintBorder(CDC* pDC, RECT* pRect);
    virtual void PaintIcon(CDC* pDC, BOOL bHasTitle, RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                           BOOL bIsDisabled);
    virtual void PaintCaption(CDC* pDC, const char* lpszText, RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                              BOOL bIsDisabled);
    virtual void PaintBitmap(CDC* pDC, BOOL bHasTitle, RECT* rpItem, RECT* rpCaption, BOOL bIsPressed,
                             BOOL bIsDisabled);

    void LayoutContent(BOOL bHasTitle, const RECT* rpItem, RECT* rpCaption, BOOL bIsPressed, int nImageWidth,
                       int nImageHeight, RECT* rpImage) const;
    void PaintParentBackground(CDC* pDC);
    void RedrawWithParent(BOOL bErase);
    void ResetHoverState();
    void FreeImages(BOOL bDestroy);

    HBITMAP CreateMaskBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey);
    HBITMAP CreateDimmedBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey);
    HBITMAP CreateGrayBitmap(HBITMAP hSource, int cx, int cy, COLORREF crKey);
    HICON CreateDimmedIcon(HICON hSource);
    HICON CreateGrayIcon(HICON hSource);
    void CreateTipControl();

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnClicked();
    void OnMouseMove(UINT nFlags, POINT point);

    BOOL m_bGreyWhenDisabled = TRUE;
    int m_nMarginX = 3;
    int m_nMarginY = 3;
    int m_nPressedShiftX = 1;
    int m_nPressedShiftY = 1;
    BOOL m_bFlatLook = TRUE;
    BOOL m_bHovering = FALSE;
    BOOL m_bTransparentMode = FALSE;
    BOOL m_bDown = FALSE;
    BOOL m_bHasFocus = FALSE;
    BOOL m_bDisabledState = FALSE;
    BOOL m_bDefaultStyle = FALSE;
    BOOL m_bCheckMode = FALSE;
    BYTE m_nContentAlign = ST_ALIGN_HORIZ;
    BOOL m_bFlatBorder = TRUE;
    BOOL m_bFlatFocus = FALSE;
    COLORREF m_aColors[BTNST_MAX_COLORS]{};
    HWND m_hMenuOwner = nullptr;
    BOOL m_bMenuOpen = FALSE;
    HMENU m_hPopupMenu = nullptr;
    HCURSOR m_hHoverCursor = nullptr;
    CToolTipCtrl m_tipCtrl;
    CDC m_dcBackground;
    CBitmap m_bmpBackground;
    HGDIOBJ m_pOldBackgroundBitmap = nullptr;
    BOOL m_bHoverWhenInactive = TRUE;
    int m_nCheckState = 0;
    DWORD m_dwTipStyle = 0;
    char m_szLinkUrl[kLinkCapacity]{};
    ButtonStateIcon m_aStateIcons[2]{};
    ButtonStateImage m_aStateImages[4]{};
    MenuNotifyInfo m_menuNotify{};

private:
    // Redraws when asked after a change of the look; BTNST_OK.
    int Changed(BOOL bRepaint);
    // Frees every image, then returns `result`.
    int FailImages(int result);
    int AddStateImage(int state, HBITMAP hImage, COLORREF crKey);
    int AddStateIcon(int state, HICON hIcon);
    void DropBackgroundCapture();
    void TakeBackground(CDC* pSource);
    // The button's rectangle in its parent's client coordinates.
    RECT ItemRect() const;
};
