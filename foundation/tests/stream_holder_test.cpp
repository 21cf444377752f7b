#include "foundation/stream_holder.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/memory_stream.h"
#include "foundation/xstream.h"
#include "platform/tests/file_temp_dir.h"

namespace vl {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

class StreamHolderTest : public test::FileTempDir {};

TEST_F(StreamHolderTest, FirstOpenMakesAFileStream) {
  CStreamHolder holder;
  EXPECT_EQ(holder.Stream(), nullptr);
  ASSERT_TRUE(holder.Open(Path("out.rtf").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  IStream* first = holder.Stream();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(holder.OwnsStream());
  EXPECT_EQ(first->RefCount(), 1u);
  ASSERT_TRUE(holder.Write("{\\rtf1}", 7, nullptr));
  holder.Close();
  EXPECT_EQ(Get("out.rtf"), "{\\rtf1}");
  // A second open reuses the stream it made.
  ASSERT_TRUE(holder.Open(Path("out.rtf").c_str(), GENERIC_READ, kShareAll, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(holder.Stream(), first);
  EXPECT_EQ(holder.GetSize(), 7u);
  EXPECT_EQ(std::u16string(holder.GetPath()), Path("out.rtf"));
}

TEST_F(StreamHolderTest, CopiesAMemoryStreamIntoAFile) {
  std::string content;
  for (int i = 0; i < 200000; ++i) content += static_cast<char>((i * 7919) % 251);
  CMemoryStream* memory = new CMemoryStream;
  memory->AddRef();
  ASSERT_TRUE(memory->AttachMemory(content.data(), static_cast<DWORD>(content.size())));
  CStreamHolder source;
  source.Attach(memory);
  EXPECT_EQ(memory->RefCount(), 2u);
  EXPECT_FALSE(source.OwnsStream());
  ASSERT_TRUE(source.Open(nullptr, GENERIC_READ, 0, OPEN_EXISTING, 0, nullptr));  // opens the attached one
  EXPECT_EQ(source.Stream(), memory);

  CStreamHolder target;
  ASSERT_TRUE(target.Open(Path("copy.bin").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(source.CopyTo(&target, 0));
  ASSERT_TRUE(source.CopyTo(&target, 100000));
  ASSERT_TRUE(source.CopyTo(&target, -1));
  target.Close();
  EXPECT_TRUE(Get("copy.bin") == content);
  ASSERT_TRUE(source.Seek(-5, kSeekFromEnd));
  EXPECT_FALSE(source.CopyTo(&target, 6));  // an explicit count past the end
  EXPECT_FALSE(source.CopyTo(nullptr, 1));
  source.ReleaseStream();
  EXPECT_EQ(memory->RefCount(), 1u);
  memory->Release();
}

TEST_F(StreamHolderTest, WithoutAStreamEverythingAnswersNothing) {
  CStreamHolder empty;
  char buffer[8];
  char16_t wide[8];
  DWORD n = 5;
  EXPECT_FALSE(empty.Write("x", 1, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(empty.Read(buffer, 1, nullptr));
  EXPECT_FALSE(empty.WriteAt(0, "x", 1, nullptr));
  EXPECT_FALSE(empty.ReadAt(0, buffer, 1, nullptr));
  EXPECT_FALSE(empty.Seek(0, kSeekFromStart));
  EXPECT_EQ(empty.GetSize(), ~uint64_t{0});
  EXPECT_EQ(empty.SeekToEnd(), ~uint64_t{0});
  EXPECT_FALSE(empty.Flush());
  EXPECT_FALSE(empty.Truncate(0, 0));
  EXPECT_FALSE(empty.Extend(1));
  EXPECT_FALSE(empty.Reopen(0, 0, 0, 0));
  EXPECT_FALSE(empty.PrintfA("%d", 1));
  EXPECT_FALSE(empty.PrintfW(u"%d", 1));
  EXPECT_FALSE(empty.ReadLineA(buffer, 8, nullptr, 0));
  EXPECT_FALSE(empty.ReadLineW(wide, 8, nullptr, 0));
  EXPECT_FALSE(empty.ReadLineDefault(wide, 8, nullptr));
  EXPECT_FALSE(empty.LockRange(0, 1));
  EXPECT_FALSE(empty.UnlockRangeSilent(0, 1));
  EXPECT_EQ(empty.GetPath(), nullptr);
  EXPECT_EQ(empty.GetPosition(), 0u);
  EXPECT_FALSE(empty.IsOpen());
  EXPECT_EQ(empty.GetError(), nullptr);
  EXPECT_EQ(empty.GetErrorObject(), nullptr);
  EXPECT_EQ(empty.GetAccess(), 0u);
  CStreamHolder other;
  EXPECT_FALSE(empty.CopyTo(&other, 1));
  empty.Close();
}

// A holder whose wide formatting goes elsewhere: PrintfW must reach it.
class CountingHolder : public CStreamHolder {
 public:
  BOOL VPrintfW(const char16_t* format, va_list args) override {
    ++calls;
    return CStreamHolder::VPrintfW(format, args);
  }
  int calls = 0;
};

TEST_F(StreamHolderTest, PrintfGoesThroughTheHoldersOwnSlot) {
  CountingHolder holder;
  ASSERT_TRUE(holder.Open(Path("p.txt").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0,
                          nullptr));
  ASSERT_TRUE(holder.PrintfW(u"%s-%d", u"a", 7));
  EXPECT_EQ(holder.calls, 1);
  ASSERT_TRUE(holder.PrintfA("\r\nline2"));
  ASSERT_TRUE(holder.Seek(0, kSeekFromStart));
  char16_t wide[16];
  DWORD truncated = 1;
  ASSERT_TRUE(holder.ReadLineDefault(wide, 16, &truncated));
  EXPECT_EQ(truncated, 0u);
  holder.Close();
  EXPECT_EQ(Get("p.txt"), std::string("a\0-\0" "7\0", 6) + "\r\nline2");
}

TEST_F(StreamHolderTest, SlotsAreShiftedByOne) {
  CStreamHolder holder;
  void** table = *reinterpret_cast<void***>(&holder);
  using CreateFn = IStream* (*)(CStreamHolder*);
  using IsOpenFn = BOOL (*)(CStreamHolder*);
  IStream* made = reinterpret_cast<CreateFn>(table[30])(&holder);  // CreateStream: not kept
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(holder.Stream(), nullptr);
  EXPECT_EQ(made->RefCount(), 0u);
  made->AddRef();
  holder.Attach(made);
  made->Release();
  EXPECT_EQ(reinterpret_cast<IsOpenFn>(table[27])(&holder), 0);  // IsOpen of the closed file stream
  ASSERT_TRUE(holder.Open(Path("s.bin").c_str(), GENERIC_WRITE, kShareAll, CREATE_ALWAYS, 0, nullptr));
  EXPECT_EQ(reinterpret_cast<IsOpenFn>(table[27])(&holder), 1);
  using ReleaseStreamFn = void (*)(CStreamHolder*);
  reinterpret_cast<ReleaseStreamFn>(table[29])(&holder);  // releases and so closes it
  EXPECT_EQ(holder.Stream(), nullptr);
}

}  // namespace
}  // namespace vl
