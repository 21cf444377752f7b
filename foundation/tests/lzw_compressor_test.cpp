#include "foundation/lzw_compressor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vl {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Compress(const Bytes& input) {
  Bytes out(CLzwCompressor::MaxOutputSize(static_cast<uint32_t>(input.size())));
  CLzwBlock block(gLzwCompressor);
  block.SetInput(input.data(), static_cast<uint32_t>(input.size()));
  block.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
  const uint32_t size = block.LockedCompress();
  EXPECT_GT(size, 0u);
  out.resize(size);
  return out;
}

// Decompresses into a buffer of `capacity` bytes; answers false when the
// block is refused.
bool Decompress(const Bytes& block, size_t capacity, Bytes& out) {
  out.assign(capacity, 0xEE);
  CLzwBlock b(gLzwCompressor);
  b.SetInput(block.data(), static_cast<uint32_t>(block.size()));
  b.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
  const int64_t n = b.LockedDecompress();
  if (n < 0) return false;
  out.resize(static_cast<size_t>(n));
  return true;
}

Bytes RoundTrip(const Bytes& input) {
  const Bytes block = Compress(input);
  EXPECT_EQ(CLzwCompressor::StoredSize(block.data(), block.size()), static_cast<int64_t>(block.size()));
  EXPECT_EQ(CLzwCompressor::UncompressedLength(block.data(), block.size()),
            static_cast<int64_t>(input.size()));
  Bytes out;
  EXPECT_TRUE(Decompress(block, input.size() + 7, out));
  return out;
}

// Reads the codes of a kind-4 block back at the widths the coder used, as
// a check of the bit packing independent of the decoder.
std::vector<uint32_t> CodesOf(const Bytes& block, uint32_t width) {
  std::vector<uint32_t> codes;
  uint64_t bits = 0;
  uint32_t count = 0;
  for (size_t i = 11; i < block.size(); ++i) {
    bits |= static_cast<uint64_t>(block[i]) << count;
    count += 8;
    while (count >= width) {
      codes.push_back(static_cast<uint32_t>(bits & ((1u << width) - 1)));
      bits >>= width;
      count -= width;
    }
  }
  return codes;
}

// Text of words drawn from a small vocabulary; with `figures` the words are
// numbered entries of a price list instead, so that a text made of both
// changes its statistics half way.
std::string Text(size_t size, bool figures = false) {
  static const char* const kWords[] = {"the", "stream", "buffer", "holds", "rich", "text", "of",
                                       "a", "report", "page", "with", "fonts", "and", "colours",
                                       "lines", "paragraph", "table", "cell", "\\par", "{\\b"};
  std::mt19937 rng(figures ? 777 : 12345);
  std::string s;
  while (s.size() < size) {
    if (figures) {
      s += "Item " + std::to_string(rng() % 100000) + ": EUR " + std::to_string(rng() % 1000) + "." +
           std::to_string(rng() % 100) + "\n";
    } else {
      s += kWords[rng() % 20];
      s += (rng() % 9 == 0) ? "\r\n" : " ";
    }
  }
  s.resize(size);
  return s;
}

// Random lower-case words: the table overflows its probes and clears often.
Bytes RandomWords(size_t n) {
  std::mt19937 rng(5);
  Bytes b;
  while (b.size() < n) {
    const int length = 2 + static_cast<int>(rng() % 8);
    for (int i = 0; i < length; ++i) b.push_back(static_cast<uint8_t>('a' + rng() % 26));
    b.push_back(' ');
  }
  b.resize(n);
  return b;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

TEST(LzwCompressor, TwentyBytesGiveTheExactCodeBlock) {
  std::string ab;
  for (int i = 0; i < 10; ++i) ab += "AB";
  const Bytes block = Compress(BytesOf(ab));
  const Bytes expected = {0x04, 0x0B, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x42, 0x86, 0x08, 0x24, 0x38, 0xD0, 0x60, 0xC1, 0x82, 0x01, 0x01};
  EXPECT_EQ(block, expected);
  EXPECT_EQ(CodesOf(block, 9), (std::vector<uint32_t>{66, 67, 258, 260, 259, 262, 261, 261, 257}));
  Bytes out;
  ASSERT_TRUE(Decompress(block, 27, out));
  EXPECT_EQ(out, BytesOf(ab));
}

TEST(LzwCompressor, ShortInputIsStored) {
  const Bytes input = RandomBytes(19, 7);
  const Bytes block = Compress(input);
  ASSERT_EQ(block.size(), 24u);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[1], 19);
  EXPECT_EQ(block[2] | block[3] | block[4], 0);
  EXPECT_TRUE(std::equal(input.begin(), input.end(), block.begin() + 5));
  EXPECT_EQ(RoundTrip(input), input);
}

TEST(LzwCompressor, IncompressibleInputFallsBackToStored) {
  const Bytes input = RandomBytes(4096, 99);
  const Bytes block = Compress(input);
  EXPECT_EQ(block[0], kLzwKindStored);
  EXPECT_EQ(block.size(), input.size() + 5);
  EXPECT_EQ(RoundTrip(input), input);
}

TEST(LzwCompressor, RoundTrips) {
  struct Case {
    const char* name;
    Bytes input;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"one byte", {0x7F}});
  cases.push_back({"twenty zeros", Bytes(20, 0)});
  cases.push_back({"all byte values", [] {
                     Bytes b;
                     for (int r = 0; r < 8; ++r)
                       for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
                     return b;
                   }()});
  cases.push_back({"1 MiB random", RandomBytes(1 << 20, 1)});
  cases.push_back({"1 MiB of a", Bytes(1 << 20, 'a')});
  cases.push_back({"300 KB text", BytesOf(Text(300 * 1000))});
  cases.push_back({"3 MB text", BytesOf(Text(3 * 1000 * 1000))});
  cases.push_back({"1 MiB random words", RandomWords(1 << 20)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundTrip(c.input), c.input);
  }
}

TEST(LzwCompressor, LongTextReachesEveryWidthAndClears) {
  // 300 KB of text fills the 65536-entry table: the widths run from 9 to 16
  // bits. The last sixth is text of another kind, so the saving falls from
  // its best and the coder clears the table.
  const Bytes input = BytesOf(Text(250 * 1000) + Text(50 * 1000, true));
  const Bytes block = Compress(input);
  EXPECT_EQ(gLzwCompressor.LastMaxWidth(), 16u);
  EXPECT_GE(gLzwCompressor.LastClearCount(), 1u);
  ASSERT_EQ(block[0], kLzwKindCodes);
  EXPECT_LT(block.size(), input.size() / 2);
  // The first codes are 9 bits wide and start with the first byte.
  EXPECT_EQ(CodesOf(block, 9)[0], static_cast<uint32_t>(input[0]) + 1);
  Bytes out;
  ASSERT_TRUE(Decompress(block, input.size(), out));
  EXPECT_EQ(out, input);
}

// Every pair of byte values exactly once (a de Bruijn sequence): each byte
// then costs a code and adds a new string, which fills the table quickly
// and without collisions.
Bytes AllPairs() {
  Bytes s;
  for (int a = 0; a < 256; ++a) {
    s.push_back(static_cast<uint8_t>(a));
    for (int b = a + 1; b < 256; ++b) {
      s.push_back(static_cast<uint8_t>(a));
      s.push_back(static_cast<uint8_t>(b));
    }
  }
  return s;
}

TEST(LzwCompressor, FullTableClearsOnlyWhenTheSavingFalls) {
  const Bytes run(1 << 20, 'a');
  const Bytes pairs = AllPairs();
  struct Case {
    const char* name;
    Bytes input;
    uint32_t clears;
  };
  std::vector<Case> cases;
  {
    // The run saves almost everything; the pairs fill the table and then
    // keep lowering the saving until it is 0.2 below the best.
    Bytes b = run;
    b.insert(b.end(), pairs.begin(), pairs.end());
    b.insert(b.end(), run.begin(), run.end());
    cases.push_back({"saving falls", b, 1});
  }
  {
    // The table fills just before the pairs end; the run behind them makes
    // the saving rise again, so the full table is kept.
    Bytes b = run;
    b.insert(b.end(), pairs.begin(), pairs.begin() + 64200);
    b.insert(b.end(), run.begin(), run.end());
    cases.push_back({"saving rises", b, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes block = Compress(c.input);
    EXPECT_EQ(gLzwCompressor.LastClearCount(), c.clears);
    EXPECT_EQ(gLzwCompressor.LastMaxWidth(), 16u);
    Bytes out;
    ASSERT_TRUE(Decompress(block, c.input.size(), out));
    EXPECT_TRUE(out == c.input);
  }
}

TEST(LzwCompressor, SizeReadersCheckTheHeader) {
  const Bytes stored = {0, 3, 0, 0, 0, 'x', 'y', 'z'};
  EXPECT_EQ(CLzwCompressor::StoredSize(stored.data(), stored.size()), 8);
  EXPECT_EQ(CLzwCompressor::UncompressedLength(stored.data(), stored.size()), 3);
  const Bytes empty = {2, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0};
  EXPECT_EQ(CLzwCompressor::StoredSize(empty.data(), empty.size()), 11);
  EXPECT_EQ(CLzwCompressor::UncompressedLength(empty.data(), empty.size()), 9);
  EXPECT_EQ(CLzwCompressor::StoredSize(empty.data(), 10), -1);  // header cut short
  EXPECT_EQ(CLzwCompressor::StoredSize(stored.data(), 4), -1);
  const Bytes odd = {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CLzwCompressor::StoredSize(odd.data(), odd.size()), -1);
  EXPECT_EQ(CLzwCompressor::UncompressedLength(odd.data(), odd.size()), -1);
  EXPECT_EQ(CLzwCompressor::MaxOutputSize(100), 107u);
}

TEST(LzwCompressor, CorruptBlocksAreRefused) {
  std::string ab;
  for (int i = 0; i < 10; ++i) ab += "AB";
  const Bytes good = Compress(BytesOf(ab));
  Bytes out;

  struct Case {
    const char* name;
    Bytes block;
    size_t capacity;
  };
  std::vector<Case> cases;
  cases.push_back({"unknown kind", {9, 1, 0, 0, 0, 'a'}, 16});
  cases.push_back({"stored longer than its bytes", {0, 5, 0, 0, 0, 'a', 'b'}, 16});
  cases.push_back({"stored longer than the output", {0, 3, 0, 0, 0, 'a', 'b', 'c'}, 2});
  cases.push_back({"header cut short", {4, 0, 0, 0}, 16});
  cases.push_back({"code stream cut short", Bytes(good.begin(), good.end() - 3), 27});
  cases.push_back({"output smaller than the length", good, 19});
  {
    Bytes b = good;
    b[5] = 21;  // claims one byte more than the codes give
    cases.push_back({"length longer than the codes", b, 40});
  }
  {
    Bytes b = good;
    b[5] = 19;  // claims one byte less
    cases.push_back({"length shorter than the codes", b, 40});
  }
  {
    // First code 258: no string has that code yet.
    Bytes b = {4, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x02, 0x03, 0x02};
    cases.push_back({"first code not a byte", b, 16});
  }
  {
    // 'A' (66), then 300: past the next free code 258.
    Bytes b = {4, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0};
    uint32_t bits = 66 | (300u << 9) | (257u << 18);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    cases.push_back({"code past the next free entry", b, 16});
  }
  {
    // A clear followed by a string code.
    Bytes b = {4, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    uint32_t bits = 66 | (0u << 9) | (258u << 18);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    cases.push_back({"string code after a clear", b, 16});
  }
  {
    Bytes b = {4, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0x01, 0x01};  // code 257 first, length 5
    cases.push_back({"end code first with a length", b, 16});
  }
  {
    Bytes b = {4, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x42, 0x00};
    cases.push_back({"huge length from two code bytes", b, 16});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Decompress(c.block, c.capacity, out));
  }
}

TEST(LzwCompressor, EmptyBlocksDecompressToNothing) {
  Bytes out;
  ASSERT_TRUE(Decompress({2, 0, 0, 0, 0, 44, 0, 0, 0, 0, 0}, 8, out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(Decompress({4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01}, 8, out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(Decompress({0, 0, 0, 0, 0}, 0, out));
  EXPECT_TRUE(out.empty());
}

TEST(LzwCompressor, ThreadsShareTheCompressor) {
  const Bytes input = BytesOf(Text(200 * 1000));
  const Bytes expected = Compress(input);
  std::vector<std::thread> threads;
  std::vector<int> ok(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      int good = 1;
      for (int round = 0; round < 3; ++round) {
        Bytes out(input.size() + 7);
        CLzwBlock block(gLzwCompressor);
        block.SetInput(input.data(), static_cast<uint32_t>(input.size()));
        block.SetOutput(out.data(), static_cast<uint32_t>(out.size()));
        out.resize(block.LockedCompress());
        if (out != expected) good = 0;
        Bytes back(input.size());
        CLzwBlock b2(gLzwCompressor);
        b2.SetInput(out.data(), static_cast<uint32_t>(out.size()));
        b2.SetOutput(back.data(), static_cast<uint32_t>(back.size()));
        if (b2.LockedDecompress() != static_cast<int64_t>(input.size()) || back != input) good = 0;
      }
      ok[t] = good;
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(ok[t], 1) << "thread " << t;
}

}  // namespace
}  // namespace vl
