/*
 * Builds a window region from a bitmap by reading its pixels once and covering each horizontal run
 * of non-key pixels with a rectangle one row high. ReadKeyedPixels copies the bits and picks the
 * key for the pixel depth. ForEachOpaqueRun walks the rows and hands each run to a callback, and
 * RegionUnion ORs the rectangles into one region it owns until Release. A failure on the way, or a
 * bitmap with no opaque pixel, yields NULL, and any partial regions are freed.
 */
#include "Upgrader/skin/RegionCreator.h"

#include <climits>
#include <memory>
#include <new>

namespace {

// A bitmap's pixels as GetBitmapBits gives them: top-down rows of `stride`
// bytes, of which the first width * bytesPerPixel are pixels.
struct KeyedPixels {
    std::unique_ptr<BYTE[]> bits;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    int bytesPerPixel = 0;
    DWORD key = 0;

    // Pixels are stored blue, green, red, so moving the first byte up by 16 bits and the third to
    // bit 0 gives the COLORREF layout 0x00BBGGRR; a 32-bit pixel's fourth byte is not read. A
    // 16-bit pixel is read as a little-endian word.
    bool IsOpaque(int x, int y) const {
        const BYTE* p = bits.get() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bytesPerPixel;
        DWORD value = bytesPerPixel == 2 ? static_cast<DWORD>(p[0] | p[1] << 8)
                                         : static_cast<DWORD>(p[0] << 16 | p[1] << 8 | p[2]);
        return value != key;
    }
};

bool ReadKeyedPixels(HBITMAP hBitmap, COLORREF crKey, WORD wKey16, KeyedPixels& pixels) {
    BITMAP info{};
    if (hBitmap == nullptr || ::GetObjectA(hBitmap, sizeof(info), &info) != sizeof(info))
        return false;
    // Only 16, 24 and 32 bits per pixel pass, since 8 or 15 bits give 1. Requiring the stride to
    // hold width * bytesPerPixel keeps IsOpaque's reads inside each row.
    int bytesPerPixel = info.bmBitsPixel / 8;
    if (bytesPerPixel < 2 || bytesPerPixel > 4 || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        info.bmWidthBytes < info.bmWidth * bytesPerPixel)
        return false;
    size_t size = static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight);
    // GetBitmapBits counts in LONG, so a larger buffer cannot be requested. A failed nothrow
    // allocation or a short read also returns false.
    if (size > static_cast<size_t>(LONG_MAX))
        return false;
    pixels.bits.reset(new (std::nothrow) BYTE[size]);
    if (!pixels.bits ||
        ::GetBitmapBits(hBitmap, static_cast<LONG>(size), pixels.bits.get()) != static_cast<LONG>(size))
        return false;
    pixels.width = info.bmWidth;
    pixels.height = info.bmHeight;
    pixels.stride = static_cast<size_t>(info.bmWidthBytes);
    pixels.bytesPerPixel = bytesPerPixel;
    pixels.key = bytesPerPixel == 2 ? wKey16 : crKey;
    return true;
}

// Calls add(y, left, right) for each run of opaque pixels, [left, right) in
// row y, rows from the top and runs from the left; stops at the first false.
template <class Add> bool ForEachOpaqueRun(const KeyedPixels& pixels, Add add) {
    // Example for a row of width 6 whose pixels 0, 1 and 5 hold the key: pixels 0 and 1 are
    // skipped, the run stops at 5 and add(y, 2, 5) is called. The last pass skips pixel 5, reaches
    // the width with an empty run and reports nothing.
    for (int y = 0; y < pixels.height; ++y) {
        int x = 0;
        while (x < pixels.width) {
            while (x < pixels.width && !pixels.IsOpaque(x, y))
                ++x;
            int left = x;
            while (x < pixels.width && pixels.IsOpaque(x, y))
                ++x;
            if (x > left && !add(y, left, x))
                return false;
        }
    }
    return true;
}

// The union of rectangles, built by OR-ing each into the first.
class RegionUnion {
public:
    RegionUnion() = default;
    RegionUnion(const RegionUnion&) = delete;
    RegionUnion& operator=(const RegionUnion&) = delete;
    ~RegionUnion() {
        if (m_hPart != nullptr)
            ::DeleteObject(m_hPart);
        if (m_hResult != nullptr)
            ::DeleteObject(m_hResult);
    }

    // `reusePart` keeps one temporary region for every addition instead of
    // making a new one each time.
    bool Add(int left, int top, int right, int bottom, bool reusePart) {
        // The first rectangle becomes the result itself, and later ones are ORed in through
        // m_hPart. Without any call, Release returns NULL.
        if (m_hResult == nullptr) {
            m_hResult = ::CreateRectRgn(left, top, right, bottom);
            return m_hResult != nullptr;
        }
        // With reusePart the temporary region is reshaped in place. Otherwise the old one is
        // deleted before a new one is made, so at most one exists at a time.
        if (reusePart && m_hPart != nullptr) {
            ::SetRectRgn(m_hPart, left, top, right, bottom);
        } else {
            if (m_hPart != nullptr)
                ::DeleteObject(m_hPart);
            m_hPart = ::CreateRectRgn(left, top, right, bottom);
            if (m_hPart == nullptr)
                return false;
        }
        return ::CombineRgn(m_hResult, m_hResult, m_hPart, RGN_OR) != ERROR;
    }

    HRGN Release() {
        HRGN result = m_hResult;
        m_hResult = nullptr;
        return result;
    }

private:
    HRGN m_hResult = nullptr;
    HRGN m_hPart = nullptr;
};

} // namespace

HRGN CRegionCreator::CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF crKey, WORD wKey16) {
    KeyedPixels pixels;
    if (!ReadKeyedPixels(hBitmap, crKey, wKey16, pixels))
        return nullptr;
    RegionUnion region;
    // For example, run [2, 5) in row 7 becomes (2, 7)-(5, 8). A failed addition stops the walk,
    // and the destructor frees the partial region.
    bool built = ForEachOpaqueRun(
        pixels, [&](int y, int left, int right) { return region.Add(left, y, right, y + 1, true); });
    return built ? region.Release() : nullptr;
}

HRGN CreateRegionPixelByPixel(HBITMAP hBitmap, COLORREF crKey, WORD wKey16) {
    KeyedPixels pixels;
    if (!ReadKeyedPixels(hBitmap, crKey, wKey16, pixels))
        return nullptr;
    RegionUnion region;
    // A run of three pixels costs three region creations and three combinations.
    bool built = ForEachOpaqueRun(pixels, [&](int y, int left, int right) {
        for (int x = left; x < right; ++x) {
            if (!region.Add(x, y, x + 1, y + 1, false))
                return false;
        }
        return true;
    });
    return built ? region.Release() : nullptr;
}
