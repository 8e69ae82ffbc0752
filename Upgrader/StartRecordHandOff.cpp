// The shared-memory hand-off of a start record to the game: a named mapping
// that holds the record and two named events, "Req" set by the launcher when
// the record is there and "Ack" set by the game once it has it.
#include "Upgrader/EngineStarter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A new named event; none when the name was already taken, as the game
// opens what the launcher created and nobody else may set it.
HANDLE CreateOwnEvent(const char* name) {
    HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, name);
    if (event != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(event);
        return nullptr;
    }
    return event;
}

} // namespace

void CEngineStarter::MakeObjectNames() {
    std::snprintf(m_szMappingName, sizeof(m_szMappingName), "%s%d", kStartRecordPrefix, std::rand() % 100);
    std::snprintf(m_szReqEventName, sizeof(m_szReqEventName), "%s%s", m_szMappingName, "Req");
    std::snprintf(m_szAckEventName, sizeof(m_szAckEventName), "%s%s", m_szMappingName, "Ack");
}

bool CEngineStarter::CreateEvents() {
    // Without names the game could find nothing.
    if (m_szReqEventName[0] == '\0' || m_szAckEventName[0] == '\0')
        return false;
    m_hReqEvent = CreateOwnEvent(m_szReqEventName);
    if (m_hReqEvent == nullptr)
        return false;
    m_hAckEvent = CreateOwnEvent(m_szAckEventName);
    return m_hAckEvent != nullptr;
}

bool CEngineStarter::SendStartRecord(const LAUNCHER_START_RECORD* record, DWORD ackTimeoutMs) {
    bool written = false;
    if (record != nullptr && m_hReqEvent != nullptr && m_hAckEvent != nullptr && m_hMapping == nullptr &&
        m_szMappingName[0] != '\0') {
        m_hMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(*record),
                                          m_szMappingName);
        // A mapping of that name made by someone else is not written.
        if (m_hMapping != nullptr && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            void* view = ::MapViewOfFile(m_hMapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(*record));
            if (view != nullptr) {
                std::memcpy(view, record, sizeof(*record));
                written = ::UnmapViewOfFile(view) != 0;
            }
        }
    }
    if (written && ::SetEvent(m_hReqEvent) &&
        ::WaitForSingleObject(m_hAckEvent, ackTimeoutMs) == WAIT_OBJECT_0) {
        ::CloseHandle(m_hMapping);
        m_hMapping = nullptr;
        return true;
    }
    CloseHandles();
    return false;
}
