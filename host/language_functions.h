// The entries of the six language functions, as the language-function table
// names them. Each is called with the host's call frame and answers 0; its
// result goes to the host through the call block (see language_call.h).
#pragma once
#include <cstdint>

#include "hostabi/call_block.h"

namespace vl {

using hostabi::HostArgument;
using hostabi::HostCallBlock;
using hostabi::IComponentObject;

uint32_t LangRtfToHtml(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);
uint32_t LangTextToHtml(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);
uint32_t LangHtmlToText(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);
uint32_t LangHtmlToRtf(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);
uint32_t LangTextToRtf(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);
uint32_t LangRtfToText(HostCallBlock* block, IComponentObject* context, HostArgument* const* args);

// Host type codes of the functions' results and parameters, as the
// language-function table gives them.
enum LanguageTypeCode : uint32_t {
  kParamCharset = 8,      // a character set (-1: the host's current one)
  kResultRtf = 19,        // bytes: an RTF document
  kResultHostValue = 31,  // a host value record
  kParamHostValue = 77,   // handed on as the host value itself
  kResultHtml = 121,      // UTF-16 text
  kParamRtf = 122,        // UTF-16 text
  kResultText = 130,      // UTF-16 text
  kParamText = 131,       // UTF-16 text
};

}  // namespace vl
