// CBufferedStream: the component's buffer object (layout in
// hostabi/buffer_object.h), a growable byte buffer whose pending range can
// be sealed (compressed into one LZW block by gLzwCompressor, then, in mode
// 1, enciphered by CStreamCipher with the buffer's key block) and unsealed
// again.
//
// Sealing and unsealing work on the fields alone, so they serve the host's
// buffer objects as well (SealBufferObject / UnsealBufferObject). Unsealing
// never loses the stored bytes: a block that does not decompress cleanly
// leaves the buffer sealed and exactly as it was. Only modes 0 and 1 exist;
// any other mode is treated as 0 (no cipher).
//
// The cipher is obfuscation, not protection: see foundation/stream_cipher.h.
#pragma once
#include <cstdint>

#include "hostabi/buffer_object.h"

namespace vl {

class CStreamCipher;

inline constexpr uint32_t kBufferModePlain = 0;
inline constexpr uint32_t kBufferModeEnciphered = 1;

class CBufferedStream final : public hostabi::BufferObject {
 public:
  CBufferedStream();
  ~CBufferedStream();
  CBufferedStream(const CBufferedStream&) = delete;
  CBufferedStream& operator=(const CBufferedStream&) = delete;

  // The 11 operations.
  void* DeletingDestructor(uint32_t flags) override;
  uint32_t Release() override;
  // Frees the old data and scratch, then data of n zero bytes: capacity and
  // size n, position at the start; with compression a new scratch.
  int32_t SetBufferSize(uint32_t n) override;
  // Reallocates the data to n bytes (scratch to n + 7); the position stays
  // when within n, else it goes to the start; size is cut to n.
  int32_t SetCapacity(uint32_t n) override;
  void FreeBuffer() override;
  int32_t AllocScratch() override;
  void FreeScratch() override;
  int32_t CreateBlock() override;
  void DeleteBlock() override;
  int32_t CreateCipher() override;
  void DeleteCipher() override;

  uint32_t AddRef();

  // Frees what the buffer holds, then sets it up afresh: mode, compression
  // and growth step, the key (mode 1: see SetKey), the block object (with
  // compression) and data of bufferSize bytes. The reference count stays.
  bool Setup(uint32_t mode, int32_t compression, uint32_t growthStep, uint32_t bufferSize,
             const char16_t* wideKey, const char* byteKey, const uint8_t* keyBlock);
  // Creates the cipher when there is none; the key block is derived from the
  // wide text, else from the byte text; a key block given is copied over it;
  // with none of the three it is derived from the default pass phrase (a
  // setting, see foundation/stream_cipher_settings.h).
  bool SetKey(const char16_t* wideKey, const char* byteKey, const uint8_t* keyBlock);
  // Becomes a copy of other (settings, key and data); other ends unsealed.
  CBufferedStream& AssignFrom(hostabi::BufferObject& other);
  // Replaces the data by other's (unsealing other first); both positions go
  // to the start. False when other cannot be unsealed or memory ran out
  // (this buffer is then unchanged).
  bool CopyData(hostabi::BufferObject& other);

  // Writes n bytes at the position (unsealing first when the write reaches
  // into the pending range of a sealed buffer) and moves the position
  // behind them. False when the buffer cannot grow; it is then unchanged.
  bool Write(const void* bytes, uint32_t n);
  // Sets the size; 0 frees the data and allocates an empty buffer.
  bool SetSize(uint32_t n);
  bool Resize(uint32_t n);

  // Seal does nothing on a sealed buffer; Unseal nothing on an unsealed one.
  bool Seal();
  bool Unseal();

  const uint8_t* Data() const { return data; }
  uint32_t Size() const { return size; }
  bool IsSealed() const { return sealed != 0; }
  uint32_t PositionOffset() const { return data ? static_cast<uint32_t>(position - data) : 0; }
  void Rewind() { position = data; }

 private:
  void ReleaseAll();
};

// Sealing and unsealing of any buffer object with this layout (the
// component's or the host's).
bool SealBufferObject(hostabi::BufferObject& buffer);
bool UnsealBufferObject(hostabi::BufferObject& buffer);

}  // namespace vl
