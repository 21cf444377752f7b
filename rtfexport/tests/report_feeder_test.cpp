// The report feeder: its file format and the document cycle it drives.
#include "hoststub/report/report_feeder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "export_driver_harness.h"
#include "rtfexport/document_description.h"
#include "rtfexport/driver_parameters.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::FeedOptions;
using hoststub::FeedReport;
using hoststub::ParseReport;
using hoststub::Report;
using hoststub::ReportItemKind;

const std::string kSamples = std::string(VL_SOURCE_DIR) + "/samples";

TEST(ReportFeeder, ParsesEveryStatement) {
  const std::string text =
      "# a comment with \"quotes\n"
      "\n"
      "format code=9 landscape top=100 bottom=200 left=300 right=400 height=5 width=6 version=2\n"
      "page\n"
      "text 1 2 3 4 align=c valign=b font=\"Times New Roman\" size=10.5 color=FF8000 bold italic underline strike cell"
      " \"Say \\\"hi\\\"\\nnext\\tend \\\\\"\n"
      "rect 5 6 7 8 bg=EEEEEE border=000000\n"
      "picture 9 10 11 12 report-logo.png keep cell\n"
      "rtf 13 14 15 16 report-note.rtf start=3 len=7\n"
      "endpage\n";
  Report report;
  std::string error;
  ASSERT_TRUE(ParseReport(text, kSamples, &report, &error)) << error;
  ASSERT_TRUE(report.hasPageFormat);
  EXPECT_EQ(report.pageFormat.version, 2u);
  EXPECT_EQ(report.pageFormat.paperSize, 9);
  EXPECT_EQ(report.pageFormat.orientation.value, 1u);
  EXPECT_EQ(report.pageFormat.rightMargin.value, 400u);
  ASSERT_EQ(report.items.size(), 5u);
  const auto& t = report.items[0];
  EXPECT_EQ(t.kind, ReportItemKind::kText);
  EXPECT_EQ(t.line, 5);
  // Inside a quoted text \n becomes CR LF, the pair that the export treats as a paragraph break,
  // while \t becomes a single tab.
  EXPECT_EQ(t.text, u"Say \"hi\"\r\nnext\tend \\");
  EXPECT_EQ(t.format.face, u"Times New Roman");
  EXPECT_EQ(t.format.size, 10.5);
  EXPECT_EQ(t.format.alignment, 2);
  EXPECT_EQ(t.format.verticalAlignment, 7);
  EXPECT_EQ(t.format.color, RGB(0xFF, 0x80, 0x00));
  EXPECT_TRUE(t.format.bold && t.format.italic && t.format.underline && t.format.strike && t.cell);
  EXPECT_EQ(report.items[1].background, RGB(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(report.items[1].border, 0u);
  ASSERT_NE(report.items[2].picture, nullptr);
  // The size is read from the picture file itself and is independent of the rectangle given in the
  // statement.
  EXPECT_EQ(report.items[2].picture->width, 24);
  EXPECT_EQ(report.items[2].picture->height, 16);
  EXPECT_EQ(report.items[2].picture->pixels[0], 0xFFFFFFu);
  EXPECT_TRUE(report.items[2].keepPictureSize);
  EXPECT_EQ(report.items[3].rangeStart, 3);
  EXPECT_EQ(report.items[3].rangeLength, 7);
  EXPECT_EQ(report.items[3].rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(report.items[4].kind, ReportItemKind::kEndPage);
}

TEST(ReportFeeder, NamesTheLineOfWhatItDoesNotUnderstand) {
  // Each row breaks one rule. The second begins with an empty line to show that blank lines count
  // towards the number, and 99999999999 shows that a value too large for its field is refused
  // rather than cut off.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"text 1 2 3 \"x\"", "line 1: text needs X Y W H"},
      {"\ntext 1 2 3 4", "line 2: text needs a quoted text"},
      {"text 1 2 3 4 \"a\" \"b\"", "line 1: the quoted text comes last, once"},
      {"text 1 2 3 4 \"open", "line 1: a quoted text does not end"},
      {"text 1 2 3 4 \"\\q\"", "line 1: unknown escape \\q"},
      {"text 99999999999 2 3 4 \"x\"", "line 1: bad number \"99999999999\""},
      {"text 1 2 3 4 color=12345 \"x\"", "line 1: a colour is RRGGBB: \"12345\""},
      {"text 1 2 3 4 align=x \"x\"", "line 1: align is l, c, r or j"},
      {"text 1 2 3 4 size=0 \"x\"", "line 1: bad size \"0\""},
      {"text 1 2 3 4 shiny \"x\"", "line 1: unknown option \"shiny\""},
      {"circle 1 2 3 4", "line 1: unknown statement \"circle\""},
      {"picture 1 2 3 4 /etc/passwd", "line 1: file names are relative to the report: \"/etc/passwd\""},
      {"rtf 1 2 3 4 ../secret.rtf", "line 1: a file outside the report's folder: \"../secret.rtf\""},
      {"rtf 1 2 3 4 missing.rtf", "line 1: cannot open "},
      {"picture 1 2 3 4 report-note.rtf", "line 1: not a PNG picture: "},
      {"format code=70000", "line 1: bad number \"70000\""},
      {"endpage now", "line 1: endpage takes nothing"},
  };
  for (const auto& c : cases) {
    Report report;
    std::string error;
    EXPECT_FALSE(ParseReport(c.text, kSamples, &report, &error)) << c.text;
    // Only the start of the message is compared, because some messages go on with a path that
    // depends on where the sources lie.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

// A driver that records the calls it gets and answers 0 to one of them.
class RecordingDriver final : public hostabi::IExportDriver {
 public:
  // The argument names the one call to refuse; left empty, every recorded call succeeds.
  explicit RecordingDriver(std::string refuse = {}) : m_refuse(std::move(refuse)) {}
  ~RecordingDriver() { m_description->Release(); }
  std::vector<std::string> calls;
  std::vector<int32_t> types;
  bool frames = false, rightToLeft = false;
  hostabi::PageFormat format{};

  int32_t GetInterfaceVersion() override { return 9; }
  int32_t Constant1() override { return 1; }
  int32_t Constant2() override { return 5; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  int32_t Destroy() override { return 0; }
  int32_t BeginDocument(const char16_t*, hostabi::IDriverParameters* p) override {
    // The parameters are read during the call and kept as plain flags, so the test needs no hold
    // on the parameter object afterwards.
    frames = p->GetBlock()->frames != 0;
    rightToLeft = p->GetBlock()->readingDirection == hostabi::kReadingRightToLeft;
    return Answer("BeginDocument");
  }
  int32_t AddElement(hostabi::IReportElement* e) override {
    types.push_back(e->GetType());
    return Answer("AddElement");
  }
  int32_t EndDocument() override { return Answer("EndDocument"); }
  int32_t EndPage() override { return Answer("EndPage"); }
  int32_t SetPageFormat(const hostabi::PageFormat* f) override {
    // The format is copied, since the pointer is only known to be valid during the call.
    format = *f;
    return Answer("SetPageFormat");
  }
  int32_t Reserved12(intptr_t) override { return 0; }
  int32_t Reserved13(intptr_t) override { return 0; }
  int32_t Reserved14(intptr_t, intptr_t) override { return 0; }
  int32_t Reserved15(intptr_t, intptr_t) override { return 0; }
  int32_t Reserved16(intptr_t, intptr_t) override { return 0; }
  hostabi::IDriverParameters* CreateParameters() override {
    calls.push_back("CreateParameters");
    // This call returns an object, so refusing it means returning null instead of 0. The attempt
    // is recorded either way.
    return m_refuse == "CreateParameters" ? nullptr : CDriverParameters::Create();
  }
  hostabi::IReportElement* GetDocumentDescription() override {
    calls.push_back("GetDocumentDescription");
    // Each caller gets a reference of its own and has to release it. DescriptionRefs later shows
    // whether the feeder did so.
    m_description->AddRef();
    return m_description;
  }
  int32_t Reserved19() override { return 0; }
  int32_t Reserved20(intptr_t) override { return 1; }
  // The tests keep the driver on the stack, so this hands back the pointer without freeing
  // anything.
  void* DeletingDestructor(uint32_t) override { return this; }
  hostabi::IReportElement* ProvideDocumentDescription() override { return nullptr; }
  uint32_t DescriptionRefs() const { return m_description->RefCount(); }

 private:
  // The call is recorded before the answer is chosen, so a refused call also appears in the list.
  int32_t Answer(const std::string& call) {
    calls.push_back(call);
    return call == m_refuse ? 0 : 1;
  }
  std::string m_refuse;
  CDocumentDescription* m_description = CDocumentDescription::Create();
};

// A PNG file of a signature and a header chunk only, claiming the size.
std::string PngHeaderOnly(uint32_t width, uint32_t height) {
  auto crc32 = [](const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      crc ^= b;
      // The standard CRC-32 of PNG, worked out bit by bit with the reflected polynomial. It starts
      // from all ones and is inverted at the end.
      for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    // The length counts only the data, while the checksum covers the type and the data. Both
    // numbers are stored with the highest byte first.
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
  };
  // The length 5 is given explicitly because the literal contains zero bytes, and a plain
  // conversion would stop at the first one.
  const std::string header = be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", "") + chunk("IEND", "");
}

TEST(ReportFeeder, RefusesAPictureByItsHeaderBeforeDecodingIt) {
  struct Case {
    uint32_t width, height;
  };
  // Within the sides, but 268 million (or 67 million and one) pixels.
  for (Case c : {Case{16384, 16384}, Case{16384, 4097}, Case{4097, 16384}, Case{16385, 1}}) {
    const std::string png = PngHeaderOnly(c.width, c.height);
    const std::string path = ::testing::TempDir() + "/claims-" + std::to_string(c.width) + "x" +
                             std::to_string(c.height) + ".png";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // LoadPng opens it.
    std::ofstream(path, std::ios::binary) << png;
    hoststub::ReportPicture picture;
    std::string error;
    EXPECT_FALSE(hoststub::LoadPng(path, &picture, &error));
    // A false result alone would prove little, since decoding a file without image data fails as
    // well. The message shows that the size check stopped it, and the empty pixel list shows that
    // no pixels were stored.
    EXPECT_NE(error.find("a picture of at most 16384 pixels a side and 67108864 pixels in all"),
              std::string::npos)
        << error;
    EXPECT_TRUE(picture.pixels.empty());
    std::remove(path.c_str());
  }
}

TEST(ReportFeeder, DrivesTheCycleInTheReportEnginesOrder) {
  Report report;
  std::string error;
  // The two endpage statements split four items into two pages, and the page format is stated
  // last.
  ASSERT_TRUE(ParseReport("text 0 0 1 1 \"a\"\nrect 0 0 1 1\nendpage\npicture 0 0 1 1 report-logo.png\n"
                          "rtf 0 0 1 1 report-note.rtf\nendpage\nformat code=9\n",
                          kSamples, &report, &error))
      << error;
  RecordingDriver driver;
  const auto result = FeedReport(&driver, report, u"out.rtf", FeedOptions{true, true});
  EXPECT_TRUE(result.ok);
  // The description and the parameters are fetched before the document begins. The page format is
  // sent after the last page and just before EndDocument.
  const std::vector<std::string> expected = {"GetDocumentDescription", "CreateParameters", "BeginDocument",
                                             "AddElement", "AddElement", "EndPage", "AddElement", "AddElement",
                                             "EndPage", "SetPageFormat", "EndDocument"};
  EXPECT_EQ(driver.calls, expected);
  // The types follow the order of the statements: text 0, rectangle 28, picture 21, rich text 30.
  EXPECT_EQ(driver.types, (std::vector<int32_t>{0, 28, 21, 30}));
  EXPECT_TRUE(driver.frames);
  EXPECT_TRUE(driver.rightToLeft);
  EXPECT_EQ(driver.format.paperSize, 9);
  EXPECT_EQ(driver.DescriptionRefs(), 1u);  // the feeder let its reference go
}

TEST(ReportFeeder, NamesTheCallThatFailed) {
  Report report;
  std::string error;
  ASSERT_TRUE(ParseReport("text 0 0 1 1 \"a\"\n\ntext 0 0 1 1 \"b\"\nendpage\nformat code=1", kSamples, &report,
                          &error));
  const struct {
    const char* refuse;
    const char* named;
  } cases[] = {
      {"CreateParameters", "CreateParameters"}, {"BeginDocument", "BeginDocument"},
      {"AddElement", "AddElement (line 1)"},    {"EndPage", "EndPage (line 4)"},
      {"SetPageFormat", "SetPageFormat"},       {"EndDocument", "EndDocument"},
  };
  for (const auto& c : cases) {
    RecordingDriver driver(c.refuse);
    const auto result = FeedReport(&driver, report, u"out.rtf", FeedOptions{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedCall, c.named);
  }
  // A null driver is reported as a failed call like the others, before anything is called on it.
  EXPECT_EQ(FeedReport(nullptr, report, u"out.rtf", FeedOptions{}).failedCall, "pQueryProxy");
}

TEST(ReportFeeder, SampleReportsExport) {
  for (const char* name : {"report-flow.txt", "report-frames.txt"}) {
    Report report;
    std::string error;
    ASSERT_TRUE(hoststub::LoadReport(kSamples + "/" + name, &report, &error)) << error;
    // The output is read back from the driver as bytes, so the file name passed below serves only
    // as a label for this test.
    MemoryDriver d;
    const bool frames = std::string(name) == "report-frames.txt";
    const auto result = FeedReport(d.driver, report, u"memory.rtf", FeedOptions{frames, false});
    ASSERT_TRUE(result.ok) << result.failedCall;
    const std::string rtf = d.Bytes();
    EXPECT_EQ(Count(rtf, "\\page"), 1u) << name;
    EXPECT_EQ(Count(rtf, "{\\pict\\wmetafile8"), 1u) << name;
    // The space after the number ends the control word, so a longer number starting with 9 does
    // not match.
    EXPECT_NE(rtf.find("\\psz9 "), std::string::npos) << name;
    EXPECT_NE(rtf.find("A note in rich text: "), std::string::npos) << name;
    // A closing brace as the last byte shows that EndDocument finished the outermost RTF group.
    EXPECT_EQ(rtf.back(), '}');
  }
}

}  // namespace
}  // namespace vl::test
