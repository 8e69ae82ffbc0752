// Window regions from colour-keyed bitmaps of each pixel depth.
#include "Upgrader/skin/RegionCreator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr WORD kKey16 = 0xF81F;

struct RegionDeleter {
    void operator()(HRGN__* region) const { ::DeleteObject(region); }
};
using Region = std::unique_ptr<HRGN__, RegionDeleter>;

// A bitmap of `bpp` bits per pixel whose pixel (x, y) has the bytes pixel(x,
// y) (little-endian, low `bpp` / 8 bytes used); rows are padded to whole
// words with filler bytes that are never a key.
HBITMAP MakeBitmap(int width, int height, int bpp, const std::function<DWORD(int, int)>& pixel) {
    int bytes = bpp / 8;
    int stride = (width * bytes + 1) & ~1;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0x5A);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            DWORD value = pixel(x, y);
            std::memcpy(&bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytes], &value,
                        bytes);
        }
    }
    return ::CreateBitmap(width, height, 1, static_cast<UINT>(bpp), bits.data());
}

struct Depth {
    int bpp;
    DWORD key;          // the key as the pixel's bytes
    DWORD keyLookAlike; // a key of another depth or with a changed byte: opaque
};

// Blue-green-red byte order: magenta is FF 00 FF in either order.
const Depth kDepths[] = {
    {16, kKey16, 0x00FF},         // the low word of the 24-bit key
    {24, 0xFF00FF, 0x1FF800},     // bytes 00 F8 1F read as the 16-bit key
    {32, 0x7FFF00FF, 0x00FF00FE}, // key with a fourth byte; blue 254
};

// Key pixels: the whole border ring except a few, every third inner pixel,
// a whole key row and a whole opaque row.
bool IsKeyAt(int x, int y, int width, int height) {
    if (y == 2)
        return true;
    if (y == 4)
        return false;
    bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    if (border)
        return (x + y) % 5 != 0;
    return (x * 7 + y * 3) % 3 == 0;
}

TEST(RegionCreator, RunsAndPixelsGiveTheSameRegionOfTheOpaquePixelsAtEachDepth) {
    constexpr int kWidth = 13;
    constexpr int kHeight = 9;
    for (const Depth& depth : kDepths) {
        SCOPED_TRACE(depth.bpp);
        HBITMAP bitmap = MakeBitmap(kWidth, kHeight, depth.bpp, [&](int x, int y) -> DWORD {
            if (IsKeyAt(x, y, kWidth, kHeight))
                return depth.key;
            return (x + y) % 2 ? depth.keyLookAlike : 0x123456u + static_cast<DWORD>(x);
        });
        BITMAP info{};
        ASSERT_EQ(::GetObjectA(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
        ASSERT_EQ(info.bmBitsPixel, depth.bpp);

        Region byRuns(CRegionCreator().CreateRegionFromBitmap(bitmap, kKey, kKey16));
        Region byPixels(CreateRegionPixelByPixel(bitmap, kKey, kKey16));
        ASSERT_NE(byRuns, nullptr);
        ASSERT_NE(byPixels, nullptr);
        EXPECT_TRUE(::EqualRgn(byRuns.get(), byPixels.get()));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(::PtInRegion(byRuns.get(), x, y) != 0, !IsKeyAt(x, y, kWidth, kHeight))
                    << x << "," << y;
        }
        RECT box{};
        ::GetRgnBox(byRuns.get(), &box);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, kWidth);
        EXPECT_LE(box.bottom, kHeight);
        ::DeleteObject(bitmap);
    }
}

TEST(RegionCreator, AllKeyGivesNoRegionAndOnePixelGivesThatPixel) {
    for (const Depth& depth : kDepths) {
        SCOPED_TRACE(depth.bpp);
        HBITMAP allKey = MakeBitmap(5, 4, depth.bpp, [&](int, int) { return depth.key; });
        EXPECT_EQ(CRegionCreator().CreateRegionFromBitmap(allKey, kKey, kKey16), nullptr);
        EXPECT_EQ(CreateRegionPixelByPixel(allKey, kKey, kKey16), nullptr);
        ::DeleteObject(allKey);

        HBITMAP single =
            MakeBitmap(5, 4, depth.bpp, [&](int x, int y) { return x == 4 && y == 3 ? 0u : depth.key; });
        Region region(CRegionCreator().CreateRegionFromBitmap(single, kKey, kKey16));
        ASSERT_NE(region, nullptr);
        RECT box{};
        EXPECT_EQ(::GetRgnBox(region.get(), &box), SIMPLEREGION);
        EXPECT_EQ(box.left, 4);
        EXPECT_EQ(box.top, 3);
        EXPECT_EQ(box.right, 5);
        EXPECT_EQ(box.bottom, 4);
        ::DeleteObject(single);
    }
}

TEST(RegionCreator, OtherDepthsAndHandlesGiveNoRegion) {
    HBITMAP eightBit = MakeBitmap(4, 4, 8, [](int, int) { return 1u; });
    EXPECT_EQ(CRegionCreator().CreateRegionFromBitmap(eightBit, kKey, kKey16), nullptr);
    ::DeleteObject(eightBit);
    EXPECT_EQ(CRegionCreator().CreateRegionFromBitmap(nullptr, kKey, kKey16), nullptr);
    HBRUSH brush = ::CreateSolidBrush(kKey);
    EXPECT_EQ(CRegionCreator().CreateRegionFromBitmap(reinterpret_cast<HBITMAP>(brush), kKey, kKey16),
              nullptr);
    ::DeleteObject(brush);
}

} // namespace
