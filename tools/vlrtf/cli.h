// What every subcommand of the front end shares: its arguments, the exit
// codes, reporting, number parsing and UTF-8 output.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/large_block.h"
#include "tools/vlrtf/output_file.h"

namespace vl::vlrtf {

enum ExitCode : int {
  kExitOk = 0,
  kExitFailed = 1,  // the component reported an error, or the job could not run
  kExitUsage = 2,
};

using Args = std::vector<std::string>;

struct Context {
  std::string libraryDir;  // where libvl200rtf.so and the host modules are
};

// "error NNNNN: message" on stderr; answers kExitFailed.
int ReportComponentError(uint32_t errorId, std::u16string_view message);
// "vlrtf: what" on stderr; answers kExitFailed.
int ReportFailure(const std::string& what);
// "vlrtf: what", the usage line and where the command's help is, on stderr;
// answers kExitUsage. The usage line begins with the command's name.
int ReportUsage(const std::string& what, const char* usage);
// "vlrtf: cannot read NAME: why" on stderr; answers kExitFailed.
int ReportCannotRead(const std::string& path, const std::string& why);

// A decimal or 0x-hexadecimal number that fits 32 bits; a leading '-' gives
// its two's complement (so -1 is 0xFFFFFFFF). False for anything else.
bool ParseNumber(const std::string& text, uint32_t* out);

std::string ToUtf8(std::u16string_view text);

// Writes a result to OUT ('-': standard output) through a work file that
// replaces OUT only once complete (output_file.h); 0, or the exit code
// after "vlrtf: cannot write OUT: why" on stderr.
int WriteResult(const std::string& out, std::string_view bytes);
int WriteResult(const std::string& out, const ByteSource& source);

// How messages name an input: "standard input" for "-", else the path.
std::string InputName(const std::string& path);

// Appends the whole file (standard input for "-") to *bytes, which grows
// once by the size of a regular file. False when it
// cannot be opened or read, with the system's reason in *why ("No such file
// or directory", "Is a directory", ...).
bool ReadInput(const std::string& path, std::string* bytes, std::string* why);
// The bytes of a conversion's input, which may run to many megabytes: held
// in large blocks (platform/large_block.h), so that reading a large file
// fills fresh memory a huge page at a time rather than a page at a time.
using InputBytes = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;
bool ReadInput(const std::string& path, InputBytes* bytes, std::string* why);

}  // namespace vl::vlrtf
