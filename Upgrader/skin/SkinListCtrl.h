// A list view drawn in a dark skin: it paints through an off-screen context
// onto a slate background, shows selected rows in its own colours through
// custom draw, draws its header itself and can replace its standard scroll
// bars with two thin companion bars.
#pragma once

#include "Upgrader/skin/SkinScrollbar.h"
#include "framework/Framework.h"

namespace Upgrade {

// An off-screen context for `rcArea` of `pTarget`, copied there when
// destroyed.
class CMemDC : public CDC {
public:
    CMemDC(CDC* pTarget, const RECT& rcArea);
    ~CMemDC() override;

    CBitmap m_bmpOwned;
    HGDIOBJ m_pPrevBitmap = nullptr;
    CDC* m_pTarget;
    RECT m_rcArea;
};

} // namespace Upgrade

// Skin colours.
constexpr COLORREF kSkinBackground = RGB(76, 85, 118);
constexpr COLORREF kSkinSelectedText = RGB(229, 229, 229);
constexpr COLORREF kSkinSelectedBack = RGB(115, 123, 165);

// Whether the row being custom-drawn was selected before its pre-paint stage.
extern BYTE g_bItemWasSelected;

void SetItemSelectedState(CListCtrl* pList, int nRow, BOOL bSelected);
BOOL IsItemSelectedState(CListCtrl* pList, int nRow);

class CSkinHeaderCtrl : public CHeaderCtrl {
public:
    ~CSkinHeaderCtrl() override = default;
    void DrawItem(LPDRAWITEMSTRUCT) override {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
};

class CSkinListCtrl : public CListCtrl {
public:
    ~CSkinListCtrl() override;

    // Replaces the standard scroll bars by the two companion bars, placed
    // along the list's right and bottom edges in its parent. FALSE when the
    // list or its parent does not exist or a bar cannot be made.
    BOOL AttachSkinScrollBars();

    CSkinHeaderCtrl m_skinHeader;
    COLORREF m_crSelText = kSkinSelectedText;
    COLORREF m_crSelBack = kSkinSelectedBack;
    CSkinVerticleScrollbar m_vertSkinBar;
    CSkinHorizontalScrollbar m_horzSkinBar;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint();
    void OnCustomDrawReflect(NMHDR* pNotify, LRESULT* pResult);

private:
    void UpdateBars();
};
