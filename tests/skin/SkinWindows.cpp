/*
 * Keeps one parent window on the screen for the skinned-control tests, along with ways to read
 * back what a window shows. Get makes the parent the first time it is called and keeps it for the
 * rest of the program, and AddChild puts visible children inside it. Capture copies a window's
 * client area into a Canvas, a 32-bit memory bitmap, and then reads every pixel out into a vector.
 * Repaint finishes painting before it returns, so a Capture taken right after it sees what was
 * drawn.
 */
#include "tests/skin/SkinWindows.h"

namespace skintest {

ParentWindow& ParentWindow::Get() {
    // The static local runs this lambda once, on the first call, and later calls get the same
    // object back. Nothing ever deletes that object.
    static ParentWindow* parent = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = ::DefWindowProcA;
        cls.hInstance = ::GetModuleHandleA(nullptr);
        // DefWindowProcA erases the background with this brush, so any part of the parent that no
        // child covers shows kParentColour.
        cls.hbrBackground = ::CreateSolidBrush(kParentColour);
        cls.lpszClassName = "SkinControlsParent";
        ::RegisterClassA(&cls);
        // The window is topmost and never takes focus, so other windows do not cover it and the
        // pixels copied from its screen image belong to it.
        HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "SkinControlsParent", "", WS_POPUP,
                                      50, 50, 640, 400, nullptr, nullptr, cls.hInstance, nullptr);
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
        auto* wnd = new ParentWindow;
        wnd->SubclassWindow(hWnd);
        return wnd;
    }();
    return *parent;
}

HWND ParentWindow::AddChild(const char* cls, const char* text, DWORD style, RECT place, int id) {
    // The RECT's right and bottom become a width and a height, so kListPlace {300, 10, 599, 198}
    // gives a 299 by 188 child. The id travels in the hMenu argument, as it does for any child
    // window.
    return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                             nullptr);
}

Capture::Capture(HWND hWnd) {
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    // A client rectangle always starts at 0, 0, so its right and bottom are the width and the
    // height.
    m_width = rc.right;
    m_height = rc.bottom;
    Canvas copy(m_width, m_height, RGB(0, 0, 0));
    HDC dc = ::GetDC(hWnd);
    ::BitBlt(copy.dc.m_hDC, 0, 0, m_width, m_height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hWnd, dc);
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_pixels[static_cast<size_t>(y) * m_width + x] = copy.At(x, y);
}

Canvas::Canvas(int width, int height, COLORREF fill) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 is the top row, as in the window.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc.CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The old object is kept so the destructor can select it back in before it deletes the bitmap.
    previous = ::SelectObject(dc.m_hDC, bitmap);
    Fill({0, 0, width, height}, fill);
}

Canvas::~Canvas() {
    ::SelectObject(dc.m_hDC, previous);
    ::DeleteObject(bitmap);
}

void Canvas::Fill(const RECT& rc, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc.m_hDC, &rc, brush);
    ::DeleteObject(brush);
}

// RDW_ALLCHILDREN also repaints the children, and RDW_UPDATENOW paints them before the call
// returns.
void Repaint(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

} // namespace skintest
