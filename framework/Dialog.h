// CDialog: a dialog made from a dialog template of the resource module.
//
// DoModal creates the dialog, runs the framework's own modal loop until
// EndDialog is called, then destroys the window and returns the result.
// Every message of the loop passes AfxPreTranslateMessage (the dialog, its
// controls' and its parents' PreTranslateMessage) before it is dispatched;
// the base dialog's PreTranslateMessage applies the dialog keys (Tab, Enter,
// Esc) through IsDialogMessage.
#pragma once

#include "framework/Window.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `nIDC` by subclassing it, once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The result given to EndDialog; -1 when the dialog cannot be created
    // or its OnInitDialog throws.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless from template `nIDTemplate`; FALSE when it
    // cannot be created. It shows when its template says so.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // WM_INITDIALOG: binds the controls (UpdateData(FALSE)). TRUE lets the
    // system give the focus to the first control.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // IDOK and IDCANCEL commands: end the dialog with that result.
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    BOOL CreateFromTemplate(HWND hWndOwner);
    void RunModalLoop();

    bool m_bContinueModal = false;
    int m_nModalResult = -1;
};
