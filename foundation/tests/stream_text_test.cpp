#include "foundation/stream_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory_stream.h"
#include "platform/file_io.h"

namespace vl {
namespace {

struct Line {
  bool ok;
  std::string text;
  bool truncated;
  bool operator==(const Line& o) const { return ok == o.ok && text == o.text && truncated == o.truncated; }
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << (l.ok ? "" : "end ") << "\"" << l.text << "\"" << (l.truncated ? " (truncated)" : "");
}

// Every line of the bytes, read narrow, until the reader answers 0 (at
// most `limit` calls, so a reader that never ends shows as a failure).
std::vector<Line> NarrowLines(const std::string& bytes, DWORD capacity, DWORD flags, int limit = 50) {
  std::string copy = bytes;
  CMemoryStream m;
  m.AttachMemory(copy.data(), static_cast<DWORD>(copy.size()));
  m.Open(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr);
  std::vector<Line> lines;
  std::vector<char> buffer(capacity + 1);
  for (int i = 0; i < limit; ++i) {
    DWORD truncated = 7;
    const BOOL ok = m.ReadLineA(buffer.data(), capacity, &truncated, flags);
    lines.push_back({ok != 0, ok ? std::string(buffer.data()) : std::string(), truncated != 0});
    if (!ok) break;
  }
  return lines;
}

std::vector<Line> WideLines(const std::string& bytes, DWORD capacity, DWORD flags, int limit = 50) {
  std::u16string wide(bytes.begin(), bytes.end());
  CMemoryStream m;
  m.AttachMemory(wide.data(), static_cast<DWORD>(wide.size() * 2));
  m.Open(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr);
  std::vector<Line> lines;
  std::vector<char16_t> buffer(capacity + 1);
  for (int i = 0; i < limit; ++i) {
    DWORD truncated = 7;
    const BOOL ok = m.ReadLineW(buffer.data(), capacity, &truncated, flags);
    std::string narrow;
    for (const char16_t* p = buffer.data(); ok && *p; ++p) narrow += static_cast<char>(*p);
    lines.push_back({ok != 0, narrow, truncated != 0});
    if (!ok) break;
  }
  return lines;
}

const Line kEnd{false, "", false};

TEST(TextStreamReadLine, Terminators) {
  const std::string a79(79, 'a');
  const struct {
    const char* name;
    std::string bytes;
    DWORD flags;
    std::vector<Line> lines;
  } cases[] = {
      {"CR LF", "ab\r\ncd", 0, {{true, "ab", false}, {true, "cd", false}, kEnd}},
      {"lone CR and LF", "a\rb\nc", 0, {{true, "a", false}, {true, "b", false}, {true, "c", false}, kEnd}},
      {"LF before CR", "x\ny\r\n", 0, {{true, "x", false}, {true, "y", false}, kEnd}},
      {"empty lines", "\r\n\r\n\n", 0, {{true, "", false}, {true, "", false}, {true, "", false}, kEnd}},
      {"final CR", "ab\r", 0, {{true, "ab", false}, kEnd}},
      {"only a CR", "\r", 0, {{true, "", false}, kEnd}},
      {"nothing", "", 0, {kEnd}},
      {"CR LF only", "a\rb\nc\r\nd", kReadLineCrLfOnly, {{true, "a\rb\nc", false}, {true, "d", false}, kEnd}},
      {"CR LF only, final CR", "a\r", kReadLineCrLfOnly, {{true, "a\r", false}, kEnd}},
      {"CR LF across chunks", a79 + "\r\nb", 0, {{true, a79, false}, {true, "b", false}, kEnd}},
      {"CR LF across chunks, CR LF only", a79 + "\r\nb", kReadLineCrLfOnly,
       {{true, a79, false}, {true, "b", false}, kEnd}},
      {"lone CR at a chunk end", a79 + "\rb", 0, {{true, a79, false}, {true, "b", false}, kEnd}},
      {"long line without end", std::string(200, 'q'), 0, {{true, std::string(200, 'q'), false}, kEnd}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NarrowLines(c.bytes, 300, c.flags), c.lines);
    EXPECT_EQ(WideLines(c.bytes, 300, c.flags), c.lines);
  }
}

TEST(TextStreamReadLine, LongLinesComeInPiecesWithNothingLost) {
  std::string text;
  for (int i = 0; i < 230; ++i) text += static_cast<char>('a' + i % 26);
  const std::string bytes = text + "\r\nz";
  for (DWORD capacity : {2u, 10u, 50u, 81u, 229u, 230u, 231u}) {
    SCOPED_TRACE(capacity);
    for (bool wide : {false, true}) {
      const std::vector<Line> lines = wide ? WideLines(bytes, capacity, 0, 500) : NarrowLines(bytes, capacity, 0, 500);
      std::string joined;
      size_t i = 0;
      for (; i < lines.size() && lines[i].truncated; ++i) {
        EXPECT_EQ(lines[i].text.size(), capacity - 1);
        joined += lines[i].text;
      }
      ASSERT_LT(i + 2, lines.size());
      joined += lines[i].text;
      EXPECT_EQ(joined, text);
      EXPECT_EQ(lines[i + 1], (Line{true, "z", false}));
      EXPECT_EQ(lines[i + 2], kEnd);
    }
  }
}

TEST(TextStreamReadLine, CapacityTooSmallForAnyText) {
  EXPECT_EQ(NarrowLines("abc", 1, 0, 3), (std::vector<Line>{{false, "", true}}));
  EXPECT_EQ(NarrowLines("\nabc", 1, 0, 3), (std::vector<Line>{{true, "", false}, {false, "", true}}));
  char line[4];
  CMemoryStream m;
  EXPECT_FALSE(m.ReadLineA(line, 0, nullptr, 0));
  EXPECT_FALSE(m.ReadLineA(line, 4, nullptr, 0));  // not open
}

TEST(TextStreamReadLine, OddByteAtTheEndOfWideText) {
  std::string bytes("a\0b\0\n\0c\0z", 9);
  CMemoryStream m;
  m.AttachMemory(bytes.data(), 9);
  m.Open(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr);
  char16_t line[16];
  ASSERT_TRUE(m.ReadLineW(line, 16, nullptr, 0));
  EXPECT_EQ(std::u16string(line), u"ab");
  ASSERT_TRUE(m.ReadLineW(line, 16, nullptr, 0));
  EXPECT_EQ(std::u16string(line), u"c");
  EXPECT_FALSE(m.ReadLineW(line, 16, nullptr, 0));
}

TEST(TextStreamPrintf, LongOutputIsNotCut) {
  CMemoryStream m;
  ASSERT_TRUE(m.Open(nullptr, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  const std::u16string big(5000, u'x');
  ASSERT_TRUE(m.PrintfW(u"<%s>", big.c_str()));
  EXPECT_EQ(m.GetSize(), (big.size() + 2) * 2);
  const std::string narrow(1025, 'n');
  ASSERT_TRUE(m.PrintfA("%s%s", narrow.c_str(), "!"));
  EXPECT_EQ(m.GetSize(), (big.size() + 2) * 2 + 1026);
  ASSERT_TRUE(m.PrintfA("%s", ""));  // nothing to write
}

}  // namespace
}  // namespace vl
