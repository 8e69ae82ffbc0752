// Small process and path helpers of the launcher.
#pragma once

#include "framework/Strings.h"

// Ends every process whose executable file name equals `executableName`
// (case ignored) and waits for each to end; the launcher's own process only
// when `includeSelf` is set. A null name does nothing.
void TerminateProcessesByName(const char* executableName, bool includeSelf);

// Splits `path` at its last backslash: `folder` gets the text up to and with
// it, `fileName` the rest. False for a null path or one without a backslash.
bool SplitPath(const char* path, CString& folder, CString& fileName);
