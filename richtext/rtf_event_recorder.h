// A sink that records what the tokenizer reports, one event a line, for the
// diagnostics that show RTF as the tokenizer sees it and for tests.
//
// It claims every control word and consumes every byte. By default it also
// switches the tokenizer into the readings a real writer asks for, so that
// hexadecimal characters, table entries, field instructions and picture
// data show up as such: "\'" takes hexadecimal mode, "fonttbl" and "\f"
// inside it the font table, "colortbl" the colour table, "pict" picture
// data, "field", "fldinst" and "fldrslt" the field marks.
//
// Lines: "begin", "state", "word NAME PARAM HAS", "symbol C", "before",
// "char CODE", "group-end" (or "group-end null"), "color-entry",
// "font-entry TEXT", "hyperlink TARGET", "picture LENGTH POSITION", "end".
// Text outside printable ASCII is written as \xHH (a byte widened by the
// tokenizer) or \uXXXX.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "richtext/rtf_sink.h"

namespace vl {

class CRtfEventRecorder : public IRtfSink {
 public:
  struct Options {
    bool readings = true;        // switch into the readings named above
    bool record = true;          // keep the event lines
    int32_t beginAnswer = 1;
    int32_t charAnswer = 1;
    int32_t symbolAnswer = 1;
    int32_t groupEndAnswer = 1;
  };

  CRtfEventRecorder() = default;
  explicit CRtfEventRecorder(const Options& options) : m_options(options) {}

  const std::vector<std::string>& Events() const { return m_events; }
  // The events joined, one a line.
  std::string Text() const;
  RtfState* LiveState() const { return m_state; }

  int32_t Begin() override;
  int32_t SetOutputFileName(const char16_t*) override { return 1; }
  int32_t OnChar(int32_t ch) override;
  int32_t OnUnicodeChar(char16_t) override { return 1; }
  int32_t End() override;
  int32_t OnControlSymbol(int32_t ch) override;
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  int32_t SetState(RtfState* state) override;
  int32_t OnGroupEnd(const RtfState* restored) override;
  int32_t OnColorTableEntryEnd() override;
  int32_t OnFontTableEntryEnd(const char16_t* text) override;
  int32_t SetBackgroundColor(int32_t) override { return 1; }
  int32_t OnHyperlink(const char16_t* target) override;
  int32_t BeforeChar() override;
  int32_t WriteMarkup(const char16_t*) override { return 1; }
  int32_t OnPictureData(const char* data, int32_t length, int64_t position) override;

 private:
  void Add(std::string line) {
    if (m_options.record) m_events.push_back(std::move(line));
  }

  Options m_options;
  RtfState* m_state = nullptr;
  std::vector<std::string> m_events;
};

}  // namespace vl
