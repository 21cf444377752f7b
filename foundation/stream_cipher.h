// CStreamCipher: the byte-mixing cipher of buffer objects, keyed by a
// 16-byte key block. Enciphering mixes every byte with its neighbours from
// both ends and the key, in place and without changing the length;
// Decipher undoes it exactly. Key blocks come from a pass phrase or key
// text by folding (FoldKey). The cipher's constants are settings
// (foundation/stream_cipher_settings.h).
//
// This is obfuscation, not protection: anyone with the component can
// decipher a buffer, and nothing detects changed bytes.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"

namespace vl {

inline constexpr uint32_t kCipherKeySize = 16;

class CStreamCipher final : public hostabi::IDeletingDestructor {
 public:
  CStreamCipher() = default;
  ~CStreamCipher() = default;
  CStreamCipher(const CStreamCipher&) = delete;
  CStreamCipher& operator=(const CStreamCipher&) = delete;

  // slot 0
  void* DeletingDestructor(uint32_t flags) override;
  // slot 1: drops one reference; at 0 the cipher deletes itself. Answers the new count.
  virtual uint32_t Release();
  // slot 2: the own key := the 16 bytes.
  virtual int32_t SetKeyBlock(const uint8_t* key);
  // slot 3: the own key := the first min(n, 16) bytes, the rest 0.
  virtual int32_t SetKeyBytes(const uint8_t* bytes, uint32_t n);
  // slot 4: folds a wide text into `out`: its code page 1252 bytes when the
  // text survives the round trip through 1252, else its UTF-16LE bytes.
  virtual void DeriveKeyW(uint8_t* out, const char16_t* text);
  // slot 5: folds the bytes of a zero-terminated text (null is empty).
  virtual void DeriveKeyA(uint8_t* out, const char* text);
  // slots 6, 7: the own key := the text's derived key.
  virtual int32_t SetPassPhraseW(const char16_t* text);
  virtual int32_t SetPassPhraseA(const char* text);
  // slots 8, 9: in place over n bytes; a null key means the own key.
  virtual void Encipher(uint8_t* data, uint32_t n, const uint8_t* key);
  virtual void Decipher(uint8_t* data, uint32_t n, const uint8_t* key);
  // slot 10: derives a key block from n bytes.
  virtual void FoldKey(uint8_t* out, const uint8_t* bytes, uint32_t n);

  uint32_t AddRef();
  const uint8_t* Key() const { return m_key; }
  // Which built-in block mixes the working copy during folding: 0 the
  // fold key of the settings, otherwise the block being built.
  void SetFoldingVariant(uint32_t variant) { m_foldingVariant = variant; }

  // The cipher itself, for callers that hold a key block but no object.
  static void EncipherBytes(uint8_t* data, uint32_t n, const uint8_t* key);
  static void DecipherBytes(uint8_t* data, uint32_t n, const uint8_t* key);
  static void FoldKeyBytes(uint8_t* out, const uint8_t* bytes, uint32_t n, uint32_t variant);
  static void DeriveKeyFromWide(uint8_t* out, const char16_t* text, uint32_t variant);

 private:
  uint32_t m_refCount = 0;
  uint8_t m_key[kCipherKeySize] = {};
  uint32_t m_foldingVariant = 0;
};

}  // namespace vl
