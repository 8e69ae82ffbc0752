// The skinned list view: its header and rows in the skin colours, and the
// companion scroll bars following and scrolling the list.
#include "Upgrader/skin/SkinListCtrl.h"
#include "tests/skin/SkinWindows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

using skintest::Capture;
using skintest::ParentWindow;

constexpr RECT kListPlace{300, 10, 599, 198}; // bars of 300 wide and 200 high

class SkinListTest : public ::testing::Test {
protected:
    void SetUp() override {
        HWND hWnd =
            ParentWindow::Get().AddChild(WC_LISTVIEWA, "", LVS_REPORT | LVS_SHOWSELALWAYS, kListPlace, 200);
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNA info{};
            info.mask = LVCF_TEXT | LVCF_WIDTH;
            info.cx = 250;
            info.pszText = const_cast<char*>(column ? "Second" : "First");
            ::SendMessageA(hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column),
                           reinterpret_cast<LPARAM>(&info));
        }
        ASSERT_TRUE(list.SubclassWindow(hWnd));
        ASSERT_TRUE(list.AttachSkinScrollBars());
        // Rows for a vertical scroll limit of exactly 50.
        int perPage = static_cast<int>(list.SendMessage(LVM_GETCOUNTPERPAGE));
        for (int row = 0; row < perPage + 50; ++row) {
            char text[16];
            wsprintfA(text, "Row %d", row);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = text;
            list.SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
        ASSERT_EQ(list.GetScrollLimit(SB_VERT), 50);
    }

    int TopRow() { return static_cast<int>(list.SendMessage(LVM_GETTOPINDEX)); }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    CSkinListCtrl list;
};

TEST_F(SkinListTest, HeaderAndSelectedRowsInTheSkinColours) {
    HWND header = list.GetHeaderCtrl();
    ASSERT_EQ(list.m_skinHeader.m_hWnd, header);
    SetItemSelectedState(&list, 1, TRUE);
    EXPECT_TRUE(IsItemSelectedState(&list, 1));
    skintest::Repaint(ParentWindow::Get().m_hWnd);

    Capture top(header);
    EXPECT_EQ(top.At(1, 1), kSkinBackground);
    EXPECT_EQ(top.At(top.Width() - 1, top.Height() - 1), kSkinBackground);
    int lettering = 0;
    for (int y = 0; y < top.Height(); ++y)
        for (int x = 0; x < 250; ++x)
            lettering += top.At(x, y) != kSkinBackground;
    EXPECT_GT(lettering, 5); // the column's name

    Capture rows(list.m_hWnd);
    RECT label{};
    label.left = LVIR_LABEL;
    ASSERT_TRUE(list.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label)));
    int lightText = 0;
    int slateBack = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
            lightText += rows.At(x, y) == kSkinSelectedText;
            slateBack += rows.At(x, y) == kSkinSelectedBack;
        }
    EXPECT_GT(lightText, 5);
    EXPECT_GT(slateBack, 5);
    // An unselected row keeps the list's colours.
    RECT other{};
    other.left = LVIR_LABEL;
    list.SendMessage(LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&other));
    EXPECT_NE(rows.At(other.right - 3, other.top + 1), kSkinSelectedBack);
    EXPECT_EQ(rows.At(other.right - 3, other.top + 1), rows.At(other.right - 3, other.bottom + 1));

    // Still selected after the paint, and the paint asked for no other.
    EXPECT_TRUE(IsItemSelectedState(&list, 1));
    EXPECT_FALSE(IsItemSelectedState(&list, 2));
    EXPECT_FALSE(::GetUpdateRect(list.m_hWnd, nullptr, FALSE));
}

TEST_F(SkinListTest, BarsBesideTheListFollowItsPosition) {
    RECT vertical{};
    RECT horizontal{};
    ::GetWindowRect(list.m_vertSkinBar.m_hWnd, &vertical);
    ::GetWindowRect(list.m_horzSkinBar.m_hWnd, &horizontal);
    HWND parent = ParentWindow::Get().m_hWnd;
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&vertical), 2);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&horizontal), 2);
    const RECT expectedVertical{598, 9, 610, 209};
    const RECT expectedHorizontal{300, 197, 600, 209};
    EXPECT_TRUE(::EqualRect(&vertical, &expectedVertical));
    EXPECT_TRUE(::EqualRect(&horizontal, &expectedHorizontal));
    EXPECT_EQ(::GetDlgCtrlID(list.m_vertSkinBar.m_hWnd), 0xFFFF);
    EXPECT_EQ(list.m_vertSkinBar.m_pListCtrl, &list);

    // Row 25 of a limit of 50 on a bar 200 high: 102 / 50 pixels a row.
    list.m_vertSkinBar.ScrollLineDown();
    EXPECT_EQ(TopRow(), 1);
    list.SendMessage(LVM_ENSUREVISIBLE, 25 + list.SendMessage(LVM_GETCOUNTPERPAGE) - 1, FALSE);
    ASSERT_EQ(list.GetScrollPos(SB_VERT), 25);
    list.SendMessage(WM_KEYUP, VK_SHIFT); // a key moves both thumbs
    EXPECT_DOUBLE_EQ(list.m_vertSkinBar.m_dPixelsPerStep, 2.04);
    EXPECT_EQ(list.m_vertSkinBar.m_nThumbPos, 87);

    // The horizontal thumb stays between 25 and 249.
    list.SendMessage(LVM_SCROLL, 1000, 0);
    list.m_horzSkinBar.UpdateThumbFromList();
    EXPECT_EQ(list.m_horzSkinBar.m_nThumbPos, 249);
    list.m_horzSkinBar.ScrollPageLeft();
    list.m_horzSkinBar.ScrollPageLeft();
    EXPECT_EQ(list.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(list.m_horzSkinBar.m_nThumbPos, 25);
}

TEST_F(SkinListTest, MouseOnTheVerticalBar) {
    CSkinVerticleScrollbar& bar = list.m_vertSkinBar;
    // A short press on the down arrow: exactly one line, on release.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(6, 180));
    EXPECT_TRUE(bar.m_bDownArrowHeld);
    EXPECT_EQ(TopRow(), 0);
    bar.SendMessage(WM_LBUTTONUP, 0, At(6, 180));
    EXPECT_EQ(TopRow(), 1);
    EXPECT_FALSE(bar.m_bDownArrowHeld);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The track below the thumb: a page down.
    int perPage = static_cast<int>(list.SendMessage(LVM_GETCOUNTPERPAGE));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(6, 120));
    bar.SendMessage(WM_LBUTTONUP, 0, At(6, 120));
    EXPECT_EQ(TopRow(), 1 + perPage);

    // Releasing on the up arrow without pressing it there scrolls no line.
    int before = TopRow();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(6, 5));
    bar.SendMessage(WM_LBUTTONUP, 0, At(6, 20));
    EXPECT_LT(TopRow(), before - 1); // a page up instead

    // Dragging the thumb to the top of its range: back to the first row.
    list.SendMessage(LVM_ENSUREVISIBLE, 40 + perPage - 1, FALSE);
    bar.UpdateThumbFromList();
    int grip = bar.m_nThumbPos + 13;
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(6, grip));
    EXPECT_TRUE(bar.m_bThumbHeld);
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(6, 49));
    EXPECT_EQ(TopRow(), 0);
    EXPECT_EQ(bar.m_nThumbPos, 36);
    bar.SendMessage(WM_LBUTTONUP, 0, At(6, 49));
    EXPECT_EQ(TopRow(), 0);
    EXPECT_FALSE(bar.m_bThumbHeld);
}

TEST_F(SkinListTest, HeldArrowRepeatsAfterTheDelay) {
    CSkinHorizontalScrollbar& bar = list.m_horzSkinBar;
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(290, 5));
    EXPECT_TRUE(bar.m_bRightArrowHeld);
    bar.SendMessage(WM_TIMER, 2);
    bar.SendMessage(WM_TIMER, 1);
    bar.SendMessage(WM_TIMER, 1);
    int repeated = list.GetScrollPos(SB_HORZ);
    EXPECT_GT(repeated, 0);
    bar.SendMessage(WM_LBUTTONUP, 0, At(290, 5));
    EXPECT_GT(list.GetScrollPos(SB_HORZ), repeated); // and one more on release
    EXPECT_FALSE(bar.m_bRightArrowHeld);
    bar.SendMessage(WM_TIMER, 1); // the repeat has stopped
    EXPECT_FALSE(bar.m_bRightArrowHeld);
}

} // namespace
