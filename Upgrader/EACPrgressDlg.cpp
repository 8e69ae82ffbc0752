/*
 * Draws the progress dialog, which has a bar from 0 to 100 and a picture tiled over the client
 * area. SetProgress moves the bar and then calls OnPaint directly. DrawPictureAt draws each tile.
 * It takes the bitmap's size in logical units from PictureExtent and blits it from a memory
 * context that CPictureDC selects it into and restores on scope exit. DrawPictureTransparentAt
 * instead combines a mask and a cut-out copy to leave out one colour.
 */
#include "Upgrader/EACPrgressDlg.h"

#include "Upgrader/res/resource.h"

#include <commctrl.h>

namespace {

constexpr int kMargin = 8;

// A memory context holding `bitmap`, in the mapping mode of `pDC`; the
// bitmap it replaced goes back when it ends.
class CPictureDC : public CDC {
public:
    // The old object goes back in the destructor, so a bitmap must outlive the CPictureDC that
    // holds it; declaring the bitmap before the context makes that so.
    CPictureDC(CDC* pDC, CGdiObject* bitmap) {
        CreateCompatibleDC(pDC);
        m_hOld = SelectObject(bitmap);
        ::SetMapMode(m_hDC, ::GetMapMode(pDC->m_hDC));
    }
    ~CPictureDC() override { SelectObject(m_hOld); }

private:
    HGDIOBJ m_hOld;
};

// The picture's size and origin in the logical units of `pDC`.
void PictureExtent(CDC* pDC, const CBitmap& bitmap, POINT* size, POINT* origin) {
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // Device corners are mapped to logical ones, so size and origin follow the target's mapping
    // mode; in MM_TEXT they stay 0,0 and the bitmap's own size.
    POINT corners[2] = {{0, 0}, {info.bmWidth, info.bmHeight}};
    ::DPtoLP(pDC->m_hDC, corners, 2);
    *origin = corners[0];
    *size = {corners[1].x - corners[0].x, corners[1].y - corners[0].y};
}

} // namespace

EACPrgressDlg::EACPrgressDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

EACPrgressDlg::~EACPrgressDlg() {
    m_bmpPicture.DeleteObject();
    m_progress.DestroyWindow();
    DestroyWindow();
}

void EACPrgressDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EAC_PROGRESS, m_progress);
}

BOOL EACPrgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bmpPicture.LoadBitmap(IDB_LAUNCHING);
    ::SetParent(m_progress.m_hWnd, m_hWnd);
    m_progress.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    m_progress.SendMessage(PBM_SETPOS, 0);
    return TRUE;
}

void EACPrgressDlg::SetProgress(int position) {
    m_progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
    UpdateData(TRUE);
    // The paint routine draws what is invalid: all of it, now.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    OnPaint();
}

LRESULT EACPrgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A click on OK reaches OnOkButton, which closes the dialog through OnOK.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnOkButton();
        return 0;
    }
    if (message == WM_PAINT) {
        OnPaint();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void EACPrgressDlg::OnOkButton() {
    OnOK();
}

void EACPrgressDlg::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    BITMAP info{};
    m_bmpPicture.GetBitmap(&info);
    // With no picture loaded the size is zero and each step is still 8, so the divisions below are
    // never by zero. For a 32-pixel-wide picture in a 200-wide client, the step is 40 and columns
    // start at 8, 48 and so on up to 208, with the last one past the edge.
    int stepX = info.bmWidth + kMargin;
    int stepY = info.bmHeight + kMargin;
    for (int i = 0; i <= client.right / stepX; ++i)
        for (int j = 0; j <= client.bottom / stepY; ++j)
            DrawPictureAt(&dc, kMargin + i * stepX, kMargin + j * stepY);
}

void EACPrgressDlg::DrawPictureAt(CDC* pDC, int x, int y) {
    POINT size{};
    POINT origin{};
    PictureExtent(pDC, m_bmpPicture, &size, &origin);
    CPictureDC picture(pDC, &m_bmpPicture);
    pDC->BitBlt(x, y, size.x, size.y, &picture, origin.x, origin.y, SRCCOPY);
}

void EACPrgressDlg::DrawPictureTransparentAt(CDC* pDC, int x, int y, COLORREF key) {
    POINT size{};
    POINT origin{};
    PictureExtent(pDC, m_bmpPicture, &size, &origin);
    CPictureDC picture(pDC, &m_bmpPicture);
    ::SetBkColor(picture.m_hDC, key);

    // 1 where the picture has the key colour.
    CBitmap maskBitmap;
    maskBitmap.m_hObject = ::CreateBitmap(size.x, size.y, 1, 1, nullptr);
    CPictureDC mask(pDC, &maskBitmap);
    // Blitting colour to the monochrome mask turns pixels of the source's background colour, set
    // to the key above, into 1 and all others into 0.
    mask.BitBlt(0, 0, size.x, size.y, &picture, origin.x, origin.y, SRCCOPY);

    // The picture with its key pixels black.
    CBitmap cutBitmap;
    cutBitmap.CreateCompatibleBitmap(pDC, size.x, size.y);
    CPictureDC cut(pDC, &cutBitmap);
    cut.BitBlt(0, 0, size.x, size.y, &picture, origin.x, origin.y, SRCCOPY);
    cut.BitBlt(0, 0, size.x, size.y, &mask, 0, 0, 0x220326);

    // What is there, black where the picture is not transparent, with the
    // picture put into it.
    CBitmap resultBitmap;
    resultBitmap.CreateCompatibleBitmap(pDC, size.x, size.y);
    CPictureDC result(pDC, &resultBitmap);
    // The first copy takes the background already at (x, y) on the target.
    result.BitBlt(0, 0, size.x, size.y, pDC, x, y, SRCCOPY);
    result.BitBlt(0, 0, size.x, size.y, &mask, 0, 0, 0x8800C6);
    // XOR with the cut leaves the background where the cut is black, and puts the picture's pixels
    // where the result was black.
    result.BitBlt(0, 0, size.x, size.y, &cut, 0, 0, SRCINVERT);

    // The target gets one finished copy rather than the intermediate steps.
    pDC->BitBlt(x, y, size.x, size.y, &result, 0, 0, SRCCOPY);
}
