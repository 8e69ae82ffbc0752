/*
 * Opens a WinINet session through sys::InternetOpenA, which loads wininet on first use, and closes
 * it at most once. An open that fails leaves m_hSession null, so Close then does nothing.
 */
#include "framework/Internet.h"

#include "framework/App.h"
#include "framework/SystemLibraries.h"

CInternetSession::CInternetSession(const char* pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   const char* pstrProxyName, const char* pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext) {
    m_hSession = sys::InternetOpenA(pstrAgent != nullptr ? pstrAgent : AfxGetAppName(), dwAccessType,
                                    pstrProxyName, pstrProxyBypass, dwFlags);
}

CInternetSession::~CInternetSession() {
    Close();
}

void CInternetSession::Close() {
    if (m_hSession != nullptr) {
        sys::InternetCloseHandle(m_hSession);
        m_hSession = nullptr;
    }
}
