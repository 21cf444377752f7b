// The conversion service: its HTML, RTF and text conversions with nothing
// raised, and the PNG pictures of an RTF text rewritten as metafiles that
// read back as the same pixels; pictures that are not PNG, do not decode
// or are never laid out keep their data and keyword.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "convert/conversion_workers.h"
#include "foundation/ref_string.h"
#include "host/host_value.h"
#include "host/object_factory.h"
#include "node_fixture.h"
#include "rtflayout/conversion_service.h"
#include "testsupport/metafile_reader.h"

namespace vl {
namespace {

using hostabi::IConversionService;

// A 2 x 1 red PNG and a 1 x 1 one, as hexadecimal text.
constexpr char kRedPng2x1[] =
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d4944415478da63f8cf"
    "c000440008fe01ff19c06be70000000049454e44ae426082";
// Differs from the first picture in width, so the two lead to different row padding and record
// sizes.
constexpr char kRedPng1x1[] =
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944415478da63f8cf"
    "c0000003010100f70341430000000049454e44ae426082";
// A 40000 x 1 black PNG: wider than a metafile's 16-bit fields.
constexpr char kBlackPng40000x1[] =
    "89504e470d0a1a0a0000000d4948445200009c4000000001080200000032025cd30000008d4944415478daedc2010d"
    "00000cc3a0fa37fd3b9802085da9aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa3a3e20"
    "11acd67a3bf3af0000000049454e44ae426082";

// The metafile of a red picture of width w and height 1 (w = 1 or 2) as
// the service writes it: a bitmap of 40 header bytes and one row padded to
// 4 bytes (d = 44, s = 36) or 8 bytes (d = 48, s = 38).
std::string RedMetafileHex(int w) {
  // Every width other than 2 is treated as 1.
  const bool two = w == 2;
  const std::string size = two ? "0200" : "0100";
  const std::string header = two ? "0100090000033C0000000000260000000000" : "0100090000033A0000000000240000000000";
  const std::string record = two ? "26000000" : "24000000";
  const std::string bits = two ? "08000000" : "04000000";
  const std::string row = two ? "0000FF0000FF0000" : "0000FF00";
  // The line breaks and the upper-case digits belong to the expected text, because the tests
  // compare the service's output with it character by character.
  return header + "\r\n"
         "050000000B0200000000\r\n"
         "050000000C020100" + size + "\r\n" +
         record + "430F2000CC000000" "0100" + size + "00000000" "0100" + size + "00000000\r\n"
         "28000000" + size + "0000" "01000000" "0100" "1800" "00000000" + bits + "C40E0000" "C40E0000"
         "00000000" "00000000\r\n" + row + "\r\n"
         "030000000000\r\n";
}

// A std::string must not be built from a null pointer, so the empty literal takes its place.
std::string Bytes(const CRefString& s) { return std::string(s.Bytes() ? s.Bytes() : "", s.ByteLength()); }
std::u16string Text(const CRefString& s) { return std::u16string(s.View()); }

// Collects two digits per byte and passes over all other characters, so line breaks may fall
// anywhere: "0F\r\n10" gives 15 and 16. Lower-case digits are passed over as well, and an odd last
// digit is dropped.
std::vector<uint8_t> Unhex(const std::string& hex) {
  std::vector<uint8_t> out;
  // -1 means that no first digit is waiting.
  int high = -1;
  for (char c : hex) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

class ConversionServiceTest : public test::NodeTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the service lives entirely within
    // it.
    test::NodeTest::SetUp();
    service_ = CConversionService::New();
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    // The test framework runs TearDown even when the assertion in SetUp failed, so the pointer can
    // still be null here.
    if (service_ != nullptr) service_->Release();
    test::NodeTest::TearDown();
  }
  std::string Png2Wmf(const std::string& rtf) {
    // A string of its own per call lets several threads use this helper at once.
    CRefString out;
    service_->ConvertPngPicturesToWmf(rtf.c_str(), &out);
    return Bytes(out);
  }
  IConversionService* service_ = nullptr;
};

TEST_F(ConversionServiceTest, TheObjectFactoryHandsOutAServiceOfItsOwnPerCall) {
  auto* first = static_cast<IConversionService*>(QueryProxy(kProxyConversionService));
  auto* second = static_cast<IConversionService*>(QueryProxy(kProxyConversionService));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both objects are alive at this point, so different addresses do prove two objects.
  EXPECT_NE(first, second);
  CRefString out;
  first->RtfToText(u"{\\rtf1 a}", &out);
  EXPECT_EQ(Text(out), u"a");
  first->Release();
  second->Release();
}

TEST_F(ConversionServiceTest, APngPictureBecomesTheMetafileOfItsPixels) {
  const std::string rtf = std::string("{\\rtf1{\\pict\\pngblip\\picwgoal30\\pichgoal15 ") + kRedPng2x1 + "}}";
  const std::string out = Png2Wmf(rtf);
  const std::string prefix = "{\\rtf1{\\pict\\wmetafile8\\picwgoal30\\pichgoal15 ";
  // Only the picture keyword and the data may change; the size keywords keep their place and
  // values. The test must stop here on a mismatch, as the next step cuts the data out by these
  // lengths.
  ASSERT_EQ(out, prefix + RedMetafileHex(2) + "}}");

  // The 2 taken off the length is for the two closing braces.
  const std::vector<uint8_t> bytes = Unhex(out.substr(prefix.size(), out.size() - prefix.size() - 2));
  // 120 bytes are 18 for the header, 10 for each of the two window records, 76 for the picture
  // record (28 of parameters, 40 of bitmap header, 8 of pixels) and 6 for the end record.
  ASSERT_EQ(bytes.size(), 120u);
  test::Metafile metafile;
  std::string error;
  ASSERT_TRUE(test::ReadMetafile(bytes.data(), bytes.size(), &metafile, &error)) << error;
  // The header counts in 16-bit words, hence the factor 2. The largest record is the picture's, 76
  // / 2 = 38 words.
  EXPECT_EQ(metafile.header.fileSizeWords * 2u, bytes.size());
  EXPECT_EQ(metafile.header.largestRecordWords, 38u);
  // Has to hold before the records are indexed below.
  ASSERT_EQ(metafile.records.size(), 4u);
  EXPECT_EQ(metafile.records[0].function, test::kMetaSetWindowOrg);
  EXPECT_EQ(metafile.records[1].function, test::kMetaSetWindowExt);
  EXPECT_EQ(metafile.records[2].function, test::kMetaStretchDib);
  EXPECT_EQ(metafile.records[3].function, 0);
  test::StretchDib dib;
  ASSERT_TRUE(test::ReadStretchDib(metafile.records[2], &dib, &error)) << error;
  EXPECT_EQ(dib.rasterOperation, 0x00CC0020u);
  EXPECT_EQ(dib.width, 2);
  EXPECT_EQ(dib.height, 1);
  EXPECT_EQ(dib.pixels, (std::vector<uint32_t>{0xFF0000, 0xFF0000}));
}

TEST_F(ConversionServiceTest, EveryPngPictureIsConvertedWhereverItLies) {
  std::string lines;
  // Eighty paragraphs push the picture far down, so a conversion that reached only the top of the
  // laid-out text would leave it as it was.
  for (int i = 0; i < 80; ++i) lines += "line\\par ";
  // One picture states its size and the other does not, so the conversion is seen to work with and
  // without size keywords.
  const std::string a = std::string("{\\pict\\pngblip\\picw2\\pich1 ") + kRedPng2x1 + "}";
  const std::string b = std::string("{\\pict\\pngblip ") + kRedPng1x1 + "}";
  const std::string aWmf = "{\\pict\\wmetafile8\\picw2\\pich1 " + RedMetafileHex(2) + "}";
  const std::string bWmf = "{\\pict\\wmetafile8 " + RedMetafileHex(1) + "}";
  // Two pictures: the second lands where it was, shifted by the first's growth.
  EXPECT_EQ(Png2Wmf("{\\rtf1 x" + a + " y " + b + " z}"), "{\\rtf1 x" + aWmf + " y " + bWmf + " z}");
  // A picture far below the first thousand pixels.
  EXPECT_EQ(Png2Wmf("{\\rtf1 " + lines + b + "\\par end}"), "{\\rtf1 " + lines + bWmf + "\\par end}");
}

TEST_F(ConversionServiceTest, ThreadsConvertWithOneServiceAndShareNothing) {
  const std::string rtf = std::string("{\\rtf1 x{\\pict\\pngblip ") + kRedPng2x1 + "} y{\\pict\\pngblip " +
                          kRedPng1x1 + "}}";
  const std::string expected = Png2Wmf(rtf);
  // If nothing were converted, the comparisons at the end would hold for unchanged text and prove
  // nothing.
  ASSERT_NE(expected, rtf);
  // Sized before the threads start. Each thread writes only its own element and the vector never
  // grows, so the results need no lock.
  std::vector<std::string> results(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t) {
    // The index is captured by value, because the loop changes it while the threads run.
    threads.emplace_back([this, t, &rtf, &results] {
      for (int i = 0; i < 3; ++i) results[t] = Png2Wmf(rtf);
      CRefString text;
      service_->RtfToText(u"{\\rtf1 a\\par b}", &text);
      // A wrong text result is reported by storing a word that cannot equal the expected RTF, so
      // the main thread finds it in its own comparison.
      if (Text(text) != u"a\r\nb") results[t] = "text";
    });
  }
  // All threads must have ended before their results are read.
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

TEST_F(ConversionServiceTest, PicturesThatAreNotConvertedKeepTheirDataAndKeyword) {
  const std::string jpeg = "{\\rtf1 a{\\pict\\jpegblip ffd8ffe000104a464946}b}";
  const std::string broken = "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a00000000}b}";
  // A reader skips a destination marked \* that it does not know, so this valid picture is never
  // laid out.
  const std::string skipped = std::string("{\\rtf1 a{\\*\\foo{\\pict\\pngblip ") + kRedPng2x1 + "}}b}";
  // The picture itself is valid, but 40000 is above 32767, the largest value of a signed 16-bit
  // field.
  const std::string tooWide = std::string("{\\rtf1 a{\\pict\\pngblip ") + kBlackPng40000x1 + "}b}";
  // In the RTF the keyword follows an escaped backslash, which makes it plain text; a bare search
  // for the word would change it.
  const std::string body = "{\\rtf1 the keyword \\\\pngblip in the text\\par}";
  const std::string plain = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}";
  for (const std::string& rtf : {jpeg, broken, skipped, tooWide, body, plain}) {
    // Names the failing input in the message, cut to 60 characters because the picture data is
    // long.
    SCOPED_TRACE(rtf.substr(0, 60));
    EXPECT_EQ(Png2Wmf(rtf), rtf);
  }
  // Without a screen there is no desktop DC to lay out on: the text comes back as it was.
  const std::string png1 = std::string("{\\rtf1 {\\pict\\pngblip ") + kRedPng1x1 + "}}";
  SetScreenResolution(0);
  EXPECT_EQ(Png2Wmf(png1), png1);
  // Put back before the next conversion, which needs a screen to succeed.
  SetScreenResolution(96);
  // Beside them a PNG picture is converted all the same.
  const std::string png = std::string("{\\pict\\pngblip ") + kRedPng1x1 + "}";
  // Cutting 7 characters removes the opening "{\rtf1 " of the broken sample, so its last brace
  // closes the new outer group. Only the good picture may change, not the escaped keyword or the
  // broken picture after it.
  EXPECT_EQ(Png2Wmf("{\\rtf1 " + png + " \\\\pngblip " + broken.substr(7)),
            "{\\rtf1 {\\pict\\wmetafile8 " + RedMetafileHex(1) + "} \\\\pngblip " + broken.substr(7));
}

TEST_F(ConversionServiceTest, TextConversions) {
  CRefString out;
  service_->RtfToText(u"{\\rtf1 a\\par b}", &out);
  EXPECT_EQ(Text(out), u"a\r\nb");

  // The two escaped bytes mean these Cyrillic letters only under the font's character set 204, so
  // finding them shows that the font table was used.
  service_->RtfToHtml(u"{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0\\'e1}", 0, &out);
  const std::u16string html = Text(out);
  EXPECT_NE(html.find(u"\u0410\u0431"), std::u16string::npos) << std::string(html.begin(), html.end());

  // HTML to text as the language function converts it, options included.
  for (int32_t options : {0, 2}) {
    const char16_t* source = u"<p>one</p>\n <p> two <b>three</b></p><table><tr><td>a</td><td>b</td></tr></table>";
    service_->HtmlToText(source, -1, options, &out);
    CRefString holder;
    ASSERT_EQ(holder.Assign(source), 0u);
    HostValue value;
    value.SetType(hostabi::kTypeRefString);
    void* data = holder.data;
    value.SetValue(&data);
    // The expected text comes from the language function itself, so the test ties the two together
    // without fixing the exact spacing.
    const CRefString expected = vl::HtmlToText(nullptr, value.Record(), -1, options == 2);
    EXPECT_EQ(Text(out), Text(expected));
    // Guards against both sides being equal merely because both are empty.
    EXPECT_NE(Text(out).find(u"three"), std::u16string::npos);
  }

  // HTML to RTF, read back as text.
  service_->HtmlToRtf(u"<b>x</b>", -1, 0, &out);
  const std::u16string rtf = Text(out);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(rtf.rfind(u"{\\rtf", 0), 0u);
  CRefString back;
  service_->RtfToText(rtf.c_str(), &back);
  // Looks for the letter only, so line ends that the round trip may add do not matter.
  EXPECT_NE(Text(back).find(u"x"), std::u16string::npos);
}

TEST_F(ConversionServiceTest, HtmlIsReadInTheCodePageItIsParsedIn) {
  // Cyrillic in code page 1251 and a character that page cannot hold.
  CRefString out;
  // The Chinese character has no place in code page 1251, so it must come through by another way
  // than a plain conversion to that page.
  service_->HtmlToText(u"<p>\u0416\u00E9\u4E2D</p>", 1251, 0, &out);
  EXPECT_EQ(Text(out), u"\u0416\u00E9\u4E2D");
  // The RTF is judged by reading it back, since it may write such characters in more than one
  // valid form.
  service_->HtmlToRtf(u"<p>\u0416\u4E2D</p>", 1251, 0, &out);
  CRefString text;
  service_->RtfToText(Text(out).c_str(), &text);
  EXPECT_EQ(Text(text).find(u'?'), std::u16string::npos) << std::string(Text(out).begin(), Text(out).end());
}

TEST_F(ConversionServiceTest, EmptyMissingAndRejectedInputsEmptyTheOutput) {
  struct Input {
    // Four of the conversions take UTF-16 text and the picture conversion takes bytes, so each
    // input carries both forms.
    const char16_t* text;
    const char* bytes;
  };
  for (const Input& input : {Input{nullptr, nullptr}, Input{u"", ""}}) {
    CRefString out;
    // Old text is put in before each call, so that a null result shows the call itself emptied the
    // string.
    auto stale = [&] { ASSERT_EQ(out.Assign(u"stale"), 0u); };
    stale();
    service_->HtmlToRtf(input.text, -1, 0, &out);
    EXPECT_TRUE(out.IsNull());
    stale();
    service_->RtfToHtml(input.text, 0, &out);
    EXPECT_TRUE(out.IsNull());
    stale();
    service_->HtmlToText(input.text, -1, 0, &out);
    EXPECT_TRUE(out.IsNull());
    stale();
    service_->RtfToText(input.text, &out);
    EXPECT_TRUE(out.IsNull());
    stale();
    service_->ConvertPngPicturesToWmf(input.bytes, &out);
    EXPECT_TRUE(out.IsNull());
  }
  // HTML that the grammar rejects: nothing, and no error anywhere to raise.
  CRefString out;
  service_->HtmlToText(u"x<b", -1, 0, &out);
  EXPECT_TRUE(out.IsNull());
  service_->HtmlToRtf(u"x<b", -1, 0, &out);
  EXPECT_TRUE(out.IsNull());
  // A null out is ignored.
  service_->RtfToText(u"{\\rtf1 a}", nullptr);
  // There is no result to compare; these calls only have to return normally.
  service_->ConvertPngPicturesToWmf("{\\rtf1 a}", nullptr);
}

}  // namespace
}  // namespace vl
