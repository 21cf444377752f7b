// Message texts and kinds for the host (CommandeComposante).
#include <gtest/gtest.h>

#include <string>

#include "hostabi/description_tables.h"
#include "host/message_command.h"

namespace vl::test {
namespace {

constexpr uint32_t kKnownId = 2110;     // a constant's name
constexpr uint32_t kUnknownId = 2000;   // no such message

// Reads the reference text that the other tests compare with. The answer of GetMessageText serves
// as the length, so an unknown id gives an empty string when that answer is 0.
std::u16string FullText(uint32_t id) {
  char16_t buffer[512];
  uint32_t n = GetMessageText(id, buffer, 512);
  return std::u16string(buffer, n);
}

// The command's parameter is an integer, so the record travels as its address and must stay alive
// for the length of the call.
uint32_t Command3(hostabi::MessageTextRequest& request) {
  return CommandeComposante(3, reinterpret_cast<uintptr_t>(&request));
}

TEST(MessageCommandTest, TextOfAKnownMessage) {
  std::u16string full = FullText(kKnownId);
  // With at least three characters, the capacity of 3 in the short-buffer test below really cuts
  // the text.
  ASSERT_GE(full.size(), 3u);
  char16_t buffer[64];
  hostabi::MessageTextRequest request{0, kKnownId, buffer, 64, 0};
  EXPECT_EQ(Command3(request), full.size());
  EXPECT_EQ(request.answer, full.size());
  EXPECT_EQ(std::u16string(buffer), full);
}

TEST(MessageCommandTest, UnknownMessageAnswersZeroInTheRecordToo) {
  char16_t buffer[8] = u"xxxxxxx";
  // The 77 and the x's are marks: the answer must be overwritten with 0, the buffer must stay as
  // it was.
  hostabi::MessageTextRequest request{0, kUnknownId, buffer, 8, 77};
  EXPECT_EQ(Command3(request), 0u);
  EXPECT_EQ(request.answer, 0u);
  EXPECT_EQ(buffer[0], u'x');
}

TEST(MessageCommandTest, ShortBufferGetsTheCutTextAndATerminator) {
  std::u16string full = FullText(kKnownId);
  struct Case {
    uint32_t capacity;
    uint32_t answer;
  };
  uint32_t n = static_cast<uint32_t>(full.size());
  // Capacity counts the terminator: 3 leaves room for two characters, n loses the last one, and n
  // + 1 is the first to hold the whole text.
  for (Case c : {Case{1, 0}, Case{3, 2}, Case{n, n - 1}, Case{n + 1, n}}) {
    SCOPED_TRACE(c.capacity);
    // Four spare units keep buffer[c.capacity] inside the string even for capacity n + 1.
    std::u16string buffer(n + 4, u'#');
    hostabi::MessageTextRequest request{0, kKnownId, buffer.data(), c.capacity, 0};
    EXPECT_EQ(Command3(request), c.answer);
    EXPECT_EQ(request.answer, c.answer);
    EXPECT_EQ(buffer.substr(0, c.answer), full.substr(0, c.answer));
    EXPECT_EQ(buffer[c.answer], u'\0');
    EXPECT_EQ(buffer[c.capacity], u'#') << "nothing written past the capacity";
  }
}

TEST(MessageCommandTest, ZeroCapacityWritesNothing) {
  char16_t guard[3] = {u'#', u'#', u'#'};
  hostabi::MessageTextRequest request{0, kKnownId, guard + 1, 0, 77};
  EXPECT_EQ(Command3(request), 0u);
  EXPECT_EQ(request.answer, 0u);
  EXPECT_EQ(guard[0], u'#');
  EXPECT_EQ(guard[1], u'#');
  // Nor does a record without a buffer, or no record at all.
  hostabi::MessageTextRequest noBuffer{0, kKnownId, nullptr, 10, 77};
  EXPECT_EQ(Command3(noBuffer), 0u);
  EXPECT_EQ(CommandeComposante(3, 0), 0u);
}

TEST(MessageCommandTest, KindsAndOtherCommands) {
  EXPECT_EQ(CommandeComposante(4, kKnownId), 0u);
  EXPECT_EQ(CommandeComposante(4, kUnknownId), 0xFFFFFFFFu);
  // Cut to 32 bits this parameter would be 2110, a known id, so the test demands that the upper
  // half is looked at too.
  EXPECT_EQ(CommandeComposante(4, 0x100000000ull + kKnownId), 0xFFFFFFFFu);
  for (uint32_t command : {0u, 1u, 2u, 5u, 100u}) EXPECT_EQ(CommandeComposante(command, kKnownId), 0u);
}

}  // namespace
}  // namespace vl::test
