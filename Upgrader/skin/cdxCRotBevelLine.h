// A static control painting an etched or raised line across its client area,
// horizontal when the window is wider than high, else vertical, with its
// window text set into the line. A vertical line's text reads from bottom to
// top, or from top to bottom when the text starts with "~" (not shown).
#pragma once

#include "framework/Framework.h"

// Two blanks that pad the caption.
extern CString g_strTwoBlanks;

// The caption rectangle on the line rectangle `line` for a text of `cx` by
// `cy`, alignment 0 left, 1 centre, 2 right, angle 0, 90 or 270.
RECT PlaceBevelCaption(const RECT& line, int cx, int cy, int nAlign, int nAngle);
// Draws `text` single-line, vertically centred with an ellipsis; disabled:
// embossed, the highlight copy moved by `offset`.
void DrawEmbossedText(CDC* pDC, const char* text, RECT rc, POINT offset, BOOL bDisabled);

class cdxCRotBevelLine : public CStatic {
public:
    cdxCRotBevelLine() = default;

    static const CRuntimeClass classcdxCRotBevelLine;
    const CRuntimeClass* GetRuntimeClass() const override { return &classcdxCRotBevelLine; }

    // Nonzero draws the line sunken, zero raised.
    BYTE m_bSunkenLine = 1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
};
