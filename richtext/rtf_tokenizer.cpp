#include "richtext/rtf_tokenizer.h"

#include <cstring>
#include <new>

namespace vl {

namespace {

constexpr uint8_t kCR = 13;
constexpr uint8_t kLF = 10;

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
// The bytes that end a run of text in normal mode.
bool IsRunEnd(uint8_t c) { return c == '\\' || c == '{' || c == '}'; }
// The longest run handed over in one call; a longer text comes in several.
constexpr size_t kMaxRunBytes = size_t{1} << 30;

// The first byte from p on (before end) that ends a run, or end. Eight
// bytes are looked at together: a byte equal to one of the three has a zero
// in the exclusive-or with that byte repeated.
const uint8_t* FindRunEnd(const uint8_t* p, const uint8_t* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (hasZero(word ^ (kOnes * '\\')) | hasZero(word ^ (kOnes * '{')) | hasZero(word ^ (kOnes * '}'))) break;
    p += 8;
  }
  while (p != end && !IsRunEnd(*p)) ++p;
  return p;
}

int HexValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A byte as the collected text holds it: widened with its sign, so that
// 0x80-0xFF become U+FF80-U+FFFF. Consumers take the low byte back.
char16_t Widen(uint8_t b) { return static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(b))); }

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

const char* RtfFailName(RtfFail reason) {
  switch (reason) {
    case RtfFail::None: return "None";
    case RtfFail::NoInput: return "NoInput";
    case RtfFail::BeginRefused: return "BeginRefused";
    case RtfFail::NotBegun: return "NotBegun";
    case RtfFail::ReadError: return "ReadError";
    case RtfFail::WordTooLong: return "WordTooLong";
    case RtfFail::ParameterTooLong: return "ParameterTooLong";
    case RtfFail::WordUnclaimed: return "WordUnclaimed";
    case RtfFail::WordRefused: return "WordRefused";
    case RtfFail::SymbolRefused: return "SymbolRefused";
    case RtfFail::CharUnconsumed: return "CharUnconsumed";
    case RtfFail::GroupEndRefused: return "GroupEndRefused";
    case RtfFail::TooDeep: return "TooDeep";
    case RtfFail::OutOfMemory: return "OutOfMemory";
    case RtfFail::TooLarge: return "TooLarge";
  }
  return "Unknown";
}

CRtfTokenizer::CRtfTokenizer() = default;
CRtfTokenizer::~CRtfTokenizer() = default;

bool CRtfTokenizer::AddSink(IRtfSink* sink) {
  if (sink == nullptr) return false;
  for (IRtfSink* s : m_sinks)
    if (s == sink) return true;
  try {
    m_sinks.push_back(sink);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (m_sinks.size() == 1) m_runSink = dynamic_cast<IRtfTextRunSink*>(sink);
  return true;
}

int32_t RtfTextRunByChars(IRtfSink& sink, const uint8_t* bytes, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') sink.BeforeChar();
    if (sink.OnChar(bytes[i]) == 0) return i;
  }
  return count;
}

bool CRtfTokenizer::Fail(RtfFail reason) {
  if (m_fail == RtfFail::None) {
    m_fail = reason;
    const uint64_t read = Position();
    m_failOffset = read > 0 ? read - 1 : 0;
  }
  return false;
}

bool CRtfTokenizer::InputEnded() {
  // A truncated text ends like one whose groups are left open: what was read
  // stands, and the unfinished word, symbol or destination is dropped. The
  // caller answers with this, and the main loop then finds the input's end.
  return m_readFailed ? Fail(RtfFail::ReadError) : true;
}

bool CRtfTokenizer::Room(size_t bytesWanted) const { return bytesWanted <= m_memoryLimit; }

int32_t CRtfTokenizer::Begin() {
  m_fail = RtfFail::None;
  m_failOffset = 0;
  m_begun = false;
  if (!InputExists() || !OpenInput()) {
    Fail(RtfFail::NoInput);
    return 0;
  }
  for (IRtfSink* sink : m_sinks) {
    if (sink->Begin() == 0) {
      CloseInput();
      Fail(RtfFail::BeginRefused);
      return 0;
    }
  }
  m_groupStartCopy = InitialRtfState();
  m_live = m_groupStartCopy;
  for (IRtfSink* sink : m_sinks) sink->SetState(&m_live);
  m_begun = true;
  return 1;
}

int32_t CRtfTokenizer::End() {
  m_begun = false;
  CloseInput();
  for (IRtfSink* sink : m_sinks) sink->End();
  return 1;
}

int32_t CRtfTokenizer::Run() {
  if (!m_begun) {
    Fail(RtfFail::NotBegun);
    return 0;
  }
  try {
    if (AtInputEnd()) return 1;
    for (;;) {
      uint8_t b;
      if (!ReadByte(b)) return Fail(RtfFail::ReadError);
      bool ok = true;
      switch (b) {
        case '\\':
          ok = Backslash();
          SetBoth(&RtfState::groupStart, 0);
          if (m_fontHexDigits < 0 && !m_fontEscape) ClearCollected();
          m_fontEscape = false;
          break;
        case '{':
          // A hexadecimal character still waiting for its digits ends here:
          // the brace is no digit, and the enclosing group must not inherit
          // the pending reading.
          if (m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialHexChar) EndHexChar();
          m_fontHexDigits = -1;
          // A group inside a font-table entry ("{\*\falt ...}") does not
          // cut the entry's name: the text read so far waits for the group
          // to close.
          if (m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialFontTable && !m_collected.empty())
            ok = KeepFontName();
          ok = ok && SaveState();
          SetBoth(&RtfState::groupStart, 1);
          ClearCollected();
          break;
        case '}':
          m_fontHexDigits = -1;
          ok = EndGroup();
          ClearCollected();
          if (ok && !m_keptFontNames.empty() && m_keptFontNames.back().level == m_saved.size())
            RestoreFontName();
          if (m_saved.empty()) return 1;
          break;
        default:
          if (m_live.mode == kRtfModeNormal) {
            ok = TextRun(b);
          } else if (m_live.mode == kRtfModeSpecial) {
            ok = SpecialByte(b);
          } else {
            // Skip mode: drop this byte and every plain byte after it.
            while (m_cur != m_end && *m_cur != '\\' && *m_cur != '{' && *m_cur != '}') ++m_cur;
          }
          SetBoth(&RtfState::groupStart, 0);
          break;
      }
      if (!ok) return 0;
      if (AtInputEnd()) return 1;
    }
  } catch (const std::bad_alloc&) {
    return Fail(RtfFail::OutOfMemory);
  }
}

bool CRtfTokenizer::TextRun(uint8_t b) {
  // Plain text bytes follow each other without going back through the main
  // dispatch, as long as the sinks leave the state in normal mode.
  if (m_sinks.size() != 1) {
    for (;;) {
      if (!TextByte(b)) return false;
      SetBoth(&RtfState::groupStart, 0);
      if (m_cur == m_end || m_live.mode != kRtfModeNormal) return true;
      uint8_t next = *m_cur;
      if (next == '\\' || next == '{' || next == '}') return true;
      ++m_cur;
      b = next;
    }
  }
  if (m_runSink != nullptr) {
    // The sink takes the text up to the next backslash or brace in one call.
    const uint8_t* const start = m_cur - 1;
    const uint8_t* const limit =
        static_cast<size_t>(m_end - start) > kMaxRunBytes ? start + kMaxRunBytes : m_end;
    const uint8_t* const stop = FindRunEnd(m_cur, limit);
    const int32_t count = static_cast<int32_t>(stop - start);  // within one window
    const int32_t taken = m_runSink->OnTextRun(start, count);
    m_live.groupStart = 0;
    m_groupStartCopy.groupStart = 0;
    if (taken < count) {
      m_cur = start + (taken < 0 ? 0 : taken) + 1;
      return Fail(RtfFail::CharUnconsumed);
    }
    m_cur = stop;
    return true;
  }
  // One sink: the common case, kept tight (the cursor lives in a register;
  // sinks never see it).
  IRtfSink* sink = m_sinks.front();
  const uint8_t* cur = m_cur;
  const uint8_t* const end = m_end;
  for (;;) {
    if (b != kCR && b != kLF) sink->BeforeChar();
    if (sink->OnChar(b) == 0) {
      m_cur = cur;
      return Fail(RtfFail::CharUnconsumed);
    }
    m_live.groupStart = 0;
    m_groupStartCopy.groupStart = 0;
    if (cur == end || m_live.mode != kRtfModeNormal) break;
    uint8_t next = *cur;
    if (next == '\\' || next == '{' || next == '}') break;
    ++cur;
    b = next;
  }
  m_cur = cur;
  return true;
}

bool CRtfTokenizer::TextByte(uint8_t b) {
  if (b != kCR && b != kLF)
    for (IRtfSink* sink : m_sinks) sink->BeforeChar();
  for (IRtfSink* sink : m_sinks)
    if (sink->OnChar(b) != 0) return true;
  return Fail(RtfFail::CharUnconsumed);
}

bool CRtfTokenizer::KeepFontName() {
  if (!Room((m_keptFontNames.size() + 1) * sizeof(KeptFontName) + m_collected.size() * sizeof(char16_t) +
            m_saved.size() * sizeof(RtfState)))
    return Fail(RtfFail::OutOfMemory);
  m_keptFontNames.push_back({m_saved.size(), std::move(m_collected), m_quotes});
  m_collected.clear();
  return true;
}

void CRtfTokenizer::RestoreFontName() {
  KeptFontName& kept = m_keptFontNames.back();
  m_collected = std::move(kept.text);
  m_quotes = kept.quotes;
  m_keptFontNames.pop_back();
}

bool CRtfTokenizer::SaveState() {
  if (m_saved.size() >= static_cast<size_t>(kRtfMaxOpenGroups)) return Fail(RtfFail::TooDeep);
  if (!Room((m_saved.size() + 1) * sizeof(RtfState))) return Fail(RtfFail::OutOfMemory);
  m_groupStartCopy = m_live;
  m_saved.push_back(m_groupStartCopy);
  m_live.depth += 1;
  return true;
}

bool CRtfTokenizer::EndGroup() {
  const RtfState* top = m_saved.empty() ? nullptr : &m_saved.back();
  bool refused = false;
  for (IRtfSink* sink : m_sinks) {
    if (sink->OnGroupEnd(top) == 0) {
      refused = true;
      break;
    }
  }
  if (!refused && top != nullptr) {
    m_groupStartCopy = *top;
    m_saved.pop_back();
    m_live = m_groupStartCopy;
    return true;
  }
  m_live = m_groupStartCopy;
  // A refusal with no group open ends the run with success in Run.
  return refused && top != nullptr ? Fail(RtfFail::GroupEndRefused) : false;
}

bool CRtfTokenizer::Backslash() {
  // The pending hexadecimal character ends at a backslash too: its digits
  // never came, and the sequence that follows must be read as what it is.
  if (m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialHexChar) EndHexChar();
  // The same for a hexadecimal character of a font name: it is dropped.
  m_fontHexDigits = -1;
  uint8_t c;
  if (!ReadByte(c)) return InputEnded();
  if (IsLetter(c)) return ControlWord(c);
  return ControlSymbol(c);
}

bool CRtfTokenizer::ControlWord(uint8_t first) {
  char name[kRtfMaxWordLetters + 1];
  int32_t letters = 0;
  name[letters++] = static_cast<char>(first);
  uint8_t c;
  for (;;) {
    if (!ReadByte(c)) return InputEnded();
    if (!IsLetter(c)) break;
    if (letters == kRtfMaxWordLetters) return Fail(RtfFail::WordTooLong);
    name[letters++] = static_cast<char>(c);
  }
  name[letters] = 0;

  int32_t parameter = 0;
  int32_t hasParameter = 0;
  if (c == ' ') {
    // The delimiter is consumed.
  } else if (c == '-' || IsDigit(c)) {
    hasParameter = 1;
    bool negative = c == '-';
    int64_t value = negative ? 0 : c - '0';
    int32_t chars = 1;
    for (;;) {
      if (!ReadByte(c)) return InputEnded();
      if (!IsDigit(c)) break;
      if (chars == kRtfMaxParameterChars) return Fail(RtfFail::ParameterTooLong);
      ++chars;
      value = value * 10 + (c - '0');  // at most 12 digits: no overflow in 64 bits
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    parameter = static_cast<int32_t>(value);
    if (c != ' ') PutBack();
  } else {
    PutBack();
  }

  if (m_live.mode == kRtfModeSkip) {
    if (letters == 3 && std::memcmp(name, "bin", 3) == 0 && hasParameter) return SkipBinary(parameter);
    return true;
  }
  if (!DispatchWord(name, parameter, hasParameter)) return false;
  // "\binN" is followed by N bytes of raw data, which must never be read as
  // braces, backslashes or text.
  if (letters == 3 && std::memcmp(name, "bin", 3) == 0 && hasParameter) return SkipBinary(parameter);
  return true;
}

bool CRtfTokenizer::DispatchWord(const char* name, int32_t parameter, int32_t hasParameter) {
  for (IRtfSink* sink : m_sinks) {
    int32_t answer = sink->OnControlWord(name, parameter, hasParameter);
    if (answer == kRtfWordNotMine) continue;
    switch (answer) {
      case kRtfWordNewLevel: {
        int32_t groupStart = m_live.groupStart;
        if (!SaveState()) return false;
        m_live.groupStart = groupStart;
        m_groupStartCopy = m_live;
        return true;
      }
      case kRtfWordSkipGroup:
        SetBoth(&RtfState::mode, kRtfModeSkip);
        return true;
      case kRtfWordStop:
        return Fail(RtfFail::WordRefused);
      default:
        return true;
    }
  }
  return Fail(RtfFail::WordUnclaimed);
}

bool CRtfTokenizer::ControlSymbol(uint8_t c) {
  if (m_live.mode == kRtfModeSkip || m_groupStartCopy.fieldMark == kRtfFieldGroup) return true;
  if (c == '*') return SkipDestination();
  bool inFontName = c == '\'' && m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialFontTable;
  for (IRtfSink* sink : m_sinks)
    if (sink->OnControlSymbol(c) == 0) return Fail(RtfFail::SymbolRefused);
  if ((c == '{' || c == '}' || c == '\\') && m_live.mode == kRtfModeSpecial &&
      m_live.specialId == kRtfSpecialFontTable) {
    // An escaped brace or backslash is part of the font name: it is
    // collected, and the text before it stays.
    m_fontEscape = true;
    return CollectByte(c);
  }
  if (inFontName && m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialHexChar) {
    // A hexadecimal character inside a font name ("\'82\'6c..." as word
    // processors write names outside ASCII) belongs to the name: its byte is
    // collected with the entry's text and the font-table reading goes on.
    SetBoth(&RtfState::specialId, kRtfSpecialFontTable);
    m_fontHexDigits = 0;
  }
  return true;
}

bool CRtfTokenizer::SkipDestination() {
  // Braces are counted from 1 until the group of the destination closes; the
  // final closing brace is put back for the main loop. Escaped braces and
  // backslashes are text, and the data of "\binN" is skipped unread.
  int64_t count = 1;
  uint8_t c;
  for (;;) {
    if (!ReadByte(c)) return InputEnded();
    if (c == '{') {
      ++count;
    } else if (c == '}') {
      if (--count == 0) {
        PutBack();
        return true;
      }
    } else if (c == '\\') {
      if (!ReadByte(c)) return InputEnded();
      if (c != 'b') continue;
      // Possibly "\binN".
      if (!ReadByte(c)) return InputEnded();
      if (c != 'i') {
        PutBack();
        continue;
      }
      if (!ReadByte(c)) return InputEnded();
      if (c != 'n') {
        PutBack();
        continue;
      }
      if (!ReadByte(c)) return InputEnded();
      if (!IsDigit(c)) {
        PutBack();
        continue;
      }
      int64_t n = c - '0';
      int32_t chars = 1;
      for (;;) {
        if (!ReadByte(c)) return InputEnded();
        if (!IsDigit(c)) break;
        if (chars < kRtfMaxParameterChars) n = n * 10 + (c - '0');
        ++chars;
      }
      if (c != ' ') PutBack();
      if (n > INT32_MAX) n = INT32_MAX;
      uint64_t remaining = m_size - Position();
      if (static_cast<uint64_t>(n) > remaining) n = static_cast<int64_t>(remaining);
      int32_t savedMode = m_live.mode;
      m_live.mode = kRtfModeSkip;
      bool ok = SkipBinary(n);
      m_live.mode = savedMode;
      if (!ok) return false;
    }
  }
}

bool CRtfTokenizer::SkipBinary(int64_t count) {
  if (count <= 0) return true;
  uint64_t remaining = m_size - Position();
  uint64_t n = static_cast<uint64_t>(count) < remaining ? static_cast<uint64_t>(count) : remaining;
  if (n == 0) return true;
  bool deliver = m_live.mode == kRtfModeSpecial && m_live.specialId == kRtfSpecialPicture;
  uint64_t position = Position() + 1;
  if (deliver) {
    if (n * 2 > m_pictureLimit) return Fail(RtfFail::TooLarge);
    if (!Room(n * 2 + 1)) return Fail(RtfFail::OutOfMemory);
    m_picture.clear();
    m_picture.reserve(n * 2);
  }
  while (n > 0) {
    if (m_cur == m_end && !NextWindow()) return Fail(RtfFail::ReadError);
    size_t avail = static_cast<size_t>(m_end - m_cur);
    size_t take = n < avail ? static_cast<size_t>(n) : avail;
    if (deliver) {
      for (size_t i = 0; i < take; ++i) {
        m_picture.push_back(kHexDigits[m_cur[i] >> 4]);
        m_picture.push_back(kHexDigits[m_cur[i] & 15]);
      }
    }
    m_cur += take;
    n -= take;
  }
  return deliver ? DeliverPicture(position) : true;
}

void CRtfTokenizer::EndHexChar() {
  ClearCollected();
  SetBoth(&RtfState::mode, kRtfModeNormal);
  SetBoth(&RtfState::specialId, kRtfSpecialNone);
}

bool CRtfTokenizer::CollectByte(uint8_t b) {
  if (!Room((m_collected.size() + 1) * sizeof(char16_t) + m_saved.size() * sizeof(RtfState)))
    return Fail(RtfFail::OutOfMemory);
  m_collected.push_back(Widen(b));
  if (b == '"') ++m_quotes;
  return true;
}

bool CRtfTokenizer::SpecialByte(uint8_t b) {
  if (b == 0) return true;
  if (m_fontHexDigits >= 0) return FontNameHexDigit(b);
  int32_t id = m_live.specialId;
  if (id != kRtfSpecialPicture && !CollectByte(b)) return false;
  switch (id) {
    case kRtfSpecialColorTable:
      if (b == ';')
        for (IRtfSink* sink : m_sinks) sink->OnColorTableEntryEnd();
      break;
    case kRtfSpecialFontTable:
      if (b == ';') {
        for (IRtfSink* sink : m_sinks) sink->OnFontTableEntryEnd(m_collected.c_str());
        // The next entry's text starts after this semicolon, also when no
        // backslash or brace comes between two entries.
        ClearCollected();
      }
      break;
    case kRtfSpecialPicture:
      if (HexValue(b) >= 0 && !PictureData(b)) return false;
      break;
    case kRtfSpecialHexChar:
      if (m_collected.size() == 2) {
        int hi = HexValue(m_collected[0]);
        int lo = HexValue(m_collected[1]);
        int32_t value = hi >= 0 && lo >= 0 ? hi * 16 + lo : '?';
        for (IRtfSink* sink : m_sinks) sink->BeforeChar();
        for (IRtfSink* sink : m_sinks) sink->OnChar(value);
        EndHexChar();
      }
      break;
    default:
      break;
  }
  if (b == '"') HyperlinkRule();
  return true;
}

bool CRtfTokenizer::FontNameHexDigit(uint8_t b) {
  m_fontHex[m_fontHexDigits++] = b;
  if (m_fontHexDigits < 2) return true;
  m_fontHexDigits = -1;
  int hi = HexValue(m_fontHex[0]);
  int lo = HexValue(m_fontHex[1]);
  return CollectByte(hi >= 0 && lo >= 0 ? static_cast<uint8_t>(hi * 16 + lo) : '?');
}

void CRtfTokenizer::HyperlinkRule() {
  static constexpr char16_t kPrefix[] = u"HYPERLINK ";
  constexpr size_t kPrefixLength = sizeof(kPrefix) / sizeof(char16_t) - 1;
  if (m_groupStartCopy.fieldMark != kRtfFieldInstruction || m_quotes != 2) return;
  if (m_collected.compare(0, kPrefixLength, kPrefix) != 0) return;
  size_t open = m_collected.find(u'"');
  size_t close = m_collected.find(u'"', open + 1);
  std::u16string target = m_collected.substr(open + 1, close - open - 1);
  for (IRtfSink* sink : m_sinks) sink->OnHyperlink(target.c_str());
}

bool CRtfTokenizer::PictureData(uint8_t first) {
  // The data runs from this digit up to the next closing brace, which is
  // left for the main loop; at the end of the input it ends there.
  uint64_t position = Position();
  m_picture.clear();
  m_picture.push_back(static_cast<char>(first));
  for (;;) {
    if (m_cur == m_end && !NextWindow()) {
      if (m_readFailed) return Fail(RtfFail::ReadError);
      break;
    }
    size_t avail = static_cast<size_t>(m_end - m_cur);
    const void* brace = std::memchr(m_cur, '}', avail);
    size_t take = brace ? static_cast<size_t>(static_cast<const uint8_t*>(brace) - m_cur) : avail;
    if (m_picture.size() + take > m_pictureLimit) return Fail(RtfFail::TooLarge);
    if (!Room(m_picture.size() + take + 1)) return Fail(RtfFail::OutOfMemory);
    m_picture.append(reinterpret_cast<const char*>(m_cur), take);
    m_cur += take;
    if (brace) break;
  }
  return DeliverPicture(position);
}

bool CRtfTokenizer::DeliverPicture(uint64_t position) {
  int32_t length = static_cast<int32_t>(m_picture.size());
  for (IRtfSink* sink : m_sinks)
    sink->OnPictureData(m_picture.c_str(), length, static_cast<int64_t>(position));
  // The data is released with the picture; a large one does not stay.
  std::string().swap(m_picture);
  return true;
}

}  // namespace vl
