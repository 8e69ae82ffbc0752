// CInternetSession: a WinINet session handle, open from construction until
// Close or destruction.
#pragma once

#include <windows.h>

#include <wininet.h>

class CInternetSession {
public:
    // A null agent name stands for the application's title.
    explicit CInternetSession(const char* pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG,
                              const char* pstrProxyName = nullptr, const char* pstrProxyBypass = nullptr,
                              DWORD dwFlags = 0);
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;
    virtual ~CInternetSession();

    // Closes the session; nothing happens when it is not open.
    virtual void Close();

    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};
