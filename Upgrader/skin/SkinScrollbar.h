// Thin companion scroll bars of the skinned list view: static controls that
// follow the list's scroll position with a thumb and scroll the list by
// messages when their arrows, track or thumb are used. They draw nothing of
// their own.
#pragma once

#include "framework/Framework.h"

class CSkinHorizontalScrollbar : public CStatic {
public:
    // The thumb's leading edge from the list's horizontal scroll position.
    void UpdateThumbFromList();
    // Keeps the thumb between the two arrows: 25 to w - 51.
    void ClampThumb();
    void ScrollLineLeft();
    void ScrollLineRight();
    void ScrollPageLeft();
    void ScrollPageRight();

    BYTE m_bRightArrowHeld = 0;
    BYTE m_bLeftArrowHeld = 0;
    BYTE m_bDragging = 0;
    BYTE m_bThumbHeld = 0;
    int m_nThumbPos = 25;
    double m_dThumbRemainder = 0;
    double m_dPixelsPerStep = 0;
    CListCtrl* m_pListCtrl = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Scroll(int code);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    void OnTimer(UINT_PTR id);
};

class CSkinVerticleScrollbar : public CStatic {
public:
    // The thumb's leading edge from the list's vertical scroll position.
    void UpdateThumbFromList();
    // Keeps the thumb between the two arrows: 36 to h - 62.
    void ClampThumb();
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();

    CListCtrl* m_pListCtrl = nullptr;
    BYTE m_bUpArrowHeld = 0;
    BYTE m_bDownArrowHeld = 0;
    BYTE m_bThumbHeld = 0;
    int m_nThumbPos = 36;
    double m_dPixelsPerStep = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Scroll(int code);
    void OnLButtonDown(POINT point);
    void OnLButtonUp(POINT point);
    void OnMouseMove(POINT point);
    void OnTimer(UINT_PTR id);
};
