// What InfoComposante tells the host: fixed numbers, the language-function
// table, the constants table, the string table and the description block.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/message_table.h"
#include "host/description_tables.h"
#include "host/language_functions.h"
#include "hoststub/services/stub_call_frame.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hostabi::ConstantRecord;
using hostabi::FunctionRecord;

TEST(DescriptionTablesTest, NumbersByCode) {
  struct Case {
    uint32_t code;
    uintptr_t answer;
  };
  const Case cases[] = {{0, 13}, {1, 5},  {2, 60},  {3, 1},  {24, 10}, {34, 14}, {41, 739},
                        {13, 0}, {29, 0}, {31, 0},  {5, 0},  {25, 0},  {42, 0},  {0xFFFFFFFF, 0}};
  for (const auto& c : cases) EXPECT_EQ(InfoComposante(c.code, 0), c.answer) << c.code;
}

TEST(DescriptionTablesTest, TablesByCode) {
  EXPECT_EQ(InfoComposante(23, 0), reinterpret_cast<uintptr_t>(&kConstantsTable));
  EXPECT_EQ(InfoComposante(33, 0), reinterpret_cast<uintptr_t>(kFunctionTable));
  EXPECT_EQ(InfoComposante(40, 0), reinterpret_cast<uintptr_t>(kDescriptionBlock.data()));
}

TEST(DescriptionTablesTest, StringTableIndexesStayInside) {
  for (uint32_t i = 0; i < 6; ++i) {
    auto* text = reinterpret_cast<const char16_t*>(InfoComposante(39, i));
    ASSERT_NE(text, nullptr) << i;
    EXPECT_EQ(*text, u'\0');
  }
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(InfoComposante(4, i), InfoComposante(39, 3 + i));
  for (uint32_t i : {3u, 4u, 100u, 0x7FFFFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(InfoComposante(4, i), 0u) << i;
  for (uint32_t i : {6u, 7u, 0xFFFFFFFFu}) EXPECT_EQ(InfoComposante(39, i), 0u) << i;
}

struct ExpectedFunction {
  uint32_t id;
  uint32_t flags;
  uint16_t index;
  std::vector<std::vector<uint32_t>> overloads;  // type lists without the final 0
};

TEST(DescriptionTablesTest, LanguageFunctionTable) {
  const ExpectedFunction expected[] = {
      {2, 0xC3228200, 1, {{121, 122}}},
      {3, 0xC3228200, 2, {{130, 131}, {130, 131, 8}}},
      {4, 0xC3210200, 3, {{130, 77}, {130, 77, 8}}},
      {5, 0xC3228200, 4, {{19, 77}, {19, 77, 8}}},
      {13, 0xC3208200, 12, {{19, 131}}},
      {14, 0xC3208205, 13, {{31, 131}}},
  };
  auto* table = reinterpret_cast<const FunctionRecord*>(InfoComposante(33, 0));
  uint32_t count = static_cast<uint32_t>(InfoComposante(34, 0));
  ASSERT_EQ(count, 14u);
  for (uint32_t row = 0; row < count; ++row) {
    const FunctionRecord& f = table[row];
    SCOPED_TRACE(row);
    EXPECT_EQ(f.index, row);
    EXPECT_EQ(f.reserved1, 0u);
    EXPECT_EQ(f.reserved2, 0u);
    EXPECT_EQ(f.one, 1u);
    EXPECT_EQ(f.five, 5u);
    const ExpectedFunction* e = nullptr;
    for (const auto& x : expected)
      if (x.index == row) e = &x;
    if (!e) {  // a row of the host's that this component leaves empty
      EXPECT_EQ(f.id, 0u);
      EXPECT_EQ(f.overloadCount, 0u);
      EXPECT_EQ(f.overloads, nullptr);
      continue;
    }
    EXPECT_EQ(f.id, e->id);
    EXPECT_EQ(f.flags, e->flags);
    ASSERT_EQ(f.overloadCount, e->overloads.size());
    for (size_t k = 0; k < e->overloads.size(); ++k) {
      const auto& o = f.overloads[k];
      EXPECT_NE(o.entry, nullptr);
      EXPECT_EQ(o.reserved1, 0u);
      EXPECT_EQ(o.reserved2, 0u);
      EXPECT_EQ(o.parameterCount, e->overloads[k].size() - 1);
      std::vector<uint32_t> types;
      for (const uint32_t* t = o.types; *t; ++t) types.push_back(*t);
      EXPECT_EQ(types, e->overloads[k]);
    }
  }
}

TEST(DescriptionTablesTest, ConstantsTableIsPackedAndNamed) {
  struct Expected {
    uint32_t id, name, value;
  };
  const Expected expected[] = {{15, 2113, 16384}, {16, 2115, 32768}, {17, 2114, 8192},
                               {18, 2109, 2048},  {19, 2116, 4096},  {20, 2110, 0},
                               {21, 2111, 1},     {22, 2112, 2},     {23, 2107, 65522},
                               {24, 2108, 65520}};
  auto* bytes = reinterpret_cast<const uint8_t*>(InfoComposante(23, 0));
  auto word = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  for (size_t i = 0; i < 10; ++i) {
    size_t at = i * 26;
    SCOPED_TRACE(i);
    EXPECT_EQ(word(at), expected[i].id);
    EXPECT_EQ(word(at + 4), expected[i].name);
    EXPECT_EQ(word(at + 8), 0u);
    EXPECT_EQ(word(at + 12), 0x03200610u);
    EXPECT_EQ(word(at + 16), 0u);
    EXPECT_EQ(word(at + 20), expected[i].value);
    EXPECT_EQ(bytes[at + 24] | (bytes[at + 25] << 8), 0x0805);
    MessageRequest name(expected[i].name);
    EXPECT_EQ(LookupMessageResource(&name), 1) << "the constant's name is a message";
  }
  EXPECT_EQ(word(260), 0u);
}

TEST(DescriptionTablesTest, DescriptionBlockStartsWithItsSize) {
  auto* block = reinterpret_cast<const uint8_t*>(InfoComposante(40, 0));
  uint32_t size;
  std::memcpy(&size, block, 4);
  EXPECT_EQ(size, InfoComposante(41, 0));
  auto* name = reinterpret_cast<const char16_t*>(block + 8);
  EXPECT_EQ(std::u16string_view(name), u"vl200rtf.dll");
}

// Until the conversions are linked in, every entry of the table answers 0
// and hands the host an empty result of its type (the host-value function
// hands over nothing).
TEST(DescriptionTablesTest, EveryOverloadEntryCanBeCalled) {
  for (uint32_t row = 0; row < kFunctionCount; ++row) {
    const FunctionRecord& f = kFunctionTable[row];
    for (uint32_t k = 0; k < f.overloadCount; ++k) {
      hoststub::StubCallFrame frame;
      frame.AddText(u"");
      frame.AddData(nullptr);
      EXPECT_EQ(f.overloads[k].entry(frame.Block(), nullptr, frame.Arguments()), 0u);
      for (const auto& r : frame.Host().Results()) {
        EXPECT_EQ(r.typeCode, f.overloads[k].types[0]);
        EXPECT_TRUE(r.text.empty());
      }
    }
  }
  EXPECT_EQ(LiveBuffers(), 0);
}

}  // namespace
}  // namespace vl::test
