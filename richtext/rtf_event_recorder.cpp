/*
 * Turns the tokenizer's callbacks into text lines, which Add appends to m_events while recording
 * is on. SetState supplies the live state, and the control word and symbol handlers write into it
 * to choose how the following input is read. Until a state is given, or with readings off, those
 * handlers only record. Several answers come from the options, so a caller can try other replies
 * without a new sink.
 */
#include "richtext/rtf_event_recorder.h"

#include <cstdio>
#include <cstring>

namespace vl {

namespace {

std::string Printable(const char16_t* text) {
  std::string out;
  for (; text != nullptr && *text != 0; ++text) {
    char16_t c = *text;
    char buf[16];
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else if (c >= 0xFF80) {
      // Only the low byte is kept: 0xFFE9 becomes \xE9.
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c & 0xFF));
      out += buf;
    } else {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

}  // namespace

std::string CRtfEventRecorder::Text() const {
  std::string out;
  for (const std::string& e : m_events) {
    out += e;
    out.push_back('\n');
  }
  return out;
}

int32_t CRtfEventRecorder::Begin() {
  Add("begin");
  return m_options.beginAnswer;
}

int32_t CRtfEventRecorder::End() {
  Add("end");
  return 1;
}

int32_t CRtfEventRecorder::SetState(RtfState* state) {
  // The pointer is kept, not a copy, so later mode changes reach the caller's own state.
  m_state = state;
  Add("state");
  return 1;
}

int32_t CRtfEventRecorder::OnChar(int32_t ch) {
  // Testing here spares building a string that Add would drop.
  if (m_options.record) Add("char " + std::to_string(ch));
  return m_options.charAnswer;
}

int32_t CRtfEventRecorder::BeforeChar() {
  if (m_options.record) Add("before");
  return 1;
}

int32_t CRtfEventRecorder::OnControlSymbol(int32_t ch) {
  char buf[32];
  // The space is excluded as well and appears as \x20; a carriage return appears as \x0D.
  if (ch > 0x20 && ch < 0x7F)
    std::snprintf(buf, sizeof buf, "symbol %c", static_cast<char>(ch));
  else
    std::snprintf(buf, sizeof buf, "symbol \\x%02X", static_cast<unsigned>(ch & 0xFF));
  Add(buf);
  if (m_options.readings && ch == '\'' && m_state != nullptr) {
    m_state->mode = kRtfModeSpecial;
    m_state->specialId = kRtfSpecialHexChar;
  }
  return m_options.symbolAnswer;
}

int32_t CRtfEventRecorder::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  if (m_options.record)
    Add(std::string("word ") + name + " " + std::to_string(parameter) + " " + std::to_string(hasParameter));
  if (!m_options.readings || m_state == nullptr) return kRtfWordDone;
  RtfState& s = *m_state;
  if (std::strcmp(name, "fonttbl") == 0) {
    s.mode = kRtfModeNormal;
    s.specialId = kRtfSpecialFontTable;
  } else if (std::strcmp(name, "f") == 0 && s.specialId == kRtfSpecialFontTable) {
    // Outside the font table "\f" leaves the state alone, since specialId must already have been
    // set by "fonttbl".
    s.mode = kRtfModeSpecial;
  } else if (std::strcmp(name, "colortbl") == 0) {
    s.mode = kRtfModeSpecial;
    s.specialId = kRtfSpecialColorTable;
  } else if (std::strcmp(name, "pict") == 0) {
    s.mode = kRtfModeSpecial;
    s.specialId = kRtfSpecialPicture;
  } else if (std::strcmp(name, "field") == 0) {
    s.fieldMark = kRtfFieldGroup;
  } else if (std::strcmp(name, "fldinst") == 0) {
    s.fieldMark = kRtfFieldInstruction;
    s.mode = kRtfModeSpecial;
  } else if (std::strcmp(name, "fldrslt") == 0) {
    s.fieldMark = kRtfFieldResult;
    // Undoes the special mode that "fldinst" may have left in this state.
    s.mode = kRtfModeNormal;
  }
  return kRtfWordDone;
}

int32_t CRtfEventRecorder::OnGroupEnd(const RtfState* restored) {
  Add(restored != nullptr ? "group-end" : "group-end null");
  return m_options.groupEndAnswer;
}

int32_t CRtfEventRecorder::OnColorTableEntryEnd() {
  Add("color-entry");
  return 1;
}

int32_t CRtfEventRecorder::OnFontTableEntryEnd(const char16_t* text) {
  Add("font-entry " + Printable(text));
  return 1;
}

int32_t CRtfEventRecorder::OnHyperlink(const char16_t* target) {
  Add("hyperlink " + Printable(target));
  return 1;
}

int32_t CRtfEventRecorder::OnPictureData(const char* data, int32_t length, int64_t position) {
  (void)data;
  // The bytes themselves are not recorded, only their count and position.
  Add("picture " + std::to_string(length) + " " + std::to_string(position));
  return 1;
}

}  // namespace vl
