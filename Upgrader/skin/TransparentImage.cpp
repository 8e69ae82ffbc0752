/*
 * Paints the static's bitmap while leaving every pixel of the key colour RGB(255, 0, 255) as the
 * paint context already shows it. The picture is copied onto a key-filled bitmap the size of the
 * client area, and a monochrome mask is made from that bitmap. MaskBlt then composes image and
 * screen. When MaskBlt is switched off or fails, plain AND and OR blits through a scratch copy
 * give the same result.
 */
#include "Upgrader/skin/TransparentImage.h"

namespace {

constexpr COLORREF kTransparentKey = RGB(255, 0, 255);
constexpr DWORD kKeepWhereMaskSet = 0xCCAA0020; // mask 1: the destination; 0: SRCCOPY
constexpr DWORD kDestAndNotSource = 0x220326;

// A memory context with a bitmap selected, both freed on destruction.
struct Scratch {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    // Ready holds only once a bitmap is selected. The source struct gets no bitmap and selects the
    // picture itself, so the picture is never deleted here.
    Scratch(HDC compatible, HBITMAP made) : dc(::CreateCompatibleDC(compatible)), bitmap(made) {
        if (dc != nullptr && bitmap != nullptr)
            previous = ::SelectObject(dc, bitmap);
    }
    ~Scratch() {
        if (previous != nullptr)
            ::SelectObject(dc, previous);
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        if (dc != nullptr)
            ::DeleteDC(dc);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool Ready() const { return previous != nullptr; }
};

} // namespace

LRESULT CTransparentImage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without a bitmap the static paints in its usual way.
    if (message == WM_PAINT && GetBitmap() != nullptr) {
        OnPaint();
        return 0;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

void CTransparentImage::OnPaint() {
    HBITMAP picture = GetBitmap();
    CPaintDC paint(this);
    HDC screen = paint.m_hDC;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right;
    const int h = client.bottom;
    if (w <= 0 || h <= 0)
        return;

    Scratch image(screen, ::CreateCompatibleBitmap(screen, w, h));
    Scratch source(screen, nullptr);
    if (source.dc != nullptr)
        source.previous = ::SelectObject(source.dc, picture);
    Scratch mask(screen, ::CreateBitmap(w, h, 1, 1, nullptr));
    if (!image.Ready() || !source.Ready() || !mask.Ready())
        return;

    // Filling with the key makes any part of the client area the picture does not reach
    // transparent too. The key stays the background colour until the mask is made, because a
    // colour-to-monochrome copy turns pixels of the background colour into 1 and all others into
    // 0.
    COLORREF oldBk = ::SetBkColor(image.dc, kTransparentKey);
    ::ExtTextOutA(image.dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
    BITMAP info{};
    ::GetObjectA(picture, sizeof(info), &info);
    ::BitBlt(image.dc, 0, 0, info.bmWidth < w ? info.bmWidth : w, info.bmHeight < h ? info.bmHeight : h,
             source.dc, 0, 0, SRCCOPY);

    ::BitBlt(mask.dc, 0, 0, w, h, image.dc, 0, 0, SRCCOPY);
    ::SetBkColor(image.dc, oldBk);

    if (!m_bForcePlainBlits &&
        ::MaskBlt(screen, 0, 0, w, h, image.dc, 0, 0, mask.bitmap, 0, 0, kKeepWhereMaskSet))
        return;

    // With the default white background and black text, ANDing the mask onto the screen copy
    // blacks out where the picture goes, and the AND-NOT step blacks out the image's key pixels.
    // ORing the two leaves the picture where it is opaque and the screen elsewhere.
    Scratch scratch(screen, ::CreateCompatibleBitmap(screen, w, h));
    if (!scratch.Ready())
        return;
    ::BitBlt(scratch.dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::BitBlt(scratch.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);
    ::BitBlt(image.dc, 0, 0, w, h, mask.dc, 0, 0, kDestAndNotSource);
    ::BitBlt(scratch.dc, 0, 0, w, h, image.dc, 0, 0, SRCPAINT);
    ::BitBlt(screen, 0, 0, w, h, scratch.dc, 0, 0, SRCCOPY);
}
