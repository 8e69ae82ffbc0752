// The kit's process-wide character record, constructed with the program's
// other static objects at start-up and there until exit.
//
// Nothing in the program names it, and a linker takes an object out of a
// static library only for a name that is needed: in iv_kit_model it would be
// left out. This source is therefore an object library of its own
// (iv_kit_character), whose object a program that links it always gets; the
// launcher links it.
#include "Upgrader/kit/model/KSFriendRecords.h"

CKSCharacter g_KSCharacter;
