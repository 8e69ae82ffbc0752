// The bitmap button under Wine: set-up results, images, painting into a
// parent's picture, input, tooltip and link.
#include "Upgrader/skin/ButtonST.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Magenta colour key: pixels of this colour in a state image show the background through.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kTeal = RGB(0, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Bitmap resource ids in the test executable; the loading test expects each to be 72 by 17.
constexpr int kQuitHover = 183;
constexpr int kQuitNormal = 184;

// Opens the protected state to the tests.
class TestButton : public CButtonST {
public:
    using CButtonST::m_aStateImages;
    using CButtonST::m_bCheckMode;
    using CButtonST::m_bDown;
    using CButtonST::m_bGreyWhenDisabled;
    using CButtonST::m_bHovering;
    using CButtonST::m_nMarginX;
    using CButtonST::m_nPressedShiftX;
    using CButtonST::m_nPressedShiftY;
    using CButtonST::m_tipCtrl;
};

// Records the wParam of every WM_COMMAND (control id and notification code) before normal
// handling, so tests can check the clicks a button reports.
class ParentWnd : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A screen-compatible bitmap filled with `colour`, its corner pixel (0, 0)
// keyed when asked.
HBITMAP MakeImage(int cx, int cy, COLORREF colour, bool keyedCorner = true) {
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, cx, cy);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap must be selected into a DC to be filled. It is deselected again before returning
    // so the caller can select it elsewhere.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT all{0, 0, cx, cy};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    // Only pixel (0,0) gets the key. Callers pass false when they need the whole square in one
    // colour.
    if (keyedCorner)
        ::SetPixel(dc, 0, 0, kKey);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// A memory picture of the parent's client area, as the main window paints.
class Picture {
public:
    // The bitmap is compatible with the screen, so GetPixel reads back what the button drew. The
    // previous bitmap is kept so the destructor can restore it before deleting its own.
    Picture(int cx, int cy, COLORREF fill) {
        HDC screen = ::GetDC(nullptr);
        dc.m_hDC = ::CreateCompatibleDC(screen);
        m_hBitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        ::ReleaseDC(nullptr, screen);
        m_hOld = dc.SelectObject(m_hBitmap);
        HBRUSH brush = ::CreateSolidBrush(fill);
        RECT all{0, 0, cx, cy};
        ::FillRect(dc.m_hDC, &all, brush);
        ::DeleteObject(brush);
    }
    ~Picture() {
        dc.SelectObject(m_hOld);
        ::DeleteObject(m_hBitmap);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc.m_hDC, x, y); }
    // Bounding box of the pixels of `colour`; empty when there are none.
    RECT Find(COLORREF colour, int cx, int cy) const {
        // Starts inverted (left = cx, top = cy, right = bottom = 0) so the first match sets all
        // four edges. With no match the box stays inverted, which is empty. One match at (25,12)
        // gives {25,12,26,13}.
        RECT box{cx, cy, 0, 0};
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                if (At(x, y) != colour)
                    continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box;
    }

    CDC dc;

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

// Runs the thread's messages, through the framework's pre-translation, until
// `done` or `ms` pass.
template <class Done> bool PumpUntil(Done done, DWORD ms) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned subtraction stays right when the tick count wraps.
        if (::GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages pass through the framework's pre-translation first, as in its own loop, and
            // are dispatched only if it does not take them.
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::Sleep(10);
    }
    return true;
}

// One parent window for every test: Wine takes long to take a top-level
// window off the display.
class ButtonTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    // Registers a class using DefWindowProcA, then creates a 200 by 100 topmost popup at
    // (100,100). It is shown without activation, so focus stays where it was. ParentWnd subclasses
    // it to record commands.
    static void SetUpTestSuite() {
        WNDCLASSA cls{};
        cls.lpfnWndProc = ::DefWindowProcA;
        cls.hInstance = ::GetModuleHandleA(nullptr);
        cls.lpszClassName = "SkinTestParent";
        ::RegisterClassA(&cls);
        HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "SkinTestParent", "", WS_POPUP, 100,
                                      100, kWidth, kHeight, nullptr, nullptr, cls.hInstance, nullptr);
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
        s_parent = new ParentWnd;
        s_parent->SubclassWindow(hWnd);
    }
    static void TearDownTestSuite() {
        delete s_parent;
        s_parent = nullptr;
    }
    // Fails the test if the shared parent is missing. Clearing `commands` keeps one test's clicks
    // from showing in the next.
    void SetUp() override {
        ASSERT_NE(parent.m_hWnd, nullptr);
        parent.commands.clear();
    }

    // Creates a real BUTTON child of the parent at `place` (right and bottom give the size), with
    // `id` as its control id, then subclasses it into `target`. A failed ASSERT here leaves only
    // Attach, not the test.
    void Attach(CButtonST& target, RECT place, const char* text = "", DWORD style = BS_PUSHBUTTON,
                int id = 1000) {
        HWND hWnd =
            ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        ASSERT_TRUE(target.SubclassWindow(hWnd));
    }

    static ParentWnd* s_parent;
    // Bound at construction to the window shared by every test.
    ParentWnd& parent = *s_parent;
    TestButton button;
};

ParentWnd* ButtonTest::s_parent = nullptr;

TEST_F(ButtonTest, SetUpResultCodes) {
    Attach(button, {10, 10, 60, 30});
    // An unknown pressed style (3) is refused, and the shift stays at 1 by 1.
    EXPECT_EQ(button.SetPressedShift(3), CButtonST::BTNST_INVALIDPRESSEDSTYLE);
    EXPECT_EQ(button.m_nPressedShiftX, 1);
    EXPECT_EQ(button.m_nPressedShiftY, 1);
    EXPECT_EQ(button.SetPressedShift(CButtonST::BTNST_PRESSED_NONE), 0);
    EXPECT_EQ(button.m_nPressedShiftX + button.m_nPressedShiftY, 0);
    EXPECT_EQ(button.SetContentAlign(4), CButtonST::BTNST_INVALIDALIGN);
    EXPECT_EQ(button.SetStateColor(6, kRed), CButtonST::BTNST_INVALIDINDEX);
    COLORREF out = 12345;
    EXPECT_EQ(button.GetStateColor(6, &out), CButtonST::BTNST_INVALIDINDEX);
    EXPECT_EQ(out, 12345u);
    EXPECT_EQ(button.LoadHoverCursor(4000), CButtonST::BTNST_INVALIDRESOURCE);
    // Id 0 is accepted and returns 0, unlike the unknown resource 4000.
    EXPECT_EQ(button.LoadHoverCursor(0), 0);
    EXPECT_EQ(button.LoadPopupMenu(4000, parent.m_hWnd), CButtonST::BTNST_INVALIDRESOURCE);
    Picture picture(kWidth, kHeight, kBlue);
    // Capturing the background is refused before EnableTransparency. After it, a null DC is still
    // refused.
    EXPECT_EQ(button.CaptureParentBackground(&picture.dc), CButtonST::BTNST_BADPARAM);
    EXPECT_EQ(button.EnableTransparency(), 0);
    EXPECT_EQ(button.CaptureParentBackground(nullptr), CButtonST::BTNST_BADPARAM);
    EXPECT_EQ(button.CaptureParentBackground(&picture.dc), 0);

    // Shading: the same amount on each component, limited to 0..255.
    struct Shade {
        COLORREF from;
        int shade;
        int result;
        COLORREF to;
    };
    // Expected results: the shift is cut so no channel leaves 0..255. +100 on (200,10,10) becomes
    // +55, since 200 can rise only 55, giving (255,65,65). −100 on (50,200,200) becomes −50.
    // Amounts of ±256 return 5 and leave the colour unchanged.
    const Shade shades[] = {
        {RGB(200, 10, 10), 100, 0, RGB(255, 65, 65)}, {RGB(50, 200, 200), -100, 0, RGB(0, 150, 150)},
        {RGB(50, 200, 200), 0, 0, RGB(50, 200, 200)}, {RGB(1, 2, 3), 256, 5, RGB(1, 2, 3)},
        {RGB(1, 2, 3), -256, 5, RGB(1, 2, 3)},
    };
    for (const Shade& s : shades) {
        button.SetStateColor(CButtonST::BTNST_COLOR_FG_IN, s.from);
        EXPECT_EQ(button.ShadeStateColor(CButtonST::BTNST_COLOR_FG_IN, static_cast<short>(s.shade)),
                  s.result);
        button.GetStateColor(CButtonST::BTNST_COLOR_FG_IN, &out);
        EXPECT_EQ(out, s.to) << s.shade;
    }
    EXPECT_EQ(button.ShadeStateColor(6, 1), CButtonST::BTNST_INVALIDINDEX);

    // Dimming by 0.25 keeps 75% of each channel, truncated: 100→75, 3→2, 255→191. Factors 0 and
    // 1.5 leave the colour as it is. Pure red greys to 76 on every channel.
    EXPECT_EQ(CButtonST::DimColor(RGB(100, 3, 255), 0.25), RGB(75, 2, 191));
    EXPECT_EQ(CButtonST::DimColor(RGB(100, 3, 255), 0.0), RGB(100, 3, 255));
    EXPECT_EQ(CButtonST::DimColor(RGB(100, 3, 255), 1.5), RGB(100, 3, 255));
    EXPECT_EQ(CButtonST::GrayColor(RGB(255, 0, 0)), RGB(76, 76, 76));

    // Links: at most 259 characters; a longer one is refused, not cut.
    std::string link(259, 'a');
    EXPECT_EQ(button.SetLinkUrl(link.c_str()), 0);
    EXPECT_EQ(std::string(button.GetLinkUrl()), link);
    link += 'b';
    // The refused link also clears the stored one, which then reads as empty.
    EXPECT_EQ(button.SetLinkUrl(link.c_str()), CButtonST::BTNST_BADPARAM);
    EXPECT_STREQ(button.GetLinkUrl(), "");
}

TEST_F(ButtonTest, LoadsStateBitmapsWithBlackenedKeysAndMasks) {
    Attach(button, {10, 10, 20, 20});
    // A missing state-0 bitmap leaves the button without images, and sizing
    // then changes nothing.
    EXPECT_EQ(button.LoadStateBitmaps(kQuitNormal, 4000, kQuitHover), 0);
    EXPECT_EQ(button.m_aStateImages[1].hImage, nullptr);
    // With no images, SizeToImage keeps the 10-pixel width and the default horizontal margin of 3.
    button.SizeToImage();
    RECT rect{};
    ::GetWindowRect(button.m_hWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 10);
    EXPECT_EQ(button.m_nMarginX, 3);
    // A handle that is no bitmap fails to be measured.
    EXPECT_EQ(button.AssignStateBitmaps(reinterpret_cast<HBITMAP>(::GetStockObject(BLACK_BRUSH)), kKey),
              CButtonST::BTNST_INVALIDRESOURCE);

    // The -1 fourth argument leaves state 3 without an image, as checked after the loop.
    ASSERT_EQ(button.LoadStateBitmaps(kQuitNormal, kQuitHover, kQuitHover, -1), 0);
    const int ids[3] = {kQuitHover, kQuitNormal, kQuitHover};
    HDC screen = ::GetDC(nullptr);
    HDC original = ::CreateCompatibleDC(screen);
    HDC image = ::CreateCompatibleDC(screen);
    HDC mask = ::CreateCompatibleDC(screen);
    int keyed = 0;
    // Reloads each state's source resource and compares it pixel by pixel. Keyed pixels must be
    // black in the image and white in the mask. All others keep their colour in the image and are
    // black in the mask.
    for (int state = 0; state < 3; ++state) {
        const ButtonStateImage& record = button.m_aStateImages[state];
        ASSERT_NE(record.hImage, nullptr);
        ASSERT_NE(record.hMask, nullptr);
        EXPECT_EQ(record.crKey, kKey);
        EXPECT_EQ(record.cx, 72);
        EXPECT_EQ(record.cy, 17);
        auto source = static_cast<HBITMAP>(
            ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ids[state]), IMAGE_BITMAP, 0, 0, 0));
        HGDIOBJ old1 = ::SelectObject(original, source);
        HGDIOBJ old2 = ::SelectObject(image, record.hImage);
        HGDIOBJ old3 = ::SelectObject(mask, record.hMask);
        for (int y = 0; y < record.cy; ++y) {
            for (int x = 0; x < record.cx; ++x) {
                COLORREF pixel = ::GetPixel(original, x, y);
                bool key = pixel == kKey;
                keyed += key;
                ASSERT_EQ(::GetPixel(image, x, y), key ? RGB(0, 0, 0) : pixel)
                    << state << ": " << x << "," << y;
                ASSERT_EQ(::GetPixel(mask, x, y), key ? kWhite : RGB(0, 0, 0))
                    << state << ": " << x << "," << y;
            }
        }
        ::SelectObject(original, old1);
        ::SelectObject(image, old2);
        ::SelectObject(mask, old3);
        ::DeleteObject(source);
    }
    ::DeleteDC(original);
    ::DeleteDC(image);
    ::DeleteDC(mask);
    ::ReleaseDC(nullptr, screen);
    // Makes sure key pixels were actually met, so the blackening was really checked.
    EXPECT_GT(keyed, 0);
    EXPECT_EQ(button.m_aStateImages[3].hImage, nullptr);

    button.SizeToImage();
    ::GetWindowRect(button.m_hWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 72);
    EXPECT_EQ(rect.bottom - rect.top, 17);
    EXPECT_EQ(button.m_nMarginX, 0);
}

TEST_F(ButtonTest, DimmedAndGreySecondImages) {
    Attach(button, {10, 10, 14, 14});
    // The sentinel builds the second image by dimming the first. PaintsTheImageOfEachState shows
    // the second image is the one shown when idle, so (100,3,255) appears as (75,2,191).
    ASSERT_EQ(button.AssignStateBitmaps(MakeImage(4, 4, RGB(100, 3, 255)), kKey,
                                        CButtonST::BitmapSentinel(CButtonST::BTNST_AUTO_DARKER), 0),
              0);
    Picture picture(kWidth, kHeight, kBlue);
    button.PaintToDC(&picture.dc);
    EXPECT_EQ(picture.At(12, 12), RGB(75, 2, 191));
    // (10,10) is the keyed corner; the derived image keeps it keyed, so the blue background shows.
    EXPECT_EQ(picture.At(10, 10), kBlue); // the key stays a key in the copy

    ASSERT_EQ(button.AssignStateBitmaps(MakeImage(4, 4, kRed), kKey,
                                        CButtonST::BitmapSentinel(CButtonST::BTNST_AUTO_GRAY), 0),
              0);
    button.PaintToDC(&picture.dc);
    // The grey sentinel paints red as (76,76,76), the value GrayColor gives.
    EXPECT_EQ(picture.At(12, 12), RGB(76, 76, 76));
}

// Which image shows, painted over blue: the image's keyed corner stays blue.
TEST_F(ButtonTest, PaintsTheImageOfEachState) {
    // 10 by 10 button at (20,10). Each image's keyed corner lands on (20,10), or on (21,11) when
    // pressed.
    Attach(button, {20, 10, 30, 20});
    // The first four values index `colours`: image 0 (red) shows on hover, 1 (green) when idle, 2
    // (teal) when pressed, 3 (yellow) when disabled. kEmbossed only selects a different check.
    enum Expect { kHover, kNormal, kPressed, kDisabled, kEmbossed };
    struct Case {
        const char* name;
        bool hovering, down, checkMode, enabled, disabledImage, greyWhenDisabled;
        Expect expect;
    };
    const Case cases[] = {
        {"normal", false, false, false, true, true, true, kNormal},
        {"hover", true, false, false, true, true, true, kHover},
        {"pressed", false, true, false, true, true, true, kPressed},
        {"hovered check button, unchecked", true, false, true, true, true, true, kNormal},
        {"disabled with its image", false, false, false, false, true, true, kDisabled},
        {"disabled, plain", false, false, false, false, false, false, kHover},
        {"disabled, embossed", false, false, false, false, false, true, kEmbossed},
    };
    const COLORREF colours[] = {kRed, kGreen, kTeal, kYellow};
    button.SetFlatBorder(FALSE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Images are assigned again in every case, so each case starts from fresh bitmaps.
        ASSERT_EQ(button.AssignStateBitmaps(MakeImage(10, 10, kRed), kKey, MakeImage(10, 10, kGreen), kKey,
                                            MakeImage(10, 10, kTeal), kKey,
                                            c.disabledImage ? MakeImage(10, 10, kYellow) : nullptr, kKey),
                  0);
        ::EnableWindow(button.m_hWnd, c.enabled);
        button.m_bHovering = c.hovering;
        button.m_bDown = c.down;
        button.m_bCheckMode = c.checkMode;
        button.m_bGreyWhenDisabled = c.greyWhenDisabled;
        Picture picture(kWidth, kHeight, kBlue);
        button.PaintToDC(&picture.dc);
        // Pressing shifts the image by 1 pixel on each axis, the default shift.
        int shift = c.down ? 1 : 0;
        EXPECT_EQ(picture.At(20 + shift, 10 + shift), kBlue);
        COLORREF centre = picture.At(25, 15);
        if (c.expect == kEmbossed) {
            EXPECT_NE(centre, kRed);
            EXPECT_NE(centre, kBlue);
        } else {
            EXPECT_EQ(centre, colours[c.expect]);
        }
    }
}

TEST_F(ButtonTest, PlacesTheImageByAlignmentCaptionAndPressedShift) {
    // Centred, the image sits at left (50−10)/2 = 20 and top (14−10)/2 = 2. With a caption it
    // moves 3 pixels in from the left edge, or to 50−10−3 = 37 on the right. Pressed style 0 adds
    // 1 on each axis. Style 1 adds 2 downwards only, except in check mode. Style 2 adds nothing.
    const RECT item{20, 10, 70, 24}; // 50 by 14, a 10 by 10 image
    struct Case {
        int align;
        const char* caption;
        int pressedStyle;
        bool down, checkMode;
        int left, top; // from the item's corner
    };
    const Case cases[] = {
        {3, "", 0, false, false, 0, 0},   {0, "", 0, false, false, 20, 2}, {1, "", 0, false, false, 20, 2},
        {2, "", 0, false, false, 20, 0},  {0, "A", 0, false, false, 3, 2}, {1, "A", 0, false, false, 20, 3},
        {2, "A", 0, false, false, 37, 2}, {0, "", 0, true, false, 21, 3},  {0, "", 1, true, false, 20, 4},
        {0, "", 1, true, true, 20, 2},    {3, "", 2, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << " caption '" << c.caption << "' style "
                                        << c.pressedStyle << " down " << c.down << " check " << c.checkMode);
        TestButton b;
        Attach(b, item, c.caption);
        ASSERT_EQ(b.AssignStateBitmaps(MakeImage(10, 10, kGreen, false), kKey), 0);
        ASSERT_EQ(b.SetContentAlign(static_cast<BYTE>(c.align)), 0);
        ASSERT_EQ(b.SetPressedShift(static_cast<BYTE>(c.pressedStyle)), 0);
        b.m_bDown = c.down;
        b.m_bCheckMode = c.checkMode;
        Picture picture(kWidth, kHeight, kBlue);
        b.PaintToDC(&picture.dc);
        RECT box = picture.Find(kGreen, kWidth, kHeight);
        EXPECT_EQ(box.left - item.left, c.left);
        EXPECT_EQ(box.top - item.top, c.top);
        EXPECT_EQ(box.right - box.left, 10);
        // Each case has its own button, destroyed before the next so the id and place are free
        // again.
        b.DestroyWindow();
    }
}

// Both buttons paint into one DC. Whatever the captioned button leaves in the DC, such as its
// white text colour, must not change the red image or its see-through corner.
TEST_F(ButtonTest, ABitmapPaintedAfterAnotherButtonsCaptionKeepsItsColours) {
    TestButton captioned;
    Attach(captioned, {0, 0, 40, 14}, "Go", BS_PUSHBUTTON, 1001);
    captioned.SetStateColor(CButtonST::BTNST_COLOR_FG_OUT, kWhite);
    Attach(button, {60, 10, 70, 20});
    ASSERT_EQ(button.AssignStateBitmaps(MakeImage(10, 10, kRed), kKey), 0);
    Picture picture(kWidth, kHeight, kBlue);
    captioned.PaintToDC(&picture.dc);
    button.PaintToDC(&picture.dc);
    EXPECT_EQ(picture.At(65, 15), kRed);
    EXPECT_EQ(picture.At(60, 10), kBlue);
}

TEST_F(ButtonTest, BordersAndFocusRectangle) {
    Attach(button, {20, 10, 60, 30});
    // True only if every pixel in [left,right) × [top,bottom) is still blue.
    auto untouched = [](const Picture& picture, int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (picture.At(x, y) != kBlue)
                    return false;
            }
        }
        return true;
    };
    // The launcher's buttons: flat, hovered, without a border: nothing drawn.
    button.SetFlatBorder(FALSE);
    button.m_bHovering = TRUE;
    {
        Picture picture(kWidth, kHeight, kBlue);
        button.PaintToDC(&picture.dc);
        EXPECT_TRUE(untouched(picture, 0, 0, kWidth, kHeight));
    }
    button.SetFlatBorder(TRUE);
    {
        Picture picture(kWidth, kHeight, kBlue);
        button.PaintToDC(&picture.dc);
        // Flat border while hovering: highlight at the top-left pixel (20,10), shadow at the
        // bottom-right pixel (59,29) of the 40 by 20 button.
        EXPECT_EQ(picture.At(20, 10), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(picture.At(59, 29), ::GetSysColor(COLOR_BTNSHADOW));
    }
    // Not flat, focused, no caption: the focus rectangle 3 pixels inside.
    button.EnableHoverTracking(FALSE);
    DRAWITEMSTRUCT item{};
    item.itemState = ODS_FOCUS;
    button.DrawItem(&item);
    Picture picture(kWidth, kHeight, kBlue);
    button.PaintToDC(&picture.dc);
    EXPECT_TRUE(untouched(picture, 23, 12, 57, 13));
    EXPECT_FALSE(untouched(picture, 23, 13, 57, 14));
}

TEST_F(ButtonTest, SubclassingKeepsTheButtonOwnerDrawnAndTracksItsKind) {
    Attach(button, {10, 10, 60, 30}, "", BS_DEFPUSHBUTTON);
    // The low 5 style bits hold the button kind. Subclassing makes it owner-drawn while the button
    // still knows it was the default push button.
    EXPECT_EQ(::GetWindowLongA(button.m_hWnd, GWL_STYLE) & 0x1F, BS_OWNERDRAW);
    EXPECT_TRUE(button.IsDefaultButton());
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    // BM_SETSTYLE updates the kind the button tracks; the window style stays owner-drawn.
    button.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button.IsDefaultButton());
    EXPECT_EQ(::GetWindowLongA(button.m_hWnd, GWL_STYLE) & 0x1F, BS_OWNERDRAW);
    EXPECT_TRUE(button.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    button.SetCheckState(1);
    EXPECT_EQ(button.GetCheckState(), 0); // push buttons have no check state

    // The parent's notifications reach the button: its own painting only
    // records the state, and it asks for no background.
    button.m_bDown = TRUE;
    ::InvalidateRect(button.m_hWnd, nullptr, FALSE);
    ::UpdateWindow(button.m_hWnd);
    // The real WM_PAINT reads the actual state, so the hand-set m_bDown is overwritten with "not
    // pressed".
    EXPECT_FALSE(button.m_bDown);
    HDC dc = ::GetDC(button.m_hWnd);
    // The parent's WM_CTLCOLORBTN reaches the button, which answers with the stock null brush, so
    // nothing is erased behind it.
    EXPECT_EQ(parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(button.m_hWnd)),
              reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH)));
    ::ReleaseDC(button.m_hWnd, dc);

    TestButton check;
    Attach(check, {70, 10, 120, 30}, "", BS_AUTOCHECKBOX, 1001);
    // A checkbox style turns on check mode, so BM_SETCHECK and the click toggle do apply.
    EXPECT_TRUE(check.m_bCheckMode);
    check.SendMessage(BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), 1);
    check.SendMessage(BM_CLICK); // the reflected click toggles it
    EXPECT_EQ(check.GetCheckState(), 0);
}

TEST_F(ButtonTest, HoverFollowsThePointerMoves) {
    // Moves are sent, not made: the display's real pointer stays where it is
    // for the other programs under test.
    Attach(button, {20, 10, 60, 30});
    // The left button is already held, as for a press that began elsewhere, so the move does not
    // start a hover.
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(button.m_bHovering); // pressed elsewhere, moved onto it
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_TRUE(button.m_bHovering);
    // A repeated move over the button keeps the hover.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_TRUE(button.m_bHovering);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.m_bHovering);
    // A move whose point lies off the button (here on the parent) ends the
    // hover too.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    // Client coordinates (-5,-5) lie outside the button.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
    EXPECT_FALSE(button.m_bHovering);
}

TEST_F(ButtonTest, TipTextIsBoundedAndDoubleClicksPressAgain) {
    Attach(button, {20, 10, 60, 30});
    // With no tool registered yet, ActivateTip returns 0.
    EXPECT_EQ(button.ActivateTip(), 0); // no tool yet
    std::string text(5000, 'x');
    text.replace(0, 5, "Start");
    button.SetTipText(text.c_str());
    // Setting the text twice must keep a single tool, not add a second.
    button.SetTipText(text.c_str());
    HWND tip = button.m_tipCtrl.m_hWnd;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0), 400);

    // The buffer is filled with '#' and is larger than any stored tip. The read must show the 5000
    // characters cut to kTipCapacity − 1, which leaves room for the terminator, with their start
    // kept.
    std::vector<wchar_t> read(8192, L'#');
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = button.m_hWnd;
    tool.uId = 1;
    tool.lpszText = read.data();
    ::SendMessageW(tip, TTM_GETTEXTW, read.size(), reinterpret_cast<LPARAM>(&tool));
    std::wstring got(read.data());
    EXPECT_EQ(got.size(), static_cast<size_t>(CButtonST::kTipCapacity - 1));
    EXPECT_EQ(got.substr(0, 6), L"Startx");

    MSG msg{button.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2), 0, {}};
    // Pre-translation rewrites a double click in place into a plain button-down, so a fast second
    // click presses again.
    AfxPreTranslateMessage(&msg);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

// A URL protocol of the test's own, whose handler writes the address it was
// given to a file: the link is opened the way the shell opens any address.
class LinkProtocol {
public:
    // Key name under HKEY_CLASSES_ROOT; it is also the URL scheme.
    static constexpr const char* kKey = "ivskintest";

    // The old record file is deleted first, so stale content cannot satisfy the wait. The empty
    // "URL Protocol" value marks the key as a URL scheme. shell\open\command runs cmd to echo the
    // address into the file.
    LinkProtocol() {
        char dir[MAX_PATH];
        ::GetTempPathA(sizeof(dir), dir);
        record = std::string(dir) + "ivskintest_link.txt";
        ::DeleteFileA(record.c_str());
        // No space before '>', so echo writes the address with no trailing space.
        std::string command = "cmd.exe /c echo %1> \"" + record + "\"";
        HKEY key = nullptr;
        ::RegCreateKeyExA(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        ::RegSetValueExA(key, "URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
        ::RegCloseKey(key);
        std::string path = std::string(kKey) + "\\shell\\open\\command";
        ::RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                         static_cast<DWORD>(command.size() + 1));
        ::RegCloseKey(key);
    }
    // Removes the whole key tree and the record file, so no test scheme is left registered.
    ~LinkProtocol() {
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kKey);
        ::DeleteFileA(record.c_str());
    }
    // Returns the whole file. It is empty while the handler has not written anything yet.
    std::string Recorded() const {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string record;
};

TEST_F(ButtonTest, ClickOpensTheLinkAndTheParentSeesTheClick) {
    LinkProtocol protocol;
    Attach(button, {20, 10, 60, 30});
    ASSERT_EQ(button.SetLinkUrl("ivskintest://iron-vale/criar-conta"), 0);
    // The click must leave the button not pressed and send the parent exactly one BN_CLICKED with
    // id 1000.
    button.SendMessage(BM_CLICK);
    EXPECT_FALSE(button.m_bDown);
    EXPECT_EQ(parent.commands, std::vector<WPARAM>{MAKEWPARAM(1000, BN_CLICKED)});
    // The shell starts the handler on its own schedule, so messages are pumped for up to 20 s
    // until the file holds the address. On failure, whatever was recorded is printed.
    EXPECT_TRUE(PumpUntil(
        [&] { return protocol.Recorded().find("ivskintest://iron-vale/criar-conta") != std::string::npos; },
        20000))
        << protocol.Recorded();
}

} // namespace
