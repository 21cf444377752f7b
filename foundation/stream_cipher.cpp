#include "foundation/stream_cipher.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/stream_cipher_settings.h"
#include "platform/codepage.h"
#include "platform/interlocked.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The byte that keys a one-byte text: the key's four little-endian words
// summed, plus that sum's upper half.
uint8_t KeyChecksum(const uint8_t* key) {
  uint32_t sum = 0;
  for (int w = 0; w < 4; ++w) {
    const uint8_t* p = key + 4 * w;
    sum += static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  sum += sum >> 16;
  return static_cast<uint8_t>(sum);
}

uint8_t B(uint32_t v) { return static_cast<uint8_t>(v); }

}  // namespace

void CStreamCipher::EncipherBytes(uint8_t* b, uint32_t n, const uint8_t* k) {
  if (n == 0) return;
  const StreamCipherConstants c = CurrentStreamCipherConstants();
  if (n == 1) {
    b[0] = B(b[0] - c.subtrahend) ^ KeyChecksum(k);
    return;
  }
  b[0] = B(b[n - 1] + b[0]) ^ k[15];
  for (uint32_t i = 1; i < n; ++i) {
    const uint32_t j = n - 1 - i;
    const uint32_t ki = (i - 1) % 16;
    if (j != i) {
      b[i] = B(b[i - 1] + b[j] + b[i]) ^ k[15 - ki];
      b[j] = B(b[j] + b[i]) ^ k[ki];
    } else {
      b[i] = B(b[i - 1] + b[i]) ^ k[15 - ki];
      b[i] = B(b[i] + c.addend) ^ k[ki];
    }
  }
}

void CStreamCipher::DecipherBytes(uint8_t* b, uint32_t n, const uint8_t* k) {
  if (n == 0) return;
  const StreamCipherConstants c = CurrentStreamCipherConstants();
  if (n == 1) {
    b[0] = B((b[0] ^ KeyChecksum(k)) + c.subtrahend);
    return;
  }
  for (uint32_t i = n - 1; i >= 1; --i) {
    const uint32_t j = n - 1 - i;
    const uint32_t ki = (i - 1) % 16;
    if (j != i) {
      b[j] = B((b[j] ^ k[ki]) - b[i]);
      b[i] = B((b[i] ^ k[15 - ki]) - b[i - 1] - b[j]);
    } else {
      b[i] = B((b[i] ^ k[ki]) - c.addend);
      b[i] = B((b[i] ^ k[15 - ki]) - b[i - 1]);
    }
  }
  b[0] = B((b[0] ^ k[15]) - b[n - 1]);
}

void CStreamCipher::FoldKeyBytes(uint8_t* out, const uint8_t* bytes, uint32_t n, uint32_t variant) {
  const StreamCipherConstants c = CurrentStreamCipherConstants();
  std::memcpy(out, c.initialKey.data(), kCipherKeySize);
  if (n == 0 || bytes == nullptr) return;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[n]);
  if (!copy) return;
  std::memcpy(copy.get(), bytes, n);
  copy[0] = B(static_cast<uint32_t>(static_cast<int8_t>(copy[0]) % static_cast<int>(c.divisor)));
  for (uint32_t i = 1; i < n; ++i) copy[i] ^= copy[i - 1];
  EncipherBytes(copy.get(), n, variant == 0 ? c.foldKey.data() : out);
  const uint32_t length = n > kCipherKeySize ? n : kCipherKeySize;
  for (uint32_t i = 0; i < length; ++i) {
    out[i % 16] = B(copy[i % n] + out[(i + 1) % 16]) ^ B(length * i);
  }
}

void CStreamCipher::DeriveKeyFromWide(uint8_t* out, const char16_t* text, uint32_t variant) {
  const size_t length = text ? StrLen(text) : 0;
  if (length == 0 || length > 0x3FFFFFFF) {
    FoldKeyBytes(out, nullptr, 0, variant);
    return;
  }
  const int32_t n = static_cast<int32_t>(length);
  // The 1252 bytes when the text survives the round trip through 1252.
  BOOL usedDefault = 0;
  const int32_t bytes = WideCharToMultiByte(1252, 0, text, n, nullptr, 0, nullptr, &usedDefault);
  if (bytes > 0 && !usedDefault) {
    std::unique_ptr<char[]> narrow(new (std::nothrow) char[bytes]);
    std::unique_ptr<char16_t[]> back(new (std::nothrow) char16_t[n]);
    if (narrow && back &&
        WideCharToMultiByte(1252, 0, text, n, narrow.get(), bytes, nullptr, &usedDefault) == bytes &&
        !usedDefault && MultiByteToWideChar(1252, 0, narrow.get(), bytes, back.get(), n) == n &&
        std::memcmp(back.get(), text, length * sizeof(char16_t)) == 0) {
      FoldKeyBytes(out, reinterpret_cast<const uint8_t*>(narrow.get()), static_cast<uint32_t>(bytes), variant);
      return;
    }
  }
  // Otherwise the UTF-16 text, little-endian.
  std::unique_ptr<uint8_t[]> wide(new (std::nothrow) uint8_t[length * 2]);
  if (!wide) {
    FoldKeyBytes(out, nullptr, 0, variant);
    return;
  }
  for (size_t i = 0; i < length; ++i) {
    wide[2 * i] = static_cast<uint8_t>(text[i]);
    wide[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  FoldKeyBytes(out, wide.get(), static_cast<uint32_t>(length * 2), variant);
}

void* CStreamCipher::DeletingDestructor(uint32_t flags) {
  this->~CStreamCipher();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CStreamCipher::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CStreamCipher::Release() {
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

int32_t CStreamCipher::SetKeyBlock(const uint8_t* key) {
  std::memcpy(m_key, key, kCipherKeySize);
  return 1;
}

int32_t CStreamCipher::SetKeyBytes(const uint8_t* bytes, uint32_t n) {
  std::memset(m_key, 0, kCipherKeySize);
  if (bytes != nullptr) std::memcpy(m_key, bytes, n < kCipherKeySize ? n : kCipherKeySize);
  return 1;
}

void CStreamCipher::DeriveKeyW(uint8_t* out, const char16_t* text) {
  DeriveKeyFromWide(out, text, m_foldingVariant);
}

void CStreamCipher::DeriveKeyA(uint8_t* out, const char* text) {
  const size_t length = text ? std::strlen(text) : 0;
  FoldKeyBytes(out, reinterpret_cast<const uint8_t*>(text),
               static_cast<uint32_t>(length > 0xFFFFFFFFu ? 0xFFFFFFFFu : length), m_foldingVariant);
}

int32_t CStreamCipher::SetPassPhraseW(const char16_t* text) {
  DeriveKeyW(m_key, text);
  return 1;
}

int32_t CStreamCipher::SetPassPhraseA(const char* text) {
  DeriveKeyA(m_key, text);
  return 1;
}

void CStreamCipher::Encipher(uint8_t* data, uint32_t n, const uint8_t* key) {
  EncipherBytes(data, n, key ? key : m_key);
}

void CStreamCipher::Decipher(uint8_t* data, uint32_t n, const uint8_t* key) {
  DecipherBytes(data, n, key ? key : m_key);
}

void CStreamCipher::FoldKey(uint8_t* out, const uint8_t* bytes, uint32_t n) {
  FoldKeyBytes(out, bytes, n, m_foldingVariant);
}

}  // namespace vl
