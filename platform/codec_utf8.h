// UTF-8 (internal to the code-page layer). Decoding replaces each maximal
// invalid subsequence (overlong forms, encoded surrogates, values above
// U+10FFFF, stray or missing continuation bytes) with one U+FFFD; encoding
// replaces an unpaired surrogate with U+FFFD. In strict mode both fail.
#pragma once

#include "platform/codec.h"

namespace vl::codec {

Result DecodeUtf8(const DecodeArgs& a);
Result EncodeUtf8(EncodeArgs& a);

}  // namespace vl::codec
