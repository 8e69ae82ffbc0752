// A progress bar painting a colour gradient across its whole width, cut off
// at the current position, with an optional percentage over it; it paints
// through an off-screen context copied to the window in one step.
#pragma once

#include "framework/Framework.h"

// A memory context that collects drawing for `pTarget`'s clip box and copies
// it there when destroyed; a printing target is drawn into directly.
class CMemDCgp : public CDC {
public:
    explicit CMemDCgp(CDC* pTarget);
    ~CMemDCgp() override;

    CBitmap m_bmpOffscreen;
    HGDIOBJ m_pPrevBitmap = nullptr;
    CDC* m_pTarget;
    RECT m_rcArea{};
    BOOL m_bOffscreen = FALSE;
};

class CGradientProgressCtrl : public CProgressCtrl {
public:
    CGradientProgressCtrl();

    // Each stores its value and returns the reply of the message it sends.
    LRESULT SetRange(int nLow, int nHigh);
    LRESULT SetPos(int nPos);
    LRESULT SetStep(int nStep);
    // Adds the step to the position (no clamping).
    LRESULT StepIt();

    // Fills `rc` of `pDC` with the gradient bands up to the band holding
    // `nFilled`, the rest with m_crEmpty.
    void PaintBands(CDC* pDC, const RECT& rc, int nFilled);

    int m_nRangeLow = 0;
    int m_nRangeHigh = 100;
    int m_nStepSize = 10;
    int m_nPosition = 0;
    COLORREF m_crGradientFrom = RGB(255, 0, 0);
    COLORREF m_crGradientTo = RGB(0, 0, 255);
    COLORREF m_crEmpty;
    COLORREF m_crLabel = RGB(255, 255, 255);
    BOOL m_bPercentLabel = FALSE;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
};
