/*
 * Drives one visitor over the parser's tree in steps. Parse attaches this object as the parser's
 * stream, WriteUpTo makes the visitor on its first call and advances it to each stop, and Finish
 * walks the rest and hands over the result. The state they share is m_visitor: while it is null
 * nothing has been streamed, and Finish converts the whole tree instead.
 */
#include "convert/html_stream_writer.h"

#include <new>

#include "convert/html_convert_rtf.h"
#include "convert/html_convert_text.h"

namespace vl {

CHTMLStreamWriter::CHTMLStreamWriter(Output output, int32_t codePage,
                                     const char16_t* cellSeparator, int32_t options)
    : m_output(output), m_codePage(codePage), m_cellSeparator(cellSeparator), m_options(options) {}

CHTMLStreamWriter::~CHTMLStreamWriter() = default;

// m_visitor points into m_text or m_rtf, so all three are cleared together; a pointer left behind
// would dangle and make WriteUpTo skip Start.
void CHTMLStreamWriter::Drop() {
  m_visitor = nullptr;
  m_text.reset();
  m_rtf.reset();
}

void CHTMLStreamWriter::Start(const CHTMLParser& parser) {
  // As the conversions make their writer; the parser's code page and
  // charset rule are known once it reads.
  const int32_t codePage = m_codePage == -1 ? HostConversionCodePage() : m_codePage;
  if (m_output == Output::kRtf) {
    m_visitor = &m_rtf.emplace(parser.CodePage(), codePage, m_cellSeparator, parser.Owner());
  } else {
    m_visitor = &m_text.emplace(parser.CodePage(), codePage, m_cellSeparator, m_options,
                                parser.Owner());
  }
  m_visitor->SetReadsDeclaredCharset(parser.ReadsDeclaredCharset());
  m_visitor->BeginWalk(parser.Root());
}

bool CHTMLStreamWriter::WriteUpTo(const CHTMLParser& parser, CHTMLNode* stop) {
  try {
    if (m_visitor == nullptr) Start(parser);
    return m_visitor->WalkTo(stop);
  } catch (const std::bad_alloc&) {
    return false;  // the writer's stacks could not grow: the parse falls back
  }
}

void CHTMLStreamWriter::ForgetWritten(const CHTMLContainer* body) {
  if (m_visitor != nullptr) m_visitor->ForgetWrittenUnder(body);
}

int32_t CHTMLStreamWriter::Parse(CHTMLParser& parser, int32_t codePage, const void* bytes,
                                 size_t length) {
  Drop();
  parser.SetStream(this);
  int32_t answer = parser.Parse(codePage, bytes, length);
  // Detached before the second parse, which therefore leaves m_visitor null and sends Finish to
  // the whole-tree conversion.
  parser.SetStream(nullptr);
  if (parser.StreamFellBack()) {
    Drop();
    ++m_fallBacks;
    answer = parser.Parse(codePage, bytes, length);
  }
  return answer;
}

int32_t CHTMLStreamWriter::Finish(const CHTMLParser& parser, CRefString& out) {
  if (m_visitor == nullptr) {
    // Nothing was written while reading: the whole tree is there.
    return m_output == Output::kRtf
               ? ConvertHTMLToRtf(parser, out, m_codePage, m_cellSeparator)
               : ConvertHTMLToText(parser, out, m_codePage, m_cellSeparator, m_options);
  }
  // Stays 0 when the text visitor has failed; its Finish is then skipped, so out keeps its old
  // value.
  int32_t answer = 0;
  try {
    // With no stop node, the walk goes on from the last cut to the end of the tree.
    m_visitor->WalkTo(nullptr);
    m_visitor->EndWalk();
    if (m_rtf) {
      answer = m_rtf->WriteDocument(out);
    } else if (!m_text->Failed()) {
      m_text->Finish(out);
      answer = 1;
    }
  } catch (const std::bad_alloc&) {
    answer = 0;
  }
  Drop();
  return answer;
}

}  // namespace vl
