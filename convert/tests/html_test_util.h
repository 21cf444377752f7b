// Helpers of the HTML reader tests: parsing a byte text and picturing the
// tree, and listing the tokens of the scanner.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "convert/html_memory_reader.h"
#include "convert/html_parser.h"
#include "convert/html_scanner.h"
#include "convert/html_tree_dump.h"
#include "platform/codepage.h"

namespace vl::test {

// A UTF-16 text as UTF-8.
inline std::string Utf8(const char16_t* text) {
  std::string out;
  if (text == nullptr || text[0] == 0) return out;
  const int32_t n = WideCharToMultiByte(65001, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return out;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(65001, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n) - 1);
  return out;
}

struct ParsedHTML {
  std::unique_ptr<CHTMLParser> parser;
  int32_t answer = 0;

  std::string Tree() const { return DumpHTMLTree(parser->Root()); }
  // The error text as UTF-8.
  std::string Error() const { return Utf8(parser->ErrorMessage().Get()); }
};

inline ParsedHTML ParseHTML(std::string_view bytes, int32_t codePage = 1252,
                            int32_t stackLimit = CHTMLParser::kGrammarStackLimit) {
  ParsedHTML parsed;
  parsed.parser = std::make_unique<CHTMLParser>(nullptr, nullptr);
  parsed.parser->SetGrammarStackLimit(stackLimit);
  parsed.answer = parsed.parser->Parse(codePage, bytes.data(), bytes.size());
  return parsed;
}

// A scanner that receives its input a few bytes at a time, so that tokens
// straddle every refill of its buffer.
class ChunkedScanner : public CHTMLScanner {
 public:
  ChunkedScanner(CMemoryReader* input, size_t chunk) : CHTMLScanner(input), m_chunk(chunk) {}
  size_t ReadInput(char* destination, size_t n) override {
    return CHTMLScanner::ReadInput(destination, n < m_chunk ? n : m_chunk);
  }

 private:
  size_t m_chunk;
};

// The tokens of bytes, one word each: S (start tag), E (end of tag), =,
// T"text", Q"quoted", C"comment"; the end of the input is not listed.
inline std::string ScanTokens(std::string_view bytes, size_t chunk = 0) {
  CMemoryReader reader(bytes.data(), bytes.size());
  std::unique_ptr<CHTMLScanner> scanner = chunk ? std::make_unique<ChunkedScanner>(&reader, chunk)
                                                : std::make_unique<CHTMLScanner>(&reader);
  std::string out;
  for (int guard = 0; guard < 100000; ++guard) {
    const int32_t token = scanner->NextToken();
    if (token == CHTMLScanner::kEndOfInput) break;
    if (!out.empty()) out += ' ';
    const std::string text(scanner->TokenText(), scanner->TokenLength());
    switch (token) {
      case CHTMLScanner::TOK_STARTTAG: out += 'S'; break;
      case CHTMLScanner::TOK_ENDTAG: out += 'E'; break;
      case CHTMLScanner::kEquals: out += '='; break;
      case CHTMLScanner::TOK_TEXT: out += "T\"" + text + '"'; break;
      case CHTMLScanner::TOK_TEXT_ENTRE_GUILLEMETS: out += "Q\"" + text + '"'; break;
      case CHTMLScanner::TOK_COMMENTAIRES: out += "C\"" + text + '"'; break;
      default: out += '?'; out += std::to_string(token); break;
    }
  }
  return out;
}

}  // namespace vl::test
