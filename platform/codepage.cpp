#include "platform/codepage.h"

#include "platform/last_error.h"

// Placeholder until the codecs land.
namespace vl {

int32_t MultiByteToWideChar(UINT, DWORD, const char*, int32_t, char16_t*, int32_t) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}
int32_t WideCharToMultiByte(UINT, DWORD, const char16_t*, int32_t, char*, int32_t, const char*, BOOL*) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}
void SetCurrentCodePageSource(CodePageSource, void*) {}
UINT GetACP() { return 1252; }
UINT ResolveCodePage(UINT codePage) { return codePage; }
BOOL IsValidCodePage(UINT) { return 0; }
BOOL IsDBCSLeadByteEx(UINT, BYTE) { return 0; }
UINT MaxCharSize(UINT) { return 0; }

}  // namespace vl
