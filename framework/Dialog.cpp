/*
 * Builds dialogs from templates in the resource module and runs them either modal or modeless.
 * CreateFromTemplate puts a CBT hook on the current thread. The hook attaches the first window
 * created inside CreateDialogIndirectParamA, which is the dialog itself, to this object before
 * WM_INITDIALOG arrives, so the object's WindowProc sees that message. DoModal then runs
 * RunModalLoop until EndDialog clears m_bContinueModal, and destroys the window afterwards.
 * OnInitDialog and OnOK pass a CDataExchange to the overridable DoDataExchange through UpdateData.
 */
#include "framework/Dialog.h"

#include "framework/App.h"
#include "framework/ControlHost.h"
#include "framework/Controls.h"

namespace {

// The object that the next window created on this thread attaches to.
CWnd* g_pWndInit = nullptr;

// Takes g_pWndInit on the first HCBT_CREATEWND and clears it before subclassing, so windows
// created later in the same call, such as the dialog's controls, pass through untouched.
LRESULT CALLBACK AttachOnCreate(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && g_pWndInit != nullptr) {
        CWnd* wnd = g_pWndInit;
        g_pWndInit = nullptr;
        // The system's code that called the hook cannot pass an exception
        // through: a window that cannot be attached is not created.
        try {
            wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
        } catch (...) {
            return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The dialog manager's procedure: all handling happens in the subclassed
// window procedure, so it leaves everything to the default dialog handling.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The number of controls of a dialog template, plain or extended.
int ControlCount(const void* dialogTemplate, DWORD size) {
    const auto* bytes = static_cast<const BYTE*>(dialogTemplate);
    // An extended template begins with version 1 and signature 0xFFFF, then helpID, exStyle and
    // style, which puts cDlgItems at offset 16. A plain template has only style and
    // dwExtendedStyle before cdit, which puts it at offset 8.
    bool extended = size >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    DWORD at = extended ? 16 : 8; // cDlgItems, cdit
    // The count is a little-endian WORD, so the bytes 0x03 0x00 give 3. A template too short to
    // hold it counts as 0 controls.
    return size >= at + 2 ? bytes[at] | bytes[at + 1] << 8 : 0;
}

} // namespace

// A control that is already bound keeps its window, so repeated UpdateData calls bind it only
// once. An id with no control leaves the object unbound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
    if (control.m_hWnd != nullptr)
        return;
    HWND item = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    if (item != nullptr)
        control.SubclassWindow(item);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// Returns TRUE only when the window exists and the hook attached it to this object. The common
// controls are initialised only when the template has at least one control.
BOOL CDialog::CreateFromTemplate(HWND hWndOwner) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* dialogTemplate = loaded ? ::LockResource(loaded) : nullptr;
    if (dialogTemplate == nullptr)
        return FALSE;

    DWORD size = ::SizeofResource(module, found);
    if (ControlCount(dialogTemplate, size) > 0)
        AfxInitCommonControls();
    AfxPrepareControlHosts(dialogTemplate, size);

    // The target is set before the hook is installed, so the first creation finds it. It is
    // cleared again afterwards in case no window was created.
    g_pWndInit = this;
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, AttachOnCreate, nullptr, ::GetCurrentThreadId());
    HWND hWnd = ::CreateDialogIndirectParamA(module, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), hWndOwner,
                                             NoDialogProc, 0);
    ::UnhookWindowsHookEx(hook);
    g_pWndInit = nullptr;
    // The second test catches a window that was created but that SubclassWindow declined to attach
    // without throwing.
    return hWnd != nullptr && m_hWnd == hWnd;
}

// The owner is disabled only if it was enabled, and it is re-enabled only in that case, so an
// owner that was already disabled stays that way. Activation is handed back to the owner before
// the dialog is destroyed. The result preset to -1 is what a dialog that cannot be created
// returns.
INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    bool ownerDisabled = owner != nullptr && ::IsWindowEnabled(owner);
    if (ownerDisabled)
        ::EnableWindow(owner, FALSE);

    m_nModalResult = -1;
    m_bContinueModal = true;
    if (CreateFromTemplate(owner)) {
        RunModalLoop();
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bContinueModal = false;
    if (ownerDisabled)
        ::EnableWindow(owner, TRUE);
    if (owner != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    if (m_hWnd != nullptr)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

// Each message passes AfxPreTranslateMessage before it is translated and dispatched. The loop
// tests m_bContinueModal only between messages.
void CDialog::RunModalLoop() {
    bool shown = ::IsWindowVisible(m_hWnd);
    MSG msg;
    while (m_bContinueModal) {
        // A dialog made without WS_VISIBLE is shown once its start-up
        // messages are handled.
        if (!shown && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            shown = true;
            continue;
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // WM_QUIT is posted again so that the enclosing loop also ends. The dialog's result then
        // stays as it was, which is -1 unless EndDialog ran.
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0)
            return;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// Only records the result and stops the modal loop. The window is not destroyed here, which for a
// modeless dialog is left to the caller.
void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bContinueModal = false;
    // Wakes the loop in case no other message follows.
    if (m_hWnd != nullptr)
        PostMessage(WM_NULL);
}

// Returns TRUE in every case, so OnOK ends the dialog unless DoDataExchange throws.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Only keyboard messages go to IsDialogMessage, and any other message is dispatched as usual.
// Because AfxPreTranslateMessage climbs from the target window through its parents, keys pressed
// in any of the dialog's controls reach this handler.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

// A TRUE result from WM_INITDIALOG lets the system set the focus. EndDialog(-1) on a throw stops
// the modal loop before it shows the window.
LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // A dialog whose set-up throws ends as one that could not be created.
        try {
            return OnInitDialog();
        } catch (...) {
            EndDialog(-1);
            return FALSE;
        }
    case WM_COMMAND:
        // BN_CLICKED is zero, so any WM_COMMAND for IDOK or IDCANCEL with notification code 0
        // takes these paths. Other commands go on to the default handling.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDOK) {
            OnOK();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
            OnCancel();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
