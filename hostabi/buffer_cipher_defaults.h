// Default values of the settings of the buffer-object cipher: the pass
// phrase that keys a buffer given no key, the cipher's constants and the two
// key blocks of key folding. Buffers sealed by the host and by the
// component are read with the same values, so both sides start from these
// and may replace them at run time (never from a file, never logged).
//
// The cipher mixes bytes so that sealed buffers are not plain text; it is
// obfuscation, not protection: the values are in this header and in every
// copy of the component.
#pragma once
#include <cstdint>

namespace vl::hostabi {

inline constexpr char16_t kDefaultBufferPassPhrase[] = u"Velnor:vl200rtf/buffer";
inline constexpr uint8_t kDefaultCipherSubtrahend = 0x2B;
inline constexpr uint8_t kDefaultCipherAddend = 0x9D;
inline constexpr uint8_t kDefaultCipherDivisor = 7;
inline constexpr uint8_t kDefaultCipherInitialKey[16] = {0x3A, 0x91, 0x5C, 0xE7, 0x08, 0x6D, 0xB2, 0x4F,
                                                         0xC3, 0x17, 0x8E, 0x65, 0xD9, 0x20, 0xAB, 0x74};
inline constexpr uint8_t kDefaultCipherFoldKey[16] = {0x61, 0xF4, 0x0B, 0x9E, 0x37, 0xC8, 0x52, 0xAD,
                                                      0x16, 0xE9, 0x7C, 0x43, 0xB0, 0x2F, 0xD5, 0x88};

}  // namespace vl::hostabi
