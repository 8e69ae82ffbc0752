// A picture control painting its bitmap with every magenta pixel left
// transparent, so that the parent's picture shows through.
#pragma once

#include "framework/Framework.h"

class CTransparentImage : public CStatic {
public:
    CTransparentImage() = default;
    ~CTransparentImage() override = default;

    // Paints the image with plain blits only (the path taken when MaskBlt
    // fails); for checking that both paths give one picture.
    bool m_bForcePlainBlits = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
};
