// The main window.
#pragma once

#include "framework/Framework.h"

class CUpgradeDlg : public CDialog {
public:
    enum { IDD = 102 };

    explicit CUpgradeDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
