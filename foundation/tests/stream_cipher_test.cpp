#include "foundation/stream_cipher.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/stream_cipher_settings.h"

namespace vl {
namespace {

using Bytes = std::vector<uint8_t>;
using Key = std::array<uint8_t, 16>;

class StreamCipherTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetStreamCipherSettings(); }
};

Key SomeKey(uint32_t seed) {
  std::mt19937 rng(seed);
  Key k;
  for (auto& b : k) b = static_cast<uint8_t>(rng());
  return k;
}

Bytes Enciphered(Bytes data, const Key& key) {
  CStreamCipher::EncipherBytes(data.data(), static_cast<uint32_t>(data.size()), key.data());
  return data;
}

TEST_F(StreamCipherTest, DecipherUndoesEncipherForEveryShortLength) {
  std::mt19937 rng(3);
  for (uint32_t seed : {1u, 2u, 3u}) {
    const Key key = SomeKey(seed);
    for (size_t n = 0; n <= 40; ++n) {
      Bytes plain(n);
      for (auto& b : plain) b = static_cast<uint8_t>(rng());
      Bytes data = Enciphered(plain, key);
      if (n >= 2) {
        EXPECT_NE(data, plain) << "length " << n;
      }
      CStreamCipher::DecipherBytes(data.data(), static_cast<uint32_t>(n), key.data());
      EXPECT_EQ(data, plain) << "length " << n << " key " << seed;
    }
  }
}

TEST_F(StreamCipherTest, LargeTextRoundTripsAndEveryByteDependsOnTheKey) {
  Bytes plain(100000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>("rich text "[i % 10]);
  const Key a = SomeKey(10);
  Key b = a;
  b[7] ^= 1;
  const Bytes ea = Enciphered(plain, a);
  const Bytes eb = Enciphered(plain, b);
  EXPECT_NE(ea, eb);
  Bytes back = ea;
  CStreamCipher::DecipherBytes(back.data(), static_cast<uint32_t>(back.size()), a.data());
  EXPECT_EQ(back, plain);
}

TEST_F(StreamCipherTest, OneByteIsMixedWithTheKeyChecksumOnly) {
  Key key{};
  key[0] = 0x10;   // word 0 = 0x00000010
  key[6] = 0x02;   // word 1 = 0x00020000
  // sum 0x00020010, plus sum >> 16 (2): 0x00020012 -> low byte 0x12.
  Bytes data = {0x50};
  CStreamCipher::EncipherBytes(data.data(), 1, key.data());
  const uint8_t subtrahend = CurrentStreamCipherConstants().subtrahend;
  EXPECT_EQ(data[0], static_cast<uint8_t>(static_cast<uint8_t>(0x50 - subtrahend) ^ 0x12));
  CStreamCipher::DecipherBytes(data.data(), 1, key.data());
  EXPECT_EQ(data[0], 0x50);
}

TEST_F(StreamCipherTest, KnownAnswersWithTheDefaultSettings) {
  // Buffers sealed anywhere are read back with these values: a change of the
  // cipher or of its defaults shows here first.
  const char16_t* phrase = u"Velnor";
  uint8_t key[16];
  CStreamCipher::DeriveKeyFromWide(key, phrase, 0);
  const Bytes data = {'{', '\\', 'r', 't', 'f', '1', ' ', 'H', 'e', 'l', 'l', 'o', '}'};
  Key k;
  std::memcpy(k.data(), key, 16);
  const Bytes sealed = Enciphered(data, k);
  const Key expectedKey = {0x80, 0x04, 0x58, 0x24, 0xE8, 0xC8, 0x5E, 0x0B,
                           0x28, 0x0A, 0x00, 0x0F, 0xCF, 0xB3, 0xE5, 0x7C};
  const Bytes expected = {0x3B, 0x8A, 0x34, 0x0B, 0xC9, 0x7D, 0xFE, 0xAA, 0xC5, 0xBC, 0x4A, 0x57, 0xB0};
  EXPECT_EQ(k, expectedKey);
  EXPECT_EQ(sealed, expected);
}

TEST_F(StreamCipherTest, WideKeysFoldTheir1252BytesWhenTheyHaveThem) {
  CStreamCipher cipher;
  uint8_t w[16], a[16], f[16];
  cipher.DeriveKeyW(w, u"Cl\u00E9 \u20AC");  // e acute and the euro sign are in 1252
  cipher.DeriveKeyA(a, "Cl\xE9 \x80");
  EXPECT_EQ(0, std::memcmp(w, a, 16));

  cipher.DeriveKeyW(w, u"\u4E2D\u6587");  // not in 1252: the UTF-16LE bytes
  const uint8_t utf16[] = {0x2D, 0x4E, 0x87, 0x65};
  cipher.FoldKey(f, utf16, 4);
  EXPECT_EQ(0, std::memcmp(w, f, 16));

  // Empty and null texts give the initial key block.
  const Key initial = CurrentStreamCipherConstants().initialKey;
  cipher.DeriveKeyW(w, nullptr);
  EXPECT_EQ(0, std::memcmp(w, initial.data(), 16));
  cipher.DeriveKeyA(a, "");
  EXPECT_EQ(0, std::memcmp(a, initial.data(), 16));
}

TEST_F(StreamCipherTest, FoldingSpreadsShortAndLongTexts) {
  CStreamCipher cipher;
  uint8_t k1[16], k2[16], k3[16];
  cipher.DeriveKeyA(k1, "a");
  cipher.DeriveKeyA(k2, "b");
  EXPECT_NE(0, std::memcmp(k1, k2, 16));
  std::string longText(1000, 'x');
  cipher.DeriveKeyA(k3, longText.c_str());
  longText[999] = 'y';
  cipher.DeriveKeyA(k1, longText.c_str());
  EXPECT_NE(0, std::memcmp(k1, k3, 16));
  // The other folding variant mixes with the block being built instead.
  cipher.SetFoldingVariant(1);
  cipher.DeriveKeyA(k2, longText.c_str());
  EXPECT_NE(0, std::memcmp(k1, k2, 16));
}

TEST_F(StreamCipherTest, OwnKeyOperations) {
  CStreamCipher* cipher = new CStreamCipher;
  EXPECT_EQ(cipher->AddRef(), 1u);
  const uint8_t bytes[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  EXPECT_EQ(cipher->SetKeyBytes(bytes, 3), 1);
  const uint8_t three[16] = {1, 2, 3};
  EXPECT_EQ(0, std::memcmp(cipher->Key(), three, 16));
  EXPECT_EQ(cipher->SetKeyBytes(bytes, 20), 1);
  EXPECT_EQ(0, std::memcmp(cipher->Key(), bytes, 16));
  EXPECT_EQ(cipher->SetKeyBlock(three), 1);
  EXPECT_EQ(0, std::memcmp(cipher->Key(), three, 16));

  // A null key means the own key.
  EXPECT_EQ(cipher->SetPassPhraseW(u"secret"), 1);
  Bytes data = {'p', 'l', 'a', 'i', 'n'};
  Bytes own = data;
  cipher->Encipher(own.data(), 5, nullptr);
  Bytes explicitKey = data;
  cipher->Encipher(explicitKey.data(), 5, cipher->Key());
  EXPECT_EQ(own, explicitKey);
  cipher->Decipher(own.data(), 5, nullptr);
  EXPECT_EQ(own, data);
  EXPECT_EQ(cipher->SetPassPhraseA("secret"), 1);
  uint8_t derived[16];
  cipher->DeriveKeyW(derived, u"secret");
  EXPECT_EQ(0, std::memcmp(cipher->Key(), derived, 16));
  EXPECT_EQ(cipher->Release(), 0u);  // deletes it
}

TEST_F(StreamCipherTest, SettingsChangeTheCipherAndAreRestored) {
  const Key key = SomeKey(4);
  const Bytes plain = {'s', 'e', 'a', 'l', 'e', 'd'};
  const Bytes before = Enciphered(plain, key);
  StreamCipherSettings s = CurrentStreamCipherSettings();
  EXPECT_EQ(s.passPhrase, DefaultStreamCipherSettings().passPhrase);
  s.constants.addend ^= 0x55;
  s.constants.divisor = 0;
  EXPECT_FALSE(SetStreamCipherSettings(s));  // refused, nothing changes
  EXPECT_EQ(Enciphered(plain, key), before);
  s.constants.divisor = 11;
  s.passPhrase = u"another";
  ASSERT_TRUE(SetStreamCipherSettings(s));
  EXPECT_EQ(CurrentDefaultPassPhrase(), u"another");
  // Even-length texts use only the key; the addend mixes the middle byte of odd ones.
  const Bytes odd = {'a', 'b', 'c'};
  const Key k2 = SomeKey(5);
  const Bytes changed = Enciphered(odd, k2);
  ResetStreamCipherSettings();
  EXPECT_NE(Enciphered(odd, k2), changed);
  EXPECT_EQ(CurrentDefaultPassPhrase(), DefaultStreamCipherSettings().passPhrase);
}

}  // namespace
}  // namespace vl
