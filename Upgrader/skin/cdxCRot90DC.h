// A memory context for drawing turned by quarter turns: the caller draws
// upright into it, and it copies its content back into a rectangle of the
// target context turned by the requested angle.
#pragma once

#include "framework/Framework.h"

// The count of quarter turns of an angle in degrees, 0 to 3: the angle / 90
// truncated toward zero, taken modulo 4 (-90 gives 3, 450 gives 1, 45 gives 0).
int QuarterTurnsFromAngle(int nAngle);
// The rectangle whose corners are the two corners of `rc` mapped k quarter
// turns, normalised.
RECT RotateRectByQuarters(const RECT& rc, int k);
// The mapped top-left, top-right and bottom-left corners of `rc`, as PlgBlt
// takes them.
void QuarterTurnPoints(const RECT& rc, int k, POINT points[3]);
// Maps `count` points in place: (x, y) becomes (c*x + s*y, c*y - s*x).
void RotatePointsByQuarters(POINT* points, int count, int k);

class cdxCRot90DC : public CDC {
public:
    // Flags of DrawIconAndText.
    enum { DIT_DISABLED = 1, DIT_ICON_UPRIGHT = 2 };

    cdxCRot90DC() = default;
    // Copies the content back unless that was done, then frees the buffer.
    ~cdxCRot90DC() override;

    static const CRuntimeClass classcdxCRot90DC;
    const CRuntimeClass* GetRuntimeClass() const { return &classcdxCRot90DC; }

    // Prepares the context for drawing into `rc` of `pTarget` turned by
    // `nAngle` degrees; the caller then draws into m_rcRotated. With `bCopy`
    // the target's current pixels are copied in first. FALSE, and no target,
    // for a printing target, a rectangle outside the target's clip box or a
    // context that cannot be made.
    BOOL BeginRotated(CDC* pTarget, const RECT& rc, int nAngle, BOOL bCopy);
    // Copies the drawn content back into the target, once.
    BOOL FlushToTarget();
    // Restores the context's own attributes, deletes the buffer and the context.
    void FreeBuffer();
    // Draws an icon (or none) and a text into `r` (rotated coordinates) with
    // a DrawText format; DIT_DISABLED embosses both, DIT_ICON_UPRIGHT keeps
    // the icon upright on the target; `nGap` separates icon and text.
    void DrawIconAndText(RECT r, const char* text, HICON hIcon, UINT nFormat, int nFlags, int nGap);

    CDC* m_pTargetDC = nullptr;
    RECT m_rcRotated{};
    RECT m_rcRotatedVisible{};
    RECT m_rcSource{};
    RECT m_rcVisible{};
    int m_nQuarterTurns = 0;
    CBitmap m_bmpBuffer;
    int m_nBufferCx = 0;
    int m_nBufferCy = 0;
    bool m_bFinished = true;
    COLORREF m_crSavedBk = 0;
    int m_nSavedBkMode = 0;
    COLORREF m_crSavedText = 0;
    HGDIOBJ m_pSavedFont = nullptr;
    HGDIOBJ m_pSavedBitmap = nullptr;

private:
    BOOL Refuse();
};

// The screen offset (1, 1) expressed in the rotated space of k quarter turns.
POINT RotatedEmbossOffset(int k);
