// Every family header, compiled once on its own.
#include "Upgrader/kit/model/KSLauncherFuncs.h"
