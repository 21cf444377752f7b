// The settings of the buffer-object cipher: the default pass phrase and the
// cipher's constants. They start from the shared defaults
// (hostabi/buffer_cipher_defaults.h) and may be replaced at run time by
// whoever embeds the component, for example to read buffers written with
// other values. Reading and replacing them is thread-safe; nothing ever
// prints them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vl {

struct StreamCipherConstants {
  uint8_t subtrahend;                 // taken from a lone byte before its key mix
  uint8_t addend;                     // added to the middle byte of an odd-length text
  uint8_t divisor;                    // key folding: first byte modulo this (never 0)
  std::array<uint8_t, 16> initialKey; // key folding starts from this block
  std::array<uint8_t, 16> foldKey;    // key folding mixes its working copy with this
};

struct StreamCipherSettings {
  std::u16string passPhrase;          // keys buffers that were given no key
  StreamCipherConstants constants;
};

StreamCipherSettings DefaultStreamCipherSettings();

// A copy of the settings in force.
StreamCipherSettings CurrentStreamCipherSettings();
StreamCipherConstants CurrentStreamCipherConstants();
std::u16string CurrentDefaultPassPhrase();

// Replaces the settings; a divisor of 0 is refused (answer false, nothing
// changes). Buffers sealed before keep their bytes: unseal them with the
// settings they were sealed with.
bool SetStreamCipherSettings(const StreamCipherSettings& settings);
void ResetStreamCipherSettings();

}  // namespace vl
