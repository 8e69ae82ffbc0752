/*
 * Converts room info, member info and messages between the chat-room and channel records, one
 * direction per function or constructor, and joins character names into a text buffer. The info
 * constructors and assignments share FillChatRoomInfoEx and FillClientChannelInfo. Keys are built
 * with KSJoinKey and split with KSKeyHigh and KSKeyLow, and message kinds travel as reserved names
 * in the chat-room form.
 */
#include "Upgrader/kit/model/KSChatRoomRecords.h"

#include "Upgrader/kit/platform/Platform.h"

#include <cstring>

namespace {

// The names a chat line carries for a notice and a system message; a chat
// line named "_OPEN_" is a notice too.
constexpr char kNoticeMarker[] = "_NOTICE_";
constexpr char kSystemMarker[] = "_SYSTEM_";
constexpr char kOpenMarker[] = "_OPEN_";

// The user keys and values that the two families build from a 32-bit
// number: the number in the high word over 0x10000.
constexpr int32_t kNumberKeyLow = 0x10000;

bool SameText(const char* left, const char* right) {
    return ksplat::CompareLocale(left, right) == 0;
}

// Appends `text` and its terminator at `used` when they fit in `size`.
int AppendString(char* buffer, uint32_t size, const char* text, uint32_t& used) {
    const size_t length = std::strlen(text);
    // The check leaves room for the terminator: with size 8 and used 5, a one-byte text fits
    // because 5+1 < 8. used advances only by the length, so the next append overwrites the
    // terminator.
    if (used + length >= size)
        return 0;
    std::memcpy(buffer + used, text, length + 1);
    used += static_cast<uint32_t>(length);
    return 1;
}

} // namespace

// For example, 0x0112 maps to 0x0A04; 0x0151 and every unlisted code give 0x0A00.
uint32_t MapGameCode(uint32_t gameCode) {
    switch (gameCode) {
    case 0x0101:
        return 0x0A01;
    case 0x0102:
        return 0x0A02;
    case 0x0111:
        return 0x0A03;
    case 0x0112:
        return 0x0A04;
    case 0x0121:
        return 0x0A05;
    case 0x0122:
        return 0x0A06;
    case 0x0131: // Iron Vale
        return 0x0A07;
    case 0x0141:
        return 0x0A08;
    case 0x0151: // shares the default group
    default:
        return 0x0A00;
    }
}

// When called from the assignment operator, members not written here keep their previous values.
// m_nField1 and m_nField3 cross over between the two records.
void FillChatRoomInfoEx(const CKSClientChannelInfo& source, CKSChatRoomInfoEx& target) {
    target.m_nField1 = source.m_nField3;
    target.m_nRoomKey =
        KSJoinKey(MapGameCode(source.m_nGameCode), static_cast<int32_t>(source.m_nRoomKeyLow));
    target.m_nField3 = source.m_nField1;
    target.m_nGameCode = source.m_nGameCode;
    kit::CopyText(target.m_szField5, source.m_strField13.GetString());
    kit::CopyText(target.m_szField6, source.m_strField6.GetString());
    target.m_nField8 = source.m_nField8;
    target.m_nField9 = source.m_nField9;
    kit::CopyText(target.m_szField10, source.m_strField7.GetString());
    // Builds the key from m_nField10 with kNumberKeyLow; FillClientChannelInfo recovers m_nField10
    // with KSKeyHigh.
    target.m_nField11 = KSJoinKey(source.m_nField10, kNumberKeyLow);
    target.m_nField12 = source.m_nField14;
    target.m_nField13 = source.m_nField15;
}

void FillClientChannelInfo(const CKSChatRoomInfoEx& source, CKSClientChannelInfo& target) {
    target.m_nField3 = source.m_nField1;
    target.m_nGameCode = source.m_nGameCode;
    target.m_nField5 = KSKeyHigh(source.m_nRoomKey);
    target.m_strField6 = source.m_szField6;
    target.m_strField7 = source.m_szField10;
    target.m_nField8 = source.m_nField8;
    target.m_nField9 = source.m_nField9;
    target.m_nField10 = KSKeyHigh(source.m_nField11);
    target.m_nRoomKeyLow = KSKeyLow(source.m_nRoomKey);
    target.m_strField13 = source.m_szField5;
    target.m_nField14 = source.m_nField12;
    target.m_nField15 = source.m_nField13;
}

CKSChatRoomInfoEx::CKSChatRoomInfoEx(const CKSClientChannelInfo& channel) {
    FillChatRoomInfoEx(channel, *this);
}

CKSChatRoomInfoEx& CKSChatRoomInfoEx::operator=(const CKSClientChannelInfo& channel) {
    FillChatRoomInfoEx(channel, *this);
    return *this;
}

CKSClientChannelInfo::CKSClientChannelInfo(const CKSChatRoomInfoEx& room) {
    FillClientChannelInfo(room, *this);
}

CKSClientChannelInfo& CKSClientChannelInfo::operator=(const CKSChatRoomInfoEx& room) {
    FillClientChannelInfo(room, *this);
    return *this;
}

CKSChatRoomInfo& CKSChatRoomInfo::operator=(const CKSChatRoomInfoEx& source) {
    m_nField1 = source.m_nField1;
    m_nField2 = KSKeyLow(source.m_nRoomKey);
    m_nField3 = source.m_nField3;
    m_nGameCode = source.m_nGameCode;
    kit::CopyText(m_szField4, source.m_szField5);
    kit::CopyText(m_szField5, source.m_szField6);
    m_nField6 = source.m_nField7;
    m_nField7 = source.m_nField8;
    m_nField8 = source.m_nField9;
    kit::CopyText(m_szField9, source.m_szField10);
    m_nField10 = source.m_nField11;
    m_nField11 = source.m_nField12;
    m_nField12 = source.m_nField13;
    // Only levels 1 to 5 are kept, with level n in slot n-1. Other levels are skipped, and a
    // repeated level is overwritten by the later entry.
    for (const CKSGuildMemberLevelInfo& text : source.m_texts)
        if (text.m_byLevel >= 1 && text.m_byLevel <= 5)
            kit::CopyText(m_aszText[text.m_byLevel - 1], text.m_szText);
    return *this;
}

CKSChatRoomMemberInfo::CKSChatRoomMemberInfo(const CKSChannelMemberInfo& member, uint32_t value) {
    m_nUserKey = KSJoinKey(member.m_nUserKeyHigh, kNumberKeyLow);
    kit::CopyText(m_szName, member.m_strName.GetString());
    m_nField29 = value;
    m_nField30 = member.m_nField2;
    m_nField33 = member.m_nField5;
}

CKSChannelMemberInfo::CKSChannelMemberInfo(const CKSChatRoomMemberInfo& member)
    : m_nUserKeyHigh(KSKeyHigh(member.m_nUserKey)), m_nField2(member.m_nField30),
      m_nField5(member.m_nField33) {
    m_strName = member.m_szName;
}

CKSChatMessage::CKSChatMessage(const CKSChannelMessage& message, uint32_t value)
    : m_nField1(value), m_nField2(message.m_nField3), m_nField8(message.m_nField9) {
    // Notice and system kinds replace the sender's name with their marker; any other kind keeps
    // the sender's name.
    const char* name = message.m_nKind == CKSChannelMessage::kNotice   ? kNoticeMarker
                       : message.m_nKind == CKSChannelMessage::kSystem ? kSystemMarker
                                                                       : message.m_strName.GetString();
    kit::CopyText(m_szName, name);
    kit::CopyText(m_szField7, message.m_strField7.GetString());
}

CKSChannelMessage::CKSChannelMessage(const CKSChatMessage& message, uint32_t value)
    : m_nField2(value), m_nField3(message.m_nField2), m_nField9(message.m_nField8) {
    // Only these names set m_nKind; other names leave it as constructed. m_strName takes the
    // marker text either way.
    if (SameText(message.m_szName, kSystemMarker))
        m_nKind = kSystem;
    else if (SameText(message.m_szName, kNoticeMarker) || SameText(message.m_szName, kOpenMarker))
        m_nKind = kNotice;
    m_strName = message.m_szName;
    m_strField7 = message.m_szField7;
}

// For example, "Ann" and "Bo" into 8 bytes give "Ann;Bo" and return 1. Into 6 bytes, "Bo" no
// longer fits, so 0 is returned with "Ann;" left in the buffer. An empty list, or a list of only
// empty names, returns 0.
int JoinCharacterNames(const std::vector<CKSCharacter>& characters, char* buffer, uint32_t size) {
    uint32_t used = 0;
    for (const CKSCharacter& character : characters) {
        // The separator is skipped while nothing has been written, so leading empty names add no
        // ';'.
        if (used != 0 && !AppendString(buffer, size, ";", used))
            return 0;
        if (!AppendString(buffer, size, character.m_szName, used))
            return 0;
    }
    return used != 0 ? 1 : 0;
}
