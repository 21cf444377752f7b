// RTF as the tokenizer sees it, one event a line: what the command
// "vlrtf tokens FILE.rtf" prints. The events come from CRtfEventRecorder
// (every word claimed, the usual readings taken).
#pragma once
#include <cstdint>
#include <string>

namespace vl {

// Tokenizes `size` bytes and appends the event lines to `out`. Answers the
// exit status: 0 when the run succeeded, 2 when it failed, with
// "error: <reason>" appended to `error`.
int32_t DumpRtfTokens(const void* data, uint32_t size, std::string& out, std::string& error);
// The same for a file, read in chunks; a file that cannot be opened fails
// with "error: NoInput".
int32_t DumpRtfTokenFile(const char16_t* path, std::string& out, std::string& error);

}  // namespace vl
