// CReportElement: the export driver's record of one report element: its
// kind, rectangle, text, picture or rich-text fragment, format index and
// colours, and the flags with which flow layout finds lines and table cells.
//
// A record is built from an element interface (a CElementDescription that
// holds a copy of the host's element, or any object with the same slots); a
// page break is built from an empty one. Rectangles are micrometres. The
// record owns its texts, its fragment stream, a copy of plain RTF bytes and
// one reference to its drawing.
//
// The operations are virtual in a fixed slot order (0 Destroy ... 48
// GetRightDistance); the class is final, so `delete` and unique_ptr work
// directly as well.
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/buffered_stream.h"
#include "foundation/plain_string.h"
#include "hostabi/report_element.h"
#include "richtext/rtf_format_entry.h"
#include "rtfexport/rtf_text_escape.h"

namespace vl {

// The buffer size of a record's fragment stream.
inline constexpr uint32_t kFragmentBufferSize = 4096;
// Colour of a record without that colour.
inline constexpr uint32_t kNoColor = 0xFFFFFFFFu;

class CReportElement final {
 public:
  // Builds the record from `element` (null: an empty record, as for a page
  // break). `formats` is the driver's format list into which a rich-text
  // fragment merges its fonts and colours (null for none). Host objects that
  // are missing (drawing, parent, style, border records, format holder)
  // simply leave their parts absent: no drawing, colours kNoColor.
  CReportElement(hostabi::IReportElement* element, bool pageBreak, CRtfFormatList* formats);
  ~CReportElement();
  CReportElement(const CReportElement&) = delete;
  CReportElement& operator=(const CReportElement&) = delete;

  // A new record, or null when memory is short.
  static CReportElement* Create(hostabi::IReportElement* element, bool pageBreak,
                                CRtfFormatList* formats);

  virtual void Destroy();                                       // 0: deletes the record
  virtual void ReleaseDrawing();                                // 1: releases the drawing (its slot 2)
  virtual int32_t GetType();                                    // 2
  virtual int32_t GetX();                                       // 3
  virtual int32_t GetY();                                       // 4
  virtual int32_t GetWidth();                                   // 5
  virtual int32_t GetHeight();                                  // 6
  virtual int32_t GetBorderWidth();                             // 7
  virtual int32_t GetRight();                                   // 8: x + width
  virtual int32_t GetBottom();                                  // 9: y + height
  virtual int32_t VerticalGap(CReportElement* other);           // 10: other's y - this bottom
  // 11: the line test of flow layout: a page break is above nothing; two
  // table cells, or a record that encloses nothing, are above other when
  // y + 0.9 height lies strictly above other's y; a record that encloses
  // another is above other when its y is; a record that encloses other is
  // above it.
  virtual int32_t IsAbove(CReportElement* other);
  virtual int32_t IsRightOf(CReportElement* other);             // 12: null: x > 0; else other's right <= x
  // 13: 1 when other has a positive size and lies within this rectangle
  // (edges included); sets the encloses-another flag then.
  virtual int32_t Encloses(CReportElement* other);
  virtual int32_t IsOnSameLine(CReportElement* other);          // 14
  virtual int32_t ComesBefore(CReportElement* other);           // 15: the reading order
  virtual int32_t HasText();                                    // 16
  virtual const char16_t* GetText();                            // 17: "" for none
  virtual int32_t SetText(const char16_t* text);                // 18: copies it; 0 when memory ran out
  virtual void SetFormatIndex(int32_t index);                   // 19
  virtual int32_t GetFormatIndex();                             // 20: -1 for none
  virtual int32_t HasFormat();                                  // 21: index >= 0
  virtual int32_t HasDrawing();                                 // 22
  virtual const char16_t* GetSecondText();                      // 23: "" for none
  virtual hostabi::IHostDrawing* GetDrawing();                  // 24
  // 25: the fragment stream (a CBufferedStream) when IsRtfDataBuffered, the
  // plain RTF bytes otherwise, or null.
  virtual const void* GetRtfData();
  virtual uint32_t IsRtfDataBuffered();                         // 26
  virtual uint32_t GetRtfDataSize();                            // 27: size of plain RTF bytes
  virtual uint32_t IsPageBreak();                               // 28
  virtual uint32_t EnclosesAnother();                           // 29
  // 30: the text as RTF text (see rtfexport/rtf_text_escape.h) for the
  // host's current code page; 0 when memory ran out (the text is kept).
  virtual int32_t EscapeText(uint32_t options);
  virtual int32_t DoublePercent();                              // 31: every "%" becomes "%%"
  virtual uint32_t IsInTable();                                 // 32
  virtual uint32_t IsRowEnd();                                  // 33
  virtual void SetRowEnd(uint32_t flag);                        // 34
  // 35: a table cell takes its container's rectangle and colours and keeps
  // its distances to the container's edges. Nothing for a record outside a
  // table or a null container.
  virtual void AttachToContainer(CReportElement* container);
  virtual void JoinCellIfInside(CReportElement* other);         // 36
  virtual void MatchPictureCell(CReportElement* other);         // 37
  virtual void AbsorbIntoCell(CReportElement* previous);        // 38
  virtual uint32_t GetBackgroundColor();                        // 39
  virtual uint32_t GetTopBorderColor();                         // 40
  virtual uint32_t GetBottomBorderColor();                      // 41
  virtual uint32_t GetLeftBorderColor();                        // 42
  virtual uint32_t GetRightBorderColor();                       // 43
  virtual int32_t GetTopDistance();                             // 44
  virtual int32_t GetBottomDistance();                          // 45
  virtual int32_t GetLeftDistance();                            // 46
  virtual void SetLeftDistance(int32_t distance);               // 47
  virtual int32_t GetRightDistance();                           // 48

  // The fragment stream: the rich-text fragment as bytes in the host's code
  // page, never compressed or enciphered until the writer seals it.
  CBufferedStream& Fragment() { return m_fragment; }
  // The format list given at construction.
  CRtfFormatList* FormatList() const { return m_formats; }

 private:
  void ReadGeometry(hostabi::IReportElement* d);
  void ReadRtfData(hostabi::IReportElement* d);
  void ReadDrawing(hostabi::IReportElement* d, uint32_t version);
  void ReadStyleColors(hostabi::IReportElement* d, uint32_t version);
  void ExtractFragment(hostabi::IReportElement* d);
  void DecodeUtf8Text(hostabi::IReportElement* d);
  void ResetFragment();

  int32_t m_type = 0;
  int32_t m_x = 0;
  int32_t m_y = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_borderWidth = 0;
  CPlainString m_text;
  int32_t m_formatIndex = -1;
  CPlainString m_secondText;
  hostabi::IHostDrawing* m_drawing = nullptr;  // one reference
  const void* m_rtfData = nullptr;
  uint32_t m_rtfDataBuffered = 0;
  uint32_t m_rtfDataSize = 0;
  std::unique_ptr<uint8_t[]> m_rtfBytes;  // the copy of plain RTF bytes
  CBufferedStream m_fragment;
  uint32_t m_pageBreak = 0;
  uint32_t m_enclosesAnother = 0;
  uint32_t m_inTable = 0;
  uint32_t m_rowEnd = 0;
  CRtfFormatList* m_formats = nullptr;
  uint32_t m_background = kNoColor;
  uint32_t m_top = kNoColor;
  uint32_t m_bottom = kNoColor;
  uint32_t m_left = kNoColor;
  uint32_t m_right = kNoColor;
  int32_t m_topDistance = 0;
  int32_t m_bottomDistance = 0;
  int32_t m_leftDistance = 0;
  int32_t m_rightDistance = 0;
};

}  // namespace vl
