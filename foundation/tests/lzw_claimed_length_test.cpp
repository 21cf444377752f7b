// A code block whose header claims far more than its codes yield: the
// decoder's output grows with the codes, never to the claim, and the block
// fails cleanly past it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/buffered_stream.h"
#include "foundation/lzw_compressor.h"
#include "testsupport/heap_watch.h"


namespace vl {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kClaim = 512u << 20;  // 512 MiB
constexpr uint32_t kSmall = 8u << 20;    // what "small" allows, the input included

// About 1 MiB of text that codes well.
std::string Compressible() {
  std::string s;
  char line[64];
  for (int i = 0; s.size() < (1u << 20); ++i) {
    std::snprintf(line, sizeof line, "row %d of the quarterly report\\par\n", i % 5000);
    s += line;
  }
  return s;
}

Bytes CodeBlock(const std::string& text) {
  Bytes out(CLzwCompressor::MaxOutputSize(static_cast<uint32_t>(text.size())));
  CLzwBlock block(gLzwCompressor);
  block.SetInput(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  block.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
  out.resize(block.LockedCompress());
  return out;
}

// The block's header made to claim `claim` bytes.
void Claim(Bytes& block, uint32_t claim) {
  for (int i = 0; i < 4; ++i) block[5 + i] = static_cast<uint8_t>(claim >> (8 * i));
}

TEST(LzwClaimedLength, OutputGrowsWithTheCodesNotTheClaim) {
  const std::string text = Compressible();
  Bytes block = CodeBlock(text);
  ASSERT_EQ(block[0], kLzwKindCodes);
  ASSERT_LT(block.size(), 200u * 1024);
  Claim(block, kClaim);
  // The claim is within what so many codes could yield: only decoding
  // shows that it is a lie.
  ASSERT_EQ(LzwPlausibleLength(block.data(), block.size()), kClaim);

  CLzwGrowingOutput out(kClaim);
  CLzwBlock decoder(gLzwCompressor);
  decoder.SetInput(block.data(), static_cast<uint32_t>(block.size()));
  decoder.SetGrowingOutput(&out);
  EXPECT_EQ(decoder.LockedDecompress(), -1);
  EXPECT_GE(out.PeakCapacity(), text.size());
  EXPECT_LE(out.PeakCapacity(), 2 * text.size() + (64u << 10));
}

TEST(LzwClaimedLength, HonestBlocksDecodeIntoAGrowingOutput) {
  const std::string text = Compressible();
  Bytes block = CodeBlock(text);
  CLzwGrowingOutput out(static_cast<uint32_t>(text.size()));
  CLzwBlock decoder(gLzwCompressor);
  decoder.SetInput(block.data(), static_cast<uint32_t>(block.size()));
  decoder.SetGrowingOutput(&out);
  ASSERT_EQ(decoder.LockedDecompress(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), text.size()), text);
  EXPECT_LE(out.PeakCapacity(), text.size());  // never beyond the claim
  // One byte more than the codes yield is past the claim.
  Claim(block, static_cast<uint32_t>(text.size()) - 1);
  CLzwGrowingOutput shorter(static_cast<uint32_t>(text.size()) - 1);
  decoder.SetGrowingOutput(&shorter);
  EXPECT_EQ(decoder.LockedDecompress(), -1);
}

TEST(LzwClaimedLength, UnsealingAHostileHeaderKeepsThePeakSmall) {
  if (!testsupport::HeapWatch::Available()) GTEST_SKIP() << "the heap peak is watched through the sanitizer's allocator";
  const std::string text = Compressible();
  CBufferedStream* b = new CBufferedStream;
  b->AddRef();
  ASSERT_TRUE(b->Setup(0, 1, 4096, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(b->Write(text.data(), static_cast<uint32_t>(text.size())));
  ASSERT_TRUE(b->Seal());
  ASSERT_EQ(b->Data()[b->pendingStart], kLzwKindCodes);
  for (int i = 0; i < 4; ++i) b->data[b->pendingStart + 5 + i] = static_cast<uint8_t>(kClaim >> (8 * i));
  const Bytes stored(b->Data(), b->Data() + b->Size());

  testsupport::HeapWatch watch;
  const bool unsealed = b->Unseal();
  watch.Stop();
  EXPECT_FALSE(unsealed);
  EXPECT_LT(watch.Peak(), static_cast<int64_t>(kSmall)) << "peak heap while unsealing";
  // The buffer keeps its stored bytes and stays sealed.
  EXPECT_EQ(Bytes(b->Data(), b->Data() + b->Size()), stored);
  EXPECT_EQ(b->sealed, 1);
  b->Release();
}

}  // namespace
}  // namespace vl
