// Code pages served from ICU (internal to the code-page layer).
//
// Single-byte pages are turned into lookup tables once (256 characters one
// way, a two-level table the other), so converting them never calls ICU.
// Multi-byte pages keep a pool of ICU converters opened from the page's ICU
// name: a conversion takes one out of the pool and puts it back, so threads
// never share a converter and a converter is opened only when all are busy.
#pragma once

#include "platform/codec.h"

namespace vl::codec {

class IcuCodePage;

// The page for a Windows code-page number, opened on first use; null when
// ICU has no converter for it.
IcuCodePage* FindIcuCodePage(UINT codePage);

// The ICU name behind a Windows code-page number (null when there is none in
// the table of supported pages).
const char* IcuNameOf(UINT codePage);

Result DecodeIcu(IcuCodePage& page, const DecodeArgs& a);
Result EncodeIcu(IcuCodePage& page, EncodeArgs& a);
bool IcuIsLeadByte(const IcuCodePage& page, uint8_t b);
int IcuMaxCharSize(const IcuCodePage& page);

}  // namespace vl::codec
