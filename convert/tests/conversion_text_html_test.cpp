// Plain text to HTML: blanks, line ends, markup characters and characters
// outside ASCII under each character set and host code page.
#include <gtest/gtest.h>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "convert/text_to_html.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// Sends each text through LangTextToHtml in a fresh call and compares the result, as UTF-8, with a
// literal. ToHtml passes the character set as a second argument, except that -2 leaves the
// argument out. Tests that need another host code page or character set change it on
// StringService() first, since the conversion runs inside ToHtml. Later tests also go to the byte
// and encoder functions directly and carry the HTML on to plain text.
std::string ToHtml(std::u16string_view text, int32_t charset = 0) {
  ConversionCall call;
  call.Text(std::u16string(text));
  if (charset != -2) call.Integer(charset);
  return Utf8(call.Run(&LangTextToHtml).text);
}

// text is read up to its first zero, because ToHtml gets it as a bare pointer; a text with a zero
// inside needs an explicit length.
struct Case {
  const char16_t* text;
  const char* html;
};

// A lone blank stays a blank. In a longer run the first, third and so on become &nbsp;, so three
// blanks give "&nbsp; &nbsp;" and four end in a plain blank.
TEST(ConversionTextHtmlTest, BlanksLineEndsAndMarkup) {
  const Case cases[] = {
      {u"a  b\r\nc", "a&nbsp; b<br />c"},
      {u"a b", "a b"},
      {u"a   b", "a&nbsp; &nbsp;b"},
      {u"a    b", "a&nbsp; &nbsp; b"},
      {u" a", " a"},
      {u"  ", "&nbsp; "},
      {u"x\r\ny", "x<br />y"},
      {u"x\ry", "x<br />y"},
      {u"x\ny", "x<br />y"},
      {u"x\vy", "x<br />y"},
      {u"x\r\r\ny", "x<br /><br />y"},
      {u"x\n\ny", "x<br /><br />y"},
      {u"<&\">", "&lt;&amp;&quot;&gt;"},
      // A reference, so that readers which keep tabs see it after white
      // space is collapsed.
      {u"a\tb", "a&#9;b"},
      {u"'", "'"},
      {u"a\x7F" u"b", "ab"},
      {u"a\x01\x08\x0C\x1F" u"b", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHtml(c.text), c.html) << Utf8(c.text);
}

TEST(ConversionTextHtmlTest, BlankRunRestartsAfterAnyOtherCharacter) {
  EXPECT_EQ(ToHtml(u"  x  \r\n  "), "&nbsp; x&nbsp; <br />&nbsp; ");
  // A character written as an entity ends the run just as a plain letter does.
  EXPECT_EQ(ToHtml(u"  \u00e9  "), "&nbsp; &eacute;&nbsp; ");
}

// Characters without a name here get their byte in 1252 as the number: U+2122 is byte 0x99, hence
// 153 and not 8482.
TEST(ConversionTextHtmlTest, CodePage1252UsesTheEntityTable) {
  const Case cases[] = {
      {u"\u20ac", "&euro;"},   {u"\u00e9", "&eacute;"}, {u"\u00e0", "&agrave;"},
      {u"\u00e7", "&ccedil;"}, {u"\u00e8", "&egrave;"}, {u"\u00ea", "&ecirc;"},
      {u"\u00f9", "&ugrave;"}, {u"\u00b0", "&deg;"},    {u"\u2122", "&#153;"},
      {u"\u00fc", "&#252;"},   {u"\u00a0", "&#160;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHtml(c.text), c.html) << Utf8(c.text);
}

TEST(ConversionTextHtmlTest, CharactersTheCodePageCannotHoldBecomeReferences) {
  // Not "?": the code point itself.
  EXPECT_EQ(ToHtml(u"\u0439"), "&#1081;");
  EXPECT_EQ(ToHtml(u"\u65e5"), "&#26085;");
  // The surrogate pair is joined into one code point, 0x1F600 = 128512. A lone half, as in the
  // next two checks, becomes U+FFFD (65533) and leaves the following character alone.
  EXPECT_EQ(ToHtml(u"\U0001F600"), "&#128512;");
  EXPECT_EQ(ToHtml(u"a\xD800" u"b"), "a&#65533;b");
  EXPECT_EQ(ToHtml(u"a\xDC00"), "a&#65533;");
}

TEST(ConversionTextHtmlTest, OtherHostCodePagesWriteCodePoints) {
  // Must come before the conversions: the same e acute gives &eacute; under 1252. The euro sign is
  // byte 0x88 in 1251, so 8364 shows that the code point is written.
  StringService().SetCodePage(1251);
  const Case cases[] = {
      {u"\u0439", "&#1081;"},  // 0xE9 in 1251, not e acute
      {u"\u00e9", "&#233;"},
      {u"\u20ac", "&#8364;"},
      {u"a  <b>", "a&nbsp; &lt;b&gt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToHtml(c.text), c.html) << Utf8(c.text);
}

TEST(ConversionTextHtmlTest, OtherCharacterSetsKeepTheirCharacters) {
  // 128: Shift-JIS; 204: Cyrillic.
  EXPECT_EQ(ToHtml(u"\u65e5\u672c  <b>", 128), "\xE6\x97\xA5\xE6\x9C\xAC&nbsp; &lt;b&gt;");
  // Both characters have 0x5C, the backslash, as second byte in Shift-JIS; they must pass through
  // whole.
  EXPECT_EQ(ToHtml(u"\u30bd\u8868", 128), "\xE3\x82\xBD\xE8\xA1\xA8");
  EXPECT_EQ(ToHtml(u"\u00e9", 128), "&#233;");
  EXPECT_EQ(ToHtml(u"\u0439 \u00e9\r\n", 204), "\xD0\xB9 &#233;<br />");
  EXPECT_EQ(ToHtml(u"\u00e9\u20ac\u00e8", 238), "\xC3\xA9\xE2\x82\xAC&#232;");  // 1250: no e grave
}

TEST(ConversionTextHtmlTest, CharsetMinusOneIsTheHostsCurrentOne) {
  EXPECT_EQ(ToHtml(u"\u00e9", -1), "&eacute;");
  EXPECT_EQ(ToHtml(u"\u00e9", -2), "&eacute;");  // the overload without a character set
  StringService().SetCharset(204);
  EXPECT_EQ(ToHtml(u"\u0439", -1), "\xD0\xB9");
  EXPECT_EQ(ToHtml(u"\u0439", -2), "\xD0\xB9");
  StringService().SetCharset(127);  // counts as 0
  EXPECT_EQ(ToHtml(u"\u00e9", -1), "&eacute;");
}

TEST(ConversionTextHtmlTest, EmptyOrMissingTextGivesAnEmptyResult) {
  ConversionCall empty;
  empty.Text(u"");
  const auto& r = empty.Run(&LangTextToHtml);
  EXPECT_EQ(r.typeCode, kResultText);
  EXPECT_TRUE(r.nullString);
  EXPECT_EQ(empty.Answer(), 0u);
  ConversionCall missing;
  // Here the argument record exists but its data pointer is null, while Text(u"") hands over a
  // real string of length 0.
  missing.Data(nullptr);
  EXPECT_TRUE(missing.Run(&LangTextToHtml).nullString);
  EXPECT_EQ(missing.ErrorLevel(), CXError::kLevelNoError);
  // Both calls are still in scope, so no buffer may be left waiting for their destructors.
  EXPECT_EQ(LiveBuffers(), 0);
}

// With true, bytes 13 and 9 become markup; with false they stay the characters they are.
TEST(ConversionTextHtmlTest, ByteEntities) {
  EXPECT_EQ(HtmlEntityOfByte(13, true).View(), "<br />");
  EXPECT_EQ(HtmlEntityOfByte(13, false).View(), "\r");
  EXPECT_EQ(HtmlEntityOfByte(11, false).View(), "");
  EXPECT_EQ(HtmlEntityOfByte(9, true).View(), "&#9;");
  EXPECT_EQ(HtmlEntityOfByte(9, false).View(), "\t");
  EXPECT_EQ(HtmlEntityOfByte(127, true).View(), "");
  EXPECT_EQ(HtmlEntityOfByte(128, true).View(), "&euro;");
  EXPECT_EQ(HtmlEntityOfByte(153, true).View(), "&#153;");
  EXPECT_EQ(HtmlEntityOfByte(255, true).View(), "&#255;");
  EXPECT_EQ(HtmlEntityOfByte('A', true).View(), "A");
}

// A tab of the text survives the HTML it becomes: as a tab in plain text,
// as \tab in RTF (text to RTF goes through that HTML).
TEST(ConversionTextHtmlTest, TabsReachTheTextAndTheRtfMadeFromTheHtml) {
  const std::u16string text = u"name\tvalue\r\n\tindented";
  ConversionCall toRtf;
  toRtf.Text(text);
  const std::string rtf = toRtf.Run(&LangTextToRtf).bytes;
  EXPECT_NE(rtf.find("name\\tab value\\line \\tab indented"), std::string::npos) << rtf;

  ConversionCall toText;
  // A named object, because the call keeps just a pointer to its record until Run.
  HtmlValue html = HtmlValue::Text(Utf16(ToHtml(text)));
  toText.Value(html.Record());
  EXPECT_EQ(Utf8(toText.Run(&LangHtmlToText).text), "name\tvalue\r\n\tindented");
}

TEST(ConversionTextHtmlTest, EncoderWritesNothingForAZeroAndGoesOn) {
  std::u16string out;
  // The length 5 is given because a view made from the literal alone would end after "ab".
  EncodeTextAsHtml(std::u16string_view(u"ab\0cd", 5), HtmlHighChars::kNumeric, 1252, out);
  EXPECT_EQ(out, u"abcd");
}

}  // namespace
}  // namespace vl::test
