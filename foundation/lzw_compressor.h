// CLzwCompressor: the block compressor of buffer objects, and the one
// process-wide instance gLzwCompressor with its lock.
//
// A block is a header followed by its payload, all little-endian:
//   kind 0 (stored): u8 0, u32 n, then the n bytes as they are;
//   kind 4 (codes):  u8 4, u32 c (code-stream bytes), u32 uncompressed
//                    length, u16 0, then the c bytes of the code stream;
//   kind 2 has the header of kind 4 and decompresses to nothing.
// Codes are packed least significant bit first at the current width (9 to
// 16 bits): 0 clears the tables, 1-256 are the bytes 0-255, 257 ends the
// stream, 258-65535 are strings added while coding.
//
// Compress and Decompress work on the input and output set on the
// compressor and use its tables, so they run only with the lock held; the
// block object (CLzwBlock) is the only caller and takes the lock for one
// whole block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "platform/critical_section.h"

namespace vl {

inline constexpr uint8_t kLzwKindStored = 0;
inline constexpr uint8_t kLzwKindEmpty = 2;
inline constexpr uint8_t kLzwKindCodes = 4;
inline constexpr uint32_t kLzwStoredHeaderSize = 5;
inline constexpr uint32_t kLzwCodesHeaderSize = 11;

// Decoded output that grows with the bytes the codes really yield. The
// length a block's header claims is only the limit: a header that claims
// gigabytes for a few codes never gets its claim allocated.
class CLzwGrowingOutput {
 public:
  explicit CLzwGrowingOutput(uint32_t limit) : m_limit(limit) {}
  ~CLzwGrowingOutput();
  CLzwGrowingOutput(const CLzwGrowingOutput&) = delete;
  CLzwGrowingOutput& operator=(const CLzwGrowingOutput&) = delete;

  uint8_t* Data() const { return m_data; }
  uint32_t Capacity() const { return m_capacity; }
  uint32_t Limit() const { return m_limit; }
  // The most the buffer ever held.
  uint32_t PeakCapacity() const { return m_peak; }
  // Room for `needed` bytes in all: grows about twofold, never past the
  // limit nor past `yieldBound` (what the codes read so far can give).
  // False when needed passes the limit or memory ran out.
  bool Reserve(uint32_t needed, uint64_t yieldBound);

 private:
  uint8_t* m_data = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_peak = 0;
  uint32_t m_limit;
};

class CLzwCompressor {
 public:
  CLzwCompressor();
  ~CLzwCompressor();
  CLzwCompressor(const CLzwCompressor&) = delete;
  CLzwCompressor& operator=(const CLzwCompressor&) = delete;

  // Header size plus payload of the block at `block`, of which `available`
  // bytes can be read; -1 when the header is cut short or of an unknown kind.
  static int64_t StoredSize(const uint8_t* block, size_t available);
  // What the block decompresses to: n for kind 0, the header's length for
  // kinds 2 and 4; -1 as above.
  static int64_t UncompressedLength(const uint8_t* block, size_t available);
  // The most output Compress needs for n input bytes.
  static uint32_t MaxOutputSize(uint32_t n) { return n + 7; }

  // The current input and output; set and cleared by the block object under
  // the lock.
  void SetInput(const uint8_t* input, uint32_t length) {
    m_input = input;
    m_inputLength = length;
  }
  void SetOutput(uint8_t* output, uint32_t capacity) {
    m_output = output;
    m_outputCapacity = capacity;
    m_growing = nullptr;
  }
  // Decompress writes into this output instead, growing it as it goes.
  void SetGrowingOutput(CLzwGrowingOutput* output) {
    m_growing = output;
    m_output = output != nullptr ? output->Data() : nullptr;
    m_outputCapacity = output != nullptr ? output->Capacity() : 0;
  }

  // Compresses the input into the output and answers the block's size; 0
  // when the output cannot hold even a stored block (input length + 5).
  uint32_t Compress();
  // Decompresses the block at the input into the output and answers the
  // uncompressed length (0 for an empty block); -1 when the block is
  // corrupt, cut short, of an unknown kind or longer than the output.
  int64_t Decompress();

  // Writes the header of a block of that kind at the start of the output:
  // for kind 0 `length` is the stored byte count, for kinds 2 and 4 the
  // code-stream length (the uncompressed length is the input length).
  void WriteBlockHeader(uint8_t kind, uint32_t length);

  CriticalSection& Lock() { return m_lock; }

  // What the last Compress did: clear codes written and the widest code.
  uint32_t LastClearCount() const { return m_clearCount; }
  uint32_t LastMaxWidth() const { return m_maxWidth; }

 private:
  struct Entry {
    uint16_t prefix;
    uint8_t byte;
  };

  bool EnsureTables(bool withHash);
  void ResetTables(bool clearHash);
  uint32_t StoreInput();
  uint16_t Lookup(uint32_t prefix, uint8_t byte) const;
  void AddString(uint32_t prefix, uint8_t byte);
  void PutCode(uint32_t code);
  void PutByte(uint8_t byte);
  uint32_t ReadCode(uint32_t end);
  void AddDecoded(uint32_t prefix, uint8_t byte);
  bool EmitString(uint32_t code, uint32_t limit);
  // Room in the output for n more bytes; only a growing output grows.
  bool OutputRoom(uint32_t n);

  const uint8_t* m_input = nullptr;
  uint32_t m_inputLength = 0;
  uint8_t* m_output = nullptr;
  uint32_t m_outputCapacity = 0;
  CLzwGrowingOutput* m_growing = nullptr;
  CriticalSection m_lock;

  uint32_t m_width = 9;
  uint32_t m_threshold = 512;
  uint32_t m_nextCode = 258;
  uint16_t* m_hash = nullptr;        // 131072 slots, 0 = empty
  Entry* m_codes = nullptr;          // 65536 entries
  uint32_t* m_lengths = nullptr;     // decoding: string length of each code
  uint8_t* m_firsts = nullptr;       // decoding: first byte of each code's string
  uint32_t m_bitBuffer = 0;
  uint32_t m_bitCount = 0;
  uint32_t m_position = 0;           // output position (coding) or input position (decoding)
  uint32_t m_outPosition = 0;        // decoding: output position
  bool m_overflow = false;
  uint32_t m_clearCount = 0;
  uint32_t m_maxWidth = 0;
  double m_inputCount = 0;
  double m_outputCount = 0;
  double m_bestSaving = 0;
};

// The process-wide compressor every buffer object works with.
extern CLzwCompressor gLzwCompressor;

// The block object of a buffer object with compression: the range to
// compress or decompress and where the result goes. Its two calls take the
// compressor's lock for the whole block.
class CLzwBlock final : public hostabi::IDeletingDestructor {
 public:
  explicit CLzwBlock(CLzwCompressor& compressor) : m_compressor(&compressor) {}
  ~CLzwBlock() = default;
  CLzwBlock(const CLzwBlock&) = delete;
  CLzwBlock& operator=(const CLzwBlock&) = delete;

  void* DeletingDestructor(uint32_t flags) override;

  void SetInput(const uint8_t* input, uint32_t length) {
    m_input = input;
    m_inputLength = length;
  }
  void SetOutput(uint8_t* output, uint32_t capacity) {
    m_output = output;
    m_outputCapacity = capacity;
    m_growing = nullptr;
  }
  // Decompressing fills this output, grown as the codes yield bytes.
  void SetGrowingOutput(CLzwGrowingOutput* output) { m_growing = output; }
  uint32_t InputLength() const { return m_inputLength; }

  uint32_t LockedCompress();
  int64_t LockedDecompress();

 private:
  CLzwCompressor* m_compressor;
  const uint8_t* m_input = nullptr;
  uint32_t m_inputLength = 0;
  uint8_t* m_output = nullptr;
  uint32_t m_outputCapacity = 0;
  CLzwGrowingOutput* m_growing = nullptr;
};

// Upper bound of what a well-formed code stream of `codeBytes` bytes can
// decompress to (each code yields at most one byte more than the one
// before it), used to refuse headers that claim more before allocating.
uint64_t LzwDecodedLengthBound(uint32_t codeBytes);

// The length the block at `block` decompresses to when its header is
// consistent with the `available` bytes (payload present, length within
// what the codes can give); -1 otherwise. Callers size their output by it.
int64_t LzwPlausibleLength(const uint8_t* block, size_t available);

}  // namespace vl
