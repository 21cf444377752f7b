#include "convert/html_parser.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "convert/html_charset.h"
#include "convert/html_memory_reader.h"
#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"

namespace vl {

namespace {

// The host string service's character set as a code page (127 counts as 0).
int32_t HostDocumentCodePage() {
  hostabi::IHostStringManager* service = HostStringManager();
  int32_t charset = service != nullptr ? service->CurrentCharset() : 0;
  if (charset == 127) charset = 0;
  return static_cast<int32_t>(CharsetToCodePage(charset));
}

// Code pages in which bytes below 0x80 are ASCII, so that ASCII text can be
// widened without a converter.
bool KeepsAscii(uint32_t codePage) {
  return codePage == 65001 || codePage == 874 || codePage == 932 || codePage == 936 ||
         codePage == 949 || codePage == 950 || (codePage >= 1250 && codePage <= 1258) ||
         (codePage >= 28591 && codePage <= 28605);
}

// Single-byte Windows code pages, whose 256 bytes widen to characters that
// encode back to the same bytes: a text widened in them gives its bytes back.
bool GivesBytesBack(uint32_t codePage) {
  return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

}  // namespace

const char16_t* const CHTMLParser::kOutOfMemoryMessage =
    u"La mémoire disponible ne suffit pas pour lire le texte HTML.";

CHTMLParser::CHTMLParser(CMemoryReader* initialReader, hostabi::HostValue* owner)
    : CHTMLScanner(initialReader), m_owner(owner) {}

CHTMLParser::~CHTMLParser() {
  Reset();
  FreeInput();
}

void CHTMLParser::Reset() {
  m_tableStack.Clear();
  m_errorLine = -1;
  m_codePage = -1;
  m_byteOrderMark = false;
  m_current = nullptr;
  SetInScript(0);
  m_root.reset();
  m_openNames.clear();
  m_open.clear();
  m_tagNames.Clear();
  m_sharedTexts.Clear();
  m_knownNode = nullptr;
  m_knownCount = nullptr;
  m_arena.Release();
  m_lasting.Release();
  m_allocLasting = false;
  m_arenaUsed = 0;
  m_untilCut = m_cutInterval;
  m_body = nullptr;
  m_bodyParent = nullptr;
  m_bodyDepth = 0;
  m_streamAt = nullptr;
  m_streamed = false;
  m_streamStopped = false;
  m_streamFellBack = false;
  for (ChildGeneration& left : m_leftChildren) left = {};
  m_generationsReleased = 1;
}

void CHTMLParser::FreeInput() {
  Restart(nullptr);
  m_inputReader.reset();
}

void* CHTMLParser::ArenaAlloc(size_t size) {
  if (size > m_arenaLimit - m_arenaUsed) throw std::bad_alloc();
  m_arenaUsed += size;
  return m_allocLasting ? m_lasting.Alloc(size) : m_arena.Alloc(size);
}

void* CHTMLParser::LastingAlloc(size_t size) {
  if (size > m_arenaLimit - m_arenaUsed) throw std::bad_alloc();
  m_arenaUsed += size;
  return m_stream != nullptr ? m_lasting.Alloc(size) : m_arena.Alloc(size);
}

void* CHTMLParser::ArenaAllocObject(size_t size) {
  if (size > m_arenaLimit - m_arenaUsed) throw std::bad_alloc();
  m_arenaUsed += size;
  return m_arena.AllocObject(size);
}

void CHTMLParser::SetError(const char16_t* message, int32_t line) {
  m_errorMessage.Set(message);
  m_errorLine = line;
}

int32_t CHTMLParser::Parse(int32_t codePage, const void* bytes, size_t length) {
  Reset();
  m_errorMessage.Free();
  SetLineNumber(1);
  m_codePage = codePage == -1 ? HostDocumentCodePage() : codePage;
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  if (input == nullptr) length = 0;
  size_t markLength = 0;
  int32_t marked = ByteOrderMarkCodePage(input, length, &markLength);
  if (m_codePageFixed && marked != CP_UTF8) marked = -1;
  if (marked != -1) {
    input += markLength;
    length -= markLength;
    if (!m_codePageFixed) {
      m_codePage = CP_UTF8;
      m_byteOrderMark = true;
    }
  }
  int32_t answer = 0;
  try {
    m_arena.Start();
    if (m_stream != nullptr) m_lasting.Start();
    m_root = std::make_unique<CHTMLDocument>();
    m_current = m_root.get();
    StartOpenElements();
    std::string utf8;
    if (marked == kUtf16LittleEndian || marked == kUtf16BigEndian) {
      // UTF-16 is read as its UTF-8: the scanner works on bytes.
      utf8.reserve(length);
      AppendUtf16BytesAsUtf8(input, length, marked == kUtf16BigEndian, utf8);
      input = reinterpret_cast<const uint8_t*>(utf8.data());
      length = utf8.size();
    }
    if (length == 0 || input[0] == 0) return 1;  // nothing to read: an empty document
    if (length >= kMaxInputLength) throw std::bad_alloc();
    // The caller's bytes are read where they are: they live through Parse,
    // and the reader lets go of them before it answers.
    m_inputReader = std::make_unique<CMemoryReader>(input, length);
    Restart(m_inputReader.get());
    SetTokenCodePage(HostCurrentCodePage());
    answer = ParseGrammar() == 0 ? 1 : 0;
  } catch (const std::exception&) {
    // Out of memory (or a size no buffer can hold): a failed parse.
    SetError(kOutOfMemoryMessage, LineNumber());
    answer = 0;
  }
  FreeInput();
  return answer;
}

int32_t CHTMLParser::ReadToken(char16_t** value) { return ReadToken(value, nullptr); }

std::string_view CHTMLParser::TokenBytes(const void* rawBytes) {
  if (rawBytes == nullptr) return {};
  // A record is the byte count (four bytes, unaligned) and the bytes.
  uint32_t length = 0;
  std::memcpy(&length, rawBytes, sizeof(length));
  return {static_cast<const char*>(rawBytes) + sizeof(length), length};
}

int32_t CHTMLParser::ReadToken(char16_t** value, const void** rawBytes) {
  *value = nullptr;
  if (rawBytes != nullptr) *rawBytes = nullptr;
  const int32_t token = NextToken();
  if (token != kEndOfInput) WidenCurrentToken(token, value, rawBytes);
  return token;
}

int32_t CHTMLParser::ReadGrammarToken(char16_t** value, const void** rawBytes) {
  *value = nullptr;
  *rawBytes = nullptr;
  const int32_t token = NextToken();
  // The grammar reads no value of the tag marks and of "=", which hold no
  // line end: they are not widened.
  if (token != kEndOfInput && token != TOK_STARTTAG && token != TOK_ENDTAG && token != kEquals) {
    WidenCurrentToken(token, value, rawBytes);
  }
  return token;
}

int32_t CHTMLParser::ReadElementToken(const char16_t** value, const void** rawBytes) {
  *value = nullptr;
  *rawBytes = nullptr;
  const int32_t token = NextToken();
  if (token == TOK_TEXT && TokenLength() <= kSharedTextBytes) {
    // A text token holds no zero byte: its bytes are the whole token.
    const std::string_view bytes(TokenText(), TokenLength());
    if (const HTMLSharedText* shared = m_sharedTexts.Find(bytes)) {
      *value = shared->text;
      *rawBytes = shared->record;
      if (shared->lines) AddLines(shared->lines);
      return token;
    }
    size_t lines = 0;
    const bool shared = m_sharedTexts.Count() < kSharedTextLimit;
    // A shared text outlives the node it was read for.
    m_allocLasting = shared && m_stream != nullptr;
    char16_t* text = WidenToken(bytes.data(), bytes.size(), bytes.size(), rawBytes, &lines);
    m_allocLasting = false;
    if (lines) AddLines(lines);
    *value = text;
    if (shared) {
      char* key = static_cast<char*>(LastingAlloc(bytes.size()));
      std::memcpy(key, bytes.data(), bytes.size());
      m_sharedTexts.Add({key, bytes.size()}, {text, *rawBytes, lines});
    }
    return token;
  }
  // The grammar reads no value of the tag marks and of "=", which hold no
  // line end: they are not widened.
  if (token != kEndOfInput && token != TOK_STARTTAG && token != TOK_ENDTAG && token != kEquals) {
    char16_t* text = nullptr;
    WidenCurrentToken(token, &text, rawBytes);
    *value = text;
  }
  return token;
}

void CHTMLParser::WidenCurrentToken(int32_t token, char16_t** value, const void** rawBytes) {
  const size_t n = TokenLength();
  // A zero byte inside a token (only a quoted value can hold one) ends its text.
  const char* text = TokenText();
  const size_t bytes = TokenHasZero() ? strnlen(text, n) : n;
  size_t lines = 0;
  *value = WidenToken(text, n, bytes, token == TOK_TEXT ? rawBytes : nullptr, &lines);
  if (lines) AddLines(lines);
}

char16_t* CHTMLParser::WidenToken(const char* text, size_t n, size_t bytes, const void** rawBytes,
                                  size_t* lines) {
  if (n >= SIZE_MAX / sizeof(char16_t) - 1) throw std::bad_alloc();
  char16_t* copy = static_cast<char16_t*>(ArenaAlloc((n + 1) * sizeof(char16_t)));
  size_t units = 0;
  size_t lineEnds = 0;
  if (m_tokenPageKeepsAscii) {
    for (; units < bytes; ++units) {
      const unsigned char b = static_cast<unsigned char>(text[units]);
      if (b >= 0x80) break;
      copy[units] = b;
      lineEnds += b == '\n';
    }
  }
  const bool converted = units < bytes;
  if (converted) {
    // Not plain ASCII: the host's code page decides.
    const int32_t count = static_cast<int32_t>(bytes);  // below kMaxInputLength
    const int32_t capacity = static_cast<int32_t>(n);
    int32_t got = MultiByteToWideChar(m_tokenCodePage, 0, text, count, copy, capacity);
    if (got <= 0) {
      // No converter for the host's page: every byte keeps a character of its own.
      got = Cp1252ToWide(copy, capacity, text, count);
    }
    units = got > 0 ? static_cast<size_t>(got) : 0;
    if (units > n) units = n;
    lineEnds = 0;
    for (size_t i = 0; i < units; ++i) lineEnds += copy[i] == u'\n';
  }
  copy[units] = 0;
  if (rawBytes != nullptr) *rawBytes = nullptr;
  if (rawBytes != nullptr && bytes > 0 && converted && !GivesBytesBack(m_tokenCodePage)) {
    // bytes is below kMaxInputLength, so the count fits the record's word.
    const uint32_t count = static_cast<uint32_t>(bytes);
    char* record = static_cast<char*>(ArenaAlloc(sizeof(count) + bytes));
    std::memcpy(record, &count, sizeof(count));
    std::memcpy(record + sizeof(count), text, bytes);
    *rawBytes = record;
  }
  if (lines != nullptr) *lines = lineEnds;
  return copy;
}

void CHTMLParser::SetTokenCodePage(uint32_t codePage) {
  m_tokenCodePage = codePage;
  m_tokenPageKeepsAscii = KeepsAscii(codePage);
}

void CHTMLParser::BeginTree(int32_t codePage) {
  Reset();
  m_errorMessage.Free();
  SetLineNumber(1);
  m_codePage = codePage == -1 ? HostDocumentCodePage() : codePage;
  m_arena.Start();
  m_root = std::make_unique<CHTMLDocument>();
  m_current = m_root.get();
  StartOpenElements();
  SetTokenCodePage(HostCurrentCodePage());
}

CHTMLContainer* CHTMLParser::InnermostTable() const {
  void* last = m_tableStack.Last();
  return last ? *static_cast<CHTMLContainer**>(last) : nullptr;
}

}  // namespace vl
