// The transparent picture: magenta pixels show the parent.
#include "Upgrader/skin/TransparentImage.h"
#include "tests/skin/SkinWindows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using skintest::Capture;
using skintest::kParentColour;
using skintest::ParentWindow;

// Pixels of this colour are the ones the control leaves see-through.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A screen-compatible bitmap of w by h with pixel(x, y).
HBITMAP MakeBitmap(int w, int h, const std::function<COLORREF(int, int)>& pixel) {
    // The bitmap matches the screen's format. Each pixel is set with SetPixelV, and the bitmap is
    // deselected before the DC is deleted, so the caller can select it elsewhere. The caller owns
    // the bitmap.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ::SetPixelV(dc, x, y, pixel(x, y));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// Every pixel where x + y is a multiple of 3 is the key colour: (1, 2) is the key, and (1, 1)
// gives RGB(4, 4, 128). At the largest size, 48 by 40, x * 4 reaches 188 and y * 4 reaches 156, so
// both stay inside a byte.
COLORREF Pattern(int x, int y) {
    return (x + y) % 3 == 0 ? kKey : RGB(x * 4, y * 4, 128);
}

class TransparentImageTest : public ::testing::Test {
protected:
    // Each bitmap a test made is deleted here, after its controls are done with it.
    void TearDown() override {
        for (HBITMAP bitmap : bitmaps)
            ::DeleteObject(bitmap);
    }
    // A 32 by 32 picture control at `left` showing `bitmap`.
    Capture Show(CTransparentImage& image, HBITMAP bitmap, int left, bool plain = false) {
        HWND hWnd = ParentWindow::Get().AddChild("STATIC", "", SS_BITMAP, {left, 200, left + 32, 232});
        EXPECT_TRUE(image.SubclassWindow(hWnd));
        image.m_bForcePlainBlits = plain;
        image.SetBitmap(bitmap);
        ::SetWindowPos(hWnd, nullptr, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER); // the control fits itself
        skintest::Repaint(ParentWindow::Get().m_hWnd);
        return Capture(hWnd);
    }
    std::vector<HBITMAP> bitmaps;
};

// A 16 by 16 bitmap goes into two 32 by 32 controls, one drawn through a mask and one with plain
// blits. Both must leave key pixels and the uncovered area in the parent's colour.
TEST_F(TransparentImageTest, MagentaShowsTheParentByMaskAndByPlainBlits) {
    HBITMAP small = MakeBitmap(16, 16, Pattern);
    bitmaps.push_back(small);
    CTransparentImage masked;
    CTransparentImage plain;
    Capture byMask = Show(masked, small, 10);
    Capture byBlits = Show(plain, small, 60, true);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            bool inside = x < 16 && y < 16;
            // (0, 0) is the key, so it expects blue. (20, 3) lies outside the bitmap, so it also
            // expects blue. (1, 1) expects RGB(4, 4, 128).
            COLORREF expected = inside && Pattern(x, y) != kKey ? Pattern(x, y) : kParentColour;
            ASSERT_EQ(byMask.At(x, y), expected) << x << "," << y;
        }
    }
    // The loop checks only the masked capture. This comparison holds the plain-blit one to the
    // same pixels.
    EXPECT_TRUE(byMask == byBlits);
}

// A 48 by 40 bitmap in a 32 by 32 control shows only its top-left 32 by 32 pixels.
TEST_F(TransparentImageTest, LargerBitmapIsCutAtTheControl) {
    HBITMAP large = MakeBitmap(48, 40, Pattern);
    bitmaps.push_back(large);
    CTransparentImage image;
    Capture picture = Show(image, large, 110);
    EXPECT_EQ(picture.Width(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(picture.At(x, y), Pattern(x, y) == kKey ? kParentColour : Pattern(x, y))
                << x << "," << y;
}

TEST_F(TransparentImageTest, WithoutBitmapPaintsAsAStaticControl) {
    HWND ordinary = ParentWindow::Get().AddChild("STATIC", "Text", SS_LEFT, {160, 200, 220, 220});
    HWND other = ParentWindow::Get().AddChild("STATIC", "Text", SS_LEFT, {230, 200, 290, 220});
    CTransparentImage image;
    ASSERT_TRUE(image.SubclassWindow(other));
    skintest::Repaint(ParentWindow::Get().m_hWnd);
    // The two captures are equal only if both controls are the same width and every pixel matches.
    EXPECT_TRUE(Capture(ordinary) == Capture(other));
    ::DestroyWindow(ordinary);
}

} // namespace
