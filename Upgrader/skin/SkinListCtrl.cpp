/*
 * Paints a list view and its header through off-screen bitmaps in the skin colours, and swaps the
 * list's standard scroll bars for two companion bars. Upgrade::CMemDC draws into a bitmap shifted
 * to the target area and copies it back when destroyed; both paint handlers draw into one.
 * Selected rows get their own colours through custom draw: the pre-paint stage records the
 * selection in g_bItemWasSelected and clears it, and the post-paint stage puts it back. The list
 * keeps the bars' thumbs in step by calling UpdateBars on keys, wheel, erase and paint.
 */
#include "Upgrader/skin/SkinListCtrl.h"

#include <commctrl.h>

BYTE g_bItemWasSelected = 0;

namespace {

constexpr int kHeaderTextCapacity = 256;
constexpr int kBarThickness = 12;

// The common controls' flat scroll bar functions, which the toolchain's
// import library lacks: looked up in the loaded library.
struct FlatScrollBars {
    using Initialize = BOOL(WINAPI*)(HWND);
    using Enable = BOOL(WINAPI*)(HWND, int, UINT);
    // Both pointers stay null when comctl32.dll is not already loaded in the process or lacks the
    // export, since GetModuleHandleA does not load a library.
    Initialize initialize = nullptr;
    Enable enable = nullptr;

    FlatScrollBars() {
        HMODULE library = ::GetModuleHandleA("comctl32.dll");
        if (library == nullptr)
            return;
        initialize = reinterpret_cast<Initialize>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "InitializeFlatSB")));
        enable = reinterpret_cast<Enable>(
            reinterpret_cast<void (*)()>(::GetProcAddress(library, "FlatSB_EnableScrollBar")));
    }
};

} // namespace

namespace Upgrade {

// If the context or the bitmap cannot be made, m_pPrevBitmap stays null and the destructor copies
// nothing, so callers test it before drawing.
CMemDC::CMemDC(CDC* pTarget, const RECT& rcArea) : m_pTarget(pTarget), m_rcArea(rcArea) {
    if (!CreateCompatibleDC(pTarget))
        return;
    // After the bitmap is made, the window origin moves to rcArea's corner so callers can draw in
    // the target's coordinates: with rcArea at (10, 20), drawing at (10, 20) lands on the bitmap's
    // pixel (0, 0).
    if (m_bmpOwned.CreateCompatibleBitmap(pTarget, rcArea.right - rcArea.left, rcArea.bottom - rcArea.top))
        m_pPrevBitmap = SelectObject(&m_bmpOwned);
    ::SetWindowOrgEx(m_hDC, rcArea.left, rcArea.top, nullptr);
}

// The copy reads from rcArea's corner in the shifted space, which is the bitmap's pixel (0, 0).
// The old bitmap is selected back before m_bmpOwned is deleted, because a bitmap still selected
// into a context cannot be deleted.
CMemDC::~CMemDC() {
    if (m_pPrevBitmap != nullptr) {
        ::BitBlt(m_pTarget->m_hDC, m_rcArea.left, m_rcArea.top, m_rcArea.right - m_rcArea.left,
                 m_rcArea.bottom - m_rcArea.top, m_hDC, m_rcArea.left, m_rcArea.top, SRCCOPY);
        SelectObject(m_pPrevBitmap);
    }
    m_bmpOwned.DeleteObject();
    DeleteDC();
}

} // namespace Upgrade

void SetItemSelectedState(CListCtrl* pList, int nRow, BOOL bSelected) {
    // The LVIS_SELECTED mask limits the change to the selected bit, so 0xFF leaves every other
    // state bit as it was.
    pList->SetItemState(nRow, bSelected ? 0xFF : 0, LVIS_SELECTED);
}

BOOL IsItemSelectedState(CListCtrl* pList, int nRow) {
    return pList->GetItemState(nRow, LVIS_SELECTED) != 0;
}

// Header.

LRESULT CSkinHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // OnPaint fills the whole client area itself, so the default erase is skipped.
    case WM_ERASEBKGND:
        return FALSE;
    default:
        return CHeaderCtrl::WindowProc(message, wParam, lParam);
    }
}

void CSkinHeaderCtrl::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Upgrade::CMemDC mem(&dc, client);
    // Without the off-screen bitmap nothing drawn here would reach the window.
    if (mem.m_pPrevBitmap == nullptr)
        return;
    mem.FillSolidRect(client, kSkinBackground);

    LOGFONTA description{};
    // A positive lfHeight asks for a character cell height of 8 logical units.
    description.lfHeight = 8;
    lstrcpynA(description.lfFaceName, "Sevenet 7", LF_FACESIZE);
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        RECT item{};
        GetItemRect(i, &item);
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_HEADER;
        draw.itemID = static_cast<UINT>(i);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hwndItem = m_hWnd;
        draw.hDC = dc.m_hDC;
        draw.rcItem = item;
        // This class's DrawItem draws nothing. The struct carries the paint context, which the
        // off-screen copy covers when mem is destroyed.
        DrawItem(&draw);

        // A font is made for each column and deselected before the loop body ends, so the CFont is
        // not destroyed while still selected.
        CFont font;
        font.CreateFontIndirect(&description);
        HGDIOBJ oldFont = mem.SelectObject(&font);
        ::SetBkMode(mem.m_hDC, TRANSPARENT);
        ::InflateRect(&item, -2, -2);
        // The text is drawn 2 pixels inside the item, centred on one line, with & shown as is and
        // an ellipsis when it does not fit.
        char text[kHeaderTextCapacity] = {};
        HDITEMA info{};
        info.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER;
        info.pszText = text;
        // One character is held back and the last slot is zeroed after the call, so the text ends
        // with a terminator even when the header fills the buffer.
        info.cchTextMax = kHeaderTextCapacity - 1;
        SendMessage(HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        text[kHeaderTextCapacity - 1] = '\0';
        ::DrawTextA(mem.m_hDC, text, -1, &item, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        mem.SelectObject(oldFont);
    }
}

// List.

CSkinListCtrl::~CSkinListCtrl() {
    // The header goes with the list, before its object does.
    DestroyWindow();
}

void CSkinListCtrl::PreSubclassWindow() {
    // The header is subclassed before the base handler runs so that CSkinHeaderCtrl gets its paint
    // and erase messages.
    m_skinHeader.SubclassWindow(GetHeaderCtrl());
    CListCtrl::PreSubclassWindow();
}

void CSkinListCtrl::UpdateBars() {
    m_vertSkinBar.UpdateThumbFromList();
    m_horzSkinBar.UpdateThumbFromList();
}

LRESULT CSkinListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCALCSIZE:
        // Pending painting is flushed, and the message still reaches the list.
        UpdateWindow();
        break;
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
        // These calls only refresh the thumbs and then still go to the list. OnPaint refreshes the
        // thumbs as well.
        UpdateBars();
        break;
    case WM_ERASEBKGND:
        // Erasing is left to OnPaint, which fills the clip box with the background.
        UpdateBars();
        return FALSE;
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}

BOOL CSkinListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // NM_CUSTOMDRAW notices reflected back to the list are handled here, and returning TRUE keeps
    // them from the base handling.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        OnCustomDrawReflect(reinterpret_cast<NMHDR*>(lParam), pResult);
        return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

void CSkinListCtrl::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    Upgrade::CMemDC mem(&dc, client);
    // The header, found as the list's child with ID 0, is mapped from screen to list client
    // coordinates and cut from the paint context's clip. The off-screen copy made when mem is
    // destroyed is clipped by it, so the header's own painting stays uncovered.
    HWND header = ::GetDlgItem(m_hWnd, 0);
    if (header != nullptr) {
        RECT place{};
        ::GetWindowRect(header, &place);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        ::ExcludeClipRect(dc.m_hDC, place.left, place.top, place.right, place.bottom);
    }
    RECT box{};
    ::GetClipBox(mem.m_hDC, &box);
    mem.FillSolidRect(box, kSkinBackground);
    // Gives the list's default painting the same background as the fill.
    SetBkColor(kSkinBackground);
    UpdateBars();
    // wParam carries the context for the list view to paint into, so its default drawing lands in
    // the off-screen bitmap.
    if (mem.m_pPrevBitmap != nullptr)
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(mem.m_hDC), 0);
}

void CSkinListCtrl::OnCustomDrawReflect(NMHDR* pNotify, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNotify);
    int row = static_cast<int>(draw->nmcd.dwItemSpec);
    switch (draw->nmcd.dwDrawStage) {
    // Asking for item notices makes the list send the item stages below.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        // A selected row is drawn as unselected in the skin colours, so the control draws no
        // highlight of its own. The post-paint notice requested below restores the selection, and
        // g_bItemWasSelected carries the state from this stage to that one.
        g_bItemWasSelected = IsItemSelectedState(this, row) ? 1 : 0;
        if (g_bItemWasSelected) {
            draw->clrText = m_crSelText;
            draw->clrTextBk = m_crSelBack;
            SetItemSelectedState(this, row, FALSE);
            // Lists that take the row's look from the state they reported
            // see it unselected too.
            draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
        }
        *pResult = CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPOSTPAINT:
        // Only a row that was selected at pre-paint is reselected.
        if (g_bItemWasSelected)
            SetItemSelectedState(this, row, TRUE);
        *pResult = 0;
        return;
    default:
        *pResult = 0;
        return;
    }
}

BOOL CSkinListCtrl::AttachSkinScrollBars() {
    HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (parent == nullptr)
        return FALSE;
    // When both functions are found, flat scroll bars are set up and the arrows of both bars are
    // disabled.
    FlatScrollBars flat;
    if (flat.initialize != nullptr && flat.enable != nullptr) {
        flat.initialize(m_hWnd);
        flat.enable(m_hWnd, SB_BOTH, ESB_DISABLE_BOTH);
    }

    // The list's place in the parent's client coordinates.
    RECT list{};
    ::GetWindowRect(m_hWnd, &list);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&list), 2);

    // A static control needs SS_NOTIFY to receive the mouse clicks the bars act on.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOTIFY;
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xFFFF));
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    // Example for a list at (10, 10)-(210, 110) in the parent: the vertical bar is 12 x 112 at
    // (209, 9) and the horizontal one is 201 x 12 at (10, 109). Each overlaps the list's edge by
    // one pixel.
    HWND vertical = ::CreateWindowExA(0, "STATIC", "", style, list.right - 1, list.top - 1, kBarThickness,
                                      list.bottom - list.top + 12, parent, id, instance, nullptr);
    HWND horizontal =
        ::CreateWindowExA(0, "STATIC", "", style, list.left, list.bottom - 1, list.right - list.left + 1,
                          kBarThickness, parent, id, instance, nullptr);
    // A window not yet taken by its bar object is destroyed, and one already subclassed stays with
    // its bar. If the first subclass fails, the second is not tried.
    if (!m_vertSkinBar.SubclassWindow(vertical) || !m_horzSkinBar.SubclassWindow(horizontal)) {
        if (vertical != nullptr && m_vertSkinBar.m_hWnd != vertical)
            ::DestroyWindow(vertical);
        if (horizontal != nullptr && m_horzSkinBar.m_hWnd != horizontal)
            ::DestroyWindow(horizontal);
        return FALSE;
    }
    // The list pointers are set only now, so until both bars are attached their scrolling and
    // thumb updates do nothing. UpdateBars then places the thumbs.
    m_vertSkinBar.m_pListCtrl = this;
    m_horzSkinBar.m_pListCtrl = this;
    UpdateBars();
    return TRUE;
}
