// Thin companion scroll bars of the skinned list view: static controls that
// follow the list's scroll position with a thumb and scroll the list by
// messages when their arrows, track or thumb are used. They draw nothing of
// their own.
#pragma once

#include "framework/Framework.h"

// What the two bars share: the list they scroll and the routing of the
// pointer and timer messages to the bar's own handlers.
class CSkinScrollbar : public CStatic {
public:
    CListCtrl* m_pListCtrl = nullptr;

protected:
    explicit CSkinScrollbar(UINT scrollMessage) : m_scrollMessage(scrollMessage) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Sends the list one scroll code, then follows its new position.
    void Scroll(int code);

    virtual void UpdateThumbFromList() = 0;
    virtual void OnLButtonDown(POINT point) = 0;
    virtual void OnLButtonUp(POINT point) = 0;
    virtual void OnMouseMove(POINT point) = 0;
    virtual void OnTimer(UINT_PTR id) = 0;

private:
    UINT m_scrollMessage;
};

class CSkinHorizontalScrollbar : public CSkinScrollbar {
public:
    CSkinHorizontalScrollbar() : CSkinScrollbar(WM_HSCROLL) {}
    // The thumb's leading edge from the list's horizontal scroll position.
    void UpdateThumbFromList() override;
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

private:
    void OnLButtonDown(POINT point) override;
    void OnLButtonUp(POINT point) override;
    void OnMouseMove(POINT point) override;
    void OnTimer(UINT_PTR id) override;
};

class CSkinVerticleScrollbar : public CSkinScrollbar {
public:
    CSkinVerticleScrollbar() : CSkinScrollbar(WM_VSCROLL) {}
    // The thumb's leading edge from the list's vertical scroll position.
    void UpdateThumbFromList() override;
    // Keeps the thumb between the two arrows: 36 to h - 62.
    void ClampThumb();
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollPageUp();
    void ScrollPageDown();

    BYTE m_bUpArrowHeld = 0;
    BYTE m_bDownArrowHeld = 0;
    BYTE m_bThumbHeld = 0;
    int m_nThumbPos = 36;
    double m_dPixelsPerStep = 0;

private:
    void OnLButtonDown(POINT point) override;
    void OnLButtonUp(POINT point) override;
    void OnMouseMove(POINT point) override;
    void OnTimer(UINT_PTR id) override;
};
