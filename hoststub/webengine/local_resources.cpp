/*
 * Decides which file, if any, a page's reference may open. SetBase turns the page's address into
 * the real path of a folder; Resolve then turns a reference into a path, has realpath follow its
 * links and dot segments, and accepts only a regular file below that folder. Percent escapes are
 * decoded before the path is looked up and written again on the address handed back. A failure at
 * any step gives an empty result, and until SetBase has found a folder Resolve refuses everything.
 */
#include "hoststub/webengine/local_resources.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "hoststub/webengine/engine_text.h"

namespace vl::hoststub {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent escapes decoded; false when one stands for a zero byte.
bool Unescape(const std::string& text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    // A percent sign without two hex digits after it is kept as text: "50%" stays "50%", while
    // "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      const char c = static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      // A zero byte would end the C string given to realpath early, so another path than the
      // decoded one would be looked up.
      if (c == 0) return false;
      *out += c;
      i += 2;
    } else {
      if (text[i] == 0) return false;
      *out += text[i];
    }
  }
  return true;
}

// The inverse of Unescape: "a b#1" becomes "a%20b%231". Bytes from 0x7F up are escaped one by one,
// so UTF-8 text survives the round trip.
std::string Escape(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '%' || c == '#' || c == '?') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// The scheme of an address ("" for none), lower case.
std::string SchemeOf(const std::string& address) {
  for (size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (c == ':') {
      std::string scheme = address.substr(0, i);
      for (char& s : scheme) s = static_cast<char>(s >= 'A' && s <= 'Z' ? s - 'A' + 'a' : s);
      return scheme;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // A character that no scheme can hold ends the search, so the colon in "img/a:b.png" does not
    // make "img/a" a scheme.
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) break;
  }
  return "";
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return text.substr(first, last - first);
}

}  // namespace

bool PathOfFileAddress(const std::string& address, std::string* path) {
  if (SchemeOf(address) != "file") return false;
  std::string rest = address.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    rest.erase(0, 2);
    // An authority before the path: only the local host.
    if (rest.compare(0, 9, "localhost") == 0) rest.erase(0, 9);
    if (!rest.empty() && rest[0] != '/') return false;
  }
  // Cut before decoding, so that an escaped %3F or %23 stays part of the file name.
  const size_t cut = rest.find_first_of("?#");
  if (cut != std::string::npos) rest.erase(cut);
  return Unescape(rest, path) && !path->empty();
}

void LocalResources::SetBase(const std::u16string& baseAddress) {
  // Cleared first, so that a failed call does not leave the previous page's folder in force.
  folder_.clear();
  std::string path;
  if (!PathOfFileAddress(Utf16ToUtf8(baseAddress), &path) || path[0] != '/') return;
  std::string real = RealPath(path);
  struct stat info;
  if (real.empty() || stat(real.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    const size_t slash = real.rfind('/');
    real = slash == 0 ? std::string("/") : real.substr(0, slash);
  }
  folder_ = real;
}

std::u16string LocalResources::Resolve(const std::string& reference) const {
  if (folder_.empty()) return {};
  const std::string address = Trimmed(reference);
  if (address.empty()) return {};
  std::string path;
  const std::string scheme = SchemeOf(address);
  if (scheme == "file") {
    if (!PathOfFileAddress(address, &path)) return {};
  } else if (!scheme.empty()) {
    return {};
  } else {
    std::string relative = address;
    const size_t cut = relative.find_first_of("?#");
    if (cut != std::string::npos) relative.erase(cut);
    // "//host/..." names another machine.
    if (relative.compare(0, 2, "//") == 0 || !Unescape(relative, &path) || path.empty()) return {};
    if (path[0] != '/') path = (folder_ == "/" ? std::string() : folder_) + "/" + path;
  }
  const std::string real = RealPath(path);
  struct stat info;
  if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // The closing slash keeps sibling folders out: with the folder "/a/b", the file "/a/bc/x.png"
  // does not start with "/a/b/".
  const std::string inside = folder_ == "/" ? folder_ : folder_ + "/";
  if (real.compare(0, inside.size(), inside) != 0) return {};
  return Utf8ToUtf16("file://" + Escape(real));
}

}  // namespace vl::hoststub
