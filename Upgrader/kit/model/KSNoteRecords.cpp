/*
 * Converts a note between its flat form and its character form. Assignment from the flat form
 * copies the numbers, time and texts, moves the named character's fields into m_character, and
 * turns the name list into characters through BuildCharacterList. The flat form's constructor
 * joins the list back into names with JoinCharacterNames.
 */
#include "Upgrader/kit/model/KSNoteRecords.h"

#include "Upgrader/kit/model/KSChatRoomRecords.h"

CKSNoteInfo2& CKSNoteInfo2::operator=(const CKSNoteInfo& source) {
    m_nField1 = source.m_nField1;
    m_nField2 = source.m_nField2;
    m_nField3 = source.m_nField3;
    m_time = source.m_time;
    // Fields 5 and 6 are set to 0 rather than taken from the flat note, so the flat note's byte
    // field 6 is not carried over.
    m_nField5 = 0;
    m_nField6 = 0;
    kit::CopyText(m_szField7, source.m_szField11);
    kit::CopyText(m_szField8, source.m_szField12);
    kit::CopyText(m_szField9, source.m_szField13);
    kit::CopyText(m_character.m_szField1, source.m_szCharacterName);
    m_character.m_nValue = source.m_nCharacterCode;
    m_character.m_nField3 = source.m_nCharacterValue;
    kit::CopyText(m_character.m_szName, source.m_szCharacterSecondName);
    BuildCharacterList(source.m_szNameList, m_characterList, source.m_nCharacterCode);
    return *this;
}

void CKSNoteInfo2::SetFirstCharacter(const CKSCharacter& character) {
    if (m_characterList.empty())
        m_characterList.push_back(character);
    else
        m_characterList.front() = character;
}

// In this direction the flat form's field 6 takes the character form's field 5, and the avatar
// stays at its default.
CKSNoteInfo::CKSNoteInfo(const CKSNoteInfo2& source)
    : m_nField1(source.m_nField1), m_nField2(source.m_nField2), m_nField3(source.m_nField3),
      m_nCharacterCode(source.m_character.m_nValue), m_nCharacterValue(source.m_character.m_nField3),
      m_nField6(source.m_nField5), m_time(source.m_time) {
    // Stops at the first name that no longer fits, keeping those before it.
    JoinCharacterNames(source.m_characterList, m_szNameList, sizeof m_szNameList);
    kit::CopyText(m_szCharacterName, source.m_character.m_szField1);
    kit::CopyText(m_szCharacterSecondName, source.m_character.m_szName);
    kit::CopyText(m_szField11, source.m_szField7);
    kit::CopyText(m_szField12, source.m_szField8);
    kit::CopyText(m_szField13, source.m_szField9);
}
