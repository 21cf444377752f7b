#include "foundation/buffered_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "allocation_failure.h"
#include "foundation/lzw_compressor.h"
#include "foundation/stream_cipher.h"
#include "foundation/stream_cipher_settings.h"

namespace vl {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const CBufferedStream& b) { return Bytes(b.Data(), b.Data() + b.Size()); }
Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string Text(size_t size) {
  static const char* const kWords[] = {"{\\rtf1", "report", "page", "\\par", "font", "colour", "table",
                                       "row", "cell", "text", "and", "the", "of", "\\b", "\\i0"};
  std::mt19937 rng(42);
  std::string s;
  while (s.size() < size) {
    s += kWords[rng() % 15];
    s += ' ';
  }
  s.resize(size);
  return s;
}

// A buffer made like the report element makes its own: set up, then written.
struct Buffer {
  CBufferedStream* b = new CBufferedStream;
  Buffer(uint32_t mode, int32_t compression, const Bytes& content, const char* keyText = nullptr) {
    b->AddRef();
    EXPECT_TRUE(b->Setup(mode, compression, 4096, 0, nullptr, keyText, nullptr));
    if (!content.empty()) {
      EXPECT_TRUE(b->Write(content.data(), static_cast<uint32_t>(content.size())));
    }
  }
  ~Buffer() { b->Release(); }
  CBufferedStream* operator->() { return b; }
  CBufferedStream& operator*() { return *b; }
};

class BufferedStreamTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetStreamCipherSettings(); }
};

TEST_F(BufferedStreamTest, LayoutMatchesTheHostBufferObject) {
  CBufferedStream b;
  const char* base = reinterpret_cast<const char*>(&b);
  auto at = [&](const void* field) { return static_cast<const char*>(field) - base; };
  EXPECT_EQ(at(&b.refCount), 8);
  EXPECT_EQ(at(&b.mode), 12);
  EXPECT_EQ(at(&b.compression), 16);
  EXPECT_EQ(at(&b.enciphered), 20);
  EXPECT_EQ(at(&b.compressed), 24);
  EXPECT_EQ(at(&b.sealed), 28);
  EXPECT_EQ(at(&b.capacity), 32);
  EXPECT_EQ(at(&b.size), 36);
  EXPECT_EQ(at(&b.pendingStart), 40);
  EXPECT_EQ(at(&b.growthStep), 44);
  EXPECT_EQ(at(&b.data), 48);
  EXPECT_EQ(at(&b.position), 56);
  EXPECT_EQ(at(&b.scratch), 64);
  EXPECT_EQ(at(&b.block), 72);
  EXPECT_EQ(at(&b.reserved), 80);
  EXPECT_EQ(at(&b.cipher), 88);
  EXPECT_EQ(at(&b.key), 96);
  EXPECT_EQ(sizeof(CBufferedStream), 112u);
}

TEST_F(BufferedStreamTest, OperationsSitInTheirSlots) {
  // Slot 2 SetBufferSize, 4 FreeBuffer, 1 Release, called through the raw table.
  CBufferedStream* b = new CBufferedStream;
  b->AddRef();
  b->AddRef();
  void** table = *reinterpret_cast<void***>(b);
  using SetBufferSizeFn = int32_t (*)(CBufferedStream*, uint32_t);
  using VoidFn = void (*)(CBufferedStream*);
  using ReleaseFn = uint32_t (*)(CBufferedStream*);
  EXPECT_EQ(reinterpret_cast<SetBufferSizeFn>(table[2])(b, 10), 1);
  EXPECT_EQ(b->Size(), 10u);
  EXPECT_EQ(b->capacity, 10u);
  reinterpret_cast<VoidFn>(table[4])(b);
  EXPECT_EQ(b->Data(), nullptr);
  EXPECT_EQ(b->capacity, 0u);
  EXPECT_EQ(reinterpret_cast<ReleaseFn>(table[1])(b), 1u);
  EXPECT_EQ(reinterpret_cast<ReleaseFn>(table[1])(b), 0u);  // deleted
}

TEST_F(BufferedStreamTest, SealsTheExactCodeBlock) {
  std::string ab;
  for (int i = 0; i < 10; ++i) ab += "AB";
  Buffer b(0, 1, BytesOf(ab));
  ASSERT_TRUE(b->Seal());
  EXPECT_EQ(BytesOf(*b), (Bytes{0x04, 0x0B, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42,
                                0x86, 0x08, 0x24, 0x38, 0xD0, 0x60, 0xC1, 0x82, 0x01, 0x01}));
  EXPECT_EQ(b->compressed, 1u);
  EXPECT_EQ(b->enciphered, 0u);
  ASSERT_TRUE(b->Unseal());
  EXPECT_EQ(BytesOf(*b), BytesOf(ab));
}

TEST_F(BufferedStreamTest, SealAndUnsealAMegabyteOfText) {
  const Bytes text = BytesOf(Text(1 << 20));
  Buffer b(1, 1, text);
  ASSERT_TRUE(b->Seal());
  EXPECT_TRUE(b->IsSealed());
  EXPECT_EQ(b->enciphered, 1u);
  EXPECT_EQ(b->compressed, 1u);
  EXPECT_LT(b->Size(), text.size() / 2);
  const Bytes sealed = BytesOf(*b);
  EXPECT_TRUE(b->Seal());  // nothing happens on a sealed buffer
  EXPECT_EQ(BytesOf(*b), sealed);
  ASSERT_TRUE(b->Unseal());
  EXPECT_FALSE(b->IsSealed());
  EXPECT_EQ(BytesOf(*b), text);
  EXPECT_TRUE(b->Unseal());  // nor on an unsealed one
  EXPECT_EQ(BytesOf(*b), text);
}

TEST_F(BufferedStreamTest, ThreadsSealingAtOnceGetTheSameBytes) {
  const Bytes text = BytesOf(Text(300 * 1000));
  Bytes expected;
  {
    Buffer b(1, 1, text);
    ASSERT_TRUE(b->Seal());
    expected = BytesOf(*b);
  }
  std::vector<Bytes> sealed(8);
  std::vector<Bytes> unsealed(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      Buffer b(1, 1, text);
      b->Seal();
      sealed[t] = BytesOf(*b);
      b->Unseal();
      unsealed[t] = BytesOf(*b);
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) {
    EXPECT_TRUE(sealed[t] == expected) << "thread " << t;
    EXPECT_TRUE(unsealed[t] == text) << "thread " << t;
  }
}

TEST_F(BufferedStreamTest, RoundTripsAcrossModesAndSizes) {
  struct Case {
    uint32_t mode;
    int32_t compression;
    size_t length;
  };
  const Case cases[] = {{0, 0, 5}, {1, 0, 1}, {1, 0, 2}, {1, 0, 1000}, {0, 1, 1},  {0, 1, 19},
                        {0, 1, 20}, {1, 1, 1}, {1, 1, 19}, {1, 1, 20}, {1, 1, 70000}, {1, 2, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " compression " << c.compression << " length "
                                    << c.length);
    const Bytes text = BytesOf(Text(c.length));
    Buffer b(c.mode, c.compression, text);
    ASSERT_TRUE(b->Seal());
    if (c.mode == 1) {
      EXPECT_NE(BytesOf(*b), text);
    }
    ASSERT_TRUE(b->Unseal());
    EXPECT_EQ(BytesOf(*b), text);
  }
}

TEST_F(BufferedStreamTest, EmptyPendingRangeChangesOnlyTheFlags) {
  Buffer b(1, 1, {});
  ASSERT_TRUE(b->Seal());
  EXPECT_EQ(b->Size(), 0u);
  EXPECT_EQ(b->sealed, 1u);
  EXPECT_EQ(b->compressed, 1u);
  EXPECT_EQ(b->enciphered, 0u);
  ASSERT_TRUE(b->Unseal());
  EXPECT_EQ(b->Size(), 0u);
  EXPECT_EQ(b->sealed | b->compressed | b->enciphered, 0u);
}

TEST_F(BufferedStreamTest, OneByteWithoutCompressionUsesTheKeyChecksum) {
  Buffer b(1, 0, {'Z'}, "key");
  ASSERT_TRUE(b->Seal());
  Bytes expected = {'Z'};
  CStreamCipher::EncipherBytes(expected.data(), 1, b->key);
  EXPECT_EQ(BytesOf(*b), expected);
  EXPECT_EQ(b->compressed, 0u);
}

TEST_F(BufferedStreamTest, OtherModesAreNotEnciphered) {
  const Bytes text = BytesOf(Text(500));
  Buffer plain(0, 1, text);
  Buffer other(7, 1, text);
  EXPECT_EQ(other->cipher, nullptr);
  ASSERT_TRUE(plain->Seal());
  ASSERT_TRUE(other->Seal());
  EXPECT_EQ(other->enciphered, 0u);
  EXPECT_EQ(BytesOf(*other), BytesOf(*plain));
  ASSERT_TRUE(other->Unseal());
  EXPECT_EQ(BytesOf(*other), text);
}

TEST_F(BufferedStreamTest, KeysComeFromTextKeyBlockOrTheDefaultPhrase) {
  Buffer byText(1, 0, {}, "phrase");
  uint8_t derived[16];
  CStreamCipher::DeriveKeyFromWide(derived, u"phrase", 0);
  EXPECT_EQ(0, std::memcmp(byText->key, derived, 16));

  CBufferedStream wide;
  ASSERT_TRUE(wide.Setup(1, 0, 16, 0, u"phrase", "ignored", nullptr));
  EXPECT_EQ(0, std::memcmp(wide.key, derived, 16));

  const uint8_t block[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  CBufferedStream withBlock;
  ASSERT_TRUE(withBlock.Setup(1, 0, 16, 0, u"phrase", nullptr, block));
  EXPECT_EQ(0, std::memcmp(withBlock.key, block, 16));

  CBufferedStream byDefault;
  ASSERT_TRUE(byDefault.Setup(1, 1, 16, 0, nullptr, nullptr, nullptr));
  CStreamCipher::DeriveKeyFromWide(derived, DefaultStreamCipherSettings().passPhrase.c_str(), 0);
  EXPECT_EQ(0, std::memcmp(byDefault.key, derived, 16));

  // The default phrase is a setting.
  StreamCipherSettings s = CurrentStreamCipherSettings();
  s.passPhrase = u"site specific";
  ASSERT_TRUE(SetStreamCipherSettings(s));
  CBufferedStream afterChange;
  ASSERT_TRUE(afterChange.Setup(1, 1, 16, 0, nullptr, nullptr, nullptr));
  EXPECT_NE(0, std::memcmp(afterChange.key, byDefault.key, 16));
  CStreamCipher::DeriveKeyFromWide(derived, u"site specific", 0);
  EXPECT_EQ(0, std::memcmp(afterChange.key, derived, 16));
}

// Replaces the buffer's bytes as if the host had stored them sealed.
void StoreSealed(CBufferedStream& b, const Bytes& stored, bool enciphered) {
  b.SetSize(0);
  b.Write(stored.data(), static_cast<uint32_t>(stored.size()));
  b.sealed = 1;
  b.compressed = 1;
  b.enciphered = enciphered ? 1 : 0;
  if (enciphered) CStreamCipher::EncipherBytes(b.data, b.size, b.key);
}

TEST_F(BufferedStreamTest, CorruptStoredBlocksStaySealedAndUnchanged) {
  std::string ab;
  for (int i = 0; i < 10; ++i) ab += "AB";
  Bytes good;
  {
    Buffer b(0, 1, BytesOf(ab));
    b->Seal();
    good = BytesOf(*b);
  }
  Bytes badCode = good;
  badCode[13] ^= 0xFF;
  Bytes longer = good;
  longer[5] = 30;
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"unknown kind", {9, 1, 0, 0, 0, 'x'}},
      {"four bytes", {0, 1, 0, 0}},
      {"code header cut short", {4, 1, 0, 0, 0, 5, 0, 0, 0}},
      {"stored length past the end", {0, 9, 0, 0, 0, 'a', 'b'}},
      {"bad code", badCode},
      {"length longer than the codes", longer},
      {"truncated codes", Bytes(good.begin(), good.end() - 2)},
  };
  for (bool enciphered : {false, true}) {
    for (const auto& [name, stored] : cases) {
      SCOPED_TRACE(testing::Message() << name << (enciphered ? " (enciphered)" : ""));
      Buffer b(enciphered ? 1 : 0, 1, {});
      StoreSealed(*b, stored, enciphered);
      const Bytes before = BytesOf(*b);
      EXPECT_FALSE(b->Unseal());
      EXPECT_TRUE(b->IsSealed());
      EXPECT_EQ(BytesOf(*b), before);
      EXPECT_EQ(b->compressed, 1u);
      EXPECT_EQ(b->enciphered, enciphered ? 1u : 0u);
      // A write into a buffer that cannot be unsealed fails and changes nothing.
      EXPECT_FALSE(b->Write("x", 1));
      EXPECT_EQ(BytesOf(*b), before);
    }
  }
}

TEST_F(BufferedStreamTest, EmptyBlocksEmptyThePendingRange) {
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"kind 2", {2, 5, 0, 0, 0, 100, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
      {"stored, length 0", {0, 0, 0, 0, 0}},
      {"codes, length 0", {4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01}},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    Buffer b(0, 1, {});
    StoreSealed(*b, stored, false);
    ASSERT_TRUE(b->Unseal());
    EXPECT_EQ(b->Size(), 0u);
    EXPECT_FALSE(b->IsSealed());
  }
}

TEST_F(BufferedStreamTest, WriteIntoASealedBufferUnsealsFirst) {
  const Bytes text = BytesOf(Text(3000));
  Buffer b(1, 1, text);
  ASSERT_TRUE(b->Seal());
  b->Rewind();
  ASSERT_TRUE(b->Write("XY", 2));
  EXPECT_FALSE(b->IsSealed());
  Bytes expected = text;
  expected[0] = 'X';
  expected[1] = 'Y';
  EXPECT_EQ(BytesOf(*b), expected);
  EXPECT_EQ(b->PositionOffset(), 2u);
}

TEST_F(BufferedStreamTest, CopyDataUnsealsTheSourceAndAssignFromCopiesTheSettings) {
  const Bytes text = BytesOf(Text(10000));
  Buffer host(1, 1, text, "host key");
  ASSERT_TRUE(host->Seal());

  Buffer copy(0, 0, BytesOf("old content"));
  ASSERT_TRUE(copy->CopyData(*host));
  EXPECT_FALSE(host->IsSealed());
  EXPECT_EQ(BytesOf(*host), text);
  EXPECT_EQ(BytesOf(*copy), text);
  EXPECT_EQ(copy->PositionOffset(), 0u);
  EXPECT_EQ(host->PositionOffset(), 0u);

  ASSERT_TRUE(host->Seal());
  Buffer assigned(0, 0, {});
  assigned->AssignFrom(*host);
  EXPECT_EQ(assigned->mode, 1u);
  EXPECT_EQ(assigned->compression, 1);
  EXPECT_EQ(assigned->growthStep, 4096u);
  EXPECT_EQ(0, std::memcmp(assigned->key, host->key, 16));
  EXPECT_NE(assigned->cipher, nullptr);
  EXPECT_EQ(BytesOf(*assigned), text);
  // Sealing the copy gives the same stored bytes as the original.
  ASSERT_TRUE(assigned->Seal());
  ASSERT_TRUE(host->Seal());
  EXPECT_EQ(BytesOf(*assigned), BytesOf(*host));
}

TEST_F(BufferedStreamTest, SizesFollowTheGrowthStep) {
  CBufferedStream b;
  ASSERT_TRUE(b.Setup(0, 1, 100, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(b.Write("abc", 3));
  EXPECT_EQ(b.capacity, 100u);  // grew by the step
  EXPECT_EQ(b.Size(), 3u);
  Bytes big(250, 'q');
  ASSERT_TRUE(b.Write(big.data(), 250));
  EXPECT_EQ(b.capacity, 253u);  // more than a step: exactly what is needed
  ASSERT_TRUE(b.SetSize(200));
  EXPECT_EQ(b.capacity, 253u);  // less than a step back: kept
  EXPECT_EQ(b.PositionOffset(), 0u);  // the position was behind the new end
  ASSERT_TRUE(b.SetSize(10));
  EXPECT_EQ(b.capacity, 10u);
  ASSERT_TRUE(b.SetCapacity(4));
  EXPECT_EQ(b.Size(), 4u);
  EXPECT_EQ(0, std::memcmp(b.Data(), "abcq", 4));
  ASSERT_TRUE(b.SetSize(0));
  EXPECT_EQ(b.Size(), 0u);
  EXPECT_NE(b.Data(), nullptr);
  // A new buffer size frees the old data and scratch (checked by the leak checker).
  EXPECT_EQ(b.SetBufferSize(64), 1);
  EXPECT_EQ(b.SetBufferSize(32), 1);
  EXPECT_EQ(b.Size(), 32u);
  EXPECT_EQ(b.Data()[31], 0);
}

TEST_F(BufferedStreamTest, FailedGrowthKeepsTheDataAndFailsTheWrite) {
  if (!VL_TEST_UNDER_ASAN) GTEST_SKIP() << "needs the sanitizer's allocation limit";
  Buffer b(0, 1, BytesOf("kept"));
  const char small[4] = {};
  EXPECT_FALSE(b->Write(small, 0x7FFFFFF0u));
  EXPECT_EQ(BytesOf(*b), BytesOf("kept"));
  EXPECT_FALSE(b->Write(small, 0xFFFFFFFFu));  // past 32 bits
  EXPECT_EQ(BytesOf(*b), BytesOf("kept"));
}

}  // namespace
}  // namespace vl
