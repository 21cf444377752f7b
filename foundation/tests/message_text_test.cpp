/*
 * Tests the unpacking of message texts, and the loading and formatting of templates built on it.
 * Small helpers pack base-40 symbols by hand, so that each decoder rule can be fed exact bytes:
 * table shifts and locks, literal escapes, a lone last byte and damaged input. Decoded bytes
 * become UTF-16 text, cut to the caller's capacity while the full length is still reported. The
 * template tests then go through the module descriptor's lookup, unpack the text and fill in its
 * inserts.
 */
#include "foundation/message_text.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "foundation/message_data.h"
#include "foundation/module_descriptor.h"

namespace vl {
namespace {

using Bytes = std::vector<uint8_t>;

// The two packed bytes of three base-40 symbols.
void PutPair(Bytes& out, int s0, int s1, int s2) {
  // The offset of 256 and the division by 255 keep both bytes in 1 to 255, leaving zero free to
  // mean damage. Symbols 3, 39, 0 give 4800 + 1560 + 0 + 256 = 6616; 6615 / 255 is 25, and 6616 -
  // 6375 = 241, so the bytes are 25 and 241.
  int w = s0 * 1600 + s1 * 40 + s2 + 256;
  int b0 = (w - 1) / 255;
  out.push_back(static_cast<uint8_t>(b0));
  out.push_back(static_cast<uint8_t>(w - 255 * b0));
}

// Symbols of the code tables the component's texts are packed with.
constexpr int kShiftUpper = 1;  // table 1: A-Z
// A shift chooses the table for the next symbol only; after that the locked table applies again.
constexpr int kShiftEscape = 3;
// A lock holds until another lock. Symbol 4 locks table 0 and yields no text, so the cases below
// also use it to fill up a pair.
constexpr int kLockUpper = 5;
// Both escapes are read from table 3: 38 takes one literal byte after the pair, 39 takes a length
// byte and then that many literal bytes.
constexpr int kEscapeByte = 38;
constexpr int kEscapeRun = 39;
constexpr int Lower(char c) { return 8 + (c - 'a'); }
constexpr int Upper(char c) { return 8 + (c - 'A'); }

// "Hello": shift to upper case for H, then e l l o from the locked table 0.
Bytes Hello() {
  Bytes b;
  PutPair(b, kShiftUpper, Upper('H'), Lower('e'));
  PutPair(b, Lower('l'), Lower('l'), Lower('o'));
  return b;
}

MessageRequest RequestOf(const Bytes& packed, uint32_t width = 1) {
  MessageRequest r(1);
  // Only the pointer is stored, so the packed bytes must stay alive as long as the request is
  // used.
  r.text = packed.data();
  r.packedLength = static_cast<uint32_t>(packed.size());
  r.width = width;
  r.kind = 0;
  return r;
}

struct Decoded {
  int32_t answer;
  int32_t capacity;  // after the call
  std::u16string text;
};

Decoded Decode(const Bytes& packed, int32_t capacity, uint32_t width = 1) {
  // Four spare units past the capacity keep their "#" unless the decoder writes too far; they also
  // give a capacity of 0 a valid buffer.
  std::u16string buffer(static_cast<size_t>(capacity) + 4, u'#');
  // Goes in as the capacity and comes back as the full text length, or as -1 when unpacking fails.
  int32_t c = capacity;
  int32_t answer = DecodeMessageTextInto(buffer.data(), &c, RequestOf(packed, width));
  // The text up to the first terminator inside the capacity; "#" marks
  // that nothing was written at all.
  size_t end = buffer.find(u'\0');
  std::u16string text = end == std::u16string::npos ? u"#" : buffer.substr(0, end);
  EXPECT_EQ(buffer[static_cast<size_t>(capacity)], u'#') << "wrote past the capacity";
  return {answer, c, text};
}

struct CapacityCase {
  int32_t capacity;
  int32_t answer;
  std::u16string text;
};

class DecodeCapacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(DecodeCapacity, CutsAtTheCapacityAndReportsTheFullLength) {
  const CapacityCase& c = GetParam();
  Decoded d = Decode(Hello(), c.capacity);
  EXPECT_EQ(d.answer, c.answer);
  EXPECT_EQ(d.text, c.text);
  // The length leaves out the terminator and does not depend on the cut. "Hello" therefore needs a
  // capacity of 6; with 5, only "Hell" and its terminator fit.
  EXPECT_EQ(d.capacity, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeCapacity,
                         testing::Values(CapacityCase{4, kMessageTruncated, u"Hel"},
                                         CapacityCase{5, kMessageTruncated, u"Hell"},
                                         CapacityCase{6, kMessageComplete, u"Hello"},
                                         CapacityCase{40, kMessageComplete, u"Hello"},
                                         CapacityCase{1, kMessageTruncated, u""},
                                         CapacityCase{0, kMessageTruncated, u"#"}));  // nothing written

struct PackedCase {
  const char* name;
  Bytes packed;
  int32_t answer;
  std::u16string text;  // for answer 0
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Pair(int s0, int s1, int s2) {
  Bytes b;
  PutPair(b, s0, s1, s2);
  return b;
}

// A lone last byte carries one symbol plus 1: "s" is 8 + 18 = 26 and is stored as 27. A last byte
// of 41 would mean symbol 40, which does not exist. The pair 255, 255 unpacks to 65280 - 256 =
// 65024, whose first symbol is 40 and equally invalid.
std::vector<PackedCase> PackedCases() {
  // After an escape the rest of its pair is dropped, which is why the "x" in
  // EscapedByteEndsItsPair never appears. The decoder continues with the bytes that follow the
  // literal ones. A literal byte, length or run that would reach past the packed data has its own
  // answer, distinct from damaged symbols.
  return {
      {"LockedTable", Pair(kLockUpper, Upper('A'), Upper('B')), kMessageComplete, u"AB"},
      {"ShiftIsUsedOnce", Pair(kShiftUpper, Upper('A'), Lower('a')), kMessageComplete, u"Aa"},
      {"LockDropsAPendingShift", Pair(kShiftUpper, 4, Lower('a')), kMessageComplete, u"a"},
      {"TrailingSingleByte", Concat({Pair(kShiftUpper, Upper('O'), Lower('k')), {Lower('s') + 1}}),
       kMessageComplete, u"Oks"},
      {"EscapedByteEndsItsPair",
       Concat({Pair(kShiftEscape, kEscapeByte, Lower('x')), {'@'}, Pair(Lower('o'), 4, 4)}),
       kMessageComplete, u"@o"},
      {"EscapedRun", Concat({Pair(kShiftEscape, kEscapeRun, 0), {3, 0xC3, 0xA9, '!'}}),
       kMessageComplete, u"\u00E9!"},
      {"Empty", {}, kMessageComplete, u""},
      {"ZeroByteInAPair", {0, 9}, kMessageCorrupt, u""},
      {"ZeroSecondByte", {9, 0}, kMessageCorrupt, u""},
      {"SymbolAbove39InAPair", {255, 255}, kMessageCorrupt, u""},
      {"TrailingSymbolAbove39", Concat({Pair(4, 4, 4), {41}}), kMessageCorrupt, u""},
      {"TrailingZeroByte", Concat({Pair(4, 4, 4), {0}}), kMessageCorrupt, u""},
      {"EscapedByteMissing", Pair(kShiftEscape, kEscapeByte, 0), kMessageLiteralPastEnd, u""},
      {"EscapedRunPastTheEnd", Concat({Pair(kShiftEscape, kEscapeRun, 0), {5, 'a', 'b'}}),
       kMessageLiteralPastEnd, u""},
      {"EscapedRunWithoutLength", Pair(kShiftEscape, kEscapeRun, 0), kMessageLiteralPastEnd, u""},
      {"EscapeAsTrailingByte", Concat({Pair(4, 4, kShiftEscape), {kEscapeByte + 1}}),
       kMessageLiteralPastEnd, u""},
  };
}

class DecodePacked : public testing::TestWithParam<PackedCase> {};

TEST_P(DecodePacked, UnpacksOrReportsTheFault) {
  const PackedCase& c = GetParam();
  Decoded d = Decode(c.packed, 32);
  EXPECT_EQ(d.answer, c.answer);
  if (c.answer == kMessageComplete) {
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.capacity, static_cast<int32_t>(c.text.size()));
  } else {
    // On a fault the buffer is not touched at all, not even with a terminator, so callers must
    // look at the answer before reading it.
    EXPECT_EQ(d.text, u"#");  // no text produced
    EXPECT_EQ(d.capacity, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodePacked, testing::ValuesIn(PackedCases()),
                         [](const testing::TestParamInfo<PackedCase>& info) {
                           return std::string(info.param.name);
                         });

// Both bytes of the letter need a shift of their own, because a shift serves one symbol. The
// second shift is the last symbol of its pair, so it must carry over into the next pair.
TEST(MessageText, AccentedLettersComeFromTheThirdTable) {
  // Table 3 starts with the UTF-8 lead byte 0xC3; 0xA9 is its seventh entry.
  Decoded d = Decode(Concat({Pair(kShiftEscape, 8 + 0, kShiftEscape), Pair(8 + 6, 4, 4)}), 8);
  EXPECT_EQ(d.answer, kMessageComplete);
  EXPECT_EQ(d.text, u"\u00E9");
}

TEST(MessageText, Utf16TextsAndBadWidths) {
  // The run length counts bytes, so two UTF-16 units, low byte first, need 4. The capacity and the
  // reported length count units instead.
  Bytes packed = Concat({Pair(kShiftEscape, kEscapeRun, 0), {4, 'H', 0, 'i', 0}});
  Decoded d = Decode(packed, 8, 2);
  EXPECT_EQ(d.answer, kMessageComplete);
  EXPECT_EQ(d.text, u"Hi");
  EXPECT_EQ(d.capacity, 2);
  Decoded cut = Decode(packed, 2, 2);
  EXPECT_EQ(cut.answer, kMessageTruncated);
  EXPECT_EQ(cut.text, u"H");
  EXPECT_EQ(cut.capacity, 2);
  // Only widths 1 and 2 describe a text; these neighbours are refused although the packed bytes
  // themselves are good.
  for (uint32_t width : {0u, 3u}) {
    Decoded bad = Decode(Hello(), 8, width);
    EXPECT_EQ(bad.answer, kMessageCorrupt);
    EXPECT_EQ(bad.capacity, -1);
  }
}

TEST(MessageText, LongTextsUseAHeapScratchAndCanBeCut) {
  Bytes packed;
  std::u16string expected;
  // One length byte reaches no further than 255, so 765 characters take three runs. Each run
  // starts one letter later than the one before, which would expose a repeated or swapped run.
  for (int run = 0; run < 3; ++run) {
    Bytes chunk = Pair(kShiftEscape, kEscapeRun, 0);
    chunk.push_back(255);
    for (int i = 0; i < 255; ++i) chunk.push_back(static_cast<uint8_t>('a' + (i + run) % 26));
    for (int i = 0; i < 255; ++i) expected.push_back(static_cast<char16_t>('a' + (i + run) % 26));
    packed.insert(packed.end(), chunk.begin(), chunk.end());
  }
  HeapWideText whole = UnpackMessageText(RequestOf(packed));
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::u16string(whole.get()), expected);
  Decoded cut = Decode(packed, 100);
  EXPECT_EQ(cut.answer, kMessageTruncated);
  // One of the 100 units goes to the terminator, leaving 99 characters, while the reported length
  // remains 765.
  EXPECT_EQ(cut.text, expected.substr(0, 99));
  EXPECT_EQ(cut.capacity, 765);
}

TEST(MessageText, UnpackBytesWritesWithinItsCapacity) {
  Bytes packed = Hello();
  uint8_t out[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
  uint32_t produced = 0;
  EXPECT_EQ(UnpackMessageBytes(packed.data(), 4, kMessageCodeTables, out, 3, &produced),
            kMessageTruncated);
  EXPECT_EQ(produced, 5u);
  // Capacity 3 holds "He" and the terminator; the fourth byte must still be the filler.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("He\0#", 4));
  EXPECT_EQ(UnpackMessageBytes(packed.data(), 4, kMessageCodeTables, out, 0, &produced),
            kMessageTruncated);
  EXPECT_EQ(out[0], 'H');  // capacity 0: nothing written
  // The terminator needs room too: five text bytes are still cut at capacity 5 and complete only
  // at 6.
  EXPECT_EQ(UnpackMessageBytes(packed.data(), 4, kMessageCodeTables, out, 5, &produced),
            kMessageTruncated);
  EXPECT_EQ(UnpackMessageBytes(packed.data(), 4, kMessageCodeTables, out, 6, &produced), 0);
}

TEST(MessageTemplates, LoadGivesTheTemplateWithItsInsertsUnexpanded) {
  CPlainString out;
  ASSERT_EQ(LoadMessageTemplate(gModuleDescriptor, 5270, out), 1);
  EXPECT_EQ(std::u16string(out.CStr()), u"Erreur de syntaxe HTML \u00E0 la ligne %1!d! : %2");
  // The old content shows that a failed lookup leaves the output string alone.
  CPlainString missing(u"kept");
  EXPECT_EQ(LoadMessageTemplate(gModuleDescriptor, 258, missing), 0);
  EXPECT_EQ(std::u16string(missing.CStr()), u"kept");
}

TEST(MessageTemplates, FormatInsertsTypedArguments) {
  CPlainString out;
  ASSERT_EQ(FormatMessageText(gModuleDescriptor, 5270, out,
                              {MessageInsert::Signed(12), MessageInsert::Text(u"fin du texte")}),
            1);
  EXPECT_EQ(std::u16string(out.CStr()), u"Erreur de syntaxe HTML \u00E0 la ligne 12 : fin du texte");
  ASSERT_EQ(FormatMessageText(gModuleDescriptor, 28145, out,
                              {MessageInsert::Text(u"/data/a.rtf"), MessageInsert::Unsigned(10),
                               MessageInsert::Unsigned(4)}),
            1);
  EXPECT_EQ(std::u16string(out.CStr()),
            u"Impossible de verrouiller le fichier \u00AB /data/a.rtf \u00BB (position 10, 4 octets).");
}

int32_t FormatWithArgs(uint32_t id, CPlainString& out, ...) {
  va_list args;
  va_start(args, out);
  int32_t answer = FormatMessageTextV(gModuleDescriptor, id, out, args);
  va_end(args);
  return answer;
}

TEST(MessageTemplates, FormatReadsAnArgumentListByTheTemplatesTypes) {
  CPlainString out;
  // The template decides how each argument is read: %1!d! takes an int and %2 a UTF-16 string
  // pointer. The caller has to pass them in that order and with those types.
  ASSERT_EQ(FormatWithArgs(5270, out, -3, u"message"), 1);
  EXPECT_EQ(std::u16string(out.CStr()), u"Erreur de syntaxe HTML \u00E0 la ligne -3 : message");
}

TEST(MessageTemplates, TextFromOutsideIsInsertedLiterally) {
  CPlainString out;
  // Inserted text is not scanned again; otherwise the "%1" inside this path would itself be
  // replaced.
  ASSERT_EQ(FormatMessageText(gModuleDescriptor, 28139, out, {MessageInsert::Text(u"/tmp/%1x")}), 1);
  EXPECT_EQ(std::u16string(out.CStr()), u"Impossible d'ouvrir le fichier \u00AB /tmp/%1x \u00BB.");
  ASSERT_EQ(FormatWithArgs(28139, out, u"C:\\%2!d!%n"), 1);
  EXPECT_EQ(std::u16string(out.CStr()), u"Impossible d'ouvrir le fichier \u00AB C:\\%2!d!%n \u00BB.");
}

// A lookup that finds an empty text for every id.
int32_t EmptyTextLookup(MessageRequest* request) {
  // Static, because the request keeps the pointer after this function returns. The text is present
  // but has length 0, unlike a missing message.
  static const uint8_t nothing[1] = {0};
  request->text = nothing;
  request->packedLength = 0;
  request->width = 1;
  request->kind = 0;
  return 1;
}

TEST(MessageTemplates, AnEmptyTemplateLoadsButFormatsToNothing) {
  // Works on a copy, so the shared descriptor keeps its real lookup for the other tests.
  ModuleDescriptor empty = gModuleDescriptor;
  empty.lookupMessage = EmptyTextLookup;
  CPlainString out(u"old");
  EXPECT_EQ(LoadMessageTemplate(empty, 1, out), 1);
  EXPECT_TRUE(out.IsEmpty());
  // Loading has just emptied the string, so it is filled again to show that formatting clears it
  // as well, even though it answers 0.
  out.Set(u"old");
  EXPECT_EQ(FormatMessageText(empty, 1, out), 0);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(MessageTemplates, AMissingMessageFormatsNothing) {
  CPlainString out(u"kept");
  EXPECT_EQ(FormatMessageText(gModuleDescriptor, 258, out), 0);
  EXPECT_EQ(std::u16string(out.CStr()), u"kept");
  // A descriptor without a lookup function is handled like a missing message and answers 0.
  ModuleDescriptor noLookup = gModuleDescriptor;
  noLookup.lookupMessage = nullptr;
  EXPECT_EQ(FormatMessageText(noLookup, 5270, out), 0);
}

}  // namespace
}  // namespace vl
