// The export driver's slots and its document cycle.
#include "rtfexport/export_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "export_driver_harness.h"
#include "host/object_factory.h"
#include "hoststub/services/raw_slot_call.h"
#include "platform/gdi.h"
#include "rtfexport/document_description.h"
#include "export_failing_stream.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;
using hoststub::StubParentObject;
using hoststub::StubParentOwner;

// The complete text of a document that got no elements, one constant for each mode: flow mode
// closes with an empty paragraph, frames mode writes \viewkind1 instead. Tests compare whole files
// with these, so a stray byte left by an ignored call shows up as well.
constexpr char kEmptyFlow[] = "{\\rtf{\\fonttbl{\\f0 }}{\\colortbl ;}\\par \\pard}";
constexpr char kEmptyFrames[] = "{\\rtf{\\fonttbl{\\f0 }}{\\colortbl ;}\\viewkind1}";

// The host calls the driver by position in its function table, not by name, so moving, adding or
// removing a virtual function shifts the slots behind it. The raw calls here break when that
// happens, even though calls by name would still compile.
TEST(ExportDriver, HostSlotsAnswerThroughTheRawTable) {
  MemoryDriver d;
  // The cast to the interface comes before the one to void*: CallSlot works on a bare address, and
  // that address must be the one of the interface's own table.
  void* object = static_cast<hostabi::IExportDriver*>(d.driver);
  EXPECT_EQ(CallSlot<int32_t>(object, 0), 9);
  EXPECT_EQ(CallSlot<int32_t>(object, 1), 1);
  EXPECT_EQ(CallSlot<int32_t>(object, 2), 5);
  CallSlot<void>(object, 3);
  CallSlot<void>(object, 4);
  CallSlot<void>(object, 5);
  EXPECT_EQ(CallSlot<int32_t>(object, 12, intptr_t{7}), 0);
  EXPECT_EQ(CallSlot<int32_t>(object, 13, intptr_t{7}), 0);
  for (int slot : {14, 15, 16}) EXPECT_EQ(CallSlot<int32_t>(object, slot, intptr_t{1}, intptr_t{2}), 0);
  EXPECT_EQ(CallSlot<int32_t>(object, 19), 0);
  EXPECT_EQ(CallSlot<int32_t>(object, 20, intptr_t{3}), 1);
  auto* parameters = CallSlot<hostabi::IDriverParameters*>(object, 17);
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->GetBlock()->size, hostabi::kDriverParameterBlockSize);
  // The parameters object is counted, and the test gives back the reference it got through slot
  // 17.
  parameters->Release();
  // The driver's own operations keep their places behind the host's.
  EXPECT_EQ(CallSlot<int32_t>(object, 29, int32_t{10000}), 567);  // MicrometresToTwips
  // The conversion functions are reached by slot here as well, so their order in the class matters
  // as much as their results.
  EXPECT_EQ(CallSlot<int32_t>(object, 33, int32_t{1500}), 7);     // MicrometresToSpacing
  EXPECT_EQ(CallSlot<int32_t>(object, 27, uint32_t{0x123456}), -1);  // FindColor
  // Slot 6 deletes the driver and answers 0.
  EXPECT_EQ(CallSlot<int32_t>(object, 6), 0);
  // The object is gone after slot 6, so the harness must not keep a pointer to it.
  d.driver = nullptr;
}

TEST(ExportDriver, FactoryKindZeroMakesADriver) {
  void* object = QueryProxy(kProxyRtfExportDriver);
  ASSERT_NE(object, nullptr);
  // A void pointer may only be cast back to the type it was made from, so the step through the
  // interface is needed before the cast to the driver class further down.
  auto* driver = static_cast<hostabi::IExportDriver*>(object);
  EXPECT_EQ(driver->GetInterfaceVersion(), hostabi::kExportDriverInterfaceVersion);
  // Slot 18 answers through slot 22: the driver's own description first.
  auto* own = static_cast<CRtfExportDriver*>(driver)->Description();
  auto* description = CallSlot<hostabi::IReportElement*>(object, 18);
  EXPECT_EQ(description, static_cast<hostabi::IReportElement*>(own));
  auto* fresh = CallSlot<hostabi::IReportElement*>(object, 22);
  // The test still holds the driver's own description at this point, which is why slot 22 has to
  // answer with another object.
  EXPECT_NE(fresh, description);
  fresh->Release();
  description->Release();
  // Slot 21 is the deleting destructor.
  CallSlot<void*>(object, 21, uint32_t{1});
}

// One row gives a screen resolution, one input and the four results expected for it; the same
// input is read once as pixels and once as micrometres.
struct ConversionCase {
  int32_t dpi;
  int32_t value;
  int32_t twipsFromPixels, points, halfPoints, pixelsFromMicrometres;
};

// At 96 dpi, 100 pixels are 100 * 1440 / 96 = 1500 twips and 100 * 72 / 96 = 75 points. The row
// with -7 shows the rounding: -5.25 points become -5 and -10.5 half-points become -10, where
// rounding down would give -6 and -11.
TEST(ExportDriver, UnitConversionsTruncateTowardZero) {
  const ConversionCase cases[] = {
      {96, 1, 15, 0, 0, 0},
      {96, 100, 1500, 75, 150, 0},
      {96, 25400, 381000, 19050, 38100, 96},
      {96, -7, -105, -5, -10, 0},
      {0, 1, 1440, 72, 144, 0},  // no screen: a resolution of 1
      {120, 50000, 600000, 30000, 60000, 236},
  };
  for (const ConversionCase& c : cases) {
    // Set before the driver is made, so the case holds whether the driver reads the resolution
    // when it is created or when it converts.
    SetScreenResolution(c.dpi);
    MemoryDriver d;
    // A resolution of 0 is replaced by 1, which keeps the divisions defined: one pixel then counts
    // as a whole inch, 1440 twips.
    EXPECT_EQ(d->ScreenResolution(), c.dpi == 0 ? 1 : c.dpi);
    EXPECT_EQ(d->PixelsToTwips(c.value), c.twipsFromPixels) << c.dpi << " " << c.value;
    EXPECT_EQ(d->PixelsToPoints(c.value), c.points);
    EXPECT_EQ(d->PixelsToHalfPoints(c.value), c.halfPoints);
    EXPECT_EQ(d->MicrometresToPixels(c.value), c.pixelsFromMicrometres);
  }
  SetScreenResolution(-1);
  MemoryDriver d;
  EXPECT_EQ(d->MicrometresToTwips(5000), 283);
  // The result depends on the rounded factor 0.0567: 297000 * 0.0567 is 16839.9 and is cut to
  // 16839, while the exact 1440 / 25400 would give 16837. Making the factor more precise would
  // change the files written.
  EXPECT_EQ(d->MicrometresToTwips(297000), 16839);
  EXPECT_EQ(d->MicrometresToPoints(1500), 4);
  EXPECT_EQ(d->MicrometresToSpacing(1500), 7);
  EXPECT_EQ(d->MicrometresToTwips(INT32_MAX), 121762322);
  // The same holds for pixels: 0.00378 per micrometre gives -8117488 here, where 96 / 25400 would
  // give -8116473. The extreme inputs also show that the product must not be formed in 32-bit
  // integers.
  EXPECT_EQ(d->MicrometresToPixels(INT32_MIN), -8117488);
}

// Font and colour tables stand at the head of the file, yet elements add to them for as long as
// the document is open. That is why only the opening bytes exist after the begin and the rest
// follows at the end.
TEST(ExportDriver, EmptyDocuments) {
  {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(false), 1);
    EXPECT_EQ(d.Bytes(), "{\\rtf");  // the file holds only this until the end
    EXPECT_EQ(d.End(), kEmptyFlow);
  }
  {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(true), 1);
    EXPECT_EQ(d.End(), kEmptyFrames);
  }
}

TEST(ExportDriver, NullParametersGiveFlowModeLeftToRight) {
  MemoryDriver d;
  // BeginDocument is called directly because the harness's Begin takes a mode, and here there must
  // be no parameters at all.
  ASSERT_EQ(d->BeginDocument(u"memory.rtf", nullptr), 1);
  EXPECT_FALSE(d->FramesMode());
  EXPECT_FALSE(d->RightToLeft());
  EXPECT_EQ(d.End(), kEmptyFlow);
}

// The calls come in a deliberate order: before a document, during one, after its end, and then in
// a second document on the same driver.
TEST(ExportDriver, CallsOutOfTurnAnswerZeroAndChangeNothing) {
  MemoryDriver d;
  EXPECT_EQ(d->EndDocument(), 0);  // no document
  EXPECT_EQ(d->AddElement(nullptr), 0);
  EXPECT_EQ(d->SetPageFormat(nullptr), 0);
  ASSERT_EQ(d.Begin(true), 1);
  // The arguments are the element type followed by x, y, width and height in micrometres; type 0
  // is a text.
  HostElement text(0, 10000, 20000, 50000, 5000);
  text.Text(u"kept");
  ASSERT_EQ(d->AddElement(text.e), 1);
  // A second BeginDocument leaves the open document as it is.
  EXPECT_EQ(d.Begin(false), 0);
  // The refused call asked for flow mode, so a mode still set to frames shows that it returned
  // before touching any state.
  EXPECT_TRUE(d->FramesMode());
  EXPECT_EQ(d->Page().size(), 1u);
  const std::string rtf = d.End();
  EXPECT_NE(rtf.find("kept"), std::string::npos);
  EXPECT_EQ(d->EndDocument(), 0);  // already ended
  // The driver can write another document, which starts afresh.
  ASSERT_EQ(d.Begin(false), 1);
  // An exact match proves that neither the text "kept" nor the frames mode carried over from the
  // first document.
  EXPECT_EQ(d.End(), kEmptyFlow);
}

// Types 25 and 26 are lines and 28 is a rectangle. The driver answers 1 for them, so the host sees
// success, but they never reach the page list; a rectangle is only remembered as the current
// container.
TEST(ExportDriver, LinesAndRectanglesAreNotListed) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  HostElement horizontal(25, 0, 0, 1000, 10);
  HostElement vertical(26, 0, 0, 10, 1000);
  // The line gets a text only so that it would be visible in the output if the element were listed
  // by mistake.
  horizontal.Text(u"LINE");
  EXPECT_EQ(d->AddElement(horizontal.e), 1);
  EXPECT_EQ(d->AddElement(vertical.e), 1);
  EXPECT_TRUE(d->Page().empty());
  HostElement first(28, 0, 0, 100000, 100000);
  HostElement second(28, 5000, 5000, 1000, 1000);
  second.Text(u"BOX");
  EXPECT_EQ(d->AddElement(first.e), 1);
  // The container must exist before its position is read, hence the assertion that stops the test.
  ASSERT_NE(d->Container(), nullptr);
  EXPECT_EQ(d->Container()->GetX(), 0);
  EXPECT_EQ(d->AddElement(second.e), 1);  // the first container is deleted
  EXPECT_EQ(d->Container()->GetX(), 5000);
  EXPECT_TRUE(d->Page().empty());
  const std::string rtf = d.End();
  EXPECT_EQ(rtf, kEmptyFrames);
}

// A cell lying in the current container takes over the container's x and width, and its own indent
// survives as the left distance: 12000 - 10000 = 2000. The box has to be added before the cell for
// this to work.
TEST(ExportDriver, ContainerGivesTableCellsItsRectangle) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  HostElement box(28, 10000, 20000, 80000, 9000);
  ASSERT_EQ(d->AddElement(box.e), 1);
  HostElement cell(0, 12000, 21000, 30000, 5000);
  cell.Text(u"cell").InTable();
  ASSERT_EQ(d->AddElement(cell.e), 1);
  ASSERT_EQ(d->Page().size(), 1u);
  // The page list owns the record; this pointer is borrowed and must not be used once the list
  // changes.
  CReportElement* record = d->Page()[0].get();
  EXPECT_EQ(record->GetX(), 10000);
  EXPECT_EQ(record->GetWidth(), 80000);
  EXPECT_EQ(record->GetLeftDistance(), 2000);
}

TEST(ExportDriver, FormatsAndColoursAreEnteredOnce) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  HeldFormat red(u"Arial", 12, RGB(255, 0, 0));
  // A second object with equal contents, so the single entry found below shows that formats are
  // matched by value and not by address.
  HeldFormat sameRed(u"Arial", 12, RGB(255, 0, 0));
  HostElement a(0, 1000, 1000, 20000, 5000);
  HostElement b(0, 30000, 1000, 20000, 5000);
  a.Text(u"a").Format(&red.holder);
  b.Text(u"b").Format(&sameRed.holder);
  ASSERT_EQ(d->AddElement(a.e), 1);
  ASSERT_EQ(d->AddElement(b.e), 1);
  EXPECT_EQ(red.holder.LastWhich(), 1);
  EXPECT_EQ(d->Formats().Count(), 2);  // the default entry and Arial red
  EXPECT_EQ(d->Page()[0]->GetFormatIndex(), 1);
  EXPECT_EQ(d->Page()[1]->GetFormatIndex(), 1);
  // Colours are numbered apart from formats, with 0 left for the automatic colour. Red is number 1
  // in both lists here, but blue becomes colour 2.
  EXPECT_EQ(d->FindColor(RGB(255, 0, 0)), 1);
  d->AddColor(RGB(255, 0, 0));
  // This value means the automatic colour, which the default entry already covers, so nothing is
  // added.
  d->AddColor(0xFFFFFFFFu);
  EXPECT_EQ(d->Formats().Count(), 2);
  d->AddColor(RGB(0, 0, 255));
  // A colour without a font still takes up a format entry. In the file it appears as the nameless
  // font \f2, so font numbers stay equal to entry indexes.
  EXPECT_EQ(d->Formats().Count(), 3);
  EXPECT_EQ(d->FindColor(RGB(0, 0, 255)), 2);
  EXPECT_EQ(d->AddFormat(nullptr), -1);
  EXPECT_EQ(d->AddElementFormat(nullptr), -1);
  const std::string rtf = d.End();
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0 }{\\f1 Arial}{\\f2 }}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"), std::string::npos) << rtf;
  // The size is written in half-points, so 12 points become \fs24.
  EXPECT_NE(rtf.find("\\f1\\fs24 \\cf1 a"), std::string::npos) << rtf;
}

TEST(ExportDriver, ColourTableKeepsOnlyTheFirstAutomaticColour) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  // Entries: default (automatic), Arial (automatic), green, Times (automatic).
  HeldFormat arial(u"Arial", 0);
  HeldFormat times(u"Times New Roman", 0);
  EXPECT_EQ(d->AddFormat(arial.format.Properties()), 1);
  d->AddColor(RGB(0, 128, 0));
  EXPECT_EQ(d->AddFormat(times.format.Properties()), 3);
  // Green is the third format entry (index 2) but colour 1, because the later automatic entries
  // take no place in the colour table. If the numbering and the written table skipped different
  // entries, texts would come out in the wrong colour.
  EXPECT_EQ(d->FindColor(RGB(0, 128, 0)), 1);
  const std::string rtf = d.End();
  EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green128\\blue0;}"), std::string::npos) << rtf;
}

// A text with a parent takes its position from the parent offsets, and the type of the parent
// decides whether it yields one record or two. The driver writes the new position into the host's
// own element, not into a copy.
TEST(ExportDriver, TextWithAParentObject) {
  StubParentOwner owner(u"owner text");
  // A parent that is not a rectangle: the element is listed once, and the
  // add succeeds.
  {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(true), 1);
    StubParentObject parent(5, &owner, nullptr);
    HostElement text(0, 1000, 2000, 3000, 4000);
    text.Text(u"child");
    text->SetParent(&parent);
    text->SetParentOffsetX(500);
    text->SetParentOffsetY(600);
    EXPECT_EQ(d->AddElement(text.e), 1);
    EXPECT_EQ(d->Page().size(), 1u);
    // The host element was rewritten: no parent, the offsets as position.
    EXPECT_EQ(text->GetParent(), nullptr);
    EXPECT_EQ(text->GetX(), 500);
    EXPECT_EQ(text->GetY(), 600);
    // The right and bottom edges stay where they were while the corner moves. Horizontally, 1000 +
    // 3000 = 4000 before and 500 + 3500 = 4000 after; vertically, 2000 + 4000 = 6000 and 600 +
    // 5400 = 6000.
    EXPECT_EQ(text->GetWidth(), 3000 - 500 + 1000);
    EXPECT_EQ(text->GetHeight(), 4000 - 600 + 2000);
  }
  // A rectangle parent: the element is split, the second part takes the
  // owner's text.
  {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(true), 1);
    StubParentObject parent(28, &owner, nullptr);
    HostElement text(0, 1000, 2000, 3000, 4000);
    text.Text(u"child");
    text->SetParent(&parent);
    text->SetParentOffsetX(500);
    text->SetParentOffsetY(600);
    EXPECT_EQ(d->AddElement(text.e), 1);
    ASSERT_EQ(d->Page().size(), 2u);
    EXPECT_EQ(std::u16string(d->Page()[0]->GetText()), u"child");
    // Only the second record carries the text of the parent's owner; the first keeps the element's
    // own.
    EXPECT_EQ(std::u16string(d->Page()[1]->GetText()), u"owner text");
    EXPECT_EQ(d->Page()[1]->GetX(), 500);
    EXPECT_EQ(d->Page()[1]->GetY(), 600);
  }
}

// Margins come as a flag and a value, and a value counts only when its flag is set. Formats from
// several calls are merged into the stored one, and no document needs to be open.
TEST(ExportDriver, SetPageFormatTakesOnlyWhatIsPresent) {
  MemoryDriver d;
  // Zeroing the structure clears the flags of the fields the test does not set.
  hostabi::PageFormat format{};
  format.size = 76;
  format.version = 1;
  format.paperSizePresent = 1;
  format.paperSize = 9;
  format.topMargin = {1, 10000};
  EXPECT_EQ(d->SetPageFormat(&format), 1);
  EXPECT_EQ(d->GetPageFormat().paperSizePresent, 0u);  // version 1 has no code
  EXPECT_EQ(d->GetPageFormat().topMargin.value, 10000u);
  // The paper size fields are still filled from before, so the version number alone decides that
  // they are taken over this time.
  format.version = 3;
  format.topMargin = {0, 99};
  format.leftMargin = {1, 20000};
  format.size = 12;  // not checked
  EXPECT_EQ(d->SetPageFormat(&format), 1);
  EXPECT_EQ(d->GetPageFormat().paperSizePresent, 1u);
  EXPECT_EQ(d->GetPageFormat().paperSize, 9);
  // The second call carried 99 with the flag cleared, so the margin of the first call stays.
  EXPECT_EQ(d->GetPageFormat().topMargin.value, 10000u);
  EXPECT_EQ(d->GetPageFormat().leftMargin.value, 20000u);
  // The stored size is the driver's own 76 and not the 12 the caller passed.
  EXPECT_EQ(d->GetPageFormat().size, 76u);
  EXPECT_EQ(d->GetPageFormat().version, 3u);
}

// ---- document descriptions --------------------------------------------------------

TEST(ExportDriver, DescriptionOutlivesTheDriver) {
  // Made directly and not through the harness, because the driver has to be destroyed halfway
  // through the test.
  auto* driver = CRtfExportDriver::Create();
  hostabi::IReportElement* description = driver->GetDocumentDescription();
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(description, static_cast<hostabi::IReportElement*>(driver->Description()));
  // One reference belongs to the driver and one to the host.
  EXPECT_EQ(driver->Description()->RefCount(), 2u);
  // While the host holds it, the driver hands out a new one.
  hostabi::IReportElement* second = driver->ProvideDocumentDescription();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, description);
  second->Release();
  // Taken while the driver still exists, since it cannot be asked for the description after
  // Destroy.
  auto* own = driver->Description();
  driver->Destroy();
  // The host's reference keeps the description alive and usable.
  EXPECT_EQ(own->RefCount(), 1u);
  description->SetX(42);
  EXPECT_EQ(description->GetX(), 42);
  // A result of 0 shows that this was the last reference and that the driver gave up its own.
  EXPECT_EQ(description->Release(), 0u);
}

// Once the host has released it, the driver hands out the same object again instead of making a
// new one, so values left by the previous use have to be cleared first.
TEST(ExportDriver, DescriptionIsResetWhenHandedOutAgain) {
  auto* driver = CRtfExportDriver::Create();
  hostabi::IReportElement* description = driver->GetDocumentDescription();
  description->SetX(7);
  description->Release();
  hostabi::IReportElement* again = driver->GetDocumentDescription();
  EXPECT_EQ(again, description);
  EXPECT_EQ(again->GetX(), 0);
  again->Release();
  driver->Destroy();
}

// ---- failures of the output -------------------------------------------------------

TEST(ExportDriver, UnwritableOutputFailsBeginAndKeepsTheLists) {
  // A full document is written first, so that the driver has a body and formats that a failing
  // begin could lose.
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  HostElement text(0, 0, 0, 1000, 1000);
  text.Text(u"x");
  ASSERT_EQ(d->AddElement(text.e), 1);
  ASSERT_EQ(d->EndPage(), 1);
  ASSERT_EQ(d->EndDocument(), 1);
  const size_t body = d->Body().size();
  const int32_t formats = d->Formats().Count();
  // The two paths fail at different steps: the first cannot be opened, while /dev/full opens but
  // refuses the data, so the opening bytes cannot be stored.
  for (const char16_t* path : {u"/nonexistent-folder/out.rtf", u"/dev/full"}) {
    CRtfExportDriver* fresh = CRtfExportDriver::Create();
    EXPECT_EQ(fresh->BeginDocument(path, nullptr), 0);
    EXPECT_FALSE(fresh->DocumentOpen());
    fresh->Destroy();
  }
  // A driver with a finished document: the failed begin leaves its lists.
  d->File().Attach(nullptr);
  // With no stream attached, the driver has to open the path itself. BeginDocument must therefore
  // clear the lists only after the output has been opened and its first bytes written.
  EXPECT_EQ(d->BeginDocument(u"/dev/full", nullptr), 0);
  EXPECT_EQ(d->Body().size(), body);
  EXPECT_EQ(d->Formats().Count(), formats);
}

// The whole output is produced once without a limit and then again with the stream giving out at
// chosen points. Write failures surface only in the answer of EndDocument; adding elements and
// ending pages still succeed.
TEST(ExportDriver, AnyFailedWriteFailsEndDocument) {
  // Elements enough to fill a few hundred bytes.
  std::string whole;
  {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(false), 1);
    HostElement text(0, 1000, 1000, 20000, 5000);
    text.Text(std::u16string(200, u'x'));
    ASSERT_EQ(d->AddElement(text.e), 1);
    ASSERT_EQ(d->EndPage(), 1);
    whole = d.End();
  }
  ASSERT_GT(whole.size(), 200u);
  // Five bytes hold exactly "{\\rtf", so the begin succeeds and the next write fails; the last
  // limit lets everything through but the final byte.
  for (size_t limit : {size_t{5}, size_t{20}, size_t{100}, whole.size() - 1}) {
    auto* driver = CRtfExportDriver::Create();
    auto* failing = new FailingStream(limit);
    // The test's own reference keeps the stream alive past the driver, and it is given back after
    // Destroy.
    failing->AddRef();
    driver->File().Attach(failing);
    ASSERT_EQ(driver->BeginDocument(u"failing.rtf", nullptr), 1);
    HostElement text(0, 1000, 1000, 20000, 5000);
    text.Text(std::u16string(200, u'x'));
    ASSERT_EQ(driver->AddElement(text.e), 1);
    ASSERT_EQ(driver->EndPage(), 1);
    EXPECT_EQ(driver->EndDocument(), 0) << limit;
    // What was stored must be an exact prefix of the full output: a failed write may not be
    // followed by later data.
    EXPECT_EQ(failing->Bytes(), whole.substr(0, limit));
    driver->Destroy();
    failing->Release();
  }
  // A stream that takes every byte succeeds.
  auto* driver = CRtfExportDriver::Create();
  // The limit equals the size of the output, so the boundary itself counts as success.
  auto* roomy = new FailingStream(whole.size());
  roomy->AddRef();
  driver->File().Attach(roomy);
  ASSERT_EQ(driver->BeginDocument(u"roomy.rtf", nullptr), 1);
  HostElement text(0, 1000, 1000, 20000, 5000);
  text.Text(std::u16string(200, u'x'));
  driver->AddElement(text.e);
  driver->EndPage();
  EXPECT_EQ(driver->EndDocument(), 1);
  EXPECT_EQ(roomy->Bytes(), whole);
  driver->Destroy();
  roomy->Release();
}

TEST(ExportDriver, WritesARealFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("export_driver_test_" + std::to_string(::getpid()) + ".rtf");
  auto* driver = CRtfExportDriver::Create();
  // A named string, because the pointer passed to BeginDocument must stay valid during the call.
  const std::u16string name(path.u16string());
  ASSERT_EQ(driver->BeginDocument(name.c_str(), nullptr), 1);
  HostElement text(0, 0, 0, 10000, 1000);
  text.Text(u"file");
  driver->AddElement(text.e);
  driver->EndPage();
  ASSERT_EQ(driver->EndDocument(), 1);
  driver->Destroy();
  std::ifstream in(path, std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the checks, so a failed expectation leaves no file behind.
  std::filesystem::remove(path);
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(rtf.find("file"), std::string::npos);
  EXPECT_EQ(rtf.back(), '}');
}

// Every driver keeps its state to itself: documents exported on several
// threads at once come out as one exported alone.
std::string ExportOnce() {
  // The driver, format and drawing are local to the call, so calls running side by side have no
  // object of this function in common.
  MemoryDriver d;
  d.Begin(false);
  HeldFormat blue(u"Arial", 11, RGB(0, 0, 255));
  auto* drawing = new hoststub::StubDrawing(3, 3, [](void* dc, const RECT& bounds) {
    GdiPixels pixels = DeviceContextPixels(static_cast<HDC>(dc));
    for (int32_t y = bounds.top; y < bounds.bottom; ++y)
      for (int32_t x = bounds.left; x < bounds.right; ++x) pixels.bits[y * pixels.stride + x] = 0x123456;
  });
  for (int page = 0; page < 3; ++page) {
    for (int i = 0; i < 20; ++i) {
      // Twenty texts fill five rows of four: i = 5 lands in the second column of the second row,
      // at x 40000 and y 6000.
      HostElement text(0, (i % 4) * 40000, (i / 4) * 6000, 38000, 5000);
      text.Text(u"cell " + std::u16string(1, static_cast<char16_t>(u'a' + i))).Format(&blue.holder);
      // The first, third and fifth rows become table rows and the others stay plain text, so a
      // page switches between the two several times.
      if (i % 8 < 4) text.InTable();
      d->AddElement(text.e);
    }
    // The picture starts at 40000, below the last row, which ends at 29000.
    HostElement picture(21, 0, 40000, 2000, 2000);
    picture->SetDrawing(drawing);
    d->AddElement(picture.e);
    d->EndPage();
  }
  const std::string rtf = d.End();
  drawing->Release();
  return rtf;
}

TEST(ExportDriverThread, DriversOnSeveralThreadsShareNothing) {
  const std::string alone = ExportOnce();
  ASSERT_FALSE(alone.empty());
  // Sized before the threads start: they hold references to the elements, which a growing vector
  // would invalidate. No two threads write to the same string.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) threads.emplace_back([&result] { result = ExportOnce(); });
  // Joining comes before the comparison, because the results may not be read while a thread could
  // still be writing them.
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, alone);
}

}  // namespace
}  // namespace vl::test
