/*
 * Checks the buffered file that RTF output goes through: formatted and plain text are converted to
 * the host code page, gathered in memory and handed to an attached stream when flushed, when a
 * write exceeds the buffer or when the file is closed. The fixture attaches a memory stream and
 * reads back what reached it, flushing first. A stream that takes a few bytes and then refuses
 * shows how a failure appears late and stays until it is cleared.
 */
#include "rtfexport/rtf_file_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "export_failing_stream.h"
#include "foundation/memory_stream.h"
#include "platform/file_io.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

class RtfFileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    memory = new CMemoryStream;
    // The fixture holds its own reference, so the bytes can still be read after the file is closed
    // and the stream outlives ReleaseStream in TearDown.
    memory->AddRef();
    file.Attach(memory);
    ASSERT_TRUE(file.Open(u"m", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  }
  void TearDown() override {
    file.ReleaseStream();
    memory->Release();
  }
  std::string Written() {
    // Without the flush, gathered bytes would be missing from the stream.
    file.FlushPending();
    return std::string(reinterpret_cast<const char*>(memory->GetBuffer()), memory->GetSize());
  }

  CMemoryStream* memory = nullptr;
  CRtfFileStream file;
};

TEST_F(RtfFileStream, PrintfIsNeverCut) {
  const std::u16string big(20000, u'a');
  ASSERT_TRUE(file.Printf(u"\\x%d %s|", 12, big.c_str()));
  const std::string expected = "\\x12 " + std::string(20000, 'a') + "|";
  EXPECT_EQ(Written(), expected);
  EXPECT_FALSE(file.Failed());
}

TEST_F(RtfFileStream, TextIsWrittenAsItStandsInTheHostCodePage) {
  // A count of -1 writes up to the terminating null, a positive count that many characters.
  // Percent signs are plain text here, unlike in Printf.
  ASSERT_TRUE(file.WriteText(u"%d %s \u00e9\u20ac", -1));
  EXPECT_EQ(Written(), "%d %s \xe9\x80");
  StringService().SetCodePage(1250);
  // The same call gives other bytes once the code page changes: U+0105 is B9 in 1250, and é takes
  // two bytes in UTF-8.
  ASSERT_TRUE(file.WriteText(u"\u0105", 1));
  EXPECT_EQ(Written().substr(Written().size() - 1), "\xb9");
  StringService().SetCodePage(65001);
  ASSERT_TRUE(file.WriteText(u"\u00e9", 1));
  EXPECT_EQ(Written().substr(Written().size() - 2), "\xc3\xa9");
}

TEST_F(RtfFileStream, AppendFormatGrowsToFit) {
  // The existing text must be kept, as the result is appended and not assigned.
  std::u16string out = u"<";
  const std::u16string big(1000, u'z');
  ASSERT_TRUE(AppendFormat(out, u"%s%05d", big.c_str(), 42));
  EXPECT_EQ(out, u"<" + big + u"00042");
}

TEST(RtfFileStreamFailures, FirstFailureIsKept) {
  // Takes four bytes, so of the five gathered below "abcd" arrives and "e" is refused.
  auto* failing = new FailingStream(4);
  failing->AddRef();
  CRtfFileStream file;
  file.Attach(failing);
  ASSERT_TRUE(file.Open(u"f", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, 0, nullptr));
  // Writes are gathered; the failure shows when they are handed on.
  EXPECT_TRUE(file.Printf(u"abc"));
  EXPECT_TRUE(file.Printf(u"de"));
  EXPECT_FALSE(file.Failed());
  EXPECT_FALSE(file.FlushPending());
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(failing->Bytes(), "abcd");
  // Later writes that would fit do not clear it.
  EXPECT_TRUE(file.WriteAt(0, "x", 1, nullptr));
  EXPECT_TRUE(file.Failed());
  EXPECT_FALSE(file.Seek(100, kSeekFromStart));
  file.ClearFailure();
  EXPECT_FALSE(file.Failed());
  // Without a stream every write fails.
  file.ReleaseStream();
  // Even one byte that would fit into the buffer is refused when no stream is attached.
  EXPECT_FALSE(file.WriteBytes("y", 1));
  EXPECT_TRUE(file.Failed());
  failing->Release();
}

TEST_F(RtfFileStream, PendingBytesReachTheStreamInOrder) {
  ASSERT_TRUE(file.Printf(u"0123456789"));
  EXPECT_EQ(memory->GetSize(), 0u);  // still gathered
  // The position counts pending bytes as well.
  EXPECT_EQ(file.GetPosition(), 10u);
  // Overwrites 2 and 3, which are still pending, so they have to reach the stream before this
  // write does. The seek to the end then puts "!" behind the 9.
  ASSERT_TRUE(file.WriteAt(2, "ab", 2, nullptr));
  ASSERT_TRUE(file.Seek(0, kSeekFromEnd));
  ASSERT_TRUE(file.Printf(u"!"));
  // A write larger than the buffer goes on at once, after what is pending.
  const std::string big(kRtfFileBufferSize + 10, 'z');
  ASSERT_TRUE(file.WriteBytes(big.data(), big.size()));
  ASSERT_TRUE(file.Printf(u"end"));
  file.Close();
  EXPECT_EQ(Written(), "01ab456789!" + big + "end");
  EXPECT_FALSE(file.Failed());
}

}  // namespace
}  // namespace vl::test
