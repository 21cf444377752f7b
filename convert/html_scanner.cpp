#include "convert/html_scanner.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "convert/html_memory_reader.h"

namespace vl {

namespace {

// Byte classes of the token language.
enum : uint8_t {
  kNameStart = 1,  // ASCII letters and digits, # - _ |, and E0 E8 E9 (à è é in Latin-1)
  kNameChar = 2,   // a name start or "/"
  kTagRun = 4,     // what may follow the "<" of a tag: ! / letters |
  kTextStop = 8,   // ends a text run: < > and the zero byte
  kValueEnd = 16,  // ends an unquoted value: TAB CR LF blank \ A0 and the zero byte
};

struct ByteClasses {
  uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (int c = 'a'; c <= 'z'; ++c) of[c] = kNameStart | kNameChar | kTagRun;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = kNameStart | kNameChar | kTagRun;
    for (int c = '0'; c <= '9'; ++c) of[c] = kNameStart | kNameChar;
    for (int c : {int{'#'}, int{'-'}, int{'_'}, 0xE0, 0xE8, 0xE9}) of[c] = kNameStart | kNameChar;
    of[int{'|'}] = kNameStart | kNameChar | kTagRun;
    of[int{'/'}] = kNameChar | kTagRun;
    of[int{'!'}] = kTagRun;
    of[int{'<'}] = kTextStop;
    of[int{'>'}] = kTextStop;
    of[0] = kTextStop | kValueEnd;
    for (int c : {int{'\t'}, int{'\r'}, int{'\n'}, int{' '}, int{'\\'}, 0xA0}) of[c] = kValueEnd;
  }
};
constexpr ByteClasses kClasses;

// c is a byte or -1 (end of input), which belongs to no class.
inline bool Is(int c, uint8_t cls) { return c >= 0 && (kClasses.of[c] & cls) != 0; }

const char kNoText[1] = {0};

}  // namespace

CHTMLScanner::CHTMLScanner(CMemoryReader* input) : m_input(input), m_tokenText(kNoText) {}

CHTMLScanner::~CHTMLScanner() { std::free(m_buffer); }

void CHTMLScanner::Restart(CMemoryReader* input) {
  m_input = input;
  m_condition = INITIAL;
  m_tokenText = kNoText;
  m_tokenLength = 0;
  m_start = m_pos = m_end = 0;
  m_base = 0;
  m_atEnd = false;
  m_giveBackEnd = 0;
  m_holding = false;
}

size_t CHTMLScanner::ReadInput(char* destination, size_t n) {
  return m_input != nullptr ? m_input->Read(destination, n) : 0;
}

void CHTMLScanner::AddLines(size_t lines) {
  const size_t room = static_cast<size_t>(INT32_MAX - (m_lineNumber < 0 ? 0 : m_lineNumber));
  m_lineNumber = lines >= room ? INT32_MAX : m_lineNumber + static_cast<int32_t>(lines);
}

void CHTMLScanner::Grow() {
  size_t capacity;
  if (m_capacity == 0) {
    capacity = kInitialBufferSize;
  } else if (m_capacity <= (SIZE_MAX - 2) / 2) {
    capacity = m_capacity * 2;
  } else {
    capacity = m_capacity + m_capacity / 8;
    if (capacity <= m_capacity || capacity > SIZE_MAX - 2) throw std::bad_alloc();
  }
  char* buffer = static_cast<char*>(std::malloc(capacity + 2));
  if (buffer == nullptr) throw std::bad_alloc();
  if (m_end > 0) std::memcpy(buffer, m_buffer, m_end);
  std::free(m_buffer);
  m_buffer = buffer;
  m_capacity = capacity;
}

bool CHTMLScanner::Fill() {
  if (m_atEnd) return false;
  if (m_start > 0) {
    // Bytes before the token being matched are done with.
    const size_t keep = m_end - m_start;
    std::memmove(m_buffer, m_buffer + m_start, keep);
    m_base += m_start;
    m_pos -= m_start;
    m_end = keep;
    m_start = 0;
  }
  if (m_end == m_capacity) Grow();
  size_t n = m_capacity - m_end;
  if (n > kReadChunk) n = kReadChunk;
  size_t got = ReadInput(m_buffer + m_end, n);
  if (got == 0) {
    m_atEnd = true;
    m_buffer[m_end] = 0;
    return false;
  }
  if (got > n) got = n;
  m_end += got;
  return true;
}

int CHTMLScanner::PeekSlow(size_t offset) {
  while (m_pos + offset >= m_end) {
    if (!Fill()) return -1;
  }
  return static_cast<unsigned char>(m_buffer[m_pos + offset]);
}

// End of a name whose first `offset` bytes are already matched: any
// NAMECHARs, then any groups of "." and one or more NAMECHARs.
size_t CHTMLScanner::NameTail(size_t offset) {
  for (;;) {
    while (Is(Peek(offset), kNameChar)) ++offset;
    if (Peek(offset) != '.' || !Is(Peek(offset + 1), kNameChar)) return offset;
    offset += 2;
  }
}

// The next `length` bytes equal `lower` once ASCII letters are lower-cased.
bool CHTMLScanner::LowerEquals(const char* lower, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    int c = Peek(i);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != static_cast<unsigned char>(lower[i])) return false;
  }
  return true;
}

int32_t CHTMLScanner::Emit(int32_t token, size_t end) {
  m_tokenHasZero = false;
  m_tokenText = m_buffer + m_start;
  m_tokenLength = end - m_start;
  m_heldIndex = end;
  m_heldByte = m_buffer[end];
  m_buffer[end] = 0;
  m_holding = true;
  return token;
}

void CHTMLScanner::RestoreHeldByte() {
  if (m_holding) {
    m_buffer[m_heldIndex] = m_heldByte;
    m_holding = false;
  }
}

int32_t CHTMLScanner::EndOfInput() {
  // Whatever was being gathered is dropped.
  m_condition = INITIAL;
  m_pos = m_start = m_end;
  m_tokenText = kNoText;
  m_tokenLength = 0;
  m_tokenHasZero = false;
  return kEndOfInput;
}

int32_t CHTMLScanner::NextToken() {
  RestoreHeldByte();
  for (;;) {
    m_start = m_pos;
    const int c = Peek(0);
    if (c < 0) return EndOfInput();
    int32_t token = -1;
    switch (m_condition) {
      case INITIAL: token = ScanInitial(c); break;
      case AFTER_LT: token = ScanAfterLt(c); break;
      case IN_TAG: token = ScanInTag(c); break;
      case AFTER_EQ: token = ScanAfterEq(); break;
      case IN_QUOTES: token = ScanInQuotes(); break;
    }
    if (token >= 0) return token;
  }
}

int32_t CHTMLScanner::ScanInitial(int c) {
  if (c == '<') {
    if (Peek(1) == '!' && Peek(2) == '-' && Peek(3) == '-') return ScanComment();
    size_t run = 0;
    while (Is(Peek(1 + run), kTagRun)) ++run;
    if (run == 0) {
      m_pos += 1;  // a lone "<" is text
      return Emit(TOK_TEXT);
    }
    if (m_inScript && !(run >= 5 && LowerEquals("</scri", 6))) {
      m_pos += 1 + run;  // script code such as a<b stays text
      return Emit(TOK_TEXT);
    }
    m_pos += 1;
    m_condition = AFTER_LT;
    return Emit(TOK_STARTTAG);
  }
  if (c == '>') {
    m_pos += 1;
    return Emit(TOK_TEXT);
  }
  if (c == 0) {
    m_pos += 1;  // zero bytes between tags are skipped
    return -1;
  }
  m_pos += 1;
  for (;;) {
    while (m_pos < m_end && !Is(static_cast<unsigned char>(m_buffer[m_pos]), kTextStop)) ++m_pos;
    if (m_pos < m_end || !Fill()) break;
  }
  return Emit(TOK_TEXT);
}

int32_t CHTMLScanner::ScanComment() {
  m_pos += 4;
  int dashes = 0;
  for (;;) {
    const int b = Peek(0);
    if (b <= 0) break;  // the end of the input or a zero byte ends it too
    m_pos += 1;
    if (b == '>' && dashes >= 2) break;
    dashes = b == '-' ? dashes + 1 : 0;
  }
  return Emit(TOK_COMMENTAIRES);
}

int32_t CHTMLScanner::ScanAfterLt(int c) {
  if (c == '>' || (c == '/' && Peek(1) == '>')) {
    m_pos += c == '>' ? 1 : 2;
    m_condition = INITIAL;
    return Emit(TOK_ENDTAG);
  }
  size_t length = 0;
  if (Is(c, kNameStart)) {
    length = NameTail(1);
  } else if (c == '/') {
    length = Peek(1) == '!' && Is(Peek(2), kNameChar) ? NameTail(3) : NameTail(1);
  } else if (c == '!' && Is(Peek(1), kNameChar)) {
    length = NameTail(2);
  }
  if (length == 0) {
    m_pos += 1;  // a lone "!", blanks, quotes...
    return -1;
  }
  if (length == 6 && LowerEquals("script", 6)) {
    m_inScript = 1;
  } else if (length == 7 && LowerEquals("/script", 7)) {
    m_inScript = 0;
  }
  m_pos += length;
  m_condition = IN_TAG;
  return Emit(TOK_TEXT);
}

int32_t CHTMLScanner::ScanInTag(int c) {
  if (c == '>' || (c == '/' && Peek(1) == '>')) {
    m_pos += c == '>' ? 1 : 2;
    m_condition = INITIAL;
    return Emit(TOK_ENDTAG);
  }
  if (c == '/' || Is(c, kNameStart)) {
    m_pos += NameTail(1);
    return Emit(TOK_TEXT);
  }
  if (c == '"') {
    m_pos += 1;
    m_closingQuote = '"';
    m_condition = IN_QUOTES;
    return -1;
  }
  if (c == '=') {
    m_pos += 1;
    m_condition = AFTER_EQ;
    return Emit(kEquals);
  }
  m_pos += 1;  // blanks, line ends, single quotes and any other byte
  return -1;
}

int32_t CHTMLScanner::ScanAfterEq() {
  if (m_base + m_pos < m_giveBackEnd) {
    // Inside a value that was given back: gathering from here would run to
    // the same ">" and be given back again.
    m_condition = IN_TAG;
    return -1;
  }
  if (Peek(0) == '\'') {
    // A value in single quotes is read whole, as one in double quotes is:
    // "/", ">", "=", "\" and blanks inside it are part of it.
    m_pos += 1;
    m_closingQuote = '\'';
    m_condition = IN_QUOTES;
    return -1;
  }
  for (size_t k = 0;; ++k) {
    const int b = Peek(k);
    if (b < 0) return EndOfInput();
    if (Is(b, kValueEnd)) {
      m_pos += k;  // the terminator is scanned again among the attributes
      m_condition = IN_TAG;
      return Emit(TOK_TEXT);
    }
    if (b == '"') {
      m_pos += k + 1;  // what came before the quote is dropped
      m_closingQuote = '"';
      m_condition = IN_QUOTES;
      return -1;
    }
    if (b == '>' || (b == '/' && Peek(k + 1) == '>')) {
      if (k > 0 && Peek(0) != '=') {
        // The end of the tag ends the value, as browsers read it: an
        // unquoted URL or "+1" directly before the ">" stays one value
        // (given back to the attribute scanner it would come apart at its
        // first byte that cannot be part of a name). The ">" or "/>" is
        // scanned again.
        m_pos += k;
        m_condition = IN_TAG;
        return Emit(TOK_TEXT);
      }
      // A second "=" is scanned again among the attributes, which read it
      // as a token of its own.
      m_giveBackEnd = m_base + m_pos + k;
      m_condition = IN_TAG;
      return -1;
    }
  }
}

int32_t CHTMLScanner::ScanInQuotes() {
  bool zero = false;
  for (;;) {
    while (m_pos < m_end) {
      const char b = m_buffer[m_pos];
      if (b == m_closingQuote || b == '\n') break;
      zero |= b == 0;
      ++m_pos;
    }
    if (m_pos == m_end) {
      if (!Fill()) return EndOfInput();
      continue;
    }
    if (m_buffer[m_pos] == m_closingQuote) {
      const size_t end = m_pos;
      m_pos += 1;
      m_condition = IN_TAG;
      Emit(TOK_TEXT_ENTRE_GUILLEMETS, end);
      m_tokenHasZero = zero;
      return TOK_TEXT_ENTRE_GUILLEMETS;
    }
    // A line end drops the value gathered so far; gathering starts again.
    m_pos += 1;
    m_start = m_pos;
    zero = false;
  }
}

}  // namespace vl
