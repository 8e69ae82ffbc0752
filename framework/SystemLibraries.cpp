#include "framework/SystemLibraries.h"

#include <atomic>
#include <cstdio>

// The function `Name` of `library`, looked up on the first call and kept (by
// way of a plain function pointer, which converts to any function type). The
// address is kept in a constant-initialised static, not in a static with
// guarded initialisation: while a lookup's message box is up, its message
// loop may run another lookup of the same function, which must not wait for
// the first.
#define IV_SYSTEM_FUNCTION(library, Name)                                                                    \
    static constinit std::atomic<FARPROC> address{nullptr};                                                  \
    const auto function =                                                                                    \
        reinterpret_cast<decltype(&::Name)>(reinterpret_cast<void (*)()>(LookUp(address, library, #Name)))

namespace {

constexpr char kCommonControls[] = "comctl32.dll";
constexpr char kOle[] = "ole32.dll";
constexpr char kOleAutomation[] = "oleaut32.dll";
constexpr char kShell[] = "shell32.dll";
constexpr char kInternet[] = "wininet.dll";

// `address` once it is known, else the function looked up (and kept there).
FARPROC LookUp(std::atomic<FARPROC>& address, const char* library, const char* function) {
    FARPROC found = address.load(std::memory_order_acquire);
    if (found == nullptr) {
        found = AfxGetSystemFunction(library, function);
        address.store(found, std::memory_order_release);
    }
    return found;
}

} // namespace

FARPROC AfxGetSystemFunction(const char* library, const char* function) {
    HMODULE module = ::LoadLibraryA(library);
    FARPROC address = module != nullptr ? ::GetProcAddress(module, function) : nullptr;
    if (address != nullptr)
        return address;
    char text[256];
    if (module == nullptr)
        std::snprintf(text, sizeof(text), "The system library %s could not be loaded (%s is needed).",
                      library, function);
    else
        std::snprintf(text, sizeof(text), "The system library %s has no %s.", library, function);
    // Task-modal: the thread's windows take no input while the box is up, so a
    // click meanwhile runs nothing of the program; after the box it only ends.
    ::MessageBoxA(nullptr, text, "Error", MB_ICONERROR | MB_TASKMODAL);
    ::ExitProcess(1);
}

namespace sys {

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* classes) {
    IV_SYSTEM_FUNCTION(kCommonControls, InitCommonControlsEx);
    return function(classes);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    IV_SYSTEM_FUNCTION(kCommonControls, _TrackMouseEvent);
    return function(track);
}

HRESULT OleInitialize(LPVOID reserved) {
    IV_SYSTEM_FUNCTION(kOle, OleInitialize);
    return function(reserved);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
    IV_SYSTEM_FUNCTION(kOle, CoCreateInstance);
    return function(clsid, outer, context, iid, object);
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    IV_SYSTEM_FUNCTION(kOle, CLSIDFromString);
    return function(text, clsid);
}

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
    IV_SYSTEM_FUNCTION(kOle, StringFromGUID2);
    return function(guid, text, capacity);
}

BSTR SysAllocString(const OLECHAR* text) {
    IV_SYSTEM_FUNCTION(kOleAutomation, SysAllocString);
    return function(text);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    IV_SYSTEM_FUNCTION(kOleAutomation, SysAllocStringLen);
    return function(text, length);
}

UINT SysStringLen(BSTR text) {
    IV_SYSTEM_FUNCTION(kOleAutomation, SysStringLen);
    return function(text);
}

void VariantInit(VARIANTARG* variant) {
    IV_SYSTEM_FUNCTION(kOleAutomation, VariantInit);
    function(variant);
}

HRESULT VariantClear(VARIANTARG* variant) {
    IV_SYSTEM_FUNCTION(kOleAutomation, VariantClear);
    return function(variant);
}

HRESULT VariantChangeType(VARIANTARG* destination, VARIANTARG* source, USHORT flags, VARTYPE type) {
    IV_SYSTEM_FUNCTION(kOleAutomation, VariantChangeType);
    return function(destination, source, flags, type);
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* execute) {
    IV_SYSTEM_FUNCTION(kShell, ShellExecuteExA);
    return function(execute);
}

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR proxyBypass, DWORD flags) {
    IV_SYSTEM_FUNCTION(kInternet, InternetOpenA);
    return function(agent, accessType, proxy, proxyBypass, flags);
}

BOOL InternetCloseHandle(HINTERNET handle) {
    IV_SYSTEM_FUNCTION(kInternet, InternetCloseHandle);
    return function(handle);
}

} // namespace sys
