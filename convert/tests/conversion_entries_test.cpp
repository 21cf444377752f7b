// The conversion entries as the host calls them: arguments, result types,
// the HTML value types, the host's string and text modes, the 50001 error
// and the chained conversions.
#include <gtest/gtest.h>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "convert/rtf_html_writer.h"
#include "richtext/rtf_text_tokenizer.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// In RTF, \fs counts half-points: 20 is 10 points, which at 96 dots per inch is 13.33 pixels. The
// test of the writer's HTML therefore expects 13px.
constexpr const char* kHelloRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par}";

// What the RTF-to-HTML writer makes of the RTF on its own.
std::string WriterHtml(std::string_view rtf, int32_t ansiText = 0) {
  // Drives the writer directly, with the tokenizer feeding it, to give the HTML that the entry's
  // result is compared with. No host call is involved.
  CRtfHtmlWriter writer;
  writer.SetAnsiText(ansiText);
  CRtfTextTokenizer tokenizer;
  tokenizer.AddSink(&writer);
  CRefString text = CRefString::FromMultiByte(rtf.data(), 1252, static_cast<int32_t>(rtf.size()));
  tokenizer.SetText(text);
  // End is called only when both Begin and Run succeeded; the result is read either way.
  if (tokenizer.Begin() && tokenizer.Run()) tokenizer.End();
  return Utf8(std::u16string_view(writer.GetResultText()));
}

// Goes through the host entry and checks the result type and the error level itself, so each test
// using it also proves that no error was raised.
std::string RtfToHtmlCall(std::string_view rtf, int32_t textMode = 0) {
  ConversionCall call;
  call.SetTextMode(textMode);
  call.Text(Widened1252(rtf));
  const auto& r = call.Run(&LangRtfToHtml);
  EXPECT_EQ(r.typeCode, kResultHtml);
  EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError);
  return Utf8(r.text);
}

// HTML to text through the entry, with the value as the host hands it.
std::string HtmlToTextCall(HtmlValue value, int32_t stringMode = 1, int32_t charset = -2) {
  ConversionCall call;
  call.SetStringMode(stringMode);
  call.Value(value.Record());
  // The default of -2 means that the argument is not passed at all. That differs from passing 0 or
  // -1, which are values a caller can hand over.
  if (charset != -2) call.Integer(charset);
  const auto& r = call.Run(&LangHtmlToText);
  EXPECT_EQ(r.typeCode, kResultText);
  EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError) << call.ErrorMessage();
  return Utf8(r.text);
}

TEST(ConversionEntriesTest, RtfToHtmlGivesTheWritersHtml) {
  const std::string expected = WriterHtml(kHelloRtf);
  // The writer is held to a literal string first and the entry to the writer afterwards, so a
  // failure shows which of the two changed.
  EXPECT_EQ(expected, "<div><font Style=\"Font: 13px Arial; color:#000000;\">Hello<br /></font></div>");
  EXPECT_EQ(RtfToHtmlCall(kHelloRtf), expected);
  const char* accented = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Times;}}\\f0 \\'e9t\\'e9\\par}";
  // Text mode 1 of the host has to give what SetAnsiText(1) gives on the writer, and mode 0 what
  // SetAnsiText(0) gives. The font names a character set, so its bytes go through the conversion
  // that this setting affects.
  EXPECT_EQ(RtfToHtmlCall(accented, 1), WriterHtml(accented, 1));
  EXPECT_EQ(RtfToHtmlCall(accented, 0), WriterHtml(accented, 0));
  EXPECT_EQ(LiveBuffers(), 0);
}

// Input that is empty, not RTF, cut off before any text or made of stray closing braces counts as
// having no text. Only the failures in the next test raise an error.
TEST(ConversionEntriesTest, RtfToHtmlOfNothingOrNotRtfIsEmptyWithoutError) {
  for (const char* rtf : {"", "hello", "{\\rtf1", "{\\rtf1 \\", "}}}"}) {
    ConversionCall call;
    call.Text(Widened1252(rtf));
    const auto& r = call.Run(&LangRtfToHtml);
    EXPECT_TRUE(r.text.empty()) << rtf << " -> " << Utf8(r.text);
    EXPECT_EQ(call.Answer(), 0u);
    EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError);
  }
}

TEST(ConversionEntriesTest, UnreadableRtfRaises50015WithTheReasonAndOffset) {
  struct Case {
    std::string rtf;
    const char* reason;
    const char* offset;
  };
  const std::string opening = "{\\rtf1 ";  // bytes 0 to 6
  // The opening takes bytes 0 to 6, so each backslash or first brace stands at 7. The 33 letters
  // fill 8 to 40, and the last one is refused. The 13 digits fill 10 to 22, again refused at the
  // last. The 100000 braces fill 7 to 100006; with the opening's own group, the last would be
  // level 100001.
  const Case cases[] = {
      {opening + "\\" + std::string(33, 'a') + " x}", "WordTooLong", "40"},
      {opening + "\\fs1234567890123 x}", "ParameterTooLong", "22"},
      {opening + std::string(100000, '{'), "TooDeep", "100006"},
  };
  for (const Case& c : cases) {
    for (auto entry : {&LangRtfToHtml, &LangRtfToText}) {
      ConversionCall call;
      call.Text(Widened1252(c.rtf));
      const auto& r = call.Run(entry);
      EXPECT_EQ(call.Answer(), 0u);
      EXPECT_TRUE(r.text.empty()) << Utf8(r.text);
      EXPECT_EQ(call.ErrorLevel(), CXError::kLevelError) << c.reason;
      EXPECT_EQ(call.ErrorId(), 50015u) << c.reason;
      // The whole message is compared, so its wording, the reason's name and the byte offset are
      // all fixed by this test.
      EXPECT_EQ(call.ErrorMessage(), std::string("Le texte RTF n'a pas pu \xC3\xAAtre lu (") + c.reason +
                                         " \xC3\xA0 l'octet " + c.offset + ").");
    }
  }
  EXPECT_EQ(LiveBuffers(), 0);
}

TEST(ConversionEntriesTest, TruncatedRtfKeepsTheTextBeforeTheCut) {
  // The file ends inside a destination, a control word, a parameter or
  // right after a backslash: the unfinished part is dropped.
  for (const char* tail : {"{\\*\\foo bar", "\\pa", "\\fs2", "\\"}) {
    // The outer group stays open in all four cases as well. RtfToHtmlCall checks that none of this
    // raises an error.
    const std::string rtf = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello ") + tail;
    const std::string html = RtfToHtmlCall(rtf);
    EXPECT_NE(html.find("Hello"), std::string::npos) << tail << " -> " << html;
  }
}

TEST(ConversionEntriesTest, HtmlToTextReadsEveryValueType) {
  // The markup is plain ASCII, so its bytes are the same in UTF-8 and in the ANSI code pages, and
  // one expected text serves for every value type.
  const std::string html = "<p>Hello <b>world</b></p>";
  const std::string fromText = HtmlToTextCall(HtmlValue::Text(Utf16(html)));
  EXPECT_NE(fromText.find("Hello world"), std::string::npos) << fromText;
  EXPECT_EQ(HtmlToTextCall(HtmlValue::Bytes(hostabi::kTypeRefAnsiString, html)), fromText);
  EXPECT_EQ(HtmlToTextCall(HtmlValue::Bytes(hostabi::kTypeRefBuffer, html)), fromText);
  EXPECT_EQ(HtmlToTextCall(HtmlValue::Bytes(hostabi::kTypeRefBuffer, html), 1, 0), fromText);
}

TEST(ConversionEntriesTest, HtmlValuesWithoutBytesGiveEmptyTextWithoutError) {
  EXPECT_EQ(HtmlToTextCall(HtmlValue::OfType(hostabi::kTypeRefAnsiString)), "");
  EXPECT_EQ(HtmlToTextCall(HtmlValue::OfType(hostabi::kTypeRefBuffer)), "");
  EXPECT_EQ(HtmlToTextCall(HtmlValue::OfType(hostabi::kTypeRefString)), "");
  // A number is not HTML, yet it is treated like a missing value: empty text and no error.
  EXPECT_EQ(HtmlToTextCall(HtmlValue::OfType(hostabi::kTypeInt32)), "");
  EXPECT_EQ(HtmlToTextCall(HtmlValue::OfType(hostabi::kTypeNone)), "");
  // Empty bytes that may be empty (28) also give nothing, RTF included.
  for (uint32_t type : {hostabi::kTypeRefBuffer, hostabi::kTypeRefAnsiString, hostabi::kTypeRefString}) {
    ConversionCall call;
    HtmlValue value = HtmlValue::EmptyBytes(type);
    call.Value(value.Record());
    // The result has to be a null string, not merely one of length zero. The same holds for the
    // call without any value below.
    EXPECT_TRUE(call.Run(&LangHtmlToRtf).nullString) << type;
    EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError);
  }
  ConversionCall missing;
  missing.Data(nullptr);
  EXPECT_TRUE(missing.Run(&LangHtmlToText).nullString);
  EXPECT_EQ(missing.ErrorLevel(), CXError::kLevelNoError);
}

TEST(ConversionEntriesTest, RejectedHtmlRaises50001WithLineAndMessage) {
  for (auto entry : {&LangHtmlToText, &LangHtmlToRtf}) {
    ConversionCall call;
    // The tag is still open when the input ends, which the parser rejects as a syntax error.
    HtmlValue value = HtmlValue::Text(u"x<b");
    call.Value(value.Record());
    const auto& r = call.Run(entry);
    EXPECT_EQ(call.Answer(), 0u);
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(call.ErrorLevel(), CXError::kLevelError);
    EXPECT_EQ(call.ErrorId(), 50001u);
    const std::string message = call.ErrorMessage();
    EXPECT_EQ(message.rfind("Erreur de syntaxe HTML \xC3\xA0 la ligne 1 : ", 0), 0u) << message;
    // Something has to follow the prefix, but the parser's own wording is left open here.
    EXPECT_GT(message.size(), std::string("Erreur de syntaxe HTML \xC3\xA0 la ligne 1 : ").size());
  }
  // The line is the parser's.
  ConversionCall call;
  HtmlValue value = HtmlValue::Bytes(hostabi::kTypeRefAnsiString, "<p>a</p>\n\nx<b");
  call.Value(value.Record());
  call.Run(&LangHtmlToText);
  EXPECT_NE(call.ErrorMessage().find("ligne 3 : "), std::string::npos) << call.ErrorMessage();
}

TEST(ConversionEntriesTest, StringModeDecidesTheCodePageOfUtf16Html) {
  // Outside string modes 1 and 2 UTF-16 HTML is read as UTF-8; inside them
  // in the character set's page, with what that page cannot hold kept as
  // character references.
  const std::u16string html = u"<p>\u00e9\u0439\u65e5</p>";
  // The same text is expected in all four modes. A character the page cannot hold, such as U+65E5,
  // travels as "&#26085;" and is turned back into the character by the parser.
  for (int32_t mode : {0, 1, 2, 3}) {
    std::string text = HtmlToTextCall(HtmlValue::Text(html), mode);
    EXPECT_NE(text.find("\xC3\xA9\xD0\xB9\xE6\x97\xA5"), std::string::npos) << mode << ": " << text;
  }
}

TEST(ConversionEntriesTest, RtfToTextKeepsALeadingBlankThatHtmlToTextDrops) {
  // The first blank after \line only ends the control word; the second one is text. The line
  // therefore starts with one real blank, which is what the two ways treat differently.
  const char* rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\line  two\\par}";
  ConversionCall toHtml;
  toHtml.Text(Widened1252(rtf));
  const std::u16string html = toHtml.Run(&LangRtfToHtml).text;
  ASSERT_FALSE(html.empty());

  const std::string dropped = HtmlToTextCall(HtmlValue::Text(html), 0);
  HostValue kept;
  // The widened string is a temporary that lives until the end of this statement, so the pointer
  // stays valid for the whole call.
  RtfToText(nullptr, Widened1252(rtf).c_str(), kept);
  ASSERT_EQ(kept.TypeCode(), hostabi::kTypeRefString);
  const char16_t* text = nullptr;
  kept.GetWideText(&text);
  const std::string keptText = Utf8(std::u16string_view(text));
  EXPECT_NE(keptText, dropped);
  EXPECT_NE(keptText.find("\n two"), std::string::npos) << keptText;
  EXPECT_EQ(dropped.find("\n two"), std::string::npos) << dropped;
}

TEST(ConversionEntriesTest, RtfToTextHandsOverATextValueAndReleasesIt) {
  ConversionCall call;
  call.Text(Widened1252(kHelloRtf));
  const auto& r = call.Run(&LangRtfToText);
  EXPECT_EQ(r.typeCode, kResultHostValue);
  // Only the pointer is compared. The entry has already released the value, so nothing may be read
  // through it.
  EXPECT_NE(r.value, nullptr);
  EXPECT_EQ(call.Answer(), 0u);
  EXPECT_EQ(LiveBuffers(), 0);  // the entry released its value

  HostValue value;
  value.SetType(hostabi::kTypeRefString);
  // The value starts with carried flags set, and the check on the whole type word then fails if
  // the worker leaves any of them in place.
  value.Converter()->type |= hostabi::kTypeCarriedFlags;
  RtfToText(nullptr, Widened1252(kHelloRtf).c_str(), value);
  EXPECT_EQ(value.TypeWord(), hostabi::kTypeRefString);  // flags cleared
  const char16_t* text = nullptr;
  value.GetWideText(&text);
  // Position 0 means that the text begins with the word: the paragraph's opening markup adds no
  // blank or line break before it.
  EXPECT_EQ(Utf8(std::u16string_view(text)).find("Hello"), 0u);
}

TEST(ConversionEntriesTest, RtfToTextOfNothingIsAnEmptyText) {
  HostValue value;
  RtfToText(nullptr, u"", value);
  EXPECT_EQ(value.TypeWord(), hostabi::kTypeRefString);
  // Starts at 1 so that a call which leaves the count alone cannot pass for an empty text.
  uint32_t count = 1;
  value.GetCharCount(&count);
  EXPECT_EQ(count, 0u);
}

TEST(ConversionEntriesTest, WorkersWithoutACallContext) {
  // Of two blanks in a row, the first becomes "&nbsp;" and the second stays a plain blank.
  EXPECT_EQ(Utf8(TextToHtml(nullptr, 0, u"a  b")), "a&nbsp; b");
  HtmlValue value = HtmlValue::Text(u"x<b");
  // The same input raises 50001 when there is a call context. Without one, the null result is the
  // only sign of the failure.
  EXPECT_TRUE(HtmlToText(nullptr, value.Record(), -1, false).IsNull());  // nothing to raise it on
  EXPECT_EQ(HostTextMode(nullptr), 0);
}

TEST(ConversionEntriesTest, ReadInputBytesByType) {
  CRefString holder;
  const char* bytes = nullptr;
  uint32_t length = 9;
  HtmlValue text = HtmlValue::Text(u"<b>\u0439</b>");
  EXPECT_EQ(ReadInputBytes(text.Record(), &bytes, &length, 1252, holder), 1);
  // U+0439 is 1081 in decimal. Code page 1252 has no such character, so it becomes a reference; in
  // code page 65001 the same character is the two bytes D0 B9.
  EXPECT_EQ(std::string(bytes, length), "<b>&#1081;</b>");
  CRefString utf8;
  EXPECT_EQ(ReadInputBytes(text.Record(), &bytes, &length, 65001, utf8), 1);
  EXPECT_EQ(std::string(bytes, length), "<b>\xD0\xB9</b>");
  HtmlValue raw = HtmlValue::Bytes(hostabi::kTypeRefBuffer, "ab");
  EXPECT_EQ(ReadInputBytes(raw.Record(), &bytes, &length, 1252, holder), 1);
  EXPECT_EQ(std::string(bytes, length), "ab");
  HtmlValue present = HtmlValue::EmptyBytes(hostabi::kTypeRefBuffer);
  EXPECT_EQ(ReadInputBytes(present.Record(), &bytes, &length, 1252, holder), 1);  // may be empty
  EXPECT_EQ(length, 0u);
  HtmlValue presentAnsi = HtmlValue::EmptyBytes(hostabi::kTypeRefAnsiString);
  EXPECT_EQ(ReadInputBytes(presentAnsi.Record(), &bytes, &length, 1252, holder), 0);  // must not
  HtmlValue none = HtmlValue::OfType(hostabi::kTypeRefBuffer);
  EXPECT_EQ(ReadInputBytes(none.Record(), &bytes, &length, 1252, holder), 0);
  // A failed read also resets its outputs, to a null pointer and a length of 0, so that a caller
  // cannot go on with the result of an earlier read.
  EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(ReadInputBytes(nullptr, &bytes, &length, 1252, holder), 0);
}

}  // namespace
}  // namespace vl::test
