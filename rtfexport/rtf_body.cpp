// The body of the document: frames mode and flow mode, the spacing lines of
// flow mode, and the writers of one element.
#include <cstdio>
#include <string>
#include <string_view>

#include "rtfexport/export_driver.h"
#include "rtfexport/rtf_paragraph_words.h"

namespace vl {

namespace {

// Spacing lines are written in steps of this font size.
constexpr int32_t kSpacingStep = 20;
// Table cells closer than this (micrometres) get no spacing line between them.
constexpr int32_t kCellGapWithoutSpacing = 1000;

const char16_t* AlignmentWord(int32_t alignment) {
  switch (alignment) {
    case 1:
      return u"\\ql";
    case 2:
      return u"\\qc";
    case 3:
      return u"\\qr";
    case 4:
      return u"\\qj";
    default:
      return u"";
  }
}

}  // namespace

void CRtfExportDriver::WriteBody() {
  if (m_frames)
    WriteFramesBody();
  else
    WriteFlowBody();
}

// Every element in a frame of its own. The last page break of the body
// writes no page break, so no blank page follows the last page.
void CRtfExportDriver::WriteFramesBody() {
  CReportElement* previous = nullptr;
  for (size_t i = 0; i < m_body.size(); ++i) {
    CReportElement* e = m_body[i].get();
    if (e->IsPageBreak()) {
      const bool last = i + 1 == m_body.size();
      m_file.Printf(last ? u"\\par \\pard%s" : u"\\par \\pard\\page%s", Rtl());
      previous = nullptr;
      continue;
    }
    // Frames at the same place would merge into one.
    if (previous != nullptr && e->GetX() == previous->GetX() && e->GetY() == previous->GetY())
      m_file.Printf(u"\\par \\pard%s", Rtl());
    const std::string frame = ParagraphWords(e);
    m_file.Printf(u"\\par \\pard\\plain");
    m_file.WriteBytes(frame.data(), frame.size());
    m_file.Printf(u"%s ", AlignmentWord(GetAlignment(e)));
    WriteElement(e);
    previous = e;
  }
}

// Lines of elements in reading order, with spacing lines for the vertical
// gaps between them; WriteRow writes each line.
void CRtfExportDriver::WriteFlowBody() {
  CReportElement* previous = nullptr;
  m_pendingRow.clear();
  for (size_t i = 0; i < m_body.size(); ++i) {
    CReportElement* e = m_body[i].get();
    int32_t gap = previous == nullptr ? e->GetY() : 0;
    e->AbsorbIntoCell(previous);
    if (!e->IsOnSameLine(previous)) {
      m_rowCursor = e;
      WriteRow();
      if (e->IsPageBreak()) {
        if (i + 1 != m_body.size()) m_file.Printf(u"\\page");
      } else {
        gap = previous->VerticalGap(e);
      }
    }
    if (gap > 0 && !(previous != nullptr && previous->IsInTable() && e->IsInTable() && gap <= kCellGapWithoutSpacing))
      WriteSpacing(gap);
    if (e->IsPageBreak()) {
      previous = nullptr;
    } else {
      previous = e;
      m_pendingRow.push_back(e);
    }
  }
  m_rowCursor = m_body.empty() ? nullptr : m_body.back().get();
  WriteRow();
  m_rowCursor = nullptr;
}

// Empty paragraphs whose font sizes add up to the gap.
void CRtfExportDriver::WriteSpacing(int32_t gap) {
  const int32_t n = MicrometresToSpacing(gap);
  if (n <= 0) return;
  for (int32_t k = n / kSpacingStep; k > 0; --k) m_file.Printf(u"\\fs%d\\par \\pard%s", kSpacingStep, Rtl());
  if (n % kSpacingStep > 0) m_file.Printf(u"\\fs%d\\par \\pard%s", n % kSpacingStep, Rtl());
}

void CRtfExportDriver::WriteElement(CReportElement* e) {
  const int32_t type = e->GetType();
  if (type >= hostabi::kElementText && type <= hostabi::kElementLastText) {
    WriteText(e);
  } else if (type == hostabi::kElementPicture) {
    WritePicture(e);
    e->ReleaseDrawing();
  } else if (type == hostabi::kElementRichText) {
    WriteRichText(e);
  }
  if (e->IsInTable()) m_file.Printf(u"\\cell");
  if (e->IsRowEnd()) m_file.Printf(u"\\row\\pard");
}

void CRtfExportDriver::WriteText(CReportElement* e) {
  if (!e->HasText()) return;
  // The text becomes RTF text; it is written as it is, never as a format.
  if (!e->EscapeText(IsCentredOrRight(e) ? kEscapeTabAfterBreak : 0)) {
    m_file.MarkFailed();
    return;
  }
  if (CRtfFormatEntry* entry = GetFormatEntry(e)) {
    entry->WriteCharFormat(&m_file, e->GetFormatIndex());
    entry->WriteColorWord(&m_file, ColorPosition(e->GetFormatIndex()));
  }
  m_file.WriteText(e->GetText(), -1);
}

void CRtfExportDriver::WriteRichText(CReportElement* e) {
  const void* data = e->GetRtfData();
  if (data == nullptr) return;
  if (!e->IsRtfDataBuffered()) {
    m_file.WriteBytes(data, e->GetRtfDataSize());
    return;
  }
  // The fragment carries its own group braces. Its bytes are RTF text in
  // the host's code page; a sealed buffer is opened to reach them.
  CBufferedStream& fragment = e->Fragment();
  if (fragment.IsSealed() && !fragment.Unseal()) {
    m_file.MarkFailed();
    return;
  }
  if (fragment.Size() == 0) return;
  // Its paragraphs stay in the element's frame or table cell.
  const std::string words = ParagraphWords(e);
  const std::string_view bytes(reinterpret_cast<const char*>(fragment.Data()), fragment.Size());
  if (words.empty()) {
    m_file.WriteBytes(bytes.data(), bytes.size());
    return;
  }
  const std::string kept = KeepParagraphWords(bytes, words);
  m_file.WriteBytes(kept.data(), kept.size());
}

std::string CRtfExportDriver::ParagraphWords(CReportElement* e) {
  char words[160];
  const char* rtl = m_rightToLeft ? "\\rtlpar" : "";
  if (m_frames) {
    std::snprintf(words, sizeof words, "%s\\posx%d\\posy%d\\absw%d\\absh-%d", rtl, MicrometresToTwips(e->GetX()),
                  MicrometresToTwips(e->GetY()), MicrometresToTwips(e->GetWidth()) + 1,
                  MicrometresToTwips(e->GetHeight()));
  } else {
    std::snprintf(words, sizeof words, "%s%s", e->IsInTable() ? "\\intbl" : "", rtl);
  }
  return words;
}

void CRtfExportDriver::WriteAndFree(std::u16string* text) {
  if (text == nullptr || text->empty()) return;
  m_file.WriteText(*text);
  text->clear();
  text->shrink_to_fit();
}

void CRtfExportDriver::WriteBorderedBox(CReportElement* e, const char16_t* borderWords, int32_t borderWidth) {
  m_file.Printf(u"\\trowd%s\\brdrw%d", borderWords != nullptr ? borderWords : u"", borderWidth);
  if (CRtfFormatEntry* entry = GetFormatEntry(e))
    entry->WriteBorderColorWord(&m_file, ColorPosition(e->GetFormatIndex()));
  m_file.Printf(u"\\cellx%d\\pard%s\\intbl\\cell\\row", MicrometresToTwips(e->GetRight()), Rtl());
}

}  // namespace vl
