// CRtfLayoutSink: the second sink of an RTF document's parse. It keeps the
// RTF-to-HTML writer's reading of fonts, colours, character and paragraph
// formats, tab stops and special characters, writes no markup, and turns
// the text into layout nodes appended to a node list: text runs of one
// format each, tab nodes, line-break nodes for page breaks, picture nodes.
//
// Text bytes are collected and converted in the code page of the current
// font's character set just before anything else joins the run, so that
// characters keep their order. A run takes the character and paragraph
// format in force at its first character; a change of character format, a
// paragraph start, a tab, a group end or a page break ends the run.
//
// The table sink, which comes first, reports rows and cells through the
// table-event interface: each row becomes a table row node of the list,
// and the nodes made while in a table go to its current cell.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "convert/rtf_html_writer_base.h"
#include "hostabi/layout.h"
#include "rtflayout/paragraph_record.h"
#include "rtflayout/table_events.h"

namespace vl {

class CLayoutNode;
class CLayoutNodeList;
class CTableRowNode;

class CRtfLayoutSink final : public CRtfHtmlWriterBase, public ITableEvents {
 public:
  // The nodes are appended to the target (borrowed), each with its one reference.
  explicit CRtfLayoutSink(CLayoutNodeList* target);
  ~CRtfLayoutSink() override;

  // IRtfSink
  int32_t Begin() override { return 1; }
  int32_t OnChar(int32_t ch) override;
  int32_t OnUnicodeChar(char16_t ch) override;
  int32_t End() override;
  int32_t OnControlSymbol(int32_t ch) override;
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  int32_t OnGroupEnd(const RtfState* restored) override;
  int32_t BeforeChar() override;
  int32_t WriteMarkup(const char16_t*) override { return 1; }
  int32_t OnPictureData(const char* data, int32_t length, int64_t position) override;

  // The writer's operations, turned into node building.
  int32_t WriteSpecialChar(int32_t wordIndex) override;
  void MarkParagraphEnd(int32_t wordIndex) override;
  int32_t WritePendingTabs() override;
  void FlushPendingBytes() override;
  int32_t WriteText(const char16_t*) override { return 1; }

  // ITableEvents
  void* DeletingDestructor(uint32_t flags) override;
  void SetCellGeometry(int32_t, int32_t) override {}
  void GetPosition(int32_t* pair) override;
  void FlushText() override { FlushPendingText(); }
  void Placeholder4() override {}
  void ApplyRowDefinition(const TableRowDef& row, std::span<const TableCellDef> cells) override;
  void RowEvent(int32_t start, int32_t code) override;
  void CellEnd(int32_t index) override;
  void InTable() override { para.inTable = 1; }
  void CentredRow() override;

  // The colour table read so far (0xRRGGBB), for resolving cell colours.
  std::span<const uint32_t> Colors() const { return {colors.Items(), static_cast<size_t>(colors.Count())}; }

  // The records a node made now would get, from the current formats.
  hostabi::CharacterRecord CurrentCharacterRecord() const;
  ParagraphRecord CurrentParagraphRecord() const;

 private:
  // Before anything joins an empty run: the run takes the formats in force.
  void StartRun();
  void AppendText(char16_t c);
  void ConvertBytes();
  void FlushPendingText();
  void MakeTabNode();
  void Append(CLayoutNode* node);
  bool InPicture() { return St().pictureFlag != 0; }
  void EndPicture();

  CLayoutNodeList* m_target;
  std::u16string m_text;   // the characters of the next text run
  std::u16string m_bytes;  // text bytes not yet converted, one a unit
  hostabi::CharacterRecord m_runChar;
  ParagraphRecord m_runPara;
  bool m_runStarted = false;
  // The picture being read.
  int32_t m_picw = 0, m_pich = 0, m_picwgoal = 0, m_pichgoal = 0;
  int32_t m_picscalex = 100, m_picscaley = 100;
  std::string m_picture;        // its hexadecimal text
  int64_t m_picturePosition = 0;  // where that text starts in the source
  // The row being filled (null between a row's end and the next row) and
  // the last row made; both belong to the target list.
  CTableRowNode* m_row = nullptr;
  CTableRowNode* m_lastRow = nullptr;
};

}  // namespace vl
