// Unpacks arbitrary bytes as message texts. With bit 0 of the first byte
// clear, the rest is one packed text (bit 1 picks UTF-16 over UTF-8); with
// it set, the rest is a block of message records, indexed and every record
// found by its id decoded. The second byte picks the destination capacity.
//
// Beyond not crashing or reading outside the packed bytes and writing
// outside the destination (every buffer has exactly its capacity): the full
// length comes back whatever the capacity; a destination of that length plus
// one holds the whole text and answers complete; a smaller one holds its
// start, a terminator, and answers truncated; corrupt text answers -1 as its
// length whatever the capacity; the heap copy is the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/message_data.h"
#include "foundation/message_table.h"
#include "foundation/message_text.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

void CheckDecode(const vl::MessageRequest& request, uint8_t capSelector) {
  int32_t length = 0;
  const int32_t counted = vl::DecodeMessageTextInto(nullptr, &length, request);
  if (counted != vl::kMessageComplete && counted != vl::kMessageTruncated) {
    if (length != -1) Fail();
    int32_t cap = 1 + capSelector;
    auto dst = std::make_unique<char16_t[]>(static_cast<size_t>(cap));
    if (vl::DecodeMessageTextInto(dst.get(), &cap, request) != counted || cap != -1) Fail();
    if (vl::UnpackMessageText(request)) Fail();
    return;
  }
  if (length < 0) Fail();

  // The whole text.
  int32_t cap = length + 1;
  auto whole = std::make_unique<char16_t[]>(static_cast<size_t>(cap));
  if (vl::DecodeMessageTextInto(whole.get(), &cap, request) != vl::kMessageComplete) Fail();
  if (cap != length || whole[static_cast<size_t>(length)] != 0) Fail();

  // A smaller destination: its start and a terminator.
  int32_t smallCap = length > 0 ? 1 + capSelector % length : 0;
  if (smallCap > 0) {
    auto part = std::make_unique<char16_t[]>(static_cast<size_t>(smallCap));
    int32_t c = smallCap;
    if (vl::DecodeMessageTextInto(part.get(), &c, request) != vl::kMessageTruncated) Fail();
    if (c != length || part[static_cast<size_t>(smallCap - 1)] != 0) Fail();
    if (std::memcmp(part.get(), whole.get(), static_cast<size_t>(smallCap - 1) * sizeof(char16_t)) != 0) Fail();
  }

  const vl::HeapWideText heap = vl::UnpackMessageText(request);
  if (!heap || std::memcmp(heap.get(), whole.get(), static_cast<size_t>(length + 1) * sizeof(char16_t)) != 0)
    Fail();
}

// The byte unpacker on its own: the count is the same whatever the capacity.
void CheckUnpack(const uint8_t* packed, uint32_t length, uint8_t capSelector) {
  uint32_t produced = 0;
  const int32_t full = vl::UnpackMessageBytes(packed, length, vl::kMessageCodeTables, nullptr, 0, &produced);
  if (full != vl::kMessageTruncated && full != vl::kMessageComplete && full != vl::kMessageCorrupt &&
      full != vl::kMessageLiteralPastEnd)
    Fail();
  const uint32_t cap = 1 + capSelector;
  std::vector<uint8_t> out(cap);
  uint32_t produced2 = 0;
  const int32_t answer = vl::UnpackMessageBytes(packed, length, vl::kMessageCodeTables, out.data(), cap, &produced2);
  if (produced2 != produced) Fail();
  if (full == vl::kMessageCorrupt || full == vl::kMessageLiteralPastEnd) {
    if (answer != full) Fail();
    return;
  }
  if (answer != (produced < cap ? vl::kMessageComplete : vl::kMessageTruncated)) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 70000) return 0;
  const uint8_t mode = data[0];
  const uint8_t capSelector = data[1];
  // The packed bytes in a buffer of their exact size.
  std::vector<uint8_t> rest(data + 2, data + size);
  const uint8_t* bytes = rest.empty() ? nullptr : rest.data();

  if ((mode & 1) == 0) {
    const auto length = static_cast<uint32_t>(rest.size() > 0xFFFF ? 0xFFFF : rest.size());
    vl::MessageRequest request(1);
    request.text = bytes;
    request.packedLength = length;
    request.width = (mode & 2) ? 2 : 1;
    request.kind = 0;
    CheckDecode(request, capSelector);
    CheckUnpack(bytes, length, capSelector);
    return 0;
  }

  const vl::MessageIndex index(bytes, rest.size());
  const std::vector<uint32_t>& offsets = index.Offsets();
  if (offsets.back() > rest.size()) Fail();
  for (uint32_t i = 0; i + 1 < offsets.size(); ++i) {
    if (offsets[i + 1] - offsets[i] < vl::kMessageRecordHeader) Fail();
    const uint16_t id = static_cast<uint16_t>(bytes[offsets[i] + 2] | (bytes[offsets[i] + 3] << 8));
    vl::MessageRequest request(id);
    if (!index.Find(request)) Fail();
    if (request.text < bytes || request.text + request.packedLength > bytes + offsets[i + 1]) Fail();
    CheckDecode(request, capSelector);
  }
  vl::MessageRequest missing(0x10000);
  if (index.Find(missing)) Fail();
  return 0;
}
