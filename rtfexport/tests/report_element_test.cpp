/*
 * Builds records from stub host elements and checks what each record reads at creation, how
 * records are compared for flow layout, and how their text is escaped. The usual path is to set
 * slots on a Host, pass its element to CReportElement::Create through Record, and then query the
 * record. A record keeps its own copies and references, so many tests change or release the host
 * object afterwards. Several comparison calls also change the records they compare, so the order
 * of calls within a layout test matters. The rich-text tests share one format list between
 * records, and this list decides how fonts are numbered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/buffered_stream.h"
#include "hoststub/report/report_elements.h"
#include "hoststub/services/raw_slot_call.h"
#include "richtext/text_format.h"
#include "rtfexport/element_description.h"
#include "rtfexport/report_element.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;
using hoststub::StubBufferObject;
using hoststub::StubDrawing;
using hoststub::StubFormatHolder;
using hoststub::StubParentObject;
using hoststub::StubReportElement;
using hoststub::StubStyle;
using hoststub::StubStyleSource;

// A host element of a test, released at its end.
struct Host {
  // The element starts with one reference, which the destructor gives back. A record declared
  // after its Host in the same scope is destroyed before it.
  StubReportElement* e = new StubReportElement;
  ~Host() { e->Release(); }
  StubReportElement* operator->() { return e; }
};

// Describes an element by its rectangle alone for the layout tests. Type 0 acts as a text and type
// 21 as a picture, so a box without a type is a text that may join or be absorbed by a cell.
struct Box {
  int32_t x, y, w, h;
  bool inTable = false;
  int32_t type = 0;
};

// Create returns an owning raw pointer, so it is wrapped at once. The false argument asks for an
// ordinary element rather than a page break. Without a format list the record is built for
// geometry, text and colours only.
std::unique_ptr<CReportElement> Record(hostabi::IReportElement* e, CRtfFormatList* formats = nullptr) {
  return std::unique_ptr<CReportElement>(CReportElement::Create(e, false, formats));
}

// The host element is released when this function returns, while the record lives on. The layout
// tests therefore work on records whose source no longer exists, which holds only as long as
// Create copies everything it needs.
std::unique_ptr<CReportElement> Record(const Box& b) {
  Host host;
  host->SetType(b.type);
  host->SetRect(b.x, b.y, b.w, b.h);
  if (b.inTable) {
    // Both conditions must be nonzero before a record counts as in a table, so setting just one
    // would leave the box outside.
    host->SetInTableFirst(1);
    host->SetInTableSecond(1);
  }
  return Record(host.e);
}

// A page break is made from a description with no content plus the true flag. The flag alone sets
// it apart from an ordinary empty element.
std::unique_ptr<CReportElement> PageBreak() {
  CElementDescription empty;
  return std::unique_ptr<CReportElement>(CReportElement::Create(&empty, true, nullptr));
}

// A stream that was never written has a null data pointer, and building a string from null is
// undefined, so that case maps to an empty string. The size is passed explicitly because the bytes
// need not end in a zero.
std::string FragmentText(CReportElement& r) {
  const CBufferedStream& f = r.Fragment();
  return f.Data() ? std::string(reinterpret_cast<const char*>(f.Data()), f.Size()) : std::string();
}

// ---- Construction --------------------------------------------------------------

struct GeometryCase {
  int32_t x, y, right, bottom, width, height, minimum, border;
  int32_t expectWidth, expectHeight, expectBorder;
};

TEST(ReportElement, SizesAreTheLargestCandidatesAndTheBorderTheSmallest) {
  // Width is the largest of right - x, the width slot and the minimum size; height follows the
  // same rule. In the first row 600 - 100 = 500 beats 50. In the second, 0 - 100 is negative, so
  // the slot value 300 wins. The border is then cut to the smaller side, which is why 1000 becomes
  // 300 there and 20 in the last row.
  const GeometryCase cases[] = {
      // the far edge wins
      {100, 200, 600, 900, 50, 60, 0, 10, 500, 700, 10},
      // the size slots win
      {100, 200, 0, 0, 300, 400, 0, 1000, 300, 400, 300},
      // the minimum size wins
      {0, 0, 10, 10, 20, 20, 75, 5, 75, 75, 5},
      // border width limited by the smaller size
      {0, 0, 0, 0, 30, 20, 0, 1000, 30, 20, 20},
  };
  for (const GeometryCase& c : cases) {
    Host host;
    host->SetX(c.x);
    host->SetY(c.y);
    host->SetRight(c.right);
    host->SetBottom(c.bottom);
    host->SetWidth(c.width);
    host->SetHeight(c.height);
    host->SetMinimumSize(c.minimum);
    host->SetBorderWidth(c.border);
    auto r = Record(host.e);
    EXPECT_EQ(r->GetWidth(), c.expectWidth) << c.x << "," << c.right;
    EXPECT_EQ(r->GetHeight(), c.expectHeight) << c.y << "," << c.bottom;
    EXPECT_EQ(r->GetBorderWidth(), c.expectBorder);
    // The far edge is worked out again from the final size, not taken from the host's slot. In the
    // second row the host gives 0 as the right edge, but the record answers 100 + 300 = 400.
    EXPECT_EQ(r->GetRight(), c.x + c.expectWidth);
    EXPECT_EQ(r->GetBottom(), c.y + c.expectHeight);
  }
}

TEST(ReportElement, FarEdgesThatOverflowSaturate) {
  Host host;
  // The true distance between these edges does not fit in 32 bits, so the width stops at
  // INT32_MAX. The right edge is then INT32_MIN + INT32_MAX = -1, which shows that it follows from
  // the saturated width and not from the host's value.
  host->SetX(INT32_MIN);
  host->SetRight(INT32_MAX);
  auto r = Record(host.e);
  EXPECT_EQ(r->GetWidth(), INT32_MAX);
  EXPECT_EQ(r->GetRight(), -1);
}

TEST(ReportElement, PageBreakIsAnEmptyRecord) {
  auto r = PageBreak();
  EXPECT_EQ(r->IsPageBreak(), 1u);
  EXPECT_EQ(r->GetType(), 0);
  // Joining the four values with a bitwise or gives 0 only if each of them is 0, negative values
  // included.
  EXPECT_EQ(r->GetX() | r->GetY() | r->GetWidth() | r->GetHeight(), 0);
  EXPECT_EQ(r->HasText(), 0);
  EXPECT_EQ(std::u16string(r->GetText()), u"");
  EXPECT_EQ(r->HasFormat(), 0);
  EXPECT_EQ(r->GetFormatIndex(), -1);
  EXPECT_EQ(r->HasDrawing(), 0);
  EXPECT_EQ(r->GetRtfData(), nullptr);
  EXPECT_EQ(r->GetBackgroundColor(), kNoColor);
  EXPECT_EQ(r->GetRightBorderColor(), kNoColor);
  EXPECT_EQ(r->FormatList(), nullptr);
}

TEST(ReportElement, NullElementGivesAnEmptyRecord) {
  std::unique_ptr<CReportElement> r(CReportElement::Create(nullptr, false, nullptr));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->IsPageBreak(), 0u);
  EXPECT_EQ(r->GetWidth(), 0);
  EXPECT_EQ(r->GetTopBorderColor(), kNoColor);
  // Escaping a record without text counts as success, so a caller need not ask first whether there
  // is a text.
  EXPECT_EQ(r->EscapeText(0), 1);
}

TEST(ReportElement, TextsAreCopies) {
  Host host;
  host->KeepText(u"Main");
  host->KeepSecondText(u"Second");
  auto r = Record(host.e);
  host->KeepText(u"Changed");
  EXPECT_EQ(r->HasText(), 1);
  EXPECT_EQ(std::u16string(r->GetText()), u"Main");
  EXPECT_EQ(std::u16string(r->GetSecondText()), u"Second");
  EXPECT_EQ(r->SetText(u"New"), 1);
  EXPECT_EQ(std::u16string(r->GetText()), u"New");
  // Setting null removes the text, so HasText drops to 0 instead of reporting an empty string.
  r->SetText(nullptr);
  EXPECT_EQ(r->HasText(), 0);
}

TEST(ReportElement, InTableNeedsBothConditions) {
  struct Case {
    int32_t first, second;
    // The last row shows that any nonzero value counts as true, negative ones too, and that the
    // result is normalised to 1.
    uint32_t inTable;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {-3, 9, 1}};
  for (const Case& c : cases) {
    Host host;
    host->SetInTableFirst(c.first);
    host->SetInTableSecond(c.second);
    EXPECT_EQ(Record(host.e)->IsInTable(), c.inTable) << c.first << "," << c.second;
  }
}

TEST(ReportElement, DrawingIsTakenFromVersionFiveWithAReference) {
  auto* drawing = new StubDrawing(10, 10);
  // The drawing slot is read only from block version 5 on. SetDrawing on the stub takes no
  // reference, so the count rises to 2 only through the record's own reference and stays at 1 for
  // version 4.
  for (uint32_t version : {4u, 5u}) {
    Host host;
    host->Block().version = version;
    host->SetDrawing(drawing);
    auto r = Record(host.e);
    EXPECT_EQ(r->HasDrawing(), version >= 5 ? 1 : 0);
    EXPECT_EQ(drawing->RefCount(), version >= 5 ? 2u : 1u);
  }
  EXPECT_EQ(drawing->RefCount(), 1u);  // released with the record
  {
    Host host;
    host->SetDrawing(drawing);
    auto r = Record(host.e);
    // The drawing is fetched by slot number and then let go through slot 1. After that the record
    // must have forgotten the pointer, or its destructor would release the drawing a second time
    // and the count below would be wrong.
    EXPECT_EQ(CallSlot<hostabi::IHostDrawing*>(r.get(), 24), drawing);
    CallSlot<void>(r.get(), 1);  // ReleaseDrawing
    EXPECT_EQ(r->HasDrawing(), 0);
    EXPECT_EQ(drawing->RefCount(), 1u);
  }
  EXPECT_EQ(drawing->Release(), 0u);
}

TEST(ReportElement, ColoursComeFromTheParentsStyleAboveVersionFifty) {
  auto* style = new StubStyle;
  style->SetBackground(0x00EEEEEE);
  // The four colours differ so that a swapped pair shows up. Their order is top, bottom, left,
  // right.
  style->SetBorderColors(0x000000FF, 0x0000FF00, 0x00FF0000, 0x00123456);
  StubStyleSource source(style);
  StubParentObject parent(28, nullptr, &source);
  for (uint32_t version : {50u, 51u}) {
    Host host;
    host->Block().version = version;
    host->SetParent(&parent);
    auto r = Record(host.e);
    if (version == 50) {
      EXPECT_EQ(r->GetBackgroundColor(), kNoColor);
      continue;
    }
    EXPECT_EQ(r->GetBackgroundColor(), 0x00EEEEEEu);
    EXPECT_EQ(r->GetTopBorderColor(), 0x000000FFu);
    EXPECT_EQ(r->GetBottomBorderColor(), 0x0000FF00u);
    EXPECT_EQ(r->GetLeftBorderColor(), 0x00FF0000u);
    EXPECT_EQ(r->GetRightBorderColor(), 0x00123456u);
  }
  // The style handed out for the record was released after use.
  EXPECT_EQ(style->ReleaseCount(), 1);
  EXPECT_EQ(style->RefCount(), 1u);
  style->Release();
}

TEST(ReportElement, MissingHostObjectsLeaveTheColoursUnset) {
  auto* style = new StubStyle;
  style->SetRecordsMissing(true);
  StubStyleSource withRecordsMissing(style);
  StubStyleSource withoutStyle(nullptr);
  StubParentObject parentNoSource(28, nullptr, nullptr);
  StubParentObject parentNoStyle(28, nullptr, &withoutStyle);
  StubParentObject parentNoRecords(28, nullptr, &withRecordsMissing);
  // The chain from parent to source to style to its records is broken one link further along in
  // each pass. Every break must end with unset colours, and the count checked after the loop shows
  // that a style without records is still given back.
  for (StubParentObject* parent : {static_cast<StubParentObject*>(nullptr), &parentNoSource,
                                   &parentNoStyle, &parentNoRecords}) {
    Host host;
    host->SetParent(parent);
    auto r = Record(host.e);
    EXPECT_EQ(r->GetBackgroundColor(), kNoColor);
    EXPECT_EQ(r->GetTopBorderColor(), kNoColor);
    EXPECT_EQ(r->GetBottomBorderColor(), kNoColor);
    EXPECT_EQ(r->GetLeftBorderColor(), kNoColor);
    EXPECT_EQ(r->GetRightBorderColor(), kNoColor);
  }
  EXPECT_EQ(style->RefCount(), 1u);
  style->Release();
}

TEST(ReportElement, PlainRtfBytesAreCopied) {
  Host host;
  host->SetType(21);
  host->KeepRtfBytes("{\\rtf1 x}");
  auto r = Record(host.e);
  host->KeepRtfBytes("changed");
  // Type 21 keeps its bytes as a plain block with a size, so the data pointer may be read as
  // characters. When the data is buffered, the same getter returns a stream instead, so callers
  // must look at this flag first.
  EXPECT_EQ(r->IsRtfDataBuffered(), 0u);
  ASSERT_EQ(r->GetRtfDataSize(), 9u);
  EXPECT_EQ(std::string(static_cast<const char*>(r->GetRtfData()), 9), "{\\rtf1 x}");
}

TEST(ReportElement, BufferObjectIsCopiedIntoTheFragmentStream) {
  Host host;
  host->SetType(0);
  auto* buffer = new StubBufferObject("{\\rtf1 y}");
  host->SetRtfBuffer(buffer);
  auto r = Record(host.e);
  EXPECT_EQ(r->IsRtfDataBuffered(), 1u);
  // For buffered data the pointer is the address of the record's own stream object, not of its
  // bytes.
  EXPECT_EQ(r->GetRtfData(), static_cast<const void*>(&r->Fragment()));
  EXPECT_EQ(FragmentText(*r), "{\\rtf1 y}");
  // A result of 0 proves that neither the host element nor the record kept a reference to the
  // buffer; the record holds only a copy.
  EXPECT_EQ(buffer->Release(), 0u);
}

// ---- Rich-text fragments ------------------------------------------------------------

class Fragment : public ::testing::Test {
 protected:
  // The default format takes index 0, as it does before a document's own fonts arrive. The first
  // font met in a fragment therefore gets index 1, which is why the expected texts say \f1
  // although the source says \f0.
  void SetUp() override {
    CTextFormat defaultFormat;
    ASSERT_EQ(FindOrAddFormatEntry(&list_, &defaultFormat, false), 0);
  }

  // A rich-text record of `rtf` with the range slots given (98, 100, 115).
  std::string Copy(const std::string& rtf, int32_t start, int32_t limited, int32_t length,
                   bool asBuffer = true) {
    Host host;
    host->SetType(30);
    StubBufferObject* buffer = nullptr;
    if (asBuffer) {
      buffer = new StubBufferObject(rtf);
      host->SetRtfBuffer(buffer);
    } else {
      host->KeepRtfBytes(rtf);
    }
    host->SetRangeStart(start);
    host->SetRangeLimited(limited);
    host->SetRangeLength(length);
    auto r = Record(host.e, &list_);
    // The buffer is released before the fragment is read, so the text returned can come only from
    // the record's copy.
    if (buffer) buffer->Release();
    EXPECT_EQ(r->IsRtfDataBuffered(), 1u);
    EXPECT_EQ(r->GetRtfData(), static_cast<const void*>(&r->Fragment()));
    return FragmentText(*r);
  }

  // An index outside the list and a format without a face both read as an empty string, so a
  // failed expectation prints a difference instead of crashing.
  std::u16string FaceAt(int32_t i) {
    const char16_t* face = list_.At(i) ? list_.At(i)->GetFace() : nullptr;
    return face ? face : u"";
  }

  CRtfFormatList list_;
};

const std::string kHello = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello}";

TEST_F(Fragment, RangeIsCopiedWithItsFontRenumberedIntoTheDriverList) {
  // Start 2 skips "He" and length 2 takes "ll". The font table is left out, and the font number is
  // rewritten from 0 to the list's index 1.
  EXPECT_EQ(Copy(kHello, 2, 1, 2), "{\\f1 ll}");
  ASSERT_EQ(list_.Count(), 2);
  // The face keeps the semicolon that ends its entry in the font table. A lookup by face has to
  // use the same form to find the font again.
  EXPECT_EQ(FaceAt(1), u"Arial;");
}

TEST_F(Fragment, PlainBytesGiveTheSameFragment) {
  EXPECT_EQ(Copy(kHello, 2, 1, 2, false), "{\\f1 ll}");
}

TEST_F(Fragment, FontsAlreadyListedAreNotAddedAgain) {
  Copy(kHello, 0, 0, 0);
  Copy(kHello, 1, 1, 3);
  // The count stays at two: the default format and Arial. The second copy finds the font that the
  // first one added, even though it takes a different range.
  EXPECT_EQ(list_.Count(), 2);
}

TEST_F(Fragment, RangeBeyondTheTextGivesAFragmentWithoutText) {
  // Start 100 lies past the five letters. Formatting in front of the range is still copied, so the
  // group and its font remain.
  EXPECT_EQ(Copy(kHello, 100, 1, 5), "{\\f1 }");
}

TEST_F(Fragment, RangeIsLimitedOnlyWithAFlagAndALength) {
  // The flag must be exactly 1: the last row passes 7 with a valid length and still runs to the
  // end of the text.
  struct Case {
    int32_t limited, length;
    const char* expected;
  } cases[] = {
      {1, 2, "{\\f1 ll}"},
      {0, 2, "{\\f1 llo}"},   // no flag: to the end
      {1, -1, "{\\f1 llo}"},  // -1: to the end
      {7, 3, "{\\f1 llo}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Copy(kHello, 2, c.limited, c.length), c.expected) << c.limited;
}

TEST_F(Fragment, CopiedHostElementGivesTheSameFragment) {
  // The way the driver builds it: the host element copied into a description.
  Host host;
  host->SetType(30);
  auto* buffer = new StubBufferObject(kHello);
  host->SetRtfBuffer(buffer);
  host->SetRangeStart(2);
  host->SetRangeLimited(1);
  host->SetRangeLength(2);
  CElementDescription d;
  d.CopyFrom(host.e);
  // The description reports no plain bytes, because the RTF travels as a buffer object. The record
  // must then read it from the buffer to give the same result as the direct path.
  EXPECT_EQ(d.GetRtfDataSize(), 0u);
  auto r = Record(&d, &list_);
  EXPECT_EQ(FragmentText(*r), "{\\f1 ll}");
  buffer->Release();
}

TEST_F(Fragment, SealedCompressedHostBufferGivesAPlainFragment) {
  auto* buffer = new CBufferedStream;
  // The count is set by hand, and the Release at the end of the test gives this reference back.
  buffer->refCount = 1;
  ASSERT_TRUE(buffer->Setup(kBufferModePlain, 1, 256, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(buffer->Write(kHello.data(), static_cast<uint32_t>(kHello.size())));
  // The record receives the buffer only after sealing, so it must get the readable RTF out of a
  // sealed stream rather than copy the stored bytes.
  ASSERT_TRUE(buffer->Seal());
  Host host;
  host->SetType(30);
  host->SetRtfBuffer(buffer);
  host->SetRangeStart(0);
  auto r = Record(host.e, &list_);
  EXPECT_EQ(FragmentText(*r), "{\\f1 Hello}");
  // The fragment is written as it stands: sealing it changes no byte.
  EXPECT_EQ(r->Fragment().compression, 0);
  EXPECT_EQ(r->Fragment().mode, kBufferModePlain);
  ASSERT_TRUE(r->Fragment().Seal());
  EXPECT_EQ(FragmentText(*r), "{\\f1 Hello}");
  buffer->Release();
}

TEST_F(Fragment, EmptyOrBrokenRtfLeavesAnEmptyOrPartialFragment) {
  EXPECT_EQ(Copy("", 0, 0, 0), "");
  // The lone backslash at the end is dropped; the copy closes the open group.
  EXPECT_EQ(Copy("{\\rtf1 ab\\", 0, 0, 0), "{ab}");
}

// ---- Text of the UTF-8 character set ---------------------------------------------------

class Utf8Text : public ::testing::Test {
 protected:
  // The text is returned as a new string, so it outlives the record. The format and its holder are
  // declared before the host and so outlive both it and the record that reads them.
  std::u16string TextOf(const std::string& bytes, int32_t charset, int32_t type = 0) {
    CTextFormat format;
    format.SetCharset(charset);
    StubFormatHolder holder(&format);
    Host host;
    host->SetType(type);
    host->KeepByteText(bytes);
    host->SetFormatHolder(&holder);
    auto r = Record(host.e);
    if (type == 0) {
      // Only type 0 is expected to ask the holder for a format, and it must ask with 1. For other
      // types the argument is not checked.
      EXPECT_EQ(holder.LastWhich(), 1);
    }
    return r->GetText();
  }

  // What the text reads as when its bytes are taken as UTF-16.
  static std::u16string AsRead(const std::string& bytes) {
    // The two zero bytes end the text on a 16-bit boundary. The five bytes of "Caf\xC3\xA9" pair
    // up as two full units, then A9 with the first zero, and the second zero joins the string's
    // own terminator to form the closing unit.
    std::string padded = bytes + std::string("\0\0", 2);
    return std::u16string(reinterpret_cast<const char16_t*>(padded.data()));
  }
};

TEST_F(Utf8Text, ValidUtf8IsDecoded) {
  EXPECT_EQ(TextOf("Caf\xC3\xA9 \xE2\x82\xAC", 65001), u"Caf\u00E9 \u20AC");
  EXPECT_EQ(TextOf("ASCII", 65001), u"ASCII");
  EXPECT_EQ(TextOf("\xF0\x9F\x98\x80", 65001), u"\U0001F600");
}

TEST_F(Utf8Text, InvalidUtf8KeepsTheTextAsRead) {
  // C3 opens a two-byte sequence, but "(" cannot continue it. Decoding is given up for the whole
  // text, including the valid "ab" in front.
  const std::string bytes = "ab\xC3(";
  EXPECT_EQ(TextOf(bytes, 65001), AsRead(bytes));
}

TEST_F(Utf8Text, OtherCharsetsAndOtherTypesAreLeftAlone) {
  const std::string bytes = "Caf\xC3\xA9";
  EXPECT_EQ(TextOf(bytes, 0), AsRead(bytes));
  EXPECT_EQ(TextOf(bytes, 65001, 1), AsRead(bytes));
}

TEST_F(Utf8Text, MissingHolderOrFormatLeaveTheText) {
  Host host;
  host->KeepText(u"kept");
  // This holder exists but has no format to give. The second half of the test removes the holder
  // itself; both must leave the text alone.
  StubFormatHolder empty(nullptr);
  host->SetFormatHolder(&empty);
  EXPECT_EQ(std::u16string(Record(host.e)->GetText()), u"kept");
  host->SetFormatHolder(nullptr);
  EXPECT_EQ(std::u16string(Record(host.e)->GetText()), u"kept");
}

// ---- Flow layout tests ------------------------------------------------------------

TEST(ReportElement, IsAboveTable) {
  struct Case {
    const char* what;
    Box a, b;
    int32_t expected;
  } cases[] = {
      {"exactly at the 0.9 boundary", {0, 0, 100, 1000}, {200, 900, 100, 100}, 0},
      {"just past the boundary", {0, 0, 100, 1000}, {200, 901, 100, 100}, 1},
      {"same line", {0, 0, 100, 1000}, {200, 0, 100, 1000}, 0},
      {"below", {0, 5000, 100, 1000}, {0, 0, 100, 1000}, 0},
      {"enclosing rectangle", {0, 0, 1000, 1000}, {10, 10, 100, 100}, 1},
      {"equal rectangles", {10, 10, 100, 100}, {10, 10, 100, 100}, 1},
      {"both in a table: enclosing ignored",
       {0, 0, 1000, 1000, true}, {10, 10, 100, 100, true}, 0},
      {"both in a table: the line test",
       {0, 0, 1000, 1000, true}, {10, 1000, 100, 100, true}, 1},
      {"one in a table: enclosing counts", {0, 0, 1000, 1000, true}, {10, 10, 100, 100}, 1},
  };
  for (const Case& c : cases) {
    auto a = Record(c.a);
    auto b = Record(c.b);
    EXPECT_EQ(a->IsAbove(b.get()), c.expected) << c.what;
  }
}

TEST(ReportElement, PageBreakIsNeverAboveAndNeverOnTheSameLine) {
  auto pb = PageBreak();
  auto e = Record(Box{0, 10000, 10, 10});
  EXPECT_EQ(pb->IsAbove(e.get()), 0);
  EXPECT_EQ(pb->IsOnSameLine(e.get()), 0);
  EXPECT_EQ(e->IsOnSameLine(pb.get()), 0);
  // With no record to compare against, the answer is 1, the opposite of the answer for a page
  // break.
  EXPECT_EQ(e->IsOnSameLine(nullptr), 1);
}

TEST(ReportElement, EnclosingRecordIsAboveAndComesFirst) {
  auto frame = Record(Box{0, 0, 1000, 1000});
  auto inner = Record(Box{100, 100, 100, 100});
  // This call does more than answer: it marks the frame as enclosing another record, and the
  // checks against the lower records below depend on that mark.
  EXPECT_EQ(frame->ComesBefore(inner.get()), 1);
  EXPECT_EQ(frame->EnclosesAnother(), 1u);
  EXPECT_EQ(inner->ComesBefore(frame.get()), 0);
  // Once it encloses another, it is above whatever starts lower.
  auto lower = Record(Box{5000, 1, 10, 10});
  // By the 90 percent rule the lower record would have to start after y 900. With the mark set,
  // starting at y 1 is enough, while the same height, y 0, is not.
  EXPECT_EQ(frame->IsAbove(lower.get()), 1);
  auto level = Record(Box{5000, 0, 10, 10});
  EXPECT_EQ(frame->IsAbove(level.get()), 0);
}

TEST(ReportElement, OnOneLineTheLeftOneComesFirstAndEqualXKeepsTheOrder) {
  auto left = Record(Box{100, 0, 50, 100});
  auto right = Record(Box{500, 10, 50, 100});
  auto sameX = Record(Box{100, 5, 50, 100});
  EXPECT_EQ(left->IsOnSameLine(right.get()), 1);
  EXPECT_EQ(left->ComesBefore(right.get()), 1);
  EXPECT_EQ(right->ComesBefore(left.get()), 0);
  // Neither of two records with equal x comes before the other, so a stable ordering keeps them in
  // the order they arrived.
  EXPECT_EQ(left->ComesBefore(sameX.get()), 0);
  EXPECT_EQ(sameX->ComesBefore(left.get()), 0);
  auto below = Record(Box{0, 1000, 50, 100});
  // The line is decided before the column: the right record starts at x 500 and the lower one at x
  // 0, yet the upper one comes first.
  EXPECT_EQ(right->ComesBefore(below.get()), 1);
  EXPECT_EQ(below->ComesBefore(right.get()), 0);
}

TEST(ReportElement, ComesBeforeLetsAPictureJoinTheCellItCovers) {
  auto cell = Record(Box{10, 10, 100, 100, true});
  auto picture = Record(Box{10, 10, 100, 100, false, 21});
  // The answer is ignored because the side effect is the point: the comparison puts the picture
  // into the table when its rectangle equals that of the cell.
  cell->ComesBefore(picture.get());
  EXPECT_EQ(picture->IsInTable(), 1u);
}

TEST(ReportElement, IsRightOfAndEncloses) {
  auto a = Record(Box{100, 0, 50, 50});
  auto b = Record(Box{150, 0, 50, 50});
  // Touching counts: b starts at 150, exactly where a ends (100 + 50).
  EXPECT_EQ(b->IsRightOf(a.get()), 1);
  EXPECT_EQ(a->IsRightOf(b.get()), 0);
  EXPECT_EQ(a->IsRightOf(nullptr), 1);
  EXPECT_EQ(Record(Box{0, 0, 5, 5})->IsRightOf(nullptr), 0);

  auto outer = Record(Box{0, 0, 100, 100});
  auto edge = Record(Box{0, 0, 100, 100});
  auto flat = Record(Box{10, 10, 0, 10});
  auto outside = Record(Box{50, 50, 100, 10});
  // A record without width is never enclosed, and one reaching past the edge (50 + 100 = 150,
  // beyond 100) is not either. Failed tests must leave the mark unset, so it is checked before the
  // successful call.
  EXPECT_EQ(outer->Encloses(flat.get()), 0);
  EXPECT_EQ(outer->Encloses(outside.get()), 0);
  EXPECT_EQ(outer->EnclosesAnother(), 0u);
  EXPECT_EQ(outer->Encloses(edge.get()), 1);
  EXPECT_EQ(outer->EnclosesAnother(), 1u);
  // The gap runs from the bottom of the upper record to the top of the lower one: 150 - 100 = 50.
  EXPECT_EQ(outer->VerticalGap(Record(Box{0, 150, 1, 1}).get()), 50);
}

TEST(ReportElement, AttachToContainerSpansTheCellOverItsContainer) {
  auto* style = new StubStyle;
  style->SetBackground(0x0000AA00);
  style->SetBorderColors(1, 2, 3, 4);
  StubStyleSource source(style);
  StubParentObject parent(28, nullptr, &source);
  Host containerHost;
  containerHost->SetRect(0, 0, 100, 100);
  containerHost->SetParent(&parent);
  auto container = Record(containerHost.e);
  // The container has already copied its colours, so the style can go before the cell takes them
  // over.
  style->Release();

  auto cell = Record(Box{10, 20, 30, 40, true});
  cell->AttachToContainer(container.get());
  // The distances keep the cell's old place inside the container before its rectangle is replaced:
  // bottom is 100 - (20 + 40) = 40 and right is 100 - (10 + 30) = 60. Reading the new rectangle
  // instead would make all four 0.
  EXPECT_EQ(cell->GetTopDistance(), 20);
  EXPECT_EQ(cell->GetBottomDistance(), 40);
  EXPECT_EQ(cell->GetLeftDistance(), 10);
  EXPECT_EQ(cell->GetRightDistance(), 60);
  EXPECT_EQ(cell->GetX(), 0);
  EXPECT_EQ(cell->GetY(), 0);
  EXPECT_EQ(cell->GetWidth(), 100);
  EXPECT_EQ(cell->GetHeight(), 100);
  EXPECT_EQ(cell->GetBackgroundColor(), 0x0000AA00u);
  EXPECT_EQ(cell->GetTopBorderColor(), 1u);
  EXPECT_EQ(cell->GetBottomBorderColor(), 2u);
  EXPECT_EQ(cell->GetLeftBorderColor(), 3u);
  EXPECT_EQ(cell->GetRightBorderColor(), 4u);
  cell->SetLeftDistance(7);
  EXPECT_EQ(cell->GetLeftDistance(), 7);

  auto loose = Record(Box{10, 20, 30, 40});
  // A record outside a table is left unchanged, and so is a cell given no container.
  loose->AttachToContainer(container.get());
  EXPECT_EQ(loose->GetX(), 10);
  EXPECT_EQ(loose->GetTopDistance(), 0);
  cell->AttachToContainer(nullptr);
  EXPECT_EQ(cell->GetWidth(), 100);
}

TEST(ReportElement, JoinCellIfInside) {
  // The cell covers 100 to 300 both ways, with the near edges included and the far ones excluded.
  // Only the text's top left corner is tested: at y 299 with height 10 it reaches past the cell
  // and still joins.
  auto cell = Record(Box{100, 100, 200, 200, true});
  struct Case {
    Box text;
    uint32_t joins;
  } cases[] = {
      {{100, 100, 0, 10}, 1},
      {{299, 299, 0, 10}, 1},
      {{300, 150, 0, 10}, 0},   // right edge excluded
      {{150, 300, 0, 10}, 0},   // bottom edge excluded
      {{150, 150, 5, 10}, 0},   // has a width
      {{150, 150, 0, 10, false, 21}, 0},  // not a text
  };
  for (const Case& c : cases) {
    auto t = Record(c.text);
    t->JoinCellIfInside(cell.get());
    EXPECT_EQ(t->IsInTable(), c.joins) << c.text.x << "," << c.text.y;
  }
  auto t = Record(Box{150, 150, 0, 10});
  t->JoinCellIfInside(Record(Box{100, 100, 200, 200}).get());  // not a table cell
  t->JoinCellIfInside(nullptr);
  EXPECT_EQ(t->IsInTable(), 0u);
}

TEST(ReportElement, MatchPictureCellNeedsTheSameRectangle) {
  // Membership needs a picture and an exact match. One unit less in height is enough to refuse it,
  // and so is a text with the same rectangle.
  auto cell = Record(Box{10, 10, 100, 100, true});
  auto same = Record(Box{10, 10, 100, 100, false, 21});
  auto other = Record(Box{10, 10, 100, 99, false, 21});
  auto text = Record(Box{10, 10, 100, 100});
  same->MatchPictureCell(cell.get());
  other->MatchPictureCell(cell.get());
  text->MatchPictureCell(cell.get());
  EXPECT_EQ(same->IsInTable(), 1u);
  EXPECT_EQ(other->IsInTable(), 0u);
  EXPECT_EQ(text->IsInTable(), 0u);
}

TEST(ReportElement, AbsorbIntoCellMovesTheTextIntoTheEnclosingEmptyCell) {
  auto cell = Record(Box{0, 0, 1000, 500, true});
  Host host;
  host->SetRect(200, 100, 300, 100);
  host->KeepText(u"Cell text");
  auto text = Record(host.e);
  // The text moves rather than being copied: the cell receives it and the source is left empty, so
  // it is not written twice. The source still counts as in the table, and the cell's left distance
  // becomes 200 - 0 = 200.
  text->AbsorbIntoCell(cell.get());
  EXPECT_EQ(text->IsInTable(), 1u);
  EXPECT_EQ(text->HasText(), 0);
  EXPECT_EQ(std::u16string(cell->GetText()), u"Cell text");
  EXPECT_EQ(cell->GetLeftDistance(), 200);

  // A cell that has a text, or that does not enclose it, absorbs nothing.
  Host second;
  second->SetRect(200, 100, 300, 100);
  second->KeepText(u"More");
  auto more = Record(second.e);
  // The cell now holds the first text, so the second record must keep its own and stay outside the
  // table.
  more->AbsorbIntoCell(cell.get());
  EXPECT_EQ(more->IsInTable(), 0u);
  EXPECT_EQ(std::u16string(more->GetText()), u"More");
  auto smallCell = Record(Box{0, 0, 10, 10, true});
  more->AbsorbIntoCell(smallCell.get());
  EXPECT_EQ(more->IsInTable(), 0u);
  more->AbsorbIntoCell(nullptr);
  EXPECT_EQ(more->IsInTable(), 0u);
}

// ---- Text escaping ------------------------------------------------------------------

std::u16string Escaped(const std::u16string& text, uint32_t options = 0, uint32_t codePage = 1252) {
  std::u16string out;
  EXPECT_TRUE(EscapeText(text, options, codePage, out));
  return out;
}

TEST(EscapeText, Table) {
  struct Case {
    std::u16string text;
    uint32_t options;
    std::u16string expected;
  } cases[] = {
      {u"a\\b", 0, u"a\\\\b"},
      {u"x\r\ny", 0, u"x\\par y"},
      {u"x\r\ny", kEscapeTabAfterBreak, u"x\\par \\tab y"},
      {u"a\tb", 0, u"a\\tab b"},
      {u"a\nb", 0, u"a\nb"},
      {u"a\rb", 0, u"a\rb"},
      {u"\n\r", 0, u"\n\r"},
      {u"{x}", 0, u"\\{x\\}"},
      {u"a}b", 0, u"a\\}b"},
      {u"50%", 0, u"50%"},
      {u"caf\u00E9", 0, u"caf\u00E9"},        // held by 1252
      {u"\u20AC", 0, u"\u20AC"},              // 1252 has the euro sign
      {u"\u4E2D", 0, u"\\u20013?"},           // not in 1252
      {u"\uFFFD", 0, u"\\u-3?"},              // signed 16-bit
      {u"\U0001F600", 0, u"\\u-10179?\\u-8704?"},  // both halves of a pair
      {u"", 0, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.text, c.options), c.expected);
}

TEST(EscapeText, TheTargetCodePageDecides) {
  EXPECT_EQ(Escaped(u"\u00E9\u0416", 0, 1251), u"\\u233?\u0416");
  EXPECT_EQ(Escaped(u"\u4E2D", 0, 936), u"\u4E2D");
  EXPECT_EQ(Escaped(u"\u4E2D", 0, 65001), u"\u4E2D");
}

TEST(EscapeText, RecordUsesTheHostsCodePage) {
  Host host;
  host->KeepText(u"{\u00E9}\r\n\u0416");
  auto r = Record(host.e);
  ASSERT_EQ(r->EscapeText(0), 1);
  EXPECT_EQ(std::u16string(r->GetText()), u"\\{\u00E9\\}\\par \\u1046?");
  StringService().SetCodePage(1251);
  auto r2 = Record(host.e);
  ASSERT_EQ(r2->EscapeText(kEscapeTabAfterBreak), 1);
  EXPECT_EQ(std::u16string(r2->GetText()), u"\\{\\u233?\\}\\par \\tab \u0416");
}

TEST(DoublePercent, EveryPercentIsDoubled) {
  std::u16string out;
  ASSERT_TRUE(DoublePercent(u"50% of %d", out));
  EXPECT_EQ(out, u"50%% of %%d");
  Host host;
  host->KeepText(u"%%");
  auto r = Record(host.e);
  // Slot 31 applies the same doubling to the record's own text and replaces it. It works character
  // by character, so percent signs that are already doubled are doubled again.
  EXPECT_EQ(CallSlot<int32_t>(r.get(), 31), 1);
  EXPECT_EQ(std::u16string(r->GetText()), u"%%%%");
}

// ---- Slot order -------------------------------------------------------------------------

TEST(ReportElement, OperationsSitInTheirSlots) {
  // The host calls these operations by position in the virtual table, so moving or inserting a
  // virtual method breaks callers without a compile error. Distinct values make a shifted slot
  // visible; slots 8 and 9, for instance, give the far edges 10 + 30 = 40 and 20 + 40 = 60.
  Host host;
  host->SetType(3);
  host->SetRect(10, 20, 30, 40);
  host->SetBorderWidth(5);
  host->KeepText(u"t");
  auto r = Record(host.e);
  r->SetFormatIndex(4);
  CReportElement* p = r.get();
  EXPECT_EQ(CallSlot<int32_t>(p, 2), 3);
  EXPECT_EQ(CallSlot<int32_t>(p, 3), 10);
  EXPECT_EQ(CallSlot<int32_t>(p, 4), 20);
  EXPECT_EQ(CallSlot<int32_t>(p, 5), 30);
  EXPECT_EQ(CallSlot<int32_t>(p, 6), 40);
  EXPECT_EQ(CallSlot<int32_t>(p, 7), 5);
  EXPECT_EQ(CallSlot<int32_t>(p, 8), 40);
  EXPECT_EQ(CallSlot<int32_t>(p, 9), 60);
  EXPECT_EQ(CallSlot<int32_t>(p, 16), 1);
  EXPECT_EQ(std::u16string(CallSlot<const char16_t*>(p, 17)), u"t");
  EXPECT_EQ(CallSlot<int32_t>(p, 20), 4);
  EXPECT_EQ(CallSlot<int32_t>(p, 21), 1);
  EXPECT_EQ(CallSlot<uint32_t>(p, 28), 0u);
  // Slots 34 and 47 are setters, each proved by reading the value back through the slot just
  // before it.
  CallSlot<void, uint32_t>(p, 34, 1u);
  EXPECT_EQ(CallSlot<uint32_t>(p, 33), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(p, 39), kNoColor);
  CallSlot<void, int32_t>(p, 47, 9);
  EXPECT_EQ(CallSlot<int32_t>(p, 46), 9);
  EXPECT_EQ(CallSlot<int32_t>(p, 48), 0);
  // Slot 0 destroys the record, so the smart pointer must give up ownership first or it would
  // delete the record again.
  CallSlot<void>(r.release(), 0);  // Destroy
}

}  // namespace
}  // namespace vl::test
