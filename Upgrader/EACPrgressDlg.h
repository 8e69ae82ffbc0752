// A small modeless dialog with a picture and a progress bar, shown while the
// anti-cheat product's game launcher prepares the game.
#pragma once

#include "framework/Framework.h"

class EACPrgressDlg : public CDialog {
public:
    enum { IDD = 195 };

    explicit EACPrgressDlg(CWnd* pParent = nullptr);
    ~EACPrgressDlg() override;

    BOOL OnInitDialog() override;
    // Moves the bar to `position` (the control keeps it within 0..100) and
    // repaints the picture at once.
    void SetProgress(int position);
    // The picture at (x, y) of `pDC`.
    void DrawPictureAt(CDC* pDC, int x, int y);
    // The picture at (x, y) of `pDC`, its pixels of colour `key` left out.
    void DrawPictureTransparentAt(CDC* pDC, int x, int y, COLORREF key);

    CWnd m_progress;
    CBitmap m_bmpPicture;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOkButton();
    void OnPaint();
};
