/*
 * Exercises an in-memory stream that offers file-style calls over one of two kinds of storage:
 * bytes attached by the caller, which stay the caller's and keep their size, or a buffer the
 * stream owns and grows. Attaching comes before opening and needs a closed stream; the disposition
 * passed to Open then decides whether the attached bytes are used or an empty owned buffer
 * replaces them. Reads, writes and seeks share one position, and failed calls are expected to
 * leave it where it was.
 */
#include "foundation/memory_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/xerror.h"
#include "platform/file_io.h"

namespace vl {
namespace {

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

std::string Content(CMemoryStream& m) {
  return std::string(reinterpret_cast<const char*>(m.GetBuffer()), static_cast<size_t>(m.GetSize()));
}

TEST(MemoryStream, OpenChecksAccessAndDisposition) {
  CMemoryStream m;
  EXPECT_EQ(m.GetSize(), 0u);
  EXPECT_FALSE(m.IsOpen());
  // CREATE_ALWAYS would succeed with proper access, so this refusal is due to the access value
  // alone, and it must leave the stream closed.
  EXPECT_FALSE(m.Open(u"x", 0x12345678, 0, CREATE_ALWAYS, 0, nullptr));
  EXPECT_FALSE(m.IsOpen());
  EXPECT_FALSE(m.Open(u"x", GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));  // nothing attached
  EXPECT_FALSE(m.Open(u"x", GENERIC_READ, 0, OPEN_ALWAYS, 0, nullptr));
  // Starts at 0 so that the 1 checked below must have been written by Open; the test of attached
  // bytes starts at 5 for the same reason, expecting 0.
  DWORD created = 0;
  ASSERT_TRUE(m.Open(u"name", kReadWrite, 0, CREATE_ALWAYS, 0, &created));
  EXPECT_EQ(created, 1u);
  EXPECT_EQ(std::u16string(m.GetPath()), u"name");
  EXPECT_EQ(m.State(), CMemoryStream::kOpenOwned);
  // Failures leave nothing in the error object.
  EXPECT_EQ(m.GetError()->Level(), CXError::kLevelNoError);
}

TEST(MemoryStream, AccessFlagsMapToGenericRights) {
  const struct {
    DWORD access;
    DWORD answer;
  } cases[] = {
      {GENERIC_READ, GENERIC_READ}, {GENERIC_WRITE, GENERIC_WRITE}, {kReadWrite, kReadWrite}};
  for (const auto& c : cases) {
    CMemoryStream m;
    ASSERT_TRUE(m.Open(nullptr, c.access, 0, CREATE_ALWAYS, 0, nullptr));
    EXPECT_EQ(m.GetAccess(), c.answer);
  }
  CMemoryStream fresh;
  EXPECT_EQ(fresh.GetAccess(), 0u);
}

TEST(MemoryStream, AttachedBytesAreReadInPlaceAndNeverGrow) {
  char bytes[] = "abcdef";
  CMemoryStream m;
  ASSERT_TRUE(m.AttachMemory(bytes, 6));
  EXPECT_FALSE(m.AttachMemory(bytes, 6));  // only when closed
  DWORD created = 5;
  ASSERT_TRUE(m.Open(nullptr, kReadWrite, 0, OPEN_EXISTING, 0, &created));
  EXPECT_EQ(created, 0u);
  char out[16] = {};
  DWORD got = 0;
  ASSERT_TRUE(m.Seek(0, kSeekFromStart));
  // Without a count pointer a read is all or nothing: 10 bytes are asked for, 6 exist, so it fails
  // and the position stays 0. With a count pointer the same request succeeds and reports the 6
  // bytes delivered.
  EXPECT_FALSE(m.Read(out, 10, nullptr));  // exact mode: not enough
  EXPECT_EQ(m.GetPosition(), 0u);
  ASSERT_TRUE(m.Read(out, 10, &got));
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::string(out, 6), "abcdef");

  ASSERT_TRUE(m.Seek(4, kSeekFromStart));
  // Two bytes remain from position 4. The refused write must not move the position, or the next
  // one could not place "XY" there and report 2.
  EXPECT_FALSE(m.Write("XYZ", 3, nullptr));
  DWORD written = 0;
  ASSERT_TRUE(m.Write("XYZ", 3, &written));
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(std::string(bytes), "abcdXY");
  EXPECT_EQ(m.GetSize(), 6u);
  EXPECT_EQ(m.GetBuffer(), reinterpret_cast<uint8_t*>(bytes));

  // A count that would wrap 32 bits is cut to what is there.
  ASSERT_TRUE(m.Seek(5, kSeekFromStart));
  // In 32 bits, 5 + 0xFFFFFFFF wraps to 4, which looks as if it lay inside the 6 bytes; the end
  // has to be worked out without that wrap.
  ASSERT_TRUE(m.Read(out, 0xFFFFFFFFu, &got));
  EXPECT_EQ(got, 1u);
}

TEST(MemoryStream, OwnedBufferGrowsToExactlyWhatIsWritten) {
  CMemoryStream m;
  ASSERT_TRUE(m.Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(m.Write("abc", 3, nullptr));
  // The size counts the bytes written, 1000 times 3, and not whatever room the buffer may have
  // reserved while growing.
  EXPECT_EQ(m.GetSize(), 3000u);
  EXPECT_EQ(m.GetPosition(), 3000u);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "abc";
  EXPECT_EQ(Content(m), expected);
  ASSERT_TRUE(m.WriteAt(1, "Z", 1, nullptr));
  EXPECT_EQ(Content(m).substr(0, 4), "aZca");
  char c = 0;
  ASSERT_TRUE(m.ReadAt(2, &c, 1, nullptr));
  EXPECT_EQ(c, 'c');

  // Close keeps the buffer; a new CREATE_ALWAYS open starts empty.
  m.Close();
  EXPECT_FALSE(m.IsOpen());
  EXPECT_FALSE(m.Write("x", 1, nullptr));
  EXPECT_EQ(m.GetSize(), 3000u);
  ASSERT_TRUE(m.Open(nullptr, GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  EXPECT_EQ(m.GetSize(), 0u);
  EXPECT_FALSE(m.Read(&c, 1, nullptr));  // write access only
  ASSERT_TRUE(m.Write("q", 1, nullptr));
  // Called while the stream is still open: the buffer goes at once and the size falls to 0 with
  // it.
  m.FreeOwnedBuffer();
  EXPECT_EQ(m.GetBuffer(), nullptr);
  EXPECT_EQ(m.GetSize(), 0u);
}

TEST(MemoryStream, CreateAlwaysAfterAttachLeavesTheCallersBytes) {
  char bytes[] = "caller";
  // Created on the heap and reference counted, so that the final Release destroys the stream
  // inside the test and its ownership of the buffer can be judged afterwards.
  CMemoryStream* m = new CMemoryStream;
  m->AddRef();
  ASSERT_TRUE(m->AttachMemory(bytes, 6));
  ASSERT_TRUE(m->Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  EXPECT_EQ(m->GetSize(), 0u);
  EXPECT_NE(m->GetBuffer(), reinterpret_cast<uint8_t*>(bytes));
  ASSERT_TRUE(m->Write("0123456789", 10, nullptr));
  EXPECT_EQ(std::string(bytes), "caller");
  m->Close();
  ASSERT_TRUE(m->AttachMemory(bytes, 6));  // frees its own buffer, takes the bytes
  EXPECT_EQ(m->Release(), 0u);              // and does not free them (the leak checker would see)
  EXPECT_EQ(std::string(bytes), "caller");
}

TEST(MemoryStream, SeekRules) {
  char bytes[] = "0123456789";
  CMemoryStream m;
  ASSERT_TRUE(m.AttachMemory(bytes, 10));
  ASSERT_TRUE(m.Open(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));
  // The cases run in order on one stream, so each starts where the previous one ended. A distance
  // from the end counts by its magnitude: 3 and -3 both give 10 - 3 = 7. From position 6, a move
  // of -7 would land at -1, so it fails and 6 remains. The unknown origin 9 ignores its distance
  // of 5 and goes to 0.
  const struct {
    int64_t distance;
    DWORD origin;
    bool ok;
    uint64_t position;  // after the seek
  } cases[] = {
      {3, kSeekFromEnd, true, 7},   {-3, kSeekFromEnd, true, 7}, {0, kSeekFromEnd, true, 10},
      {11, kSeekFromEnd, false, 10}, {4, kSeekFromStart, true, 4}, {2, kSeekFromCurrent, true, 6},
      {-7, kSeekFromCurrent, false, 6}, {11, kSeekFromStart, false, 6}, {-1, kSeekFromStart, false, 6},
      {10, kSeekFromStart, true, 10}, {5, 9, true, 0},  // another origin means the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " from " << c.origin);
    EXPECT_EQ(m.Seek(c.distance, c.origin), c.ok ? 1 : 0);
    EXPECT_EQ(m.GetPosition(), c.position);
  }
  ASSERT_TRUE(m.Seek(2, kSeekFromStart));
  EXPECT_EQ(m.SeekToEnd(), 10u);
  EXPECT_EQ(m.GetPosition(), 2u);  // SeekToEnd does not move
}

TEST(MemoryStream, SeekPastTheEndMayGrowAnOwnedBuffer) {
  CMemoryStream m;
  ASSERT_TRUE(m.Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(m.Write("ab", 2, nullptr));
  EXPECT_FALSE(m.Seek(5, kSeekFromStart));
  m.SetSeekGrows(true);
  // Growing from 2 to 5 must fill the gap with zeros; the expected string is built with an
  // explicit length because it contains terminators.
  ASSERT_TRUE(m.Seek(5, kSeekFromStart));
  EXPECT_EQ(m.GetSize(), 5u);
  EXPECT_EQ(Content(m), std::string("ab\0\0\0", 5));
}

TEST(MemoryStream, CopyToCopies) {
  CMemoryStream source;
  ASSERT_TRUE(source.Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(source.Write("0123456789", 10, nullptr));
  ASSERT_TRUE(source.Seek(2, kSeekFromStart));
  CMemoryStream dest;
  ASSERT_TRUE(dest.Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  // A count of 0 copies nothing and is still a success. From position 2, a count of 3 then copies
  // "234", and -1 copies everything left, "56789".
  ASSERT_TRUE(source.CopyTo(&dest, 0));
  EXPECT_EQ(dest.GetSize(), 0u);
  ASSERT_TRUE(source.CopyTo(&dest, 3));
  ASSERT_TRUE(source.CopyTo(&dest, -1));
  EXPECT_EQ(Content(dest), "23456789");
  ASSERT_TRUE(source.Seek(-2, kSeekFromEnd));
  EXPECT_FALSE(source.CopyTo(&dest, 5));  // only two bytes left: copies them, answers 0
  EXPECT_EQ(Content(dest), "2345678989");
  EXPECT_EQ(source.GetError()->Level(), CXError::kLevelNoError);
  EXPECT_FALSE(source.CopyTo(nullptr, 1));
}

TEST(MemoryStream, TextThroughTheSharedLayer) {
  CMemoryStream m;
  ASSERT_TRUE(m.Open(nullptr, kReadWrite, 0, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(m.PrintfA("%d-%s\r\n", 5, "five"));
  ASSERT_TRUE(m.PrintfW(u"%s", u"w"));
  // The narrow text takes 8 bytes including the line break, and the wide "w" adds one UTF-16 unit,
  // low byte first, which makes 10.
  EXPECT_EQ(Content(m), std::string("5-five\r\nw\0", 10));
  ASSERT_TRUE(m.Seek(0, kSeekFromStart));
  char line[16];
  ASSERT_TRUE(m.ReadLineA(line, 16, nullptr, 0));
  EXPECT_STREQ(line, "5-five");
}

TEST(MemoryStream, FixedAnswersAndSlots) {
  CMemoryStream* m = new CMemoryStream;
  m->AddRef();
  // The stream has not been opened here, yet these calls report success whatever their arguments,
  // even a negative length for Extend.
  EXPECT_TRUE(m->Reopen(0, 0, 0, 0));
  EXPECT_TRUE(m->Flush());
  EXPECT_TRUE(m->Truncate(0, 7));
  EXPECT_TRUE(m->Extend(-5));
  EXPECT_TRUE(m->LockEx(1, 1));
  EXPECT_TRUE(m->LockRange(0, 1));
  EXPECT_TRUE(m->SetDisplayName(u"x"));
  EXPECT_TRUE(m->SetValidData(3));
  char16_t out[MAX_PATH];
  EXPECT_FALSE(m->GetLocalPath(out));
  EXPECT_EQ(m->ReadLineBlock(out, 10, nullptr, nullptr), nullptr);
  EXPECT_EQ(std::u16string(m->GetPath()), u"");
  EXPECT_EQ(m->GetError(), m->GetErrorObject());

  char bytes[] = "xyz";
  // Reads the virtual table pointer from the start of the object and calls through fixed slots,
  // with the object as the first argument. Adding, removing or reordering virtual methods ahead of
  // slots 10, 51 or 52 moves them and breaks callers that use the numbers.
  void** table = *reinterpret_cast<void***>(m);
  using AttachFn = BOOL (*)(CMemoryStream*, void*, DWORD);
  using BufferFn = uint8_t* (*)(CMemoryStream*);
  using SizeFn = uint64_t (*)(CMemoryStream*);
  EXPECT_EQ(reinterpret_cast<AttachFn>(table[51])(m, bytes, 3), 1);
  EXPECT_EQ(reinterpret_cast<BufferFn>(table[52])(m), reinterpret_cast<uint8_t*>(bytes));
  EXPECT_EQ(reinterpret_cast<SizeFn>(table[10])(m), 3u);
  EXPECT_EQ(m->Release(), 0u);
}

}  // namespace
}  // namespace vl
