/*
 * Drives IXStream through files in a temporary directory and compares the result with the bytes
 * that then stand in the file. Failures are judged by the stream's own CXError: message id, system
 * code, first info item and debug text. That report describes the latest operation, so a test
 * reads it before it uses the stream again. Locking tests add a second stream or thread, CopyTo
 * writes into a memory stream, and the last test calls through the raw virtual table to pin the
 * order of the methods.
 */
#include "foundation/xstream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/plain_string.h"
#include "foundation/xerror.h"
#include "platform/file_path.h"
#include "platform/last_error.h"
#include "platform/utf16.h"
#include "platform/tests/file_temp_dir.h"

namespace vl {
namespace {

using test::NarrowOf;
using test::WideOf;

// Sharing both ways lets a test open a second stream on a file while the first is still open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool HasMessage(const CXError* e, uint32_t id) {
  return std::find(e->MessageIds().begin(), e->MessageIds().end(), id) != e->MessageIds().end();
}

// A missing item or a null text becomes an empty string, since building a std::u16string from null
// is undefined; the comparison in the test then simply fails.
std::u16string Info1(const CXError* e) {
  const InfoItem* item = e->FindInfo(1);
  return item && item->value.text ? std::u16string(item->value.text) : std::u16string();
}

bool Contains(const char16_t* text, const char16_t* part) { return StrStr(text, part) != nullptr; }

class XStreamTest : public test::FileTempDir {
 protected:
  // A stream open on an existing file, read and write.
  bool OpenRw(IXStream& s, const std::string& name, DWORD disposition = OPEN_EXISTING) {
    return s.Open(Path(name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, disposition, 0, nullptr);
  }
};

TEST_F(XStreamTest, OpenAlwaysTellsWhetherItCreated) {
  Put("there.bin", "x");
  IXStream s;
  // 77 is neither of the two answers, so the 0 expected next proves that Open wrote it.
  DWORD created = 77;
  ASSERT_TRUE(s.Open(Path("there.bin").c_str(), GENERIC_READ, kShareAll, OPEN_ALWAYS, 0, &created));
  EXPECT_EQ(created, 0u);
  // Success on an existing file still leaves this code, as CreateFile does with OPEN_ALWAYS. It
  // has to be read before another call can replace it.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  s.Close();
  ASSERT_TRUE(s.Open(Path("new.bin").c_str(), GENERIC_READ, kShareAll, OPEN_ALWAYS, 0, &created));
  EXPECT_EQ(created, 1u);
  EXPECT_TRUE(Exists("new.bin"));
  s.Close();
  // CREATE_ALWAYS answers 1 even though the file was there: its old byte is dropped, as the empty
  // content at the end shows.
  ASSERT_TRUE(s.Open(Path("there.bin").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, &created));
  EXPECT_EQ(created, 1u);
  EXPECT_TRUE(s.IsOpen());
  EXPECT_EQ(s.GetAccess(), GENERIC_WRITE);
  s.Close();
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.GetAccess(), 0u);
  EXPECT_EQ(Get("there.bin"), "");
}

TEST_F(XStreamTest, FailedOpenLeavesTheReport) {
  IXStream s;
  // The name is relative, but the stream and its report must give the full path, so that a reader
  // can tell which directory was searched.
  ASSERT_FALSE(s.Open(u"nope.bin", GENERIC_READ, kShareAll, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const std::u16string full = Path("nope.bin");
  EXPECT_EQ(std::u16string(s.GetPath()), full);
  CXError* e = s.GetError();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Level(), CXError::kLevelSevere);
  EXPECT_TRUE(HasMessage(e, 28139));
  EXPECT_TRUE(Contains(e->MessageText(), full.c_str())) << NarrowOf(e->MessageText());
  EXPECT_EQ(Info1(e), full);
  EXPECT_EQ(e->SystemCode(), ERROR_FILE_NOT_FOUND);
  EXPECT_STRNE(NarrowOf(e->SystemText()).c_str(), "");
  EXPECT_TRUE(Contains(e->DebugText(), u"##(IXStream)-Handle=<")) << NarrowOf(e->DebugText());
  EXPECT_EQ(NarrowOf(e->ModuleFileName()), "vl200rtf.dll");
  EXPECT_EQ(NarrowOf(e->VersionText()), "20.0.22.0");

  // Each disposition has its own message; a later success starts clean.
  ASSERT_FALSE(s.Open(Path("no/dir/x").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  EXPECT_TRUE(HasMessage(s.GetError(), 28140));
  EXPECT_FALSE(HasMessage(s.GetError(), 28139));
  // Path and access are the same as in the call before, so only the disposition picks the message:
  // 28140 for CREATE_ALWAYS, 28002 for OPEN_ALWAYS, and 28139 for the OPEN_EXISTING above.
  ASSERT_FALSE(s.Open(Path("no/dir/x").c_str(), GENERIC_WRITE, kShareAll, OPEN_ALWAYS, 0, nullptr));
  EXPECT_TRUE(HasMessage(s.GetError(), 28002));
  ASSERT_TRUE(s.Open(Path("ok").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(s.Write("x", 1, nullptr));
  EXPECT_EQ(s.GetError()->Level(), CXError::kLevelNoError);
}

TEST_F(XStreamTest, PathsTooLongForTheBufferFail) {
  std::u16string longPath = Path("");
  while (longPath.size() < 300) longPath += u"abcdefghij/";
  // The loop has brought the path to at least 300 characters, so it is too long even before this
  // name is added.
  longPath += u"f.bin";
  IXStream s;
  ASSERT_FALSE(s.Open(longPath.c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  // The length is what gets reported, not the directories that do not exist either.
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_TRUE(HasMessage(s.GetError(), 28140));
  // The report names the path asked for, not a stale one.
  EXPECT_EQ(std::u16string(s.GetPath()), longPath.substr(0, kStreamPathCapacity - 1));
  EXPECT_FALSE(s.IsOpen());
}

TEST_F(XStreamTest, ExactAndCountedReads) {
  Put("ten.bin", "0123456789");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "ten.bin"));
  char buffer[32] = {};
  // A null count pointer asks for an exact read: 20 bytes wanted and 10 there is a failure.
  EXPECT_FALSE(s.Read(buffer, 20, nullptr));
  CXError* e = s.GetError();
  EXPECT_TRUE(HasMessage(e, 28003));
  EXPECT_EQ(e->SystemCode(), 0u);  // a short read is no system failure
  EXPECT_TRUE(Contains(e->DebugText(), u"##(IXStream)-bExact=<1>##"));
  EXPECT_TRUE(Contains(e->DebugText(), u"##(IXStream)-A lire=<20>, lu=<10>##"));

  // Going back to 0 gives the next read all ten bytes, wherever the failed one left the position.
  ASSERT_TRUE(s.Seek(0, kSeekFromStart));
  DWORD got = 0;
  // With a count pointer the same short read succeeds, and the caller learns from got that only 10
  // bytes came.
  ASSERT_TRUE(s.Read(buffer, 20, &got));
  EXPECT_EQ(got, 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(s.GetPosition(), 10u);
  // The pointer taken before is still good: the stream resets its report object in place and does
  // not make a new one.
  EXPECT_EQ(e->Level(), CXError::kLevelNoError);  // reset by the next operation

  ASSERT_TRUE(s.ReadAt(3, buffer, 2, nullptr));
  EXPECT_EQ(std::string(buffer, 2), "34");
  // Offsets 8 and 9 are replaced, so the file keeps its size of 10.
  ASSERT_TRUE(s.WriteAt(8, "XY", 2, &got));
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(s.GetPosition(), 10u);
  EXPECT_EQ(Get("ten.bin"), "01234567XY");
}

TEST_F(XStreamTest, SizeSeekTruncateAndExtend) {
  Put("s.bin", "abcdefghij");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "s.bin"));
  // Position 4 is neither the start nor the end, so a GetSize that moved the position would be
  // noticed.
  ASSERT_TRUE(s.Seek(4, kSeekFromStart));
  EXPECT_EQ(s.GetSize(), 10u);
  EXPECT_EQ(s.GetPosition(), 4u);  // GetSize keeps the position
  EXPECT_EQ(s.SeekToEnd(), 10u);

  // A seek to before the start is refused, and the position stays at 10.
  EXPECT_FALSE(s.Seek(-1, kSeekFromStart));
  EXPECT_TRUE(HasMessage(s.GetError(), 28005));
  EXPECT_EQ(s.GetError()->SystemCode(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(s.GetPosition(), 10u);

  EXPECT_FALSE(s.Truncate(3, 2));  // neither from the start nor from the end
  EXPECT_EQ(s.GetSize(), 10u);
  // Mode 1 counts from the end: 10 - 2 leaves 8 bytes. Mode 0 below counts from the start, so 5
  // leaves 5.
  ASSERT_TRUE(s.Truncate(-2, 1));
  EXPECT_EQ(Get("s.bin"), "abcdefgh");
  ASSERT_TRUE(s.Truncate(5, 0));
  EXPECT_EQ(Get("s.bin"), "abcde");

  // Extend adds zeros and never touches the bytes there.
  ASSERT_TRUE(s.Extend(0));
  EXPECT_FALSE(s.Extend(-3));
  EXPECT_EQ(Get("s.bin"), "abcde");
  ASSERT_TRUE(s.Extend(3));
  // The length 8 is given because a string built from the literal alone would stop at the first
  // zero.
  EXPECT_EQ(Get("s.bin"), std::string("abcde\0\0\0", 8));
  EXPECT_EQ(s.GetPosition(), 8u);
}

TEST_F(XStreamTest, SetValidDataNeverOverwritesData) {
  Put("v.bin", "abcdef");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "v.bin"));
  ASSERT_TRUE(s.SetValidData(4));  // shrinking: the bytes that stay are unchanged
  EXPECT_EQ(Get("v.bin"), "abcd");
  ASSERT_TRUE(s.SetValidData(9));  // growing: zeros behind
  EXPECT_EQ(Get("v.bin"), std::string("abcd\0\0\0\0\0", 9));
  ASSERT_TRUE(s.SetValidData(9));
  EXPECT_EQ(Get("v.bin"), std::string("abcd\0\0\0\0\0", 9));
  // The answer is false although the cut was made, as the empty file shows, so a caller cannot
  // read false as "nothing changed".
  EXPECT_FALSE(s.SetValidData(0));  // cut to nothing, answered 0
  EXPECT_EQ(Get("v.bin"), "");
}

TEST_F(XStreamTest, ReadLineAOverCrLf) {
  Put("lines.txt", "ab\r\ncd");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "lines.txt"));
  char line[16];
  // Starts at 9 so that the 0 expected below proves the call wrote it.
  DWORD truncated = 9;
  ASSERT_TRUE(s.ReadLineA(line, 16, &truncated, 0));
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(truncated, 0u);
  // The last line has no line end and is still delivered; only the call after it fails.
  ASSERT_TRUE(s.ReadLineA(line, 16, &truncated, 0));
  EXPECT_STREQ(line, "cd");
  EXPECT_FALSE(s.ReadLineA(line, 16, &truncated, 0));
}

TEST_F(XStreamTest, FormattedOutputOfAnyLength) {
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "p.txt", CREATE_ALWAYS));
  ASSERT_TRUE(s.PrintfA("%s=%d;", "n", 42));
  // Long enough to show that the output is not cut at the size of a small formatting buffer.
  const std::string longText(3000, 'z');
  ASSERT_TRUE(s.PrintfA("[%s]", longText.c_str()));
  // Wide output goes out as UTF-16 with the low byte first and without a terminator, so U+00E9
  // becomes the bytes E9 00.
  ASSERT_TRUE(s.PrintfW(u"%s", u"\u00E9"));
  s.Close();
  EXPECT_EQ(Get("p.txt"), "n=42;[" + longText + "]" + std::string("\xE9\x00", 2));
}

TEST_F(XStreamTest, SaveRangeToFile) {
  Put("src.bin", "abcdefghij");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "src.bin"));
  // Offset 2 and count 4 take bytes 2 to 5. A count of -1 takes all up to the end, and a count of
  // 0 still creates the file, empty.
  ASSERT_TRUE(s.SaveRangeToFile(Path("part.bin").c_str(), 2, 4));
  EXPECT_EQ(Get("part.bin"), "cdef");
  ASSERT_TRUE(s.SaveRangeToFile(Path("rest.bin").c_str(), 7, -1));
  EXPECT_EQ(Get("rest.bin"), "hij");
  ASSERT_TRUE(s.SaveRangeToFile(Path("none.bin").c_str(), 3, 0));
  EXPECT_EQ(Get("none.bin"), "");
  // More than the file holds: no half-written file is left behind.
  EXPECT_FALSE(s.SaveRangeToFile(Path("short.bin").c_str(), 8, 5));
  EXPECT_FALSE(Exists("short.bin"));
  EXPECT_TRUE(HasMessage(s.GetError(), 28003));
  EXPECT_FALSE(s.SaveRangeToFile(Path("no/dir/x").c_str(), 0, 1));
  // A target that cannot be created is also reported on the source stream, with the message for
  // creating.
  EXPECT_TRUE(HasMessage(s.GetError(), 28140));
}

TEST_F(XStreamTest, AppendFromFile) {
  Put("a.bin", "head");
  Put("b.bin", "0123456789");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "a.bin"));
  // The stream was just opened and stands at 0, yet the bytes go behind "head". This call adds
  // "567", the next one "89".
  ASSERT_TRUE(s.AppendFromFile(Path("b.bin").c_str(), 5, 3));
  ASSERT_TRUE(s.AppendFromFile(Path("b.bin").c_str(), 8, -1));
  EXPECT_EQ(Get("a.bin"), "head56789");
  EXPECT_FALSE(s.AppendFromFile(Path("missing.bin").c_str(), 0, -1));
  // The stream appended to carries the report for the source that could not be opened.
  EXPECT_TRUE(HasMessage(s.GetError(), 28139));
}

TEST_F(XStreamTest, CopyToAnotherStream) {
  std::string content;
  // The letters repeat every 26 bytes, so most lost or doubled stretches would shift the pattern
  // and show in the comparison.
  for (int i = 0; i < 200000; ++i) content += static_cast<char>('a' + i % 26);
  Put("big.bin", content);
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "big.bin"));
  CMemoryStream m;
  ASSERT_TRUE(m.Open(nullptr, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(s.Seek(100, kSeekFromStart));
  ASSERT_TRUE(s.CopyTo(&m, 0));  // nothing to do
  EXPECT_EQ(m.GetSize(), 0u);
  // Copies bytes 100 to 70099; the next call goes on from there and takes the remaining 129900.
  // Together that is 199900, the content less the 100 skipped bytes.
  ASSERT_TRUE(s.CopyTo(&m, 70000));
  ASSERT_TRUE(s.CopyTo(&m, -1));
  ASSERT_EQ(m.GetSize(), content.size() - 100);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(m.GetBuffer()), m.GetSize()), content.substr(100));
  // Ten bytes are left, so asking for 11 has to fail with the message for a short read.
  ASSERT_TRUE(s.Seek(-10, kSeekFromEnd));
  EXPECT_FALSE(s.CopyTo(&m, 11));  // one byte more than there is
  EXPECT_TRUE(HasMessage(s.GetError(), 28003));
  EXPECT_FALSE(s.CopyTo(nullptr, 1));
}

TEST_F(XStreamTest, FailedWritesAndLocksReportTheirDetails) {
  Put("ro.bin", "data");
  IXStream s;
  // Opened for reading only, so writing, flushing and truncating each fail, and each with a
  // message of its own.
  ASSERT_TRUE(s.Open(Path("ro.bin").c_str(), GENERIC_READ, kShareAll, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(s.Write("x", 1, nullptr));
  EXPECT_TRUE(HasMessage(s.GetError(), 28008));
  EXPECT_EQ(s.GetError()->SystemCode(), ERROR_ACCESS_DENIED);
  // The access is shown in hexadecimal: GENERIC_READ is 80000000.
  EXPECT_TRUE(Contains(s.GetError()->DebugText(), u"##(IXStream)-Access=<80000000>##"));
  EXPECT_FALSE(s.Flush());
  EXPECT_TRUE(HasMessage(s.GetError(), 28001));
  EXPECT_FALSE(s.Truncate(1, 0));
  EXPECT_TRUE(HasMessage(s.GetError(), 28004));

  // The display name is what reports show.
  ASSERT_TRUE(s.SetDisplayName(u"Report file"));
  // This range was not locked, so unlocking it gives a failure whose text can be checked for the
  // display name.
  EXPECT_FALSE(s.UnlockRange(0, 1));
  EXPECT_TRUE(HasMessage(s.GetError(), 28146));
  EXPECT_EQ(Info1(s.GetError()), u"Report file");
  EXPECT_TRUE(Contains(s.GetError()->MessageText(), u"Report file"));
  ASSERT_TRUE(s.SetDisplayName(nullptr));
  // The offset needs more than 32 bits: its high half is 1 and its low half 5. Code that dropped
  // the high half would lock another range.
  ASSERT_TRUE(s.LockRange(0x100000005LL, 7));
  IXStream other;
  ASSERT_TRUE(other.Open(Path("ro.bin").c_str(), GENERIC_READ, kShareAll, OPEN_EXISTING, 0, nullptr));
  // Both streams belong to one process and still exclude each other, so a lock belongs to the
  // stream that took it. Once s unlocks, the same range is free for other.
  EXPECT_FALSE(other.LockRange(0x100000005LL, 7));
  EXPECT_TRUE(HasMessage(other.GetError(), 28145));
  EXPECT_TRUE(Contains(other.GetError()->MessageText(), u"5")) << NarrowOf(other.GetError()->MessageText());
  EXPECT_TRUE(Contains(other.GetError()->MessageText(), u"7"));
  EXPECT_TRUE(s.UnlockRange(0x100000005LL, 7));
  EXPECT_TRUE(other.LockRangeSilent(0x100000005LL, 7));
  EXPECT_TRUE(other.UnlockRangeSilent(0x100000005LL, 7));

  // A device that refuses every byte.
  IXStream full;
  // The device exists only on some systems; where it cannot be opened, the check is skipped.
  if (full.Open(u"/dev/full", GENERIC_WRITE, kShareAll, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_FALSE(full.Write("abc", 3, nullptr));
    EXPECT_EQ(full.GetError()->SystemCode(), ERROR_DISK_FULL);
  }
}

TEST_F(XStreamTest, FailedLockExOnAClosedStream) {
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "l.bin", CREATE_ALWAYS));
  s.Close();
  // The first argument 1 locks and 0 unlocks. Without an open handle locking fails, while
  // unlocking below still answers 1.
  EXPECT_FALSE(s.LockEx(1, 1));
  CXError* e = s.GetError();
  EXPECT_TRUE(HasMessage(e, 28145));
  EXPECT_EQ(e->SystemCode(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(Contains(e->MessageText(), u"position 0, 1 ")) << NarrowOf(e->MessageText());
  // The path outlives Close, so a report on a closed stream can still name the file.
  EXPECT_EQ(Info1(e), Path("l.bin"));
  EXPECT_TRUE(s.LockEx(0, 1));  // unlocking always answers 1
}

TEST_F(XStreamTest, SecondStreamLockExWaitsForTheFirstThread) {
  Put("shared.bin", "xx");
  IXStream first;
  IXStream second;
  ASSERT_TRUE(OpenRw(first, "shared.bin"));
  ASSERT_TRUE(OpenRw(second, "shared.bin"));
  ASSERT_TRUE(first.LockEx(1, 1));
  // Atomic because the waiter thread writes it while this thread polls it.
  std::atomic<int> state{0};  // 1 waiting, 2 locked
  std::thread waiter([&] {
    state = 1;
    if (second.LockEx(1, 1)) state = 2;
  });
  // Gives the waiter time to reach the lock. The check for 1 then says two things: the thread has
  // started, and LockEx has not come back.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(state.load(), 1);  // still waiting
  ASSERT_TRUE(first.LockEx(0, 1));
  // Polling with a limit of 10 seconds leaves room for a slow machine, while a normal run goes on
  // as soon as the state is 2.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (state.load() != 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(state.load(), 2);
  waiter.join();
  // The exclusive lock has to go before the shared ones are tried, or the first of them would wait
  // for it.
  EXPECT_TRUE(second.LockEx(0, 1));
  // Shared locks go together.
  EXPECT_TRUE(first.LockEx(1, 0));
  // Both shared locks are taken on this one thread, so if they excluded each other, this call
  // would wait for a release that could not come.
  EXPECT_TRUE(second.LockEx(1, 0));
}

TEST_F(XStreamTest, LocalPathThroughTheDriveTable) {
  Put("f.rtf", "x");
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "f.rtf"));
  char16_t out[MAX_PATH];
  ASSERT_TRUE(s.GetLocalPath(out));
  // At this point C: stands for the root of the native file system, so the local path is "C:" and
  // the native path with its slashes turned.
  std::u16string expected = u"C:" + WideOf(Native("f.rtf"));
  std::replace(expected.begin(), expected.end(), u'/', u'\\');
  EXPECT_EQ(std::u16string(out), expected);

  // D: now maps to the test directory itself. C: holds the file too, but D: lies deeper and leaves
  // the shorter path.
  ASSERT_TRUE(SetDriveMapping(u'D', dir_.c_str(), DRIVE_FIXED));
  ASSERT_TRUE(s.GetLocalPath(out));  // the deepest drive holding the file
  EXPECT_EQ(std::u16string(out), u"D:\\f.rtf");
  ASSERT_TRUE(SetDriveMapping(u'D', dir_.c_str(), DRIVE_REMOVABLE));
  ASSERT_TRUE(s.GetLocalPath(out));  // only fixed drives count
  EXPECT_EQ(std::u16string(out), expected);
  // Null takes the mapping of C: away. D: is removable by now, so no fixed drive holds the file
  // and there is no local path.
  ASSERT_TRUE(SetDriveMapping(u'C', nullptr));
  EXPECT_FALSE(s.GetLocalPath(out));
  s.Close();
  EXPECT_FALSE(s.GetLocalPath(out));
}

TEST_F(XStreamTest, ReadLineBlockLines) {
  // Mixes CR LF, LF and CR as line ends. CR LF counts as one, so the two pairs after "four" make a
  // single empty line, and "last" needs no line end.
  const std::u16string text = u"one\r\ntwo\nthree\rfour\r\n\r\nlast";
  // Put takes bytes, and each UTF-16 unit has two.
  Put("w.txt", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "w.txt"));
  char16_t line[32];
  CPlainString overflow;
  std::vector<std::u16string> lines;
  while (const char16_t* l = s.ReadLineBlock(line, 32, &overflow, nullptr)) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"one", u"two", u"three", u"four", u"", u"last"}));
  EXPECT_EQ(s.ReadLineBlock(line, 32, &overflow, nullptr), nullptr);
}

TEST_F(XStreamTest, ReadLineBlockSeparatorsOverflowAndBlockEdges) {
  // A separator split across two fills of 32768 characters, a CR LF split
  // the same way, and a line too long for the caller's buffer.
  std::u16string text(32767, u'a');
  // The first bar is character 32767, the last of the first fill; the second bar opens the next
  // fill.
  text += u"||";
  text += std::u16string(40, u'b') + u"||";
  // 32811 characters stand so far, so 65536 - 32811 - 1 = 32724 times "c" bring the text to 65535.
  // The CR is then the last character of the second fill and the LF the first of the third.
  text += std::u16string(32768 * 2 - text.size() - 1, u'c') + u"\r\nd";
  Put("b.txt", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  IXStream s;
  ASSERT_TRUE(OpenRw(s, "b.txt"));
  char16_t line[64];
  CPlainString overflow;
  const char16_t* l = s.ReadLineBlock(line, 64, &overflow, u"||");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l, overflow.CStr());  // too long for line: the overflow holds it
  EXPECT_EQ(std::u16string(l), std::u16string(32767, u'a'));
  l = s.ReadLineBlock(line, 64, &overflow, u"||");
  EXPECT_EQ(l, line);
  EXPECT_EQ(std::u16string(l), std::u16string(40, u'b'));
  // A null separator means ordinary line ends. The separator may change from call to call, because
  // each call looks for it afresh.
  l = s.ReadLineBlock(line, 64, &overflow, nullptr);
  ASSERT_NE(l, nullptr);
  // The same sum as above: 32767 and 2 for the first line, 42 for the second and 1 for the CR,
  // taken from 65536, leave 32724.
  EXPECT_EQ(std::u16string(l), std::u16string(32768 * 2 - 32767 - 2 - 42 - 1, u'c'));
  l = s.ReadLineBlock(line, 64, &overflow, nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(std::u16string(l), u"d");
  EXPECT_EQ(s.ReadLineBlock(line, 64, &overflow, nullptr), nullptr);

  // Without an overflow a long line is cut to what fits.
  ASSERT_TRUE(s.Seek(0, kSeekFromStart));
  IXStream again;
  ASSERT_TRUE(OpenRw(again, "b.txt"));
  // A capacity of 8 holds 7 characters and the terminator.
  l = again.ReadLineBlock(line, 8, nullptr, u"||");
  EXPECT_EQ(std::u16string(l), u"aaaaaaa");
  // The rest of the cut line is skipped and not handed out as a line of its own: the next call
  // gives the "b" line.
  EXPECT_EQ(std::u16string(again.ReadLineBlock(line, 64, nullptr, u"||")), std::u16string(40, u'b'));
}

TEST_F(XStreamTest, SlotsSitWhereTheHostCallsThem) {
  Put("slots.bin", "12345");
  IXStream* s = new IXStream;
  // The count starts at 0, so this one reference makes the Release at the end the last one. The
  // object has to come from new, because Release deletes it.
  s->AddRef();
  ASSERT_TRUE(OpenRw(*s, "slots.bin"));
  // The first word of the object points to its virtual table. Calls by index go wrong as soon as a
  // virtual method is added, removed or moved before them, which is what this test catches.
  void** table = *reinterpret_cast<void***>(s);
  using SizeFn = uint64_t (*)(IXStream*);
  using PathFn = const char16_t* (*)(IXStream*);
  using AnswerFn = BOOL (*)(IXStream*);
  using Six = BOOL (*)(IXStream*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
  using One = BOOL (*)(IXStream*, intptr_t);
  using ReleaseFn = uint32_t (*)(IXStream*);
  EXPECT_EQ(reinterpret_cast<SizeFn>(table[10])(s), 5u);          // GetSize
  EXPECT_EQ(reinterpret_cast<SizeFn>(table[27])(s), 0u);          // GetPosition
  // Slots 26 and 55 both answer the path, and slots 28 and 56 both answer 1 while the stream is
  // open.
  EXPECT_EQ(reinterpret_cast<PathFn>(table[26])(s), s->GetPath());
  EXPECT_EQ(reinterpret_cast<AnswerFn>(table[28])(s), 1);         // IsOpen
  EXPECT_EQ(reinterpret_cast<Six>(table[53])(s, 1, 2, 3, 4, 5, 6), 0);
  EXPECT_EQ(reinterpret_cast<PathFn>(table[55])(s), s->GetPath());
  EXPECT_EQ(reinterpret_cast<AnswerFn>(table[56])(s), 1);
  EXPECT_EQ(reinterpret_cast<One>(table[58])(s, 9), 0);
  // Has to stay last: s is gone after this call.
  EXPECT_EQ(reinterpret_cast<ReleaseFn>(table[1])(s), 0u);        // Release deletes it
}

}  // namespace
}  // namespace vl
