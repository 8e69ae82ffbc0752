// The shared-memory hand-off of the start record, with a test thread playing
// the game: it opens the named objects, reads the record and acknowledges.
#include "Upgrader/EngineStarter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Upper bound in milliseconds for both the game thread's wait on the request event and the
// starter's wait for the acknowledgement, so a broken hand-off fails the test instead of hanging
// it.
constexpr DWORD kBound = 10000; // ms

// Gives every byte of abData its own position-based value, i*7+3 cut to 8 bits: byte 0 is 3, byte
// 1 is 10, byte 37 is 262 mod 256 = 6. A copy that is shifted or cut short then fails the memcmp.
LAUNCHER_START_RECORD PatternRecord() {
    LAUNCHER_START_RECORD record;
    for (size_t i = 0; i < sizeof(record.abData); ++i)
        record.abData[i] = static_cast<uint8_t>(i * 7 + 3);
    return record;
}

// The game's side: waits for "Req", copies the mapping's 536 bytes and sets
// "Ack".
struct Game {
    // Set only when the view was mapped and copied; the test asserts it before comparing
    // `received`.
    bool tookRecord = false;
    // Starts all zero, so a failed copy never compares equal to the pattern by chance.
    LAUNCHER_START_RECORD received{};

    // Takes the names by value because it runs on its own std::thread. It opens the mapping only
    // after the request event fires within kBound. It sets the acknowledgement whether or not the
    // copy worked, so a failure shows up as tookRecord false and not as a timeout.
    void Run(std::string mapping, std::string req, std::string ack) {
        // SYNCHRONIZE is the right needed to wait on the request; EVENT_MODIFY_STATE is the right
        // SetEvent needs on the acknowledgement.
        HANDLE reqEvent = ::OpenEventA(SYNCHRONIZE, FALSE, req.c_str());
        HANDLE ackEvent = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, ack.c_str());
        if (reqEvent != nullptr && ackEvent != nullptr &&
            ::WaitForSingleObject(reqEvent, kBound) == WAIT_OBJECT_0) {
            HANDLE shared = ::OpenFileMappingA(FILE_MAP_READ, FALSE, mapping.c_str());
            if (shared != nullptr) {
                // Maps read-only and only sizeof(received) bytes, the size of one record.
                if (const void* view = ::MapViewOfFile(shared, FILE_MAP_READ, 0, 0, sizeof(received))) {
                    std::memcpy(&received, view, sizeof(received));
                    ::UnmapViewOfFile(view);
                    tookRecord = true;
                }
                ::CloseHandle(shared);
            }
            ::SetEvent(ackEvent);
        }
        // Either open may fail on its own, so each handle is closed only if it was obtained.
        if (reqEvent != nullptr)
            ::CloseHandle(reqEvent);
        if (ackEvent != nullptr)
            ::CloseHandle(ackEvent);
    }
};

TEST(StartRecordHandOff, NamesArePrefixNumberAndSuffixes) {
    // Seeds rand the same way twice: once to predict the number, once so MakeObjectNames draws
    // that same number. With N = rand() % 100 (0..99), the expected names are the prefix plus N,
    // then that plus "Req" and plus "Ack".
    for (unsigned seed : {1u, 7u, 12345u}) {
        std::srand(seed);
        const int number = std::rand() % 100;
        std::srand(seed);
        CEngineStarter starter;
        starter.MakeObjectNames();
        const std::string mapping = "From_Ironvale_Launcher" + std::to_string(number);
        EXPECT_EQ(starter.m_szMappingName, mapping);
        EXPECT_EQ(starter.m_szReqEventName, mapping + "Req");
        EXPECT_EQ(starter.m_szAckEventName, mapping + "Ack");
    }
}

// The events must exist before the thread starts, or its OpenEventA calls fail. SendStartRecord
// must then fill the mapping, signal Req, and return true once Ack arrives within kBound.
TEST(StartRecordHandOff, TheGameReceivesTheRecordAndAcknowledges) {
    CEngineStarter starter;
    starter.MakeObjectNames();
    ASSERT_TRUE(starter.CreateEvents());
    Game game;
    // The thread gets its own string copies of the three names.
    std::thread thread(&Game::Run, &game, std::string(starter.m_szMappingName),
                       std::string(starter.m_szReqEventName), std::string(starter.m_szAckEventName));
    const LAUNCHER_START_RECORD record = PatternRecord();
    EXPECT_TRUE(starter.SendStartRecord(&record, kBound));
    // Joined before reading `game`, so its fields are read only after the thread has finished.
    thread.join();
    ASSERT_TRUE(game.tookRecord);
    EXPECT_EQ(std::memcmp(&game.received, &record, sizeof(record)), 0);
    // The mapping is closed; the events stay until CloseHandles.
    EXPECT_EQ(starter.m_hMapping, nullptr);
    EXPECT_NE(starter.m_hReqEvent, nullptr);
    EXPECT_NE(starter.m_hAckEvent, nullptr);
    starter.CloseHandles();
    // With every handle closed the named mapping is gone, so opening it by name fails.
    EXPECT_EQ(::OpenFileMappingA(FILE_MAP_READ, FALSE, starter.m_szMappingName), nullptr);
}

// Nobody acknowledges within 200 ms, so SendStartRecord gives up and releases the mapping and both
// events; no named object survives.
TEST(StartRecordHandOff, NoAcknowledgementClosesEverything) {
    CEngineStarter starter;
    starter.MakeObjectNames();
    ASSERT_TRUE(starter.CreateEvents());
    const LAUNCHER_START_RECORD record = PatternRecord();
    EXPECT_FALSE(starter.SendStartRecord(&record, 200));
    EXPECT_EQ(starter.m_hMapping, nullptr);
    EXPECT_EQ(starter.m_hReqEvent, nullptr);
    EXPECT_EQ(starter.m_hAckEvent, nullptr);
    EXPECT_EQ(::OpenFileMappingA(FILE_MAP_READ, FALSE, starter.m_szMappingName), nullptr);
    EXPECT_EQ(::OpenEventA(SYNCHRONIZE, FALSE, starter.m_szReqEventName), nullptr);
}

// Each block uses a fresh starter. A zero timeout is enough because every case must fail before
// any wait.
TEST(StartRecordHandOff, RefusesMissingPiecesAndNamesTakenByOthers) {
    const LAUNCHER_START_RECORD record = PatternRecord();
    {
        // Without MakeObjectNames there are no names, so neither the events nor a record can be
        // made.
        CEngineStarter starter; // no names
        EXPECT_FALSE(starter.CreateEvents());
        EXPECT_FALSE(starter.SendStartRecord(&record, 0));
    }
    {
        CEngineStarter starter; // no events
        starter.MakeObjectNames();
        EXPECT_FALSE(starter.SendStartRecord(&record, 0));
        // Missing events stop the send before the mapping is created.
        EXPECT_EQ(::OpenFileMappingA(FILE_MAP_READ, FALSE, starter.m_szMappingName), nullptr);
    }
    {
        CEngineStarter starter; // no record
        starter.MakeObjectNames();
        ASSERT_TRUE(starter.CreateEvents());
        // A null record fails too, and it also releases the events already created.
        EXPECT_FALSE(starter.SendStartRecord(nullptr, 0));
        EXPECT_EQ(starter.m_hReqEvent, nullptr);
    }
    // Someone else holds one of the two event names with a manual-reset, signalled event;
    // CreateEvents must refuse the existing name, not share it. CloseHandles then releases
    // whatever the starter did create.
    for (bool takeAck : {false, true}) {
        CEngineStarter starter;
        starter.MakeObjectNames();
        HANDLE squatter = ::CreateEventA(nullptr, TRUE, TRUE,
                                         takeAck ? starter.m_szAckEventName : starter.m_szReqEventName);
        ASSERT_NE(squatter, nullptr);
        EXPECT_FALSE(starter.CreateEvents()) << takeAck;
        starter.CloseHandles();
        ::CloseHandle(squatter);
    }
    {
        // A mapping of that name made by someone else keeps its content, and
        // the game is not told.
        CEngineStarter starter;
        starter.MakeObjectNames();
        ASSERT_TRUE(starter.CreateEvents());
        HANDLE squatter = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                               starter.m_szMappingName);
        ASSERT_NE(squatter, nullptr);
        HANDLE req = ::OpenEventA(SYNCHRONIZE, FALSE, starter.m_szReqEventName);
        ASSERT_NE(req, nullptr);
        EXPECT_FALSE(starter.SendStartRecord(&record, 0));
        // Req was never set, so a waiting game would not read the foreign mapping.
        EXPECT_EQ(::WaitForSingleObject(req, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        auto* view = static_cast<const uint8_t*>(::MapViewOfFile(squatter, FILE_MAP_READ, 0, 0, 0));
        ASSERT_NE(view, nullptr);
        // A pagefile-backed mapping starts zero-filled; zeros here show that SendStartRecord wrote
        // nothing into it.
        EXPECT_EQ(view[0], 0);
        EXPECT_EQ(view[1], 0);
        ::UnmapViewOfFile(view);
        ::CloseHandle(req);
        ::CloseHandle(squatter);
    }
}

} // namespace
