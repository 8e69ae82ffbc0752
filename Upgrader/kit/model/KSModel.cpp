// Every family header, compiled once on its own.
#include "Upgrader/kit/model/KSFriendRecords.h"
#include "Upgrader/kit/model/KSGuildRecords.h"
#include "Upgrader/kit/model/KSLauncherFuncs.h"
#include "Upgrader/kit/model/KSMyInfoFuncs.h"
#include "Upgrader/kit/model/KSUserInfo.h"
