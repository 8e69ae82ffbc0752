// What both halves of CButtonST (ButtonST.cpp: images, set-up and input;
// ButtonSTPaint.cpp: painting) draw with.
#pragma once

#include "framework/Framework.h"

namespace buttonst {

// The colours a one-bit mask turns into, and the raster operation that keeps
// the destination where the source is white (SRCAND).
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr DWORD kRopAnd = 0x8800C6;

// A device context of a window, released on destruction.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND hWnd) : m_hWndDC(hWnd) { m_hDC = ::GetDC(hWnd); }
    ~CWindowDC() override {
        if (m_hDC != nullptr)
            ::ReleaseDC(m_hWndDC, m_hDC);
        m_hDC = nullptr;
    }

private:
    HWND m_hWndDC;
};

} // namespace buttonst
