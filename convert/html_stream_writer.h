// CHTMLStreamWriter: HTML to plain text or to RTF written while the parser
// builds the tree (see CHTMLParser::SetStream), so that the tree is never
// held whole. The result is the one ConvertHTMLToText or ConvertHTMLToRtf
// makes of the whole tree: the writer walks the tree as they do, stopping
// where the parser cuts and going on from there at the next cut. A
// document whose stream falls back is parsed again and written whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "convert/html_parser.h"
#include "convert/html_rtf_visitor.h"
#include "convert/html_text_visitor.h"
#include "foundation/ref_string.h"

namespace vl {

class CHTMLStreamWriter final : public CHTMLStream {
 public:
  enum class Output { kText, kRtf };

  // codePage, cellSeparator (kept by pointer: it must outlive the writer)
  // and options are those of ConvertHTMLToText (options unused for RTF) or
  // ConvertHTMLToRtf.
  CHTMLStreamWriter(Output output, int32_t codePage, const char16_t* cellSeparator,
                    int32_t options);
  CHTMLStreamWriter(const CHTMLStreamWriter&) = delete;
  CHTMLStreamWriter& operator=(const CHTMLStreamWriter&) = delete;
  ~CHTMLStreamWriter();

  // Parses as CHTMLParser::Parse does and answers as it does, writing while
  // it reads; a stream that falls back is dropped and the bytes are parsed
  // again with no stream.
  int32_t Parse(CHTMLParser& parser, int32_t codePage, const void* bytes, size_t length);
  // out := the text or RTF document of what the last Parse read; answers as
  // ConvertHTMLToText or ConvertHTMLToRtf would (0 only when memory ran out).
  int32_t Finish(const CHTMLParser& parser, CRefString& out);
  // Parses of this writer that fell back.
  int32_t FallBacks() const { return m_fallBacks; }

  bool WriteUpTo(const CHTMLParser& parser, CHTMLNode* stop) override;
  void ForgetWritten(const CHTMLContainer* body) override;

 private:
  void Start(const CHTMLParser& parser);
  void Drop();

  Output m_output;
  int32_t m_codePage;
  const char16_t* m_cellSeparator;
  int32_t m_options;
  int32_t m_fallBacks = 0;
  // The writers as the leaves they are here, which the writer holds itself.
  class TextWriter final : public CHTMLTextVisitor {
    using CHTMLTextVisitor::CHTMLTextVisitor;
  };
  class RtfWriter final : public CHTMLRtfVisitor {
    using CHTMLRtfVisitor::CHTMLRtfVisitor;
  };
  std::optional<TextWriter> m_text;
  std::optional<RtfWriter> m_rtf;
  CHTMLTextVisitor* m_visitor = nullptr;  // the one made, once writing began
};

}  // namespace vl
