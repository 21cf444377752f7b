#include "foundation/lzw_compressor.h"

#include <cstdlib>
#include <cstring>

namespace vl {

CLzwCompressor gLzwCompressor;

namespace {

constexpr uint32_t kHashSlots = 131072;
constexpr uint32_t kMaxCodes = 65536;
constexpr uint32_t kFirstFreeCode = 258;
constexpr uint32_t kClearCode = 0;
constexpr uint32_t kEndCode = 257;
constexpr int kProbes = 11;  // the first slot and ten more
constexpr uint32_t kMinCodedInput = 20;

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t FirstSlot(uint32_t prefix, uint8_t byte) {
  return ((static_cast<uint32_t>(byte) * 256 + prefix) * 2 + 1) % kHashSlots;
}

uint32_t NextSlot(uint32_t slot, int probe) {
  return ((slot + static_cast<uint32_t>(probe) + 1019) % 65536) * 2;
}

}  // namespace

uint64_t LzwDecodedLengthBound(uint32_t codeBytes) {
  const uint64_t codes = static_cast<uint64_t>(codeBytes) * 8 / 9;
  return codes * (codes + 1) / 2;
}

int64_t LzwPlausibleLength(const uint8_t* block, size_t available) {
  const int64_t stored = CLzwCompressor::StoredSize(block, available);
  const int64_t length = CLzwCompressor::UncompressedLength(block, available);
  if (stored < 0 || length < 0 || static_cast<uint64_t>(stored) > available) return -1;
  switch (block[0]) {
    case kLzwKindEmpty:
      return 0;
    case kLzwKindCodes:
      return static_cast<uint64_t>(length) <= LzwDecodedLengthBound(GetU32(block + 1)) ? length : -1;
    default:
      return length;
  }
}

CLzwGrowingOutput::~CLzwGrowingOutput() { std::free(m_data); }

bool CLzwGrowingOutput::Reserve(uint32_t needed, uint64_t yieldBound) {
  if (needed > m_limit) return false;
  if (needed <= m_capacity) return true;
  constexpr uint64_t kFirstStep = 64 * 1024;
  uint64_t target = static_cast<uint64_t>(m_capacity) * 2;
  if (target < kFirstStep) target = kFirstStep;
  if (target > yieldBound) target = yieldBound;
  if (target > m_limit) target = m_limit;
  if (target < needed) target = needed;
  void* grown = std::realloc(m_data, static_cast<size_t>(target));
  if (grown == nullptr) return false;
  m_data = static_cast<uint8_t*>(grown);
  m_capacity = static_cast<uint32_t>(target);
  if (m_capacity > m_peak) m_peak = m_capacity;
  return true;
}

CLzwCompressor::CLzwCompressor() = default;

CLzwCompressor::~CLzwCompressor() {
  std::free(m_hash);
  std::free(m_codes);
  std::free(m_lengths);
  std::free(m_firsts);
}

int64_t CLzwCompressor::StoredSize(const uint8_t* block, size_t available) {
  if (block == nullptr || available < kLzwStoredHeaderSize) return -1;
  switch (block[0]) {
    case kLzwKindStored:
      return static_cast<int64_t>(GetU32(block + 1)) + kLzwStoredHeaderSize;
    case kLzwKindEmpty:
    case kLzwKindCodes:
      if (available < kLzwCodesHeaderSize) return -1;
      return static_cast<int64_t>(GetU32(block + 1)) + kLzwCodesHeaderSize;
    default:
      return -1;
  }
}

int64_t CLzwCompressor::UncompressedLength(const uint8_t* block, size_t available) {
  if (block == nullptr || available < kLzwStoredHeaderSize) return -1;
  switch (block[0]) {
    case kLzwKindStored:
      return GetU32(block + 1);
    case kLzwKindEmpty:
    case kLzwKindCodes:
      if (available < kLzwCodesHeaderSize) return -1;
      return GetU32(block + 5);
    default:
      return -1;
  }
}

bool CLzwCompressor::EnsureTables(bool withHash) {
  if (m_codes == nullptr) {
    m_codes = static_cast<Entry*>(std::malloc(kMaxCodes * sizeof(Entry)));
    if (m_codes == nullptr) return false;
    m_codes[0] = {0, 0};
    for (uint32_t b = 0; b < 256; ++b) m_codes[b + 1] = {0, static_cast<uint8_t>(b)};
    m_codes[kEndCode] = {0, 0};
  }
  if (withHash && m_hash == nullptr) {
    m_hash = static_cast<uint16_t*>(std::calloc(kHashSlots, sizeof(uint16_t)));
    if (m_hash == nullptr) return false;
  }
  if (!withHash && m_lengths == nullptr) {
    m_lengths = static_cast<uint32_t*>(std::malloc(kMaxCodes * sizeof(uint32_t)));
    m_firsts = static_cast<uint8_t*>(std::malloc(kMaxCodes));
    if (m_lengths == nullptr || m_firsts == nullptr) {
      std::free(m_lengths);
      std::free(m_firsts);
      m_lengths = nullptr;
      m_firsts = nullptr;
      return false;
    }
    for (uint32_t b = 0; b < 256; ++b) {
      m_lengths[b + 1] = 1;
      m_firsts[b + 1] = static_cast<uint8_t>(b);
    }
  }
  return true;
}

void CLzwCompressor::ResetTables(bool clearHash) {
  m_width = 9;
  m_threshold = 512;
  m_nextCode = kFirstFreeCode;
  if (clearHash) std::memset(m_hash, 0, kHashSlots * sizeof(uint16_t));
}

void CLzwCompressor::WriteBlockHeader(uint8_t kind, uint32_t length) {
  m_output[0] = kind;
  PutU32(m_output + 1, length);
  if (kind != kLzwKindStored) {
    PutU32(m_output + 5, m_inputLength);
    m_output[9] = 0;
    m_output[10] = 0;
  }
}

uint32_t CLzwCompressor::StoreInput() {
  WriteBlockHeader(kLzwKindStored, m_inputLength);
  if (m_inputLength > 0) std::memcpy(m_output + kLzwStoredHeaderSize, m_input, m_inputLength);
  return m_inputLength + kLzwStoredHeaderSize;
}

uint16_t CLzwCompressor::Lookup(uint32_t prefix, uint8_t byte) const {
  // Strings are only ever placed within the first kProbes slots of their
  // probe sequence, so the search stops there (or at an empty slot).
  uint32_t slot = FirstSlot(prefix, byte);
  for (int i = 0; i < kProbes; ++i) {
    const uint16_t code = m_hash[slot];
    if (code == 0) return 0;
    if (m_codes[code].prefix == prefix && m_codes[code].byte == byte) return code;
    slot = NextSlot(slot, i);
  }
  return 0;
}

void CLzwCompressor::AddString(uint32_t prefix, uint8_t byte) {
  if (m_nextCode == kMaxCodes) {
    // Full table: keep it while it pays; clear it once the saving falls
    // back from the best seen by more than the tolerance.
    const double saving = (1.0 - m_outputCount / m_inputCount) * 100.0;
    if (saving > m_bestSaving) m_bestSaving = saving;
    const double tolerance = (100.0 - m_bestSaving) * 0.01 < 0.2 ? 0.2 : 0.0;
    if (m_bestSaving > saving + tolerance) {
      PutCode(kClearCode);
      ResetTables(true);
      m_bestSaving = 0;
    }
    return;
  }
  uint32_t slot = FirstSlot(prefix, byte);
  for (int i = 0; i < kProbes; ++i) {
    if (m_hash[slot] == 0) {
      m_hash[slot] = static_cast<uint16_t>(m_nextCode);
      m_codes[m_nextCode] = {static_cast<uint16_t>(prefix), byte};
      ++m_nextCode;
      if (m_width < 16 && m_nextCode > m_threshold) {
        m_threshold *= 2;
        ++m_width;
      }
      return;
    }
    slot = NextSlot(slot, i);
  }
  // No room near its slot: start again with empty tables. The decoder
  // widens one code earlier, so the clear code must go out at the width it
  // will read with.
  if (m_width < 16 && m_nextCode == m_threshold) ++m_width;
  PutCode(kClearCode);
  ResetTables(true);
  m_bestSaving = 0;
}

void CLzwCompressor::PutByte(uint8_t byte) {
  if (m_position < m_outputCapacity) {
    m_output[m_position] = byte;
  } else {
    m_overflow = true;
  }
  ++m_position;
  m_outputCount += 1;
}

void CLzwCompressor::PutCode(uint32_t code) {
  if (code == kClearCode) ++m_clearCount;
  if (m_width > m_maxWidth) m_maxWidth = m_width;
  m_bitBuffer |= code << m_bitCount;
  m_bitCount += m_width;
  while (m_bitCount > 7) {
    PutByte(static_cast<uint8_t>(m_bitBuffer));
    m_bitBuffer >>= 8;
    m_bitCount -= 8;
  }
}

uint32_t CLzwCompressor::Compress() {
  const uint32_t length = m_inputLength;
  if (m_output == nullptr || (length > 0 && m_input == nullptr) ||
      m_outputCapacity < static_cast<uint64_t>(length) + kLzwStoredHeaderSize) {
    return 0;
  }
  if (length < kMinCodedInput || !EnsureTables(true)) return StoreInput();

  ResetTables(true);
  m_inputCount = 0;
  m_outputCount = 0;
  m_bestSaving = 0;
  m_bitBuffer = 0;
  m_bitCount = 0;
  m_overflow = false;
  m_clearCount = 0;
  m_maxWidth = 0;
  m_position = kLzwCodesHeaderSize;

  const uint64_t storeAt = static_cast<uint64_t>(length) + 3;
  uint32_t index = 0;
  while (index < length) {
    if (m_position >= storeAt) return StoreInput();
    uint32_t code = m_input[index++] + 1u;
    m_inputCount += 1;
    while (index < length) {
      const uint16_t longer = Lookup(code, m_input[index]);
      if (longer == 0) break;
      code = longer;
      ++index;
      m_inputCount += 1;
    }
    PutCode(code);
    AddString(code, index < length ? m_input[index] : static_cast<uint8_t>(15));
  }
  PutCode(kEndCode);
  if (m_bitCount > 0) {
    PutByte(static_cast<uint8_t>(m_bitBuffer));
    m_bitBuffer = 0;
    m_bitCount = 0;
  }
  // Only the end of a block that barely missed the store threshold can run
  // past the output; the stored block always fits.
  if (m_overflow) return StoreInput();
  WriteBlockHeader(kLzwKindCodes, m_position - kLzwCodesHeaderSize);
  return m_position;
}

uint32_t CLzwCompressor::ReadCode(uint32_t end) {
  while (m_bitCount < m_width && m_position < end) {
    m_bitBuffer |= static_cast<uint32_t>(m_input[m_position++]) << m_bitCount;
    m_bitCount += 8;
  }
  if (m_bitCount < m_width) return kEndCode;  // only padding is left
  const uint32_t code = m_bitBuffer & ((1u << m_width) - 1);
  m_bitBuffer >>= m_width;
  m_bitCount -= m_width;
  return code;
}

void CLzwCompressor::AddDecoded(uint32_t prefix, uint8_t byte) {
  const uint32_t code = m_nextCode;
  m_codes[code] = {static_cast<uint16_t>(prefix), byte};
  m_lengths[code] = m_lengths[prefix] + 1;
  m_firsts[code] = m_firsts[prefix];
  ++m_nextCode;
  if (m_width < 16 && m_nextCode >= m_threshold) {
    m_threshold *= 2;
    ++m_width;
  }
}

bool CLzwCompressor::OutputRoom(uint32_t n) {
  if (n <= m_outputCapacity - m_outPosition) return true;
  if (m_growing == nullptr) return false;
  // What the code bytes read so far can yield bounds the growth.
  const uint64_t bound = LzwDecodedLengthBound(m_position - kLzwCodesHeaderSize) + 1;
  if (!m_growing->Reserve(m_outPosition + n, bound)) return false;
  m_output = m_growing->Data();
  m_outputCapacity = m_growing->Capacity();
  return true;
}

bool CLzwCompressor::EmitString(uint32_t code, uint32_t limit) {
  const uint32_t length = m_lengths[code];
  if (length > limit - m_outPosition) return false;  // longer than the header says
  if (!OutputRoom(length)) return false;
  uint8_t* p = m_output + m_outPosition + length;
  uint32_t c = code;
  do {
    *--p = m_codes[c].byte;
    c = m_codes[c].prefix;
  } while (c != 0);
  m_outPosition += length;
  return true;
}

int64_t CLzwCompressor::Decompress() {
  const uint8_t* in = m_input;
  const uint32_t available = m_inputLength;
  if (in == nullptr || available < kLzwStoredHeaderSize) return -1;
  const uint8_t kind = in[0];
  const uint32_t outputLimit = m_growing != nullptr ? m_growing->Limit() : m_outputCapacity;
  if (kind == kLzwKindStored) {
    const uint32_t n = GetU32(in + 1);
    if (n > available - kLzwStoredHeaderSize || n > outputLimit) return -1;
    // The stored bytes are all there: their room is taken at once.
    if (m_growing != nullptr && !m_growing->Reserve(n, n)) return -1;
    if (m_growing != nullptr) m_output = m_growing->Data();
    if (n > 0) std::memcpy(m_output, in + kLzwStoredHeaderSize, n);
    return n;
  }
  if (available < kLzwCodesHeaderSize) return -1;
  if (kind == kLzwKindEmpty) return 0;
  if (kind != kLzwKindCodes) return -1;

  const uint32_t codeBytes = GetU32(in + 1);
  const uint32_t length = GetU32(in + 5);
  if (codeBytes > available - kLzwCodesHeaderSize) return -1;
  if (length > outputLimit || (length > 0 && m_output == nullptr && m_growing == nullptr)) return -1;
  if (length > LzwDecodedLengthBound(codeBytes)) return -1;
  if (!EnsureTables(false)) return -1;

  ResetTables(false);
  const uint32_t end = kLzwCodesHeaderSize + codeBytes;
  m_position = kLzwCodesHeaderSize;
  m_bitBuffer = 0;
  m_bitCount = 0;
  m_outPosition = 0;

  uint32_t code = ReadCode(end);
  if (code == kEndCode) return length == 0 ? 0 : -1;
  if (code == kClearCode || code > 256 || !EmitString(code, length)) return -1;
  uint32_t previous = code;
  while (m_outPosition < length) {
    code = ReadCode(end);
    if (code == kEndCode) break;
    if (code == kClearCode) {
      ResetTables(false);
      code = ReadCode(end);
      if (code == kEndCode) break;
      if (code == kClearCode || code > 256 || !EmitString(code, length)) return -1;
      previous = code;
      continue;
    }
    if (code < m_nextCode) {
      if (!EmitString(code, length)) return -1;
      if (m_nextCode < kMaxCodes) AddDecoded(previous, m_firsts[code]);
    } else if (code == m_nextCode && m_nextCode < kMaxCodes) {
      // The string the coder added just before using it: the previous
      // string followed by its own first byte.
      AddDecoded(previous, m_firsts[previous]);
      if (!EmitString(code, length)) return -1;
    } else {
      return -1;
    }
    previous = code;
  }
  if (m_outPosition != length) return -1;
  return length;
}

void* CLzwBlock::DeletingDestructor(uint32_t flags) {
  this->~CLzwBlock();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CLzwBlock::LockedCompress() {
  CriticalSectionGuard guard(m_compressor->Lock());
  m_compressor->SetInput(m_input, m_inputLength);
  m_compressor->SetOutput(m_output, m_outputCapacity);
  const uint32_t size = m_compressor->Compress();
  m_compressor->SetInput(nullptr, 0);
  return size;
}

int64_t CLzwBlock::LockedDecompress() {
  CriticalSectionGuard guard(m_compressor->Lock());
  m_compressor->SetInput(m_input, m_inputLength);
  if (m_growing != nullptr)
    m_compressor->SetGrowingOutput(m_growing);
  else
    m_compressor->SetOutput(m_output, m_outputCapacity);
  const int64_t length = m_compressor->Decompress();
  m_compressor->SetOutput(nullptr, 0);
  m_compressor->SetInput(nullptr, 0);
  return length;
}

}  // namespace vl
