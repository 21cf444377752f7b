/*
 * Describes the component to the host through constant tables and one lookup that answers a code
 * with a number or a table's address. A function row leads to an overload array, and each overload
 * to a type list ending in 0. The counts beside these pointers are written by hand, so they have
 * to change together with the arrays. The addresses handed out refer to static storage, so the
 * host has nothing to free.
 */
#include "host/description_tables.h"

#include <array>

#include "foundation/module_descriptor.h"
#include "host/language_functions.h"

namespace vl {
namespace {

using hostabi::FunctionRecord;
using hostabi::OverloadRecord;

// Type lists: the result, the parameters, then 0.
constexpr uint32_t kRtfToHtml[] = {kResultHtml, kParamRtf, 0};
constexpr uint32_t kTextToHtml1[] = {kResultText, kParamText, 0};
constexpr uint32_t kTextToHtml2[] = {kResultText, kParamText, kParamCharset, 0};
constexpr uint32_t kHtmlToText1[] = {kResultText, kParamHostValue, 0};
constexpr uint32_t kHtmlToText2[] = {kResultText, kParamHostValue, kParamCharset, 0};
constexpr uint32_t kHtmlToRtf1[] = {kResultRtf, kParamHostValue, 0};
constexpr uint32_t kHtmlToRtf2[] = {kResultRtf, kParamHostValue, kParamCharset, 0};
constexpr uint32_t kTextToRtf[] = {kResultRtf, kParamText, 0};
constexpr uint32_t kRtfToText[] = {kResultHostValue, kParamText, 0};

const OverloadRecord kRtfToHtmlOverloads[] = {{&LangRtfToHtml, 0, 0, kRtfToHtml, 1}};
// Both overloads share one handler; the last number counts the types after the result, so the list
// with a charset has 2.
const OverloadRecord kTextToHtmlOverloads[] = {{&LangTextToHtml, 0, 0, kTextToHtml1, 1},
                                               {&LangTextToHtml, 0, 0, kTextToHtml2, 2}};
const OverloadRecord kHtmlToTextOverloads[] = {{&LangHtmlToText, 0, 0, kHtmlToText1, 1},
                                               {&LangHtmlToText, 0, 0, kHtmlToText2, 2}};
const OverloadRecord kHtmlToRtfOverloads[] = {{&LangHtmlToRtf, 0, 0, kHtmlToRtf1, 1},
                                              {&LangHtmlToRtf, 0, 0, kHtmlToRtf2, 2}};
const OverloadRecord kTextToRtfOverloads[] = {{&LangTextToRtf, 0, 0, kTextToRtf, 1}};
const OverloadRecord kRtfToTextOverloads[] = {{&LangRtfToText, 0, 0, kRtfToText, 1}};

// The count has to equal the length of the overload array, as the record keeps only a bare pointer
// to it. The index repeats the row's position in kFunctionTable.
constexpr FunctionRecord Function(uint32_t id, uint32_t flags, uint16_t index, uint8_t count,
                                  const OverloadRecord* overloads) {
  return {id, 0, 0, flags, 1, index, 5, count, overloads};
}
// A row of the host's own that this component does not fill.
constexpr FunctionRecord Unused(uint16_t index) { return Function(0, 0, index, 0, nullptr); }

constexpr hostabi::ConstantRecord Constant(uint32_t id, uint32_t nameMessageId, uint32_t value) {
  return {id, nameMessageId, 0, hostabi::kConstantFixedWord, 0, value, hostabi::kConstantTailWord};
}

constexpr char16_t kEmpty[] = u"";

// The description block: its size (u32), the component number (u32), the
// module's file name and version as zero-terminated UTF-16, zeros after.
constexpr std::array<uint8_t, kDescriptionBlockSize> MakeDescriptionBlock() {
  std::array<uint8_t, kDescriptionBlockSize> block{};
  size_t at = 0;
  // Stores the low byte first whatever the machine's byte order: 739 is 0x2E3 and becomes E3 02 00
  // 00.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) block[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  // The test comes after the write, so the terminating zero is stored too and an empty text still
  // takes two bytes.
  auto putText = [&](const char16_t* s) {
    do {
      block[at++] = static_cast<uint8_t>(*s & 0xFF);
      block[at++] = static_cast<uint8_t>(*s >> 8);
    } while (*s++);
  };
  // The two numbers take eight bytes, which leaves 731 for both texts with their terminators; the
  // writes do not check this bound.
  put32(kDescriptionBlockSize);
  put32(kComponentNumber);
  putText(kModuleFileName);
  putText(kModuleVersionText);
  return block;
}
}  // namespace

// Blank rows hold the places between the filled ones so that a row's position equals its index;
// without them the row with index 12 would land at position 5.
const FunctionRecord kFunctionTable[kFunctionCount] = {
    Unused(0),
    Function(2, 0xC3228200, 1, 1, kRtfToHtmlOverloads),
    Function(3, 0xC3228200, 2, 2, kTextToHtmlOverloads),
    Function(4, 0xC3210200, 3, 2, kHtmlToTextOverloads),
    Function(5, 0xC3228200, 4, 2, kHtmlToRtfOverloads),
    Unused(5),
    Unused(6),
    Unused(7),
    Unused(8),
    Unused(9),
    Unused(10),
    Unused(11),
    Function(13, 0xC3208200, 12, 1, kTextToRtfOverloads),
    Function(14, 0xC3208205, 13, 1, kRtfToTextOverloads),
};

// The number of rows has to match kConstantCount: a shorter list would leave zeroed records that
// the count given to the host still includes.
const ConstantsTable kConstantsTable = {
    {
        Constant(15, 2113, 16384),
        Constant(16, 2115, 32768),
        Constant(17, 2114, 8192),
        Constant(18, 2109, 2048),
        Constant(19, 2116, 4096),
        Constant(20, 2110, 0),
        Constant(21, 2111, 1),
        Constant(22, 2112, 2),
        Constant(23, 2107, 65522),
        Constant(24, 2108, 65520),
    },
    0,
};

const char16_t* const kStringTable[kStringTableSize] = {kEmpty, kEmpty, kEmpty,
                                                       kEmpty, kEmpty, kEmpty};

const std::array<uint8_t, kDescriptionBlockSize> kDescriptionBlock = MakeDescriptionBlock();

uintptr_t InfoComposante(uint32_t code, uint32_t index) {
  auto address = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
  switch (code) {
    case hostabi::kInfoTableCount:
      return 13;
    case hostabi::kInfoComponentNumber:
      return 5;
    case hostabi::kInfoComponentObjectKind:
      return 60;
    case hostabi::kInfoVersion3:
      return 1;
    // Three entries remain past the offset, so index 2 reaches entry 5 and index 3 gives 0.
    // Comparing before adding also keeps a huge unsigned index from wrapping back into range.
    case hostabi::kInfoStringPlus3:
      // Entries 3 to 5 only; a larger index would read past the table.
      return index < kStringTableSize - 3 ? address(kStringTable[3 + index]) : 0;
    case hostabi::kInfoConstants:
      return address(&kConstantsTable);
    case hostabi::kInfoConstantCount:
      return kConstantCount;
    case hostabi::kInfoFunctions:
      return address(kFunctionTable);
    case hostabi::kInfoFunctionCount:
      return kFunctionCount;
    case hostabi::kInfoString:
      return index < kStringTableSize ? address(kStringTable[index]) : 0;
    case hostabi::kInfoDescriptionBlock:
      return address(kDescriptionBlock.data());
    case hostabi::kInfoDescriptionBlockSize:
      return kDescriptionBlockSize;
    default:  // 13, 29, 31 and every code the host does not define
      return 0;
  }
}

}  // namespace vl
