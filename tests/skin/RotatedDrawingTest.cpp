// Drawing turned by quarter turns, and the bevel line that uses it.
#include "Upgrader/skin/cdxCRot90DC.h"
#include "Upgrader/skin/cdxCRotBevelLine.h"
#include "tests/skin/SkinWindows.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using skintest::Canvas;
using skintest::Capture;
using skintest::ParentWindow;

constexpr COLORREF kMark = RGB(255, 0, 0);

COLORREF Pattern(int x, int y) {
    return RGB(x * 2, y * 2, 7);
}

TEST(RotatedDC, QuarterTurnsAndRectangles) {
    const std::pair<int, int> angles[] = {{0, 0},   {90, 1},  {180, 2}, {270, 3},
                                          {450, 1}, {-90, 3}, {45, 0},  {-45, 0}};
    for (auto [angle, k] : angles)
        EXPECT_EQ(QuarterTurnsFromAngle(angle), k) << angle;
    RECT turned = RotateRectByQuarters({10, 20, 30, 60}, 1);
    EXPECT_EQ(turned.left, -60);
    EXPECT_EQ(turned.top, 10);
    EXPECT_EQ(turned.right, -20);
    EXPECT_EQ(turned.bottom, 30);
    const POINT offsets[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(RotatedEmbossOffset(k).x, offsets[k].x);
        EXPECT_EQ(RotatedEmbossOffset(k).y, offsets[k].y);
    }
}

// A mark drawn at the top-left corner of the rotated rectangle lands on the
// target where the inverse turn puts it; with the copy flag every other
// pixel keeps the target's picture through both turns.
TEST(RotatedDC, DrawsTurnedAtEachQuarterTurn) {
    const RECT rc{10, 20, 30, 60};
    for (int angle : {0, 90, 180, 270, 450, -90, 45}) {
        SCOPED_TRACE(angle);
        Canvas target(80, 80, 0);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ::SetPixelV(target.dc.m_hDC, x, y, Pattern(x, y));
        const int k = QuarterTurnsFromAngle(angle);
        RECT mark{};
        {
            cdxCRot90DC rotated;
            ASSERT_TRUE(rotated.BeginRotated(&target.dc, rc, angle, TRUE));
            EXPECT_TRUE(::EqualRect(&rotated.m_rcRotated, &rotated.m_rcRotatedVisible));
            RECT expected = RotateRectByQuarters(rc, k);
            EXPECT_TRUE(::EqualRect(&rotated.m_rcRotated, &expected));
            mark = {rotated.m_rcRotated.left, rotated.m_rcRotated.top, rotated.m_rcRotated.left + 4,
                    rotated.m_rcRotated.top + 2};
            HBRUSH brush = ::CreateSolidBrush(kMark);
            ::FillRect(rotated.m_hDC, &mark, brush);
            ::DeleteObject(brush);
        } // the destructor copies back
        const int s[4] = {0, -1, 0, 1};
        const int c[4] = {1, 0, -1, 0};
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                double cx = x + 0.5;
                double cy = y + 0.5;
                double rx = c[k] * cx + s[k] * cy;
                double ry = c[k] * cy - s[k] * cx;
                bool inMark = rx > mark.left && rx < mark.right && ry > mark.top && ry < mark.bottom;
                ASSERT_EQ(target.At(x, y), inMark ? kMark : Pattern(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(RotatedDC, RefusesPrintersAndInvisibleRectangles) {
    Canvas target(40, 40, RGB(1, 2, 3));
    cdxCRot90DC rotated;
    target.dc.m_bPrinting = TRUE;
    EXPECT_FALSE(rotated.BeginRotated(&target.dc, {0, 0, 10, 10}, 90, TRUE));
    EXPECT_EQ(rotated.m_pTargetDC, nullptr);
    EXPECT_TRUE(::IsRectEmpty(&rotated.m_rcRotated));
    EXPECT_FALSE(rotated.FlushToTarget());
    target.dc.m_bPrinting = FALSE;
    EXPECT_FALSE(rotated.BeginRotated(&target.dc, {50, 50, 60, 60}, 90, TRUE));
    EXPECT_FALSE(rotated.FlushToTarget());

    // Partly visible: only the visible part is buffered; a second use of
    // the same object reuses the context and a large enough buffer.
    ASSERT_TRUE(rotated.BeginRotated(&target.dc, {30, 30, 60, 50}, 90, FALSE));
    EXPECT_EQ(rotated.m_rcVisible.right, 40);
    EXPECT_EQ(rotated.m_nBufferCx, 10);
    EXPECT_EQ(rotated.m_nBufferCy, 10);
    EXPECT_TRUE(rotated.FlushToTarget());
    EXPECT_TRUE(rotated.FlushToTarget());
    HGDIOBJ buffer = rotated.m_bmpBuffer.m_hObject;
    ASSERT_TRUE(rotated.BeginRotated(&target.dc, {0, 0, 5, 5}, 0, FALSE));
    EXPECT_EQ(rotated.m_bmpBuffer.m_hObject, buffer);
    rotated.FreeBuffer();
    EXPECT_EQ(rotated.m_hDC, nullptr);
}

// An icon whose left half is red and right half green.
HICON MakeIcon() {
    Canvas colour(16, 16, RGB(0, 255, 0));
    colour.Fill({0, 0, 8, 16}, kMark);
    ::SelectObject(colour.dc.m_hDC, colour.previous);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC maskDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(maskDC, mask);
    ::PatBlt(maskDC, 0, 0, 16, 16, BLACKNESS); // opaque everywhere
    ::SelectObject(maskDC, old);
    ::DeleteDC(maskDC);
    ICONINFO info{TRUE, 0, 0, mask, colour.bitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    colour.previous = ::SelectObject(colour.dc.m_hDC, colour.bitmap);
    return icon;
}

// Icon and text drawn into a quarter-turned context: the icon turns with
// the text, or stays upright with the upright flag; the text follows the
// icon after the gap.
TEST(RotatedDC, IconAndTextTurnedOrUpright) {
    HICON icon = MakeIcon();
    ASSERT_NE(icon, nullptr);
    const COLORREF white = RGB(255, 255, 255);
    for (int flags : {0, static_cast<int>(cdxCRot90DC::DIT_ICON_UPRIGHT)}) {
        SCOPED_TRACE(flags);
        Canvas target(100, 100, white);
        {
            cdxCRot90DC rotated;
            ASSERT_TRUE(rotated.BeginRotated(&target.dc, {10, 10, 90, 40}, 90, TRUE));
            rotated.DrawIconAndText(rotated.m_rcRotated, "Wide", icon, DT_LEFT | DT_TOP | DT_SINGLELINE,
                                    flags, 2);
        }
        // The icon's box is the bottom-left corner of the target rectangle:
        // x 10 to 26, y 24 to 40.
        for (int y = 24; y < 40; ++y) {
            for (int x = 10; x < 26; ++x) {
                bool red = flags ? x < 18 : y >= 32; // turned: its left half at the bottom
                ASSERT_EQ(target.At(x, y), red ? kMark : RGB(0, 255, 0)) << x << "," << y;
            }
        }
        int ink = 0;
        for (int y = 10; y < 22; ++y)
            for (int x = 10; x < 40; ++x)
                ink += target.At(x, y) != white;
        EXPECT_GT(ink, 5); // the text, above the icon on the screen
        EXPECT_EQ(target.At(50, 60), white);
    }
    ::DestroyIcon(icon);
}

TEST(BevelLine, CaptionPlacement) {
    const RECT line{10, 20, 110, 22};
    struct Case {
        int align;
        int angle;
        RECT expected;
    };
    const RECT vertical{50, 10, 52, 110};
    const Case cases[] = {
        {0, 0, {10, 12, 40, 24}},   {1, 0, {45, 12, 75, 24}},   {2, 0, {80, 12, 110, 24}},
        {0, 90, {43, 80, 55, 110}}, {1, 90, {43, 45, 55, 75}},  {2, 90, {43, 10, 55, 40}},
        {0, 270, {45, 10, 57, 40}}, {1, 270, {45, 45, 57, 75}}, {2, 270, {45, 80, 57, 110}},
    };
    for (const Case& test : cases) {
        RECT placed = PlaceBevelCaption(test.angle ? vertical : line, 30, 12, test.align, test.angle);
        EXPECT_TRUE(::EqualRect(&placed, &test.expected))
            << test.align << " " << test.angle << ": " << placed.left << "," << placed.top << ","
            << placed.right << "," << placed.bottom;
    }
    EXPECT_EQ(g_strTwoBlanks, "  ");
}

class BevelLineTest : public ::testing::Test {
protected:
    // A bevel line of `place` showing `text`; its picture.
    Capture Show(const char* text, RECT place, DWORD style = SS_LEFT, BYTE sunken = 1) {
        cdxCRotBevelLine line;
        line.m_bSunkenLine = sunken;
        HWND hWnd = ParentWindow::Get().AddChild("STATIC", text, style, place);
        EXPECT_TRUE(line.SubclassWindow(hWnd));
        skintest::Repaint(hWnd);
        return Capture(hWnd);
    }
};

// The pixels of one colour.
std::set<std::pair<int, int>> PixelsOf(const Capture& picture, COLORREF colour) {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.At(x, y) == colour)
                found.insert({x, y});
    return found;
}

// The set moved so that its box starts at (0, 0), after mapping each point.
template <class Map>
std::set<std::pair<int, int>> Normalised(const std::set<std::pair<int, int>>& points, Map map) {
    std::set<std::pair<int, int>> mapped;
    int minX = 1 << 20;
    int minY = 1 << 20;
    for (auto p : points) {
        auto q = map(p);
        minX = std::min(minX, q.first);
        minY = std::min(minY, q.second);
        mapped.insert(q);
    }
    std::set<std::pair<int, int>> out;
    for (auto q : mapped)
        out.insert({q.first - minX, q.second - minY});
    return out;
}

TEST_F(BevelLineTest, LineFollowsTheShape) {
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    Capture wide = Show("", {0, 0, 100, 10});
    EXPECT_EQ(wide.At(50, 4), face);
    EXPECT_EQ(wide.At(50, 5), shadow);
    EXPECT_EQ(wide.At(50, 6), highlight);
    EXPECT_EQ(wide.At(50, 7), face);
    Capture raised = Show("", {0, 0, 100, 10}, SS_LEFT, 0);
    EXPECT_EQ(raised.At(50, 5), highlight);
    EXPECT_EQ(raised.At(50, 6), shadow);
    Capture tall = Show("", {0, 0, 10, 100});
    EXPECT_EQ(tall.At(4, 50), face);
    EXPECT_EQ(tall.At(5, 50), shadow);
    EXPECT_EQ(tall.At(6, 50), highlight);
    Capture square = Show("", {0, 0, 40, 40});
    EXPECT_EQ(square.At(20, 10), shadow);
    EXPECT_EQ(square.At(10, 20), face);
}

// A vertical caption is the horizontal one turned: counter-clockwise (read
// from bottom to top) without "~", clockwise with it.
TEST_F(BevelLineTest, VerticalCaptionIsTurned) {
    const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
    auto flat = PixelsOf(Show("Fy", {0, 0, 120, 30}), ink);
    ASSERT_GT(flat.size(), 5u);
    auto up = PixelsOf(Show("Fy", {0, 0, 30, 120}), ink);
    auto down = PixelsOf(Show("~Fy", {0, 0, 30, 120}), ink);
    auto identity = [](std::pair<int, int> p) { return p; };
    // Counter-clockwise on screen: (x, y) goes to (y, -x).
    EXPECT_EQ(Normalised(up, identity), Normalised(flat, [](auto p) {
                  return std::pair{p.second, -p.first};
              }));
    EXPECT_EQ(Normalised(down, identity), Normalised(flat, [](auto p) {
                  return std::pair{-p.second, p.first};
              }));
    EXPECT_NE(Normalised(up, identity), Normalised(down, identity));
}

// Disabled: shadow where the enabled text is, highlight one pixel down and
// right of it on the screen, flat or turned either way.
TEST_F(BevelLineTest, DisabledCaptionIsEmbossed) {
    const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const std::pair<const char*, RECT> shapes[] = {
        {"Fy", {0, 0, 120, 30}}, {"Fy", {0, 0, 30, 120}}, {"~Fy", {0, 0, 30, 120}}};
    for (const auto& [text, place] : shapes) {
        SCOPED_TRACE(text);
        Capture enabledPicture = Show(text, place);
        auto enabled = PixelsOf(enabledPicture, ink);
        ASSERT_FALSE(enabled.empty());
        Capture disabled = Show(text, place, SS_LEFT | WS_DISABLED);
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        for (auto [x, y] : enabled) {
            EXPECT_EQ(disabled.At(x, y), shadow) << x << "," << y;
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x),
            maxY = std::max(maxY, y);
        }
        int lit = 0;
        for (int y = minY - 1; y <= maxY + 1; ++y) {
            for (int x = minX - 1; x <= maxX + 1; ++x) {
                if (disabled.At(x, y) != highlight)
                    continue;
                ++lit;
                // Text may be smoothed: next to any ink, not only full ink.
                EXPECT_NE(enabledPicture.At(x - 1, y - 1), face) << x << "," << y;
            }
        }
        EXPECT_GT(lit, 0);
    }
}

TEST_F(BevelLineTest, AlignmentPadsWithTwoBlanks) {
    // The caption's gap in the line: the padded text is wider than the
    // text, on the side the alignment gives.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    auto gap = [&](DWORD style) {
        Capture picture = Show("Text", {0, 0, 200, 30}, style);
        int first = -1, last = -1;
        for (int x = 0; x < 199; ++x) { // the last column is the line's own end
            if (picture.At(x, 15) != shadow) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return std::pair{first, last};
    };
    auto left = gap(SS_LEFT);
    auto centre = gap(SS_CENTER);
    auto right = gap(SS_RIGHT);
    auto other = gap(3);
    EXPECT_EQ(left.first, 0);
    EXPECT_EQ(right.second, 198);
    EXPECT_EQ(other, left);
    // Centre pads on both sides: wider than left by the two blanks.
    EXPECT_GT(centre.second - centre.first, left.second - left.first);
    EXPECT_GT(centre.first, 0);
    EXPECT_LT(centre.second, 198);
}

} // namespace
