// The thread's last error number, as GetLastError/SetLastError keep it, and
// the mapping of POSIX errno values to the Windows numbers the component
// reports.
#pragma once

#include "platform/win_types.h"

namespace vl {

DWORD GetLastError();
void SetLastError(DWORD code);

// The Windows error number for an errno value (ERROR_GEN_FAILURE for one
// without a counterpart; 0 for 0).
DWORD ErrorFromErrno(int err);

// SetLastError(ErrorFromErrno(err)); answers the number set.
DWORD SetLastErrorFromErrno(int err);

}  // namespace vl
