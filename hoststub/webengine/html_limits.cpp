#include "hoststub/webengine/html_limits.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vl::hoststub {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

bool IsVoid(const std::string& name) {
  static const char* const kVoid[] = {"area", "base", "br",    "col",   "embed", "hr",  "img",    "input",
                                      "link", "meta", "param", "source", "track", "wbr", "basefont", "frame"};
  for (const char* v : kVoid)
    if (name == v) return true;
  return false;
}

// Elements a start tag of the same name (or of a row, for cells) closes.
bool ClosesItself(const std::string& name) {
  return name == "p" || name == "li" || name == "td" || name == "th" || name == "tr" || name == "option" ||
         name == "dt" || name == "dd";
}

// The tags that build a table: inside a flattened table they are left out.
bool IsTablePart(const std::string& name) {
  return name == "table" || name == "tr" || name == "td" || name == "th" || name == "tbody" || name == "thead" ||
         name == "tfoot" || name == "caption" || name == "col" || name == "colgroup";
}

// The end of the tag that starts at `at` ('<'), or npos.
size_t TagEnd(const std::string& html, size_t at) {
  char quote = 0;
  for (size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// Where the end tag of `name` starts at or after `from` (any case); the end
// of the text when there is none.
size_t FindEndTag(const std::string& html, size_t from, const std::string& name) {
  for (size_t at = html.find("</", from); at != std::string::npos; at = html.find("</", at + 2)) {
    if (Lower(html.substr(at + 2, name.size())) == name) return at;
  }
  return html.size();
}

}  // namespace

std::string LimitNesting(const std::string& html, size_t maxDepth) {
  std::string out;
  out.reserve(html.size());
  std::vector<std::string> open;
  std::map<std::string, size_t> dropped;
  size_t flattenedTables = 0;  // tables open inside the deepest kept one, flattened
  size_t i = 0;
  while (i < html.size()) {
    const size_t lt = html.find('<', i);
    if (lt == std::string::npos) {
      out.append(html, i, std::string::npos);
      break;
    }
    out.append(html, i, lt - i);
    if (html.compare(lt, 4, "<!--") == 0) {
      const size_t end = html.find("-->", lt + 4);
      const size_t stop = end == std::string::npos ? html.size() : end + 3;
      out.append(html, lt, stop - lt);
      i = stop;
      continue;
    }
    const bool closing = lt + 1 < html.size() && html[lt + 1] == '/';
    const size_t nameStart = lt + (closing ? 2 : 1);
    if (nameStart >= html.size() || !IsLetter(html[nameStart])) {
      out += '<';
      i = lt + 1;
      continue;
    }
    size_t nameEnd = nameStart;
    while (nameEnd < html.size() && (IsLetter(html[nameEnd]) || (html[nameEnd] >= '0' && html[nameEnd] <= '9')))
      ++nameEnd;
    const std::string name = Lower(html.substr(nameStart, nameEnd - nameStart));
    const size_t end = TagEnd(html, lt);
    const size_t stop = end == std::string::npos ? html.size() : end + 1;
    const bool tooDeep = !closing && name == "table" &&
                         static_cast<size_t>(std::count(open.begin(), open.end(), "table")) >= kMaxTableNesting;
    if (IsTablePart(name) && (flattenedTables > 0 || tooDeep)) {
      if (name == "table") {
        flattenedTables = closing ? flattenedTables - 1 : flattenedTables + 1;
      } else if (!closing && (name == "tr" || name == "td" || name == "th")) {
        out += name == "tr" ? "<br>" : " ";
      }
      i = stop;
      continue;
    }
    bool keep = true;
    if (closing) {
      auto d = dropped.find(name);
      if (d != dropped.end() && d->second > 0) {
        --d->second;
        keep = false;
      } else {
        for (size_t k = open.size(); k-- > 0;) {
          if (open[k] == name) {
            open.resize(k);
            break;
          }
        }
      }
    } else if (!IsVoid(name) && !(end != std::string::npos && end > lt && html[end - 1] == '/')) {
      if (ClosesItself(name)) {
        // An open element of the same name near the top ends here.
        for (size_t k = open.size(), seen = 0; k-- > 0 && seen < 3; ++seen) {
          if (open[k] == "table") break;  // a cell or row never closes one of an outer table
          if (open[k] == name) {
            open.resize(k);
            break;
          }
        }
      }
      if (open.size() >= maxDepth) {
        ++dropped[name];
        keep = false;
      } else {
        open.push_back(name);
      }
      // Raw text: nothing inside script or style is a tag.
      if (name == "script" || name == "style" || name == "textarea" || name == "title") {
        if (keep) out.append(html, lt, stop - lt);
        const size_t textEnd = FindEndTag(html, stop, name);
        out.append(html, stop, textEnd - stop);
        i = textEnd;
        continue;
      }
    }
    if (keep) out.append(html, lt, stop - lt);
    i = stop;
  }
  return out;
}

}  // namespace vl::hoststub
