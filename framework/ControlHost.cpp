/*
 * Hosts ActiveX controls in child windows whose class name is the control's class id text.
 * TemplateReader scans an extended dialog template for such names, and each gets a window class
 * whose procedure, HostWindowProc, creates a ControlSite on WM_CREATE, stores it in the window's
 * extra bytes, resizes the control on WM_SIZE and closes it on WM_DESTROY. ControlSite is
 * reference counted: the window holds one reference, and the control holds any it takes through
 * the site's interfaces. Registering or creating hosts does nothing until
 * AfxEnableControlContainer has been called.
 */
#include "framework/ControlHost.h"

#include "framework/SystemLibraries.h"

#include <ocidl.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Set by AfxEnableControlContainer and never cleared; AfxPrepareControlHosts and
// AfxCreateControlHost return early while it is false.
bool g_hostingEnabled = false;

// OLE is initialised for the thread of the first hosted control, once: a
// program that never hosts a control never loads it.
bool InitializeOle() {
    // The static is initialised on the first call's thread only; a failure is kept, so later calls
    // fail too without retrying.
    static const bool initialized = SUCCEEDED(sys::OleInitialize(nullptr));
    return initialized;
}

// Reads an extended dialog template within its size.
class TemplateReader {
public:
    TemplateReader(const void* data, DWORD size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    bool Ok() const { return m_ok; }
    void Skip(size_t bytes) { Take(bytes); }
    uint16_t Word() {
        const uint8_t* at = Take(2);
        // Little-endian: bytes 0x34 then 0x12 give 0x1234; past the end the result is 0 and the
        // reader stays failed.
        return at ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
    }
    uint32_t Dword() {
        uint32_t low = Word();
        // The low word is read in its own statement so the two reads happen in order; within one
        // expression their order would be unspecified.
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    // Pads to the next multiple of 4 counted from the template's start: at offset 6 it skips 2, at
    // 8 it skips none.
    void AlignDword() { Skip((4 - m_at % 4) % 4); }

    // A name or ordinal field: 0 (none), 0xFFFF and an ordinal, or a
    // terminated UTF-16 text. A text is copied into `text` (narrowed,
    // truncated to its capacity) when one is given.
    void NameOrOrdinal(char* text = nullptr, size_t capacity = 0) {
        if (text != nullptr && capacity > 0)
            text[0] = '\0';
        uint16_t first = Word();
        if (first == 0)
            return;
        if (first == 0xFFFF) {
            Word();
            return;
        }
        size_t length = 0;
        // Reads through the terminating zero unit even when there is no buffer or it is full, so
        // the reader ends past the field; units from 0x80 up become '?'.
        for (uint16_t unit = first; m_ok && unit != 0; unit = Word()) {
            if (text != nullptr && length + 1 < capacity) {
                text[length++] = unit < 0x80 ? static_cast<char>(unit) : '?';
                text[length] = '\0';
            }
        }
    }

private:
    const uint8_t* Take(size_t bytes) {
        // Written as a subtraction so bytes plus m_at cannot overflow, which holds because m_at
        // never exceeds m_size; once failed, every later read fails.
        if (!m_ok || bytes > m_size - m_at) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* at = m_data + m_at;
        m_at += bytes;
        return at;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

// The client and in-place site of one hosted control, and its frame. Lives
// while the host window or the control holds a reference.
class ControlSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    explicit ControlSite(HWND host) : m_host(host) {}
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;

    // Creates the control and activates it in place over the host's client
    // area. A control without the embedding interfaces is kept for its
    // automation interface only.
    bool CreateControl(REFCLSID clsid) {
        // False only when OLE or the instance creation fails; once m_control is set the result is
        // true whatever the later calls return.
        if (!InitializeOle() ||
            FAILED(sys::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                         reinterpret_cast<void**>(&m_control))))
            return false;
        if (FAILED(m_control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&m_object))))
            return true;
        DWORD misc = 0;
        m_object->GetMiscStatus(DVASPECT_CONTENT, &misc);
        // Controls that ask for it get their client site before InitNew, the others after it.
        bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
        if (siteFirst)
            m_object->SetClientSite(this);
        IPersistStreamInit* persist = nullptr;
        if (SUCCEEDED(
                m_control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
            persist->InitNew();
            persist->Release();
        }
        if (!siteFirst)
            m_object->SetClientSite(this);

        RECT area{};
        ::GetClientRect(m_host, &area);
        HDC screen = ::GetDC(nullptr);
        // The extent is in HIMETRIC, 2540 units per inch: a 254-pixel-wide area at 96 dpi gives
        // 254 * 2540 / 96, rounded to 6720.
        SIZEL extent{::MulDiv(area.right, 2540, ::GetDeviceCaps(screen, LOGPIXELSX)),
                     ::MulDiv(area.bottom, 2540, ::GetDeviceCaps(screen, LOGPIXELSY))};
        ::ReleaseDC(nullptr, screen);
        m_object->SetExtent(DVASPECT_CONTENT, &extent);
        m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, m_host, &area);
        // Kept for Resize and OnPosRectChange; a control without this interface is never resized.
        m_control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_inPlace));
        return true;
    }

    IUnknown* Control() const { return m_control; }

    void Resize(int width, int height) {
        RECT area{0, 0, width, height};
        if (m_inPlace != nullptr)
            m_inPlace->SetObjectRects(&area, &area);
    }

    // Deactivates, closes and releases the control.
    void Close() {
        // Deactivate, close, detach the client site, then release; each pointer is nulled, so a
        // second Close does nothing.
        if (m_inPlace != nullptr) {
            m_inPlace->InPlaceDeactivate();
            m_inPlace->Release();
            m_inPlace = nullptr;
        }
        if (m_object != nullptr) {
            m_object->Close(OLECLOSE_NOSAVE);
            m_object->SetClientSite(nullptr);
            m_object->Release();
            m_object = nullptr;
        }
        if (m_control != nullptr) {
            m_control->Release();
            m_control = nullptr;
        }
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // All three interfaces share one reference count; IOleWindow maps to the in-place site and
        // IOleInPlaceUIWindow to the frame.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG refs = ::InterlockedDecrement(&m_refs);
        // The destructor is private, so reaching zero here is the only way the site is deleted.
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr)
            return E_POINTER;
        *window = m_host;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO info) override {
        // The frame returned is this object with a reference added for the caller; there is no
        // separate document window, and position and clip are both the host's client area.
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            info == nullptr)
            return E_POINTER;
        *frame = this;
        AddRef();
        *document = nullptr;
        ::GetClientRect(m_host, position);
        *clip = *position;
        info->fMDIApp = FALSE;
        // The top-level window containing the host, such as its dialog.
        info->hwndFrame = ::GetAncestor(m_host, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override {
        // The control is given the rectangle it asked for.
        if (m_inPlace != nullptr && position != nullptr)
            m_inPlace->SetObjectRects(position, position);
        return S_OK;
    }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tool space, menus or
    // accelerators of the frame.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS widths) override {
        // Only a request for no border space succeeds.
        return widths == nullptr ? S_OK : INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE: the frame has no accelerators, so the key is left unhandled.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~ControlSite() = default;

    // The creator's reference, kept by the host window or released when creation fails.
    LONG m_refs = 1;
    HWND m_host;
    IUnknown* m_control = nullptr;
    IOleObject* m_object = nullptr;
    IOleInPlaceObject* m_inPlace = nullptr;
};

ControlSite* SiteOf(HWND hWnd) {
    // The site pointer sits in the extra bytes reserved by RegisterHostClass; it is zero before a
    // control is created and after WM_DESTROY.
    return reinterpret_cast<ControlSite*>(::GetWindowLongPtrA(hWnd, 0));
}

LRESULT CALLBACK HostWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // The class name is the control's class id text.
        char className[64] = {};
        wchar_t classId[64] = {};
        CLSID clsid{};
        ::GetClassNameA(hWnd, className, sizeof(className));
        ::MultiByteToWideChar(CP_ACP, 0, className, -1, classId, 64);
        if (SUCCEEDED(sys::CLSIDFromString(classId, &clsid))) {
            // Called by the system, which cannot pass an exception through:
            // out of memory the host stays empty, as when the control fails.
            auto* site = new (std::nothrow) ControlSite(hWnd);
            // The site is stored only when the control was created; otherwise its first reference
            // is released, which deletes it unless the control took one of its own.
            if (site != nullptr && site->CreateControl(clsid))
                ::SetWindowLongPtrA(hWnd, 0, reinterpret_cast<LONG_PTR>(site));
            else if (site != nullptr)
                site->Release();
        }
        break;
    }
    case WM_SIZE:
        if (ControlSite* site = SiteOf(hWnd))
            site->Resize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_DESTROY:
        if (ControlSite* site = SiteOf(hWnd)) {
            ::SetWindowLongPtrA(hWnd, 0, 0);
            site->Close();
            site->Release();
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

bool IsHostWindow(HWND hWnd) {
    // Matches on the class procedure, so SiteOf never reads the extra bytes of another window.
    return hWnd != nullptr &&
           reinterpret_cast<WNDPROC>(::GetClassLongPtrA(hWnd, GCLP_WNDPROC)) == HostWindowProc;
}

// Registers the host window class named `classId` unless it exists.
void RegisterHostClass(const char* classId) {
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{sizeof(existing)};
    // An existing class of that name is kept as it is.
    if (::GetClassInfoExA(module, classId, &existing))
        return;
    WNDCLASSEXA host{sizeof(host)};
    host.lpfnWndProc = HostWindowProc;
    host.cbWndExtra = sizeof(ControlSite*);
    host.hInstance = module;
    host.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    host.lpszClassName = classId;
    ::RegisterClassExA(&host);
}

// The class id texts of the ActiveX controls an extended dialog template
// names, in template order (at most `capacity`).
int FindControlClassIds(const void* dialogTemplate, DWORD size, char (*classIds)[40], int capacity) {
    TemplateReader in(dialogTemplate, size);
    // An extended template begins with version 1 and signature 0xFFFF; any other yields no class
    // ids.
    if (in.Word() != 1 || in.Word() != 0xFFFF)
        return 0; // not an extended template
    in.Skip(8);   // help id, extended style
    uint32_t style = in.Dword();
    uint16_t items = in.Word();
    in.Skip(8); // x, y, cx, cy
    // Menu, window class and title, in that order.
    in.NameOrOrdinal();
    in.NameOrOrdinal();
    in.NameOrOrdinal();
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        in.Skip(6); // point size, weight, italic, character set
        in.NameOrOrdinal();
    }
    int found = 0;
    for (uint16_t i = 0; i < items && in.Ok(); ++i) {
        in.AlignDword();
        in.Skip(24); // help id, extended style, style, x, y, cx, cy, id
        char className[40];
        // A braced class id text is 38 characters, so it fits with its terminator; longer names
        // are cut.
        in.NameOrOrdinal(className, sizeof(className));
        in.NameOrOrdinal();
        // The word gives the creation data's byte count, and that many bytes follow.
        in.Skip(in.Word()); // creation data
        // Only names beginning with '{' count; once capacity is reached the rest are skipped,
        // though the scan goes on.
        if (in.Ok() && className[0] == '{' && found < capacity)
            std::memcpy(classIds[found++], className, sizeof(className));
    }
    return found;
}

} // namespace

BOOL AfxEnableControlContainer() {
    g_hostingEnabled = true;
    return TRUE;
}

void AfxPrepareControlHosts(const void* dialogTemplate, DWORD size) {
    if (!g_hostingEnabled)
        return;
    // At most 16 controls per template get a host class here.
    char classIds[16][40];
    int count = FindControlClassIds(dialogTemplate, size, classIds, 16);
    for (int i = 0; i < count; ++i)
        RegisterHostClass(classIds[i]);
}

HWND AfxCreateControlHost(REFCLSID clsid, const char* windowName, DWORD style, const RECT& rect, HWND parent,
                          UINT id) {
    if (!g_hostingEnabled)
        return nullptr;
    wchar_t wide[40] = {};
    char classId[40] = {};
    // The braced text is 39 characters with its terminator, which fits both 40-character buffers.
    if (sys::StringFromGUID2(clsid, wide, 40) == 0 ||
        ::WideCharToMultiByte(CP_ACP, 0, wide, -1, classId, sizeof(classId), nullptr, nullptr) == 0)
        return nullptr;
    RegisterHostClass(classId);
    HWND host = ::CreateWindowExA(
        0, classId, windowName, style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleA(nullptr), nullptr);
    // A host whose control failed is destroyed, so a window is returned only with a control in it.
    if (host != nullptr && AfxGetControlUnknown(host) == nullptr) {
        ::DestroyWindow(host);
        return nullptr;
    }
    return host;
}

IUnknown* AfxGetControlUnknown(HWND hWnd) {
    ControlSite* site = IsHostWindow(hWnd) ? SiteOf(hWnd) : nullptr;
    return site ? site->Control() : nullptr;
}
