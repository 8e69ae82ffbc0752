/*
 * Wrappers that each own a single GDI handle. Every Create or Load call first frees the handle
 * already held, and DeleteObject and DeleteDC null the member, so a second call or the destructor
 * does nothing. CPaintDC borrows its context from BeginPaint and gives it back with EndPaint.
 */
#include "framework/Gdi.h"

#include "framework/App.h"
#include "framework/Window.h"

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr)
        return FALSE;
    BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
}

BOOL CBitmap::LoadBitmap(UINT id) {
    DeleteObject();
    m_hObject = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
    return m_hObject != nullptr;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int width, int height) {
    DeleteObject();
    m_hObject = ::CreateCompatibleBitmap(pDC->m_hDC, width, height);
    return m_hObject != nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
    DeleteObject();
    m_hObject = ::CreateFontIndirectA(font);
    return m_hObject != nullptr;
}

BOOL CDC::Attach(HDC hDC) {
    if (m_hDC != nullptr || hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    return hDC;
}

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr)
        return FALSE;
    BOOL deleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    return deleted;
}

void CDC::FillSolidRect(const RECT& rc, COLORREF color) {
    // ExtTextOutA with ETO_OPAQUE and no text fills the rectangle with the background colour,
    // which is why that colour is set here and restored afterwards.
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(const RECT& rc, COLORREF topLeft, COLORREF bottomRight) {
    // For rc (0,0,10,5) the top edge covers x 0..8 and the left edge y 0..3, while the right edge
    // covers y 0..4 at x 9 and the bottom edge x 0..9 at y 4. The bottomRight colour therefore
    // takes the top-right and bottom-left corners.
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    FillSolidRect({rc.left, rc.top, rc.left + w - 1, rc.top + 1}, topLeft);
    FillSolidRect({rc.left, rc.top, rc.left + 1, rc.top + h - 1}, topLeft);
    FillSolidRect({rc.left + w - 1, rc.top, rc.left + w, rc.top + h}, bottomRight);
    FillSolidRect({rc.left, rc.top + h - 1, rc.left + w, rc.top + h}, bottomRight);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // Clearing the handle keeps the base destructor from calling DeleteDC on a context that
    // belongs to BeginPaint.
    m_hDC = nullptr;
}
