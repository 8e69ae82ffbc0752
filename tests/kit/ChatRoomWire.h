// The chat-room and channel records as default objects send them nested,
// typed by hand, for the request and event tests.
#pragma once

#include "tests/kit/ModelTestUtil.h"

#include <string>

namespace kittest::chatroom {

// n zero bytes as hex.
inline std::string Z(size_t n) {
    return Hex(Zeros(n));
}

inline const std::string kRoom = "01 01 69 72 30 00 00 00 " + Z(48);
inline const std::string kRoomEx = "01 01 65 72 37 00 00 00 " + Z(55);
inline const std::string kMember =
    "01 03 69 75 93 01 00 00 " + Z(55) + " 01 02 69 61 3a 01 00 00 " + Z(314) + " " + Z(26);
inline const std::string kChat = "01 01 6d 63 1d 00 00 00 " + Z(8) + " 01 01 69 61 05 00 00 00 " + Z(13);
inline const std::string kClientChannel = "01 02 69 68 33 00 00 00 " + Z(43) + " 04 00 00 00 00 00 00 00";
inline const std::string kChannelMember = "01 01 6d 68 0e 00 00 00 " + Z(14);
inline const std::string kChannelMessage = "01 01 73 68 1b 00 00 00 " + Z(27);

} // namespace kittest::chatroom
