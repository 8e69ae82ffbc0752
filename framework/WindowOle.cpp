// The window operations that create and drive ActiveX controls.
#include "framework/ControlHost.h"
#include "framework/SystemLibraries.h"
#include "framework/Window.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parameter type bit of InvokeHelper for an argument passed by reference.
constexpr BYTE kByReference = 0x40;

BSTR ToBstr(const char* text) {
    if (text == nullptr)
        return sys::SysAllocString(L"");
    int units = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    BSTR result = sys::SysAllocStringLen(nullptr, units > 0 ? static_cast<UINT>(units - 1) : 0);
    if (result != nullptr && units > 1)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, result, units);
    return result;
}

CString FromBstr(BSTR text) {
    int length = static_cast<int>(sys::SysStringLen(text));
    if (length == 0)
        return CString();
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return CString(narrow.data(), bytes);
}

} // namespace

const CRuntimeClass CWnd::classCWnd = {"CWnd", sizeof(CWnd), nullptr, nullptr};

BOOL CWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext*) {
    HWND hWnd = ::CreateWindowExA(
        0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), ::GetModuleHandleA(nullptr), nullptr);
    if (hWnd != nullptr && !SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr;
}

BOOL CWnd::CreateControl(REFCLSID clsid, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID) {
    HWND hWnd = AfxCreateControlHost(clsid, lpszWindowName, dwStyle | WS_CHILD, rect,
                                     pParentWnd ? pParentWnd->m_hWnd : nullptr, nID);
    if (hWnd != nullptr && !SubclassWindow(hWnd)) {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    return hWnd != nullptr;
}

IUnknown* CWnd::GetControlUnknown() const {
    return AfxGetControlUnknown(m_hWnd);
}

HRESULT CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                           ...) {
    IUnknown* control = GetControlUnknown();
    IDispatch* dispatch = nullptr;
    if (control == nullptr)
        return E_NOINTERFACE;
    HRESULT result = control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (FAILED(result))
        return result;

    // Arguments go to Invoke last first. A missing by-reference variant is
    // the standard missing-argument value.
    size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
    std::vector<VARIANT> args(count);
    std::vector<VARIANT> missing(count);
    va_list list;
    va_start(list, pbParamInfo);
    for (size_t i = 0; i < count && SUCCEEDED(result); ++i) {
        VARIANT& arg = args[count - 1 - i];
        sys::VariantInit(&arg);
        switch (pbParamInfo[i]) {
        case VT_I4:
            V_VT(&arg) = VT_I4;
            V_I4(&arg) = va_arg(list, long);
            break;
        case VT_BOOL:
            V_VT(&arg) = VT_BOOL;
            V_BOOL(&arg) = va_arg(list, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_BSTR:
            V_VT(&arg) = VT_BSTR;
            V_BSTR(&arg) = ToBstr(va_arg(list, const char*));
            break;
        case VT_VARIANT:
            if (const VARIANT* value = va_arg(list, const VARIANT*)) {
                arg = *value; // borrowed: not cleared after the call
            } else {
                V_VT(&arg) = VT_ERROR;
                V_ERROR(&arg) = DISP_E_PARAMNOTFOUND;
            }
            break;
        case VT_I4 | kByReference:
            V_VT(&arg) = VT_I4 | VT_BYREF;
            V_I4REF(&arg) = va_arg(list, long*);
            break;
        case VT_VARIANT | kByReference: {
            VARIANT* value = va_arg(list, VARIANT*);
            if (value == nullptr) {
                value = &missing[i];
                V_VT(value) = VT_ERROR;
                V_ERROR(value) = DISP_E_PARAMNOTFOUND;
            }
            V_VT(&arg) = VT_VARIANT | VT_BYREF;
            V_VARIANTREF(&arg) = value;
            break;
        }
        default:
            result = E_INVALIDARG;
            break;
        }
    }
    va_end(list);

    VARIANT returned;
    sys::VariantInit(&returned);
    if (SUCCEEDED(result)) {
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(count), 0};
        if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        result = dispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                  vtRet == VT_EMPTY ? nullptr : &returned, nullptr, nullptr);
    }
    for (VARIANT& arg : args)
        if (V_VT(&arg) == VT_BSTR)
            sys::VariantClear(&arg);
    dispatch->Release();

    if (SUCCEEDED(result) && vtRet != VT_EMPTY && vtRet != VT_VARIANT && V_VT(&returned) != vtRet)
        result = sys::VariantChangeType(&returned, &returned, 0, vtRet);
    if (SUCCEEDED(result) && pvRet != nullptr) {
        switch (vtRet) {
        case VT_EMPTY:
            break;
        case VT_I4:
            *static_cast<long*>(pvRet) = V_I4(&returned);
            break;
        case VT_BOOL:
            *static_cast<BOOL*>(pvRet) = V_BOOL(&returned) != VARIANT_FALSE;
            break;
        case VT_BSTR:
            *static_cast<CString*>(pvRet) = FromBstr(V_BSTR(&returned));
            break;
        case VT_DISPATCH:
            *static_cast<IDispatch**>(pvRet) = V_DISPATCH(&returned);
            V_VT(&returned) = VT_EMPTY; // the reference passes to the caller
            break;
        case VT_VARIANT:
            *static_cast<VARIANT*>(pvRet) = returned;
            V_VT(&returned) = VT_EMPTY;
            break;
        default:
            result = E_INVALIDARG;
            break;
        }
    }
    sys::VariantClear(&returned);
    return result;
}
