#include "Upgrader/UpgradeDlg.h"

#include "Upgrader/res/resource.h"

CUpgradeDlg::CUpgradeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CUpgradeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Iron Vale");
    return TRUE;
}

LRESULT CUpgradeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_BTN_QUIT && HIWORD(wParam) == BN_CLICKED) {
        EndDialog(IDCANCEL);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
