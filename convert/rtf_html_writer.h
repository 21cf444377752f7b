// CRtfHtmlWriter: the RTF-to-HTML writer. Its base interprets the RTF; this
// class owns the output. Every piece of markup and text goes into a tag
// tree; at the end of the document the tree drops its empty elements,
// merges adjacent equal ones and is serialised as UTF-16 into a memory
// stream, whose text becomes the result: an HTML body fragment, without
// html, head or body elements.
//
// Use: construct, add to a CRtfTextTokenizer as its sink, optionally
// SetAnsiText, run the tokenizer's Begin, Run and End, read GetResultText.
// One writer serves one conversion; writers share nothing.
#pragma once
#include <cstdint>
#include <string>

#include "convert/html_tag_tree.h"
#include "convert/rtf_html_writer_base.h"
#include "foundation/memory_stream.h"
#include "foundation/plain_string.h"

namespace vl {

class CRtfHtmlWriter : public CRtfHtmlWriterBase, public IRtfTextRunSink {
 public:
  CRtfHtmlWriter();
  ~CRtfHtmlWriter() override;

  int32_t OnChar(int32_t ch) override;
  // Table rows read as lines of text: "\cell" and "\nestcell" write what
  // "\tab" writes, "\row" and "\nestrow" end the line as "\par" does; every
  // other word goes to the base. (A sink that lays tables out handles these
  // words itself.)
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  // A run of text: once the first byte has opened what it needs (paragraph,
  // tabs, format), it and the bytes that follow need nothing more and are
  // escaped together into the waiting text. A class derived from this one keeps its
  // own per-character operations: it gets the run byte by byte.
  int32_t OnTextRun(const uint8_t* bytes, int32_t count) override;
  // Closes the last paragraph, tidies and serialises the tag tree and takes
  // the text of the stream as the result. The tree is emptied then: the
  // result is all that is kept.
  int32_t End() override;
  // Adds the piece to the tag tree (a text waits for the next tag, so that
  // a run of text goes in as one piece); 0 (and from then on always 0, with
  // no result at the end) when memory ran out.
  int32_t WriteText(const char16_t* text) override;
  // The tag goes into the tree with its key, so that a tag made again costs
  // no reading of its text (a class derived from this one gets WriteText).
  int32_t WriteKeptTag(const char16_t* tag, HtmlTagKey& key) override;
  // Tabs, dashes and line breaks stand for one character of the RTF text:
  // they are counted, and written only inside the range.
  int32_t WriteCountedText(const char16_t* text) override;

  // The HTML text after the end of the document; "" before or on failure.
  virtual const char16_t* GetResultText() const;

  // Asked before the parse: End tidies the tag tree and keeps it instead
  // of serialising it, for a reader that takes the tree itself; there is
  // then no result text.
  void KeepTreeAtEnd() { m_keepTree = true; }
  // The tidied tree kept by End, or null (not asked for, not ended, or
  // memory ran out while writing).
  const CHtmlTagTree* KeptTree() const { return m_keepTree && m_ended && !m_failed ? &tree : nullptr; }
  // Asked before the parse, with KeepTreeAtEnd: the finished segments of
  // the document go to sink as the tree is built (see
  // CHtmlTagTree::SetSegmentSink), and the tree kept at the end is the
  // rest, tidied.
  void StreamSegmentsTo(IHtmlTagSegmentSink* sink, size_t minNodes = CHtmlTagTree::kSegmentNodes) {
    tree.SetSegmentSink(sink, minNodes);
  }
  // Asked before the parse: the document is large (see
  // CHtmlTagTree::ExpectLargeDocument).
  void ExpectLargeDocument() { tree.ExpectLargeDocument(); }
  // A new memory stream for the output; the range becomes the whole text.
  virtual void ResetOutput();
  // Whether the character at the current position is written.
  virtual bool IsInRange() const;
  // result := the stream's text up to its first zero.
  virtual void TakeStreamText();

 protected:
  CMemoryStream* stream = nullptr;  // one reference of the writer's own
  CPlainString result;
  uint32_t position = 0;            // characters offered so far
  uint32_t rangeStart = 0;
  int32_t rangeLimited = 0;
  uint32_t rangeLength = 0;
  CHtmlTagTree tree;

 private:
  void ReleaseStream();
  // Serialises the tidied tree through output into result's buffer.
  bool SerialiseIntoResult();
  // WriteText of a piece other than one character of text.
  int32_t WritePiece(const char16_t* text);
  // The waiting text into the tree; false once memory ran out.
  bool FlushRun();
  // Whether the bytes after this one can be escaped together: nothing is
  // pending before them and every one of them is written as it comes.
  bool TakesRestOfRun(int32_t count);

  // Text pieces since the last tag, added to the tree together.
  static constexpr size_t kRunFlush = 4096;
  std::u16string m_run;

  bool m_failed = false;
  bool m_keepTree = false;
  bool m_ended = false;
};

}  // namespace vl
