// Window regions cut out of colour-keyed bitmaps.
#pragma once

#include <windows.h>

class CRegionCreator {
public:
    CRegionCreator() = default;
    virtual ~CRegionCreator() = default;

    // A region covering every pixel of `hBitmap` whose colour differs from the
    // key: `crKey` for 24- and 32-bit pixels, `wKey16` for 16-bit pixels.
    // NULL when no pixel is opaque, for other pixel depths, or when the
    // bitmap cannot be read. The caller owns the region.
    HRGN CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF crKey, WORD wKey16);
};

// The same region built one pixel at a time (one region and one combination
// per opaque pixel). Far slower; kept as the reference that the tests and the
// benchmark compare CreateRegionFromBitmap with.
HRGN CreateRegionPixelByPixel(HBITMAP hBitmap, COLORREF crKey, WORD wKey16);
