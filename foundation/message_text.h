// Unpacking of packed message texts into UTF-16, and message templates
// with their numbered inserts.
//
// Packed form: pairs of bytes (b0, b1), both non-zero, give
// v = 255 * b0 + b1 - 256, read as three base-40 symbols v / 1600,
// (v % 1600) / 40 and v % 40. A single byte left at the end gives one
// symbol, its value minus 1. Symbols:
//   0-3   the next byte symbol uses that code table (one-shot shift)
//   4-7   that code table is used from now on (the shift is dropped)
//   8-39  writes byte symbol - 8 of the effective table (the shifted one
//         when a shift is pending, which it uses up; else the locked one)
// In table 3, symbols 38 and 39 are escapes that end their pair: 38 writes
// the next packed byte as it stands, 39 reads a length n and writes the n
// bytes after it as they stand. Any symbol above 39 makes the text corrupt.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/message_table.h"
#include "foundation/plain_string.h"
#include "platform/message_format.h"

namespace vl {

struct ModuleDescriptor;

// Answers of the unpacking and decoding functions.
inline constexpr int32_t kMessageComplete = 0;
inline constexpr int32_t kMessageTruncated = 2;    // destination too small
inline constexpr int32_t kMessageCorrupt = 4;      // bad width or bad packed text
inline constexpr int32_t kMessageLiteralPastEnd = 5;

// Unpacks length packed bytes with the four code tables into out (capacity
// bytes, a terminating 0 included). Bytes are written while fewer than
// capacity - 1 have been produced; *produced receives the full count.
// Answers 0, 2 when out was too small (its last byte is then 0; nothing is
// written for capacity 0), 4 or 5.
int32_t UnpackMessageBytes(const uint8_t* packed, uint32_t length, const uint8_t (*tables)[32],
                           uint8_t* out, uint32_t capacity, uint32_t* produced);

// Decodes the request's text into destination, *capacity characters with
// the terminator. Answers 0 (complete), 2 (the text was cut: capacity - 1
// characters and a terminator; nothing is written for capacity 0), 4 or 5;
// *capacity receives the text's full length in characters, or -1 for 4
// and 5.
int32_t DecodeMessageTextInto(char16_t* destination, int32_t* capacity,
                              const MessageRequest& request);

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using HeapWideText = std::unique_ptr<char16_t[], FreeDeleter>;

// The request's whole text in a new buffer from the ordinary heap; null
// when it cannot be decoded or memory ran out.
HeapWideText UnpackMessageText(const MessageRequest& request);

// The arguments of a message template: a list of typed inserts, or a
// va_list read in the order and with the types the template's inserts say.
// It refers to the caller's inserts, so it lives only for the call it is
// passed to.
class MessageArguments {
 public:
  MessageArguments() = default;
  MessageArguments(const MessageInsert* inserts, size_t count) : m_inserts(inserts), m_count(count) {}
  // args must stay valid (not yet ended) while the arguments are used; each
  // expansion reads its own copy.
  static MessageArguments FromVaList(va_list* args) {
    MessageArguments a;
    a.m_args = args;
    return a;
  }

  // Expands tmpl (null is empty) into out.
  void Expand(const char16_t* tmpl, std::u16string& out) const;

 private:
  const MessageInsert* m_inserts = nullptr;
  size_t m_count = 0;
  va_list* m_args = nullptr;
};

// out := the template of message id, through the descriptor's message
// lookup. Answers 1 when the record exists (also for an empty text), else 0.
int32_t LoadMessageTemplate(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out);

// out := tmpl with its inserts expanded (freed when that gives nothing).
// False when the result is empty or memory ran out.
bool ExpandMessageTemplate(const char16_t* tmpl, const MessageArguments& arguments, CPlainString& out);

// out := the template of message id with its inserts expanded. Answers 1
// when the result has at least one character; 0 when the message does not
// exist, its text is empty or memory ran out.
int32_t FormatMessageText(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out,
                          const MessageArguments& arguments);
inline int32_t FormatMessageText(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out,
                                 std::initializer_list<MessageInsert> inserts = {}) {
  return FormatMessageText(descriptor, id, out, MessageArguments(inserts.begin(), inserts.size()));
}
int32_t FormatMessageTextV(const ModuleDescriptor& descriptor, uint32_t id, CPlainString& out,
                           va_list args);

}  // namespace vl
