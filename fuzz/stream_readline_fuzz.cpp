// Reads arbitrary bytes line by line through the shared text layer of the
// streams, narrow and UTF-16, over a memory stream. The first byte picks
// the line capacity and the flags. Every call must make progress (a reader
// that answers the same line without end is a hang), no line may be longer
// than the capacity allows, and nothing may be read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/memory_stream.h"
#include "platform/file_io.h"

namespace {

template <typename Char, typename ReadFn>
void ReadAll(const uint8_t* data, size_t size, uint32_t capacity, uint32_t flags, ReadFn read) {
  std::vector<uint8_t> copy(data, data + size);
  vl::CMemoryStream m;
  m.AttachMemory(copy.data(), static_cast<vl::DWORD>(copy.size()));
  m.Open(nullptr, vl::GENERIC_READ, 0, vl::OPEN_EXISTING, 0, nullptr);
  std::vector<Char> line(capacity + 1);
  const size_t limit = size + 2;
  for (size_t calls = 0;; ++calls) {
    if (calls > limit) std::abort();  // no progress
    vl::DWORD truncated = 0;
    const uint64_t before = m.GetPosition();
    if (!read(m, line.data(), capacity, &truncated, flags)) break;
    size_t length = 0;
    while (length <= capacity && line[length] != 0) ++length;
    if (length >= capacity) std::abort();
    if (m.GetPosition() == before) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const uint32_t capacity = 2 + (data[0] & 0x7F);
  const uint32_t flags = data[0] >> 7;
  ReadAll<char>(data + 1, size - 1, capacity, flags,
                [](vl::CMemoryStream& m, char* line, uint32_t cap, vl::DWORD* truncated, uint32_t f) {
                  return m.ReadLineA(line, cap, truncated, f);
                });
  ReadAll<char16_t>(data + 1, size - 1, capacity, flags,
                    [](vl::CMemoryStream& m, char16_t* line, uint32_t cap, vl::DWORD* truncated, uint32_t f) {
                      return m.ReadLineW(line, cap, truncated, f);
                    });
  return 0;
}
