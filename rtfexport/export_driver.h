// CRtfExportDriver: the export driver that writes a report as one RTF file.
//
// While the pages come in, elements are only collected: AddElement turns
// each host element into a CReportElement on the page list, with its format
// and colours entered in the document's format list; EndPage closes the page
// with a page-break record and moves it to the body. EndDocument writes the
// font table, colour table, page set-up and body (rtf_body*.cpp,
// rtf_picture.cpp) and closes the file.
//
// The body is written in one of two modes chosen by BeginDocument's
// parameters: frames mode places every element in an absolutely positioned
// frame, flow mode turns the elements into flowing paragraphs, spacing
// lines, tab stops and table rows, in reading order.
//
// Operations 23 to 52 follow the host's slots in this order; they are the
// driver's own and are virtual so that their slots stay where the host's
// tools expect them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostabi/export_driver.h"
#include "hostabi/page_format.h"
#include "richtext/rtf_format_entry.h"
#include "rtfexport/export_driver_base.h"
#include "rtfexport/report_element.h"
#include "rtfexport/rtf_file_stream.h"

namespace vl {

// Pictures are refused above these sizes: a metafile holds its sizes in
// 16-bit words.
inline constexpr int32_t kMaxPictureSide = 32767;
inline constexpr int64_t kMaxPicturePixels = int64_t{64} << 20;

class CRtfExportDriver final : public CExportDriver {
 public:
  using ElementList = std::vector<std::unique_ptr<CReportElement>>;

  // A new driver, or null when memory is short.
  static CRtfExportDriver* Create();

  CRtfExportDriver();
  ~CRtfExportDriver();

  // ---- the host's slots ---------------------------------------------------------
  int32_t GetInterfaceVersion() override { return hostabi::kExportDriverInterfaceVersion; }  // 0
  int32_t Constant1() override { return 1; }  // 1
  int32_t Constant2() override { return 5; }  // 2
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  int32_t Destroy() override;  // 6
  int32_t BeginDocument(const char16_t* fileName, hostabi::IDriverParameters* parameters) override;  // 7
  int32_t AddElement(hostabi::IReportElement* element) override;  // 8
  int32_t EndDocument() override;                                  // 9
  int32_t EndPage() override;                                      // 10
  int32_t SetPageFormat(const hostabi::PageFormat* format) override;  // 11
  int32_t Reserved12(intptr_t) override { return 0; }
  int32_t Reserved13(intptr_t) override { return 0; }
  int32_t Reserved14(intptr_t, intptr_t) override { return 0; }
  int32_t Reserved15(intptr_t, intptr_t) override { return 0; }
  int32_t Reserved16(intptr_t, intptr_t) override { return 0; }
  void* DeletingDestructor(uint32_t flags) override;  // 21

  // ---- the driver's own operations ------------------------------------------------
  // 23: deletes every format entry and every collected element, then
  // SetContainer(null).
  virtual void ClearLists();
  // 24: the format of a host element's format holder (its slot 17 with 1)
  // entered in the format list; -1 for a null holder or format.
  virtual int32_t AddElementFormat(hostabi::IHostFormatHolder* holder);
  // 25: the index of an equal entry, else of a new copy appended; -1 for null.
  virtual int32_t AddFormat(ITextFormatProperties* format);
  // 26: enters a colour (nothing for -1 or a colour already listed).
  virtual void AddColor(uint32_t color);
  // 27: the colour's position in the colour table, -1 when not listed.
  virtual int32_t FindColor(uint32_t color);
  // 28-34: unit conversions, computed in double precision and truncated
  // toward zero (saturated to 32 bits).
  virtual int32_t PixelsToTwips(int32_t v);
  virtual int32_t MicrometresToTwips(int32_t v);
  virtual int32_t PixelsToPoints(int32_t v);
  virtual int32_t MicrometresToPoints(int32_t v);
  virtual int32_t PixelsToHalfPoints(int32_t v);
  virtual int32_t MicrometresToSpacing(int32_t v);
  virtual int32_t MicrometresToPixels(int32_t v);
  // 35-41: rtf_body*.cpp and rtf_picture.cpp.
  virtual void WriteFontTable();
  virtual void WriteColorTable();
  virtual void WritePageSetup();
  virtual void WriteText(CReportElement* e);
  virtual void WritePicture(CReportElement* e);
  virtual void WriteRichText(CReportElement* e);
  virtual void WriteBorderedBox(CReportElement* e, const char16_t* borderWords, int32_t borderWidth);
  // 42: the element's format entry, null without a format.
  virtual CRtfFormatEntry* GetFormatEntry(CReportElement* e);
  // 43: 1 when the element's alignment is centre or right.
  virtual int32_t IsCentredOrRight(CReportElement* e);
  // 44: 1 left, 2 centre, 3 right, 4 justified; 0 without a format.
  virtual int32_t GetAlignment(CReportElement* e);
  // 45: 6 centre, 7 bottom, others top; 0 without a format.
  virtual int32_t GetVerticalAlignment(CReportElement* e);
  // 46: 1 when both are table cells with more than a twip between them.
  virtual int32_t HasGapBetween(CReportElement* a, CReportElement* b);
  virtual void WriteElement(CReportElement* e);      // 47
  virtual void WriteAndFree(std::u16string* text);   // 48
  virtual void WriteRow();                           // 49
  virtual void WriteBody();                          // 50
  virtual void FlushPage();                          // 51
  // 52: deletes the current container and keeps the argument (owned).
  virtual void SetContainer(CReportElement* container);

  // ---- not slots ------------------------------------------------------------------
  CRtfFileStream& File() { return m_file; }
  CRtfFormatList& Formats() { return m_formats; }
  const ElementList& Body() const { return m_body; }
  // The page being received, in the order of arrival (reading order comes
  // when it is flushed).
  const ElementList& Page() const { return m_page; }
  CReportElement* Container() const { return m_container.get(); }
  const hostabi::PageFormat& GetPageFormat() const { return m_pageFormat; }
  int32_t ScreenResolution() const { return m_screenDpi; }
  bool FramesMode() const { return m_frames != 0; }
  bool RightToLeft() const { return m_rightToLeft != 0; }
  bool DocumentOpen() const { return m_documentOpen; }

 private:
  // The paragraph words that follow every paragraph reset: "\rtlpar" or "".
  const char16_t* Rtl() const { return m_rightToLeft ? u"\\rtlpar" : u""; }
  // The words that place an element's paragraph: its frame in frames mode,
  // the table flag for a cell in flow mode, and the reading direction. A
  // rich-text fragment gets them again after each of its own \pard.
  std::string ParagraphWords(CReportElement* e);
  // The element's colour-table position for its "\cf" and "\brdrcf" words.
  int32_t ColorPosition(int32_t formatIndex) const;
  // Makes room for `more` elements; false when memory is short.
  static bool Reserve(ElementList& list, size_t more);
  void WriteFramesBody();
  void WriteFlowBody();
  void WriteSpacing(int32_t gap);
  // The first pass of WriteRow: row definition and tab stops.
  void CollectRowWords(std::u16string* rowDefinition, std::u16string* tabStops);
  void WriteCellStart(CReportElement* previous, CReportElement* e);

  CRtfFileStream m_file;
  CRtfFormatList m_formats;
  ElementList m_body;
  ElementList m_page;
  std::vector<CReportElement*> m_pendingRow;  // not owned
  // The element after the row being written (the next line's first), or the
  // body's last element once the body is done.
  CReportElement* m_rowCursor = nullptr;
  int32_t m_screenDpi = 1;
  hostabi::PageFormat m_pageFormat{};
  uint32_t m_frames = 0;
  uint32_t m_rightToLeft = 0;
  std::unique_ptr<CReportElement> m_container;
  bool m_documentOpen = false;
};

}  // namespace vl
