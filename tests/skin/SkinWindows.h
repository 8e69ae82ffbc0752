// Windows and pictures shared by the skinned-control tests: one top-level
// parent on the display, and captures of what a window shows.
#pragma once

#include "framework/Framework.h"

#include <vector>

namespace skintest {

constexpr COLORREF kParentColour = RGB(0, 0, 255);

// The parent of the controls under test: its class paints it blue.
class ParentWindow : public CWnd {
public:
    static ParentWindow& Get();
    // A child window of `cls` placed at `place`, shown.
    HWND AddChild(const char* cls, const char* text, DWORD style, RECT place, int id = 100);
};

// What a window shows, read from its client area.
class Capture {
public:
    Capture(HWND hWnd);
    COLORREF At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool operator==(const Capture& other) const {
        return m_width == other.m_width && m_pixels == other.m_pixels;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

// A 32-bit memory picture with its context.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF At(int x, int y) const { return ::GetPixel(dc.m_hDC, x, y); }
    void Fill(const RECT& rc, COLORREF colour);

    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

// Repaints the window and its children now.
void Repaint(HWND hWnd);

} // namespace skintest
