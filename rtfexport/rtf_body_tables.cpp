// The document head that EndDocument writes before the body: the font
// table, the colour table and the page set-up.
#include <string>

#include "richtext/element_ref.h"
#include "rtfexport/export_driver.h"
#include "rtfexport/page_format.h"

namespace vl {

void CRtfExportDriver::WriteFontTable() {
  m_file.Printf(u"{\\fonttbl");
  // Every entry has a font number, also those entered for a colour.
  for (int32_t i = 0; i < m_formats.Count(); ++i) m_formats.At(i)->WriteFontEntry(&m_file, i);
  m_file.Printf(u"}");
}

void CRtfExportDriver::WriteColorTable() {
  m_file.Printf(u"{\\colortbl");
  // The defined colours in list order, and once the automatic colour of the
  // first entry without one.
  bool automaticWritten = false;
  for (int32_t i = 0; i < m_formats.Count(); ++i) {
    CRtfFormatEntry* entry = m_formats.At(i);
    if (!IsColorDefined(entry->GetColor())) {
      if (automaticWritten) continue;
      automaticWritten = true;
    }
    entry->WriteColorEntry(&m_file);
  }
  m_file.Printf(u"}");
}

void CRtfExportDriver::WritePageSetup() {
  std::u16string words;
  bool ok = true;
  if (m_frames) ok = AppendFormat(words, u"\\viewkind1");
  if (IsLandscape(m_pageFormat)) ok = ok && AppendFormat(words, u"\\landscape ");
  if (m_pageFormat.paperSizePresent != 0) {
    ok = ok && AppendFormat(words, u"\\psz%u ", static_cast<uint32_t>(m_pageFormat.paperSize));
    // The filled-in sizes stay in the driver's page format.
    CompletePaperSize(m_pageFormat);
  }
  const struct {
    const char16_t* word;
    const hostabi::PageFormatValue& value;
  } lengths[] = {
      {u"\\paperh%lu ", m_pageFormat.paperHeight}, {u"\\paperw%lu ", m_pageFormat.paperWidth},
      {u"\\margt%lu ", m_pageFormat.topMargin},    {u"\\margb%lu ", m_pageFormat.bottomMargin},
      {u"\\margl%lu ", m_pageFormat.leftMargin},   {u"\\margr%lu ", m_pageFormat.rightMargin},
  };
  for (const auto& length : lengths) {
    if (length.value.present == 0) continue;
    const int32_t micrometres = length.value.value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length.value.value);
    ok = ok && AppendFormat(words, length.word, static_cast<uint32_t>(MicrometresToTwips(micrometres)));
  }
  if (!ok) {
    m_file.MarkFailed();
    return;
  }
  m_file.WriteText(words);
}

}  // namespace vl
