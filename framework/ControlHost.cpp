#include "framework/ControlHost.h"

#include <ole2.h>

#include <cstdint>
#include <cstring>

namespace {

bool g_hostingEnabled = false;

// Reads an extended dialog template within its size.
class TemplateReader {
public:
    TemplateReader(const void* data, DWORD size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    bool Ok() const { return m_ok; }
    void Skip(size_t bytes) { Take(bytes); }
    uint16_t Word() {
        const uint8_t* at = Take(2);
        return at ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
    }
    uint32_t Dword() {
        uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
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
        for (uint16_t unit = first; m_ok && unit != 0; unit = Word()) {
            if (text != nullptr && length + 1 < capacity) {
                text[length++] = unit < 0x80 ? static_cast<char>(unit) : '?';
                text[length] = '\0';
            }
        }
    }

private:
    const uint8_t* Take(size_t bytes) {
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

LRESULT CALLBACK HostWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The class id texts of the ActiveX controls an extended dialog template
// names, in template order (at most `capacity`).
int FindControlClassIds(const void* dialogTemplate, DWORD size, char (*classIds)[40], int capacity) {
    TemplateReader in(dialogTemplate, size);
    if (in.Word() != 1 || in.Word() != 0xFFFF)
        return 0; // not an extended template
    in.Skip(8);   // help id, extended style
    uint32_t style = in.Dword();
    uint16_t items = in.Word();
    in.Skip(8); // x, y, cx, cy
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
        in.NameOrOrdinal(className, sizeof(className));
        in.NameOrOrdinal();
        in.Skip(in.Word()); // creation data
        if (in.Ok() && className[0] == '{' && found < capacity)
            std::memcpy(classIds[found++], className, sizeof(className));
    }
    return found;
}

} // namespace

BOOL AfxEnableControlContainer() {
    if (!g_hostingEnabled && SUCCEEDED(::OleInitialize(nullptr)))
        g_hostingEnabled = true;
    return g_hostingEnabled;
}

void AfxPrepareControlHosts(const void* dialogTemplate, DWORD size) {
    if (!g_hostingEnabled)
        return;
    char classIds[16][40];
    int count = FindControlClassIds(dialogTemplate, size, classIds, 16);
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    for (int i = 0; i < count; ++i) {
        WNDCLASSEXA existing{sizeof(existing)};
        if (::GetClassInfoExA(module, classIds[i], &existing))
            continue;
        WNDCLASSEXA host{sizeof(host)};
        host.lpfnWndProc = HostWindowProc;
        host.hInstance = module;
        host.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
        host.lpszClassName = classIds[i];
        ::RegisterClassExA(&host);
    }
}
