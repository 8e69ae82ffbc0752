// The gradient progress bar: bands up to the position, the face colour at
// or beyond a bound, the percentage over the bands.
#include "Upgrader/skin/GradientProgressCtrl.h"
#include "tests/skin/SkinWindows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using skintest::Canvas;
using skintest::Capture;
using skintest::ParentWindow;

constexpr int kWidth = 200;
constexpr int kHeight = 20;

// The colour the bar shows at column x for filled width `filled`: the
// default red-to-blue gradient of 255 bands, drawn up to and including the
// first band whose right edge exceeds the filled width.
COLORREF ExpectedAt(int x, int filled, COLORREF empty) {
    const int bands = 255;
    const float width = static_cast<float>(kWidth) / bands;
    const float step = 255.0f / bands;
    for (int i = 0; i < bands; ++i) {
        float fi = static_cast<float>(i);
        int left = static_cast<int>(fi * width);
        int right = static_cast<int>((fi + 1) * width);
        if (x >= left && x < right)
            return RGB(static_cast<int>(255.0f - fi * step) & 0xFF, 0, static_cast<int>(fi * step) & 0xFF);
        if (filled < right)
            return empty;
    }
    return empty;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        HWND hWnd = ParentWindow::Get().AddChild(PROGRESS_CLASSA, "", 0, {10, 10, 10 + kWidth, 10 + kHeight});
        ASSERT_TRUE(bar.SubclassWindow(hWnd));
    }
    Capture Paint() {
        skintest::Repaint(bar.m_hWnd);
        return Capture(bar.m_hWnd);
    }
    CGradientProgressCtrl bar;
};

TEST_F(ProgressTest, BandsUpToThePositionAndFaceAtTheBounds) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    struct Case {
        int low, high, position, filled; // filled -1: the whole bar shows the face colour
    };
    const Case cases[] = {
        {0, 100, 50, 100}, {0, 100, 1, 2},      {0, 100, 99, 198}, {0, 100, 100, -1},
        {0, 100, 0, -1},   {50, 150, 100, 133}, {50, 150, 50, -1}, {50, 150, 30, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        bar.SetRange(test.low, test.high);
        EXPECT_EQ(bar.m_nPosition, test.low);
        bar.SetPos(test.position);
        Capture picture = Paint();
        for (int x = 0; x < kWidth; ++x) {
            COLORREF expected = test.filled < 0 ? face : ExpectedAt(x, test.filled, bar.m_crEmpty);
            ASSERT_EQ(picture.At(x, 0), expected) << x;
            ASSERT_EQ(picture.At(x, kHeight - 1), expected) << x;
        }
    }
}

TEST_F(ProgressTest, PercentageIsWrittenOverTheBands) {
    bar.SetRange(50, 150);
    bar.SetPos(100);
    Capture plain = Paint();
    bar.m_bPercentLabel = TRUE;
    Capture labelled = Paint();

    // The same picture with "67%" written over it in white.
    Canvas expected(kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ::SetPixelV(expected.dc.m_hDC, x, y, plain.At(x, y));
    HDC screen = ::GetDC(bar.m_hWnd);
    ::SelectObject(expected.dc.m_hDC, ::GetCurrentObject(screen, OBJ_FONT));
    ::ReleaseDC(bar.m_hWnd, screen);
    ::SetTextColor(expected.dc.m_hDC, RGB(255, 255, 255));
    ::SetBkMode(expected.dc.m_hDC, TRANSPARENT);
    RECT all{0, 0, kWidth, kHeight};
    ::DrawTextA(expected.dc.m_hDC, "67%", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int differing = 0;
    int white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(labelled.At(x, y), expected.At(x, y)) << x << "," << y;
            differing += labelled.At(x, y) != plain.At(x, y);
            white += labelled.At(x, y) == RGB(255, 255, 255);
        }
    }
    EXPECT_GT(differing, 10);
    EXPECT_GT(white, 10);
}

TEST_F(ProgressTest, MessagesAndSteppingPastTheEnd) {
    EXPECT_EQ(bar.m_nRangeHigh, 100);
    EXPECT_EQ(bar.m_nStepSize, 10);
    EXPECT_EQ(bar.m_crGradientFrom, RGB(255, 0, 0));
    EXPECT_EQ(bar.m_crGradientTo, RGB(0, 0, 255));
    EXPECT_EQ(bar.m_crEmpty, ::GetSysColor(COLOR_BTNFACE));
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.SendMessage(PBM_GETRANGE, FALSE), 100);
    EXPECT_EQ(bar.SetPos(90), 0);              // the previous position
    EXPECT_EQ(bar.SetStep(15), 10);            // the previous step
    EXPECT_EQ(bar.StepIt(), 90);               // the previous position
    EXPECT_EQ(bar.m_nPosition, 105);           // stored without clamping
    EXPECT_EQ(bar.SendMessage(PBM_GETPOS), 5); // the control itself wraps
    Capture picture = Paint();
    EXPECT_EQ(picture.At(0, 5), ::GetSysColor(COLOR_BTNFACE));

    // A range ending at 0: the fraction is infinite; the bar stays empty.
    bar.SetRange(-100, 0);
    bar.SetPos(-50);
    picture = Paint();
    EXPECT_EQ(picture.At(5, 5), bar.m_crEmpty);
    EXPECT_EQ(picture.At(kWidth - 1, 5), bar.m_crEmpty);
}

TEST_F(ProgressTest, PrinterContextIsDrawnDirectly) {
    Canvas paper(kWidth, kHeight, RGB(1, 2, 3));
    paper.dc.m_bPrinting = TRUE;
    {
        CMemDCgp direct(&paper.dc);
        EXPECT_FALSE(direct.m_bOffscreen);
        EXPECT_EQ(direct.m_hDC, paper.dc.m_hDC);
    }
    EXPECT_NE(::GetObjectType(paper.dc.m_hDC), 0u); // still alive
    RECT all{0, 0, kWidth, kHeight};
    bar.PaintBands(&paper.dc, all, 100);
    for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(paper.At(x, 3), ExpectedAt(x, 100, bar.m_crEmpty)) << x;

    // Off screen: only the target's clip box is buffered and copied.
    Canvas screen(kWidth, kHeight, RGB(1, 2, 3));
    ::IntersectClipRect(screen.dc.m_hDC, 20, 0, 40, kHeight);
    bar.PaintBands(&screen.dc, all, 100);
    EXPECT_EQ(screen.At(19, 3), RGB(1, 2, 3));
    EXPECT_EQ(screen.At(20, 3), ExpectedAt(20, 100, bar.m_crEmpty));
    EXPECT_EQ(screen.At(40, 3), RGB(1, 2, 3));

    // One colour: a single band of it.
    bar.m_crGradientTo = bar.m_crGradientFrom;
    Canvas flat(kWidth, kHeight, RGB(1, 2, 3));
    bar.PaintBands(&flat.dc, all, 50);
    EXPECT_EQ(flat.At(0, 3), RGB(255, 0, 0));
    EXPECT_EQ(flat.At(49, 3), RGB(255, 0, 0));
    EXPECT_EQ(flat.At(50, 3), bar.m_crEmpty);
}

} // namespace
