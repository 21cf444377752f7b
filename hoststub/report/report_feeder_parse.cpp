// Reading the report file format (see report_feeder.h).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "hoststub/report/report_feeder.h"
#include "platform/codepage.h"

namespace vl::hoststub {

namespace {

constexpr size_t kMaxRtfBytes = size_t{64} << 20;

struct Token {
  std::string key;    // "key" of key=value, or the word itself
  std::string value;  // after "=", or the quoted text
  bool hasValue = false;
  bool quoted = false;  // a quoted text without a key
};

class LineParser {
 public:
  LineParser(int line, std::string* error) : m_line(line), m_error(error) {}

  bool Fail(const std::string& what) {
    *m_error = "line " + std::to_string(m_line) + ": " + what;
    return false;
  }

  // Splits a line into words, key=value pairs and quoted texts.
  bool Split(std::string_view text, std::vector<Token>* tokens) {
    size_t i = 0;
    while (true) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
      if (i >= text.size()) return true;
      Token token;
      if (text[i] == '"') {
        if (!Quoted(text, &i, &token.value)) return false;
        token.quoted = true;
      } else {
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '=' && text[i] != '"' &&
               text[i] != '\r')
          token.key += text[i++];
        if (i < text.size() && text[i] == '=') {
          ++i;
          token.hasValue = true;
          if (i < text.size() && text[i] == '"') {
            if (!Quoted(text, &i, &token.value)) return false;
          } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') token.value += text[i++];
          }
        } else if (i < text.size() && text[i] == '"') {
          return Fail("a quote inside \"" + token.key + "\"");
        }
      }
      tokens->push_back(std::move(token));
    }
  }

  bool Number(const std::string& text, int32_t* out, int64_t low = INT32_MIN, int64_t high = INT32_MAX) {
    if (text.empty()) return Fail("a number is missing");
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < low || v > high) return Fail("bad number \"" + text + "\"");
    *out = static_cast<int32_t>(v);
    return true;
  }

  bool Points(const std::string& text, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v > 0 && v <= 1638)) return Fail("bad size \"" + text + "\"");
    *out = v;
    return true;
  }

  bool Color(const std::string& text, uint32_t* out) {
    if (text.size() != 6) return Fail("a colour is RRGGBB: \"" + text + "\"");
    uint32_t rgb = 0;
    for (char c : text) {
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return Fail("a colour is RRGGBB: \"" + text + "\"");
      rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    // COLORREF: red in the low byte.
    *out = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
  }

  bool Utf16(const std::string& utf8, std::u16string* out) {
    out->clear();
    if (utf8.empty()) return true;
    if (utf8.size() > static_cast<size_t>(INT32_MAX / 2)) return Fail("text too long");
    const int32_t n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int32_t>(utf8.size()), nullptr, 0);
    if (n <= 0) return Fail("text is not UTF-8");
    out->resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int32_t>(utf8.size()), out->data(), n);
    return true;
  }

 private:
  bool Quoted(std::string_view text, size_t* i, std::string* out) {
    ++*i;  // the opening quote
    while (*i < text.size()) {
      const char c = text[(*i)++];
      if (c == '"') return true;
      if (c != '\\') {
        *out += c;
        continue;
      }
      if (*i >= text.size()) break;
      const char e = text[(*i)++];
      switch (e) {
        case 'n':
          *out += "\r\n";
          break;
        case 't':
          *out += '\t';
          break;
        case '"':
        case '\\':
          *out += e;
          break;
        default:
          return Fail(std::string("unknown escape \\") + e);
      }
    }
    return Fail("a quoted text does not end");
  }

  int m_line;
  std::string* m_error;
};

// A file name inside the report's folder.
bool ResolveFile(LineParser& p, const std::string& baseDir, const std::string& name, std::string* path) {
  if (name.empty()) return p.Fail("a file name is missing");
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
    return p.Fail("file names are relative to the report: \"" + name + "\"");
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part == "..") return p.Fail("a file outside the report's folder: \"" + name + "\"");
  *path = baseDir.empty() ? name : baseDir + "/" + name;
  return true;
}

bool ReadBytes(LineParser& p, const std::string& path, size_t limit, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return p.Fail("cannot open " + path + ": " + std::strerror(errno));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > limit) return p.Fail("too large: " + path);
  in.seekg(0);
  out->resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(out->data(), size)) return p.Fail("cannot read " + path);
  return true;
}

bool ParseGeometry(LineParser& p, const std::vector<Token>& t, ReportItem* item) {
  if (t.size() < 5) return p.Fail(t[0].key + " needs X Y W H");
  for (size_t i = 1; i < 5; ++i)
    if (t[i].hasValue || t[i].quoted) return p.Fail(t[0].key + " needs X Y W H");
  return p.Number(t[1].key, &item->x) && p.Number(t[2].key, &item->y) && p.Number(t[3].key, &item->width) &&
         p.Number(t[4].key, &item->height);
}

bool ParseTextOption(LineParser& p, const Token& o, ReportItem* item) {
  ReportTextFormat& f = item->format;
  const struct {
    const char* word;
    bool* flag;
  } flags[] = {{"cell", &item->cell}, {"bold", &f.bold}, {"italic", &f.italic}, {"underline", &f.underline},
               {"strike", &f.strike}};
  for (const auto& flag : flags) {
    if (o.key != flag.word || o.hasValue) continue;
    *flag.flag = true;
    return true;
  }
  if (!o.hasValue) return p.Fail("unknown option \"" + o.key + "\"");
  if (o.key == "font") return p.Utf16(o.value, &f.face);
  if (o.key == "size") return p.Points(o.value, &f.size);
  if (o.key == "color") return p.Color(o.value, &f.color);
  if (o.key == "align") {
    static const char kWords[] = "lcrj";
    const size_t at = o.value.size() == 1 ? std::string_view(kWords).find(o.value[0]) : std::string::npos;
    if (at == std::string::npos) return p.Fail("align is l, c, r or j");
    f.alignment = static_cast<int32_t>(at) + 1;
    return true;
  }
  if (o.key == "valign") {
    if (o.value != "t" && o.value != "c" && o.value != "b") return p.Fail("valign is t, c or b");
    f.verticalAlignment = o.value == "c" ? 6 : o.value == "b" ? 7 : 0;
    return true;
  }
  return p.Fail("unknown option \"" + o.key + "\"");
}

bool ParseFormat(LineParser& p, const std::vector<Token>& t, Report* report) {
  hostabi::PageFormat& f = report->pageFormat;
  if (!report->hasPageFormat) {
    f = hostabi::PageFormat{};
    f.size = hostabi::kPageFormatSize;
    f.version = hostabi::kPageFormatVersion;
    report->hasPageFormat = true;
  }
  for (size_t i = 1; i < t.size(); ++i) {
    const Token& o = t[i];
    int32_t v = 0;
    if (o.quoted) return p.Fail("format takes no text");
    if (!o.hasValue && (o.key == "landscape" || o.key == "portrait")) {
      f.orientation = {1, o.key == "landscape" ? 1u : 0u};
      continue;
    }
    if (!o.hasValue) return p.Fail("unknown option \"" + o.key + "\"");
    hostabi::PageFormatValue* target = o.key == "height" ? &f.paperHeight
                                       : o.key == "width" ? &f.paperWidth
                                       : o.key == "top"   ? &f.topMargin
                                       : o.key == "bottom" ? &f.bottomMargin
                                       : o.key == "left"  ? &f.leftMargin
                                       : o.key == "right" ? &f.rightMargin
                                                          : nullptr;
    if (target != nullptr) {
      if (!p.Number(o.value, &v, 0)) return false;
      *target = {1, static_cast<uint32_t>(v)};
    } else if (o.key == "code") {
      if (!p.Number(o.value, &v, 0, 0xFFFF)) return false;
      f.paperSizePresent = 1;
      f.paperSize = static_cast<uint16_t>(v);
    } else if (o.key == "version") {
      if (!p.Number(o.value, &v, 0)) return false;
      f.version = static_cast<uint32_t>(v);
    } else {
      return p.Fail("unknown option \"" + o.key + "\"");
    }
  }
  return true;
}

bool ParseLine(LineParser& p, const std::vector<Token>& t, const std::string& baseDir, int line, Report* report) {
  const std::string& word = t[0].key;
  if (t[0].quoted || t[0].hasValue) return p.Fail("a line begins with a statement");
  if (word == "page") return t.size() == 1 || p.Fail("page takes nothing");
  if (word == "format") return ParseFormat(p, t, report);
  ReportItem item;
  item.line = line;
  if (word == "endpage") {
    if (t.size() != 1) return p.Fail("endpage takes nothing");
    item.kind = ReportItemKind::kEndPage;
  } else if (word == "text") {
    item.kind = ReportItemKind::kText;
    if (!ParseGeometry(p, t, &item)) return false;
    bool haveText = false;
    for (size_t i = 5; i < t.size(); ++i) {
      if (t[i].quoted) {
        if (haveText || i + 1 != t.size()) return p.Fail("the quoted text comes last, once");
        if (!p.Utf16(t[i].value, &item.text)) return false;
        haveText = true;
      } else if (!ParseTextOption(p, t[i], &item)) {
        return false;
      }
    }
    if (!haveText) return p.Fail("text needs a quoted text");
  } else if (word == "rect") {
    item.kind = ReportItemKind::kRectangle;
    if (!ParseGeometry(p, t, &item)) return false;
    for (size_t i = 5; i < t.size(); ++i) {
      const Token& o = t[i];
      if (o.key == "bg" && o.hasValue) {
        if (!p.Color(o.value, &item.background)) return false;
      } else if (o.key == "border" && o.hasValue) {
        if (!p.Color(o.value, &item.border)) return false;
      } else {
        return p.Fail("unknown option \"" + o.key + "\"");
      }
    }
  } else if (word == "picture" || word == "rtf") {
    const bool picture = word == "picture";
    item.kind = picture ? ReportItemKind::kPicture : ReportItemKind::kRichText;
    if (!ParseGeometry(p, t, &item)) return false;
    if (t.size() < 6 || t[5].hasValue) return p.Fail(word + " needs a file name");
    std::string path;
    if (!ResolveFile(p, baseDir, t[5].quoted ? t[5].value : t[5].key, &path)) return false;
    for (size_t i = 6; i < t.size(); ++i) {
      const Token& o = t[i];
      if (o.key == "cell" && !o.hasValue) {
        item.cell = true;
      } else if (picture && o.key == "keep" && !o.hasValue) {
        item.keepPictureSize = true;
      } else if (!picture && o.key == "start" && o.hasValue) {
        if (!p.Number(o.value, &item.rangeStart, 0)) return false;
      } else if (!picture && o.key == "len" && o.hasValue) {
        if (!p.Number(o.value, &item.rangeLength, 0)) return false;
      } else {
        return p.Fail("unknown option \"" + o.key + "\"");
      }
    }
    if (picture) {
      auto loaded = std::make_shared<ReportPicture>();
      std::string why;
      if (!LoadPng(path, loaded.get(), &why)) return p.Fail(why);
      item.picture = std::move(loaded);
    } else if (!ReadBytes(p, path, kMaxRtfBytes, &item.rtf)) {
      return false;
    }
  } else {
    return p.Fail("unknown statement \"" + word + "\"");
  }
  report->items.push_back(std::move(item));
  return true;
}

}  // namespace

bool ParseReport(std::string_view text, const std::string& baseDir, Report* out, std::string* error) {
  *out = Report{};
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view content = text.substr(start, end - start);
    start = end + 1;
    ++line;
    const size_t first = content.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || content[first] == '#') continue;
    LineParser p(line, error);
    std::vector<Token> tokens;
    if (!p.Split(content, &tokens)) return false;
    if (!ParseLine(p, tokens, baseDir, line, out)) return false;
  }
  return true;
}

bool LoadReport(const std::string& path, Report* out, std::string* error) {
  std::string text;
  LineParser p(0, error);
  if (!ReadBytes(p, path, kMaxReportBytes, &text)) {
    *error = "cannot read the report " + path;
    return false;
  }
  return ParseReport(text, ReportFolder(path), out, error);
}

std::string ReportFolder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace vl::hoststub
