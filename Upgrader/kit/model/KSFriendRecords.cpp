/*
 * Splits a ';'-separated list of names into character records, each stamped with the same value.
 */
#include "Upgrader/kit/model/KSFriendRecords.h"

#include "Upgrader/kit/core/KSFixedString.h"

#include <string>

int BuildCharacterList(const char* names, std::vector<CKSCharacter>& out, uint32_t value) {
    out.clear();
    static const std::string separators(";");
    // A null pointer is split as an empty string instead of being read.
    for (const std::string& name : SplitString(names != nullptr ? names : "", separators)) {
        CKSCharacter character;
        character.m_nValue = value;
        kit::CopyText(character.m_szName, name.c_str());
        out.push_back(character);
    }
    return out.empty() ? 0 : 1;
}
