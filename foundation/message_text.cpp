/*
 * Turns packed message records into finished UTF-16 text in stages. A descriptor's lookup yields a
 * request, Unpacker expands its symbols into bytes through ByteSink, and those bytes are decoded
 * as UTF-8 or UTF-16 into a template. The template is then expanded with the caller's arguments
 * and stored in a CPlainString. Decoding errors travel as kMessage codes up to UnpackMessageText,
 * above which callers see only success or failure.
 */
#include "foundation/message_text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/message_data.h"
#include "foundation/module_descriptor.h"
#include "platform/codepage.h"

namespace vl {

namespace {

constexpr int kTableCount = 4;
constexpr int kShiftLast = 3;
constexpr int kLockFirst = 4;
constexpr int kLockLast = 7;
constexpr int kFirstByteSymbol = 8;
constexpr int kLastSymbol = 39;
constexpr int kEscapeTable = 3;
constexpr int kEscapeByte = 38;
constexpr int kEscapeRun = 39;
constexpr uint32_t kUtf8 = 65001;
constexpr uint32_t kStackScratch = 256;

// Output of the unpacker: counts every byte, writes while there is room.
class ByteSink {
 public:
  ByteSink(uint8_t* out, uint32_t capacity) : m_out(out), m_capacity(capacity) {}
  void Put(uint8_t b) {
    // The last byte is kept back for the terminator, while counting goes on past the end. With
    // capacity 4, three bytes are stored; a fourth is only counted and makes Finish answer false.
    if (m_capacity > 0 && m_count < m_capacity - 1) m_out[m_count] = b;
    ++m_count;
  }
  // Terminates the output; true when everything fitted.
  bool Finish() {
    if (m_count < m_capacity) {
      m_out[m_count] = 0;
      return true;
    }
    if (m_capacity > 0) m_out[m_capacity - 1] = 0;
    return false;
  }
  uint32_t Count() const { return m_count; }

 private:
  uint8_t* m_out;
  uint32_t m_capacity;
  uint32_t m_count = 0;
};

class Unpacker {
 public:
  Unpacker(const uint8_t* packed, uint32_t length, const uint8_t (*tables)[32], ByteSink& sink)
      : m_packed(packed), m_length(length), m_tables(tables), m_sink(sink) {}

  int32_t Run() {
    // m_position never passes m_length, so the unsigned subtraction cannot wrap.
    while (m_length - m_position >= 2) {
      uint8_t b0 = m_packed[m_position];
      uint8_t b1 = m_packed[m_position + 1];
      m_position += 2;
      if (b0 == 0 || b1 == 0) return kMessageCorrupt;
      // Neither byte may be 0, so v starts at 0 for the pair 1, 1. The pair 52, 166 gives 13260 +
      // 166 - 256 = 13170, which splits into symbols 8, 9 and 10. The largest pair gives 65024,
      // whose first symbol is 40, and Symbol rejects that.
      int v = 255 * b0 + b1 - 256;
      const int symbols[3] = {v / 1600, (v % 1600) / 40, v % 40};
      for (int s : symbols) {
        bool escaped = false;
        int32_t answer = Symbol(s, &escaped);
        if (answer != kMessageComplete) return answer;
        if (escaped) break;  // the rest of the pair is dropped
      }
    }
    if (m_length - m_position == 1) {
      int s = static_cast<int>(m_packed[m_position++]) - 1;
      bool escaped = false;
      // An escape here has no packed bytes left to read and ends as kMessageLiteralPastEnd. A
      // final byte of 0 gives symbol -1, which is corrupt.
      return Symbol(s, &escaped);
    }
    return kMessageComplete;
  }

 private:
  int32_t Symbol(int s, bool* escaped) {
    if (s < 0 || s > kLastSymbol) return kMessageCorrupt;
    if (s <= kShiftLast) {
      m_shift = s;
      return kMessageComplete;
    }
    if (s <= kLockLast) {
      m_locked = s - kLockFirst;
      m_shift = -1;
      return kMessageComplete;
    }
    int table = m_shift >= 0 ? m_shift : m_locked;
    // The shift is used up even when the symbol turns out to be an escape; the locked table stays.
    m_shift = -1;
    if (table == kEscapeTable && (s == kEscapeByte || s == kEscapeRun)) {
      *escaped = true;
      // Run has already moved past the whole pair, so the literal bytes start at m_position.
      return s == kEscapeByte ? LiteralByte() : LiteralRun();
    }
    m_sink.Put(m_tables[table][s - kFirstByteSymbol]);
    return kMessageComplete;
  }

  int32_t LiteralByte() {
    if (m_position >= m_length) return kMessageLiteralPastEnd;
    m_sink.Put(m_packed[m_position++]);
    return kMessageComplete;
  }

  int32_t LiteralRun() {
    if (m_position >= m_length) return kMessageLiteralPastEnd;
    uint32_t n = m_packed[m_position++];
    // Compared with the bytes remaining, so a run that is too long writes nothing at all. A length
    // of 0 is valid and writes nothing.
    if (n > m_length - m_position) return kMessageLiteralPastEnd;
    for (uint32_t i = 0; i < n; ++i) m_sink.Put(m_packed[m_position++]);
    return kMessageComplete;
  }

  const uint8_t* m_packed;
  uint32_t m_length;
  uint32_t m_position = 0;
  const uint8_t (*m_tables)[32];
  ByteSink& m_sink;
  int m_locked = 0;
  int m_shift = -1;
};

static_assert(kTableCount == sizeof(kMessageCodeTables) / sizeof(kMessageCodeTables[0]));

// Room the unpacked text of a packed text of length bytes can need, with
// its terminator: three bytes for every two packed bytes, plus two.
uint32_t ScratchSize(uint32_t packedLength) { return 2 + packedLength + packedLength / 2; }

// Writes the decoded characters (count of them) into destination under the
// capacity rule and answers 0 or 2.
int32_t Deliver(char16_t* destination, int32_t capacity, const char16_t* text, int32_t count) {
  // Strictly less, to leave room for the terminator: 5 characters into capacity 5 deliver 4 and a
  // 0, and the answer is kMessageTruncated.
  if (count < capacity) {
    std::copy_n(text, count, destination);
    destination[count] = 0;
    return kMessageComplete;
  }
  if (capacity > 0) {
    std::copy_n(text, capacity - 1, destination);
    destination[capacity - 1] = 0;
  }
  return kMessageTruncated;
}

}  // namespace

int32_t UnpackMessageBytes(const uint8_t* packed, uint32_t length, const uint8_t (*tables)[32],
                           uint8_t* out, uint32_t capacity, uint32_t* produced) {
  ByteSink sink(out, capacity);
  // Null is accepted only together with length 0, which unpacks to an empty text.
  int32_t answer = (packed == nullptr && length > 0) ? kMessageCorrupt
                                                      : Unpacker(packed, length, tables, sink).Run();
  if (produced) *produced = sink.Count();
  // After a decoding error the output is not terminated, although produced still tells how many
  // bytes came out before it.
  if (answer != kMessageComplete) return answer;
  return sink.Finish() ? kMessageComplete : kMessageTruncated;
}

int32_t DecodeMessageTextInto(char16_t* destination, int32_t* capacity,
                              const MessageRequest& request) {
  // A null or non-positive capacity counts as no room, so destination may then be null and the
  // call only measures the text.
  int32_t room = capacity && *capacity > 0 ? *capacity : 0;
  auto fail = [capacity](int32_t answer) {
    if (capacity) *capacity = -1;
    return answer;
  };
  if (room > 0 && destination == nullptr) return fail(kMessageCorrupt);
  if (request.width != 1 && request.width != 2) return fail(kMessageCorrupt);

  uint32_t s = ScratchSize(request.packedLength);
  uint8_t stackScratch[kStackScratch];
  std::unique_ptr<uint8_t[]> heapScratch;
  uint8_t* scratch = stackScratch;
  // Short texts avoid the heap: a packed length of 169 needs 255 bytes and stays on the stack,
  // while 170 needs 257 and is allocated.
  if (s >= kStackScratch) {
    heapScratch.reset(new (std::nothrow) uint8_t[s]);
    if (!heapScratch) return fail(kMessageCorrupt);
    scratch = heapScratch.get();
  }
  uint32_t produced = 0;
  int32_t answer = UnpackMessageBytes(request.text, request.packedLength, kMessageCodeTables, scratch,
                                      s, &produced);
  uint32_t bytes = produced;
  if (answer == kMessageTruncated)
    bytes = s - 1;
  else if (answer != kMessageComplete)
    return fail(answer);

  int32_t count = 0;
  if (request.width == 1) {
    // The whole text is converted first, so that the full length can be
    // reported also when the destination is too small.
    const char* utf8 = reinterpret_cast<const char*>(scratch);
    // The first call only measures. Empty text skips it because MultiByteToWideChar treats a zero
    // length as an error.
    if (bytes > 0) count = MultiByteToWideChar(kUtf8, 0, utf8, static_cast<int32_t>(bytes), nullptr, 0);
    if (count < static_cast<int32_t>(room)) {
      if (count > 0)
        MultiByteToWideChar(kUtf8, 0, utf8, static_cast<int32_t>(bytes), destination, count);
      if (room > 0) destination[count] = 0;
      answer = kMessageComplete;
    } else {
      std::vector<char16_t> wide(static_cast<size_t>(count));
      if (count > 0) MultiByteToWideChar(kUtf8, 0, utf8, static_cast<int32_t>(bytes), wide.data(), count);
      answer = Deliver(destination, room, wide.data(), count);
    }
  } else {
    // An odd byte at the end is dropped, so 7 bytes give 3 characters. The bytes are copied into a
    // char16_t vector because the scratch buffer has no alignment guarantee for wide characters.
    count = static_cast<int32_t>(bytes / 2);
    std::vector<char16_t> wide(static_cast<size_t>(count));
    if (count > 0) std::memcpy(wide.data(), scratch, static_cast<size_t>(count) * 2);
    answer = Deliver(destination, room, wide.data(), count);
  }
  // The length excludes the terminator, so a caller retrying after truncation needs room for count
  // + 1.
  if (capacity) *capacity = count;
  return answer;
}

HeapWideText UnpackMessageText(const MessageRequest& request) {
  // The byte bound also serves as a character bound, since neither encoding gives more UTF-16
  // units than bytes. One decoding pass is therefore enough.
  uint32_t n = ScratchSize(request.packedLength);
  HeapWideText buffer(static_cast<char16_t*>(std::malloc(static_cast<size_t>(n) * sizeof(char16_t))));
  if (!buffer) return nullptr;
  int32_t capacity = static_cast<int32_t>(n);
  if (DecodeMessageTextInto(buffer.get(), &capacity, request) != kMessageComplete) return nullptr;
  return buffer;
}

void MessageArguments::Expand(const char16_t* tmpl, std::u16string& out) const {
  if (m_args) {
    va_list copy;
    // Reading a va_list uses it up, so working on a copy lets the same arguments be expanded
    // again.
    va_copy(copy, *m_args);
    ExpandMessageV(tmpl, copy, out);
    va_end(copy);
    return;
  }
  ExpandMessage(tmpl, m_inserts, m_count, out);
}

int32_t LoadMessageTemplate(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out) {
  if (descriptor.lookupMessage == nullptr) return 0;
  MessageRequest request(id);
  // Up to this point out is untouched, so a missing message keeps its old text.
  if (descriptor.lookupMessage(&request) == 0) return 0;
  HeapWideText text = UnpackMessageText(request);
  // Empty text and failed decoding both free out; only the answer tells them apart.
  if (!text || text[0] == 0) {
    out.Free();
    return text ? 1 : 0;
  }
  return out.Set(text.get()) ? 1 : 0;
}

bool ExpandMessageTemplate(const char16_t* tmpl, const MessageArguments& arguments, CPlainString& out) {
  std::u16string expanded;
  try {
    // Expands into a local string first, so tmpl may point into out's own text, and running out of
    // memory here leaves out unchanged.
    arguments.Expand(tmpl, expanded);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (expanded.empty()) {
    out.Free();
    return false;
  }
  return out.Set(expanded.c_str());
}

int32_t FormatMessageText(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out,
                          const MessageArguments& arguments) {
  // Template and result are kept in locals, so inserts may refer to out's current text: it is
  // replaced only after the expansion has finished.
  CPlainString tmpl;
  if (!LoadMessageTemplate(descriptor, id, tmpl)) return 0;
  CPlainString text;
  bool expanded = ExpandMessageTemplate(tmpl.CStr(), arguments, text);
  out = std::move(text);  // an empty result empties out
  return expanded ? 1 : 0;
}

int32_t FormatMessageTextV(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out,
                           va_list args) {
  va_list copy;
  // Where va_list is an array type, a parameter of that type decays to a pointer and its address
  // has the wrong type for FromVaList. The local copy has the right one and must stay alive until
  // the call returns.
  va_copy(copy, args);
  int32_t answer = FormatMessageText(descriptor, id, out, MessageArguments::FromVaList(&copy));
  va_end(copy);
  return answer;
}

}  // namespace vl
