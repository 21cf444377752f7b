/*
 * Turns path text into a normalized full path or a native UTF-8 path. Both results start in
 * ParsePath, which classifies the text, merges in the working directory where the path is relative
 * and resolves dots into a ParsedPath. FormatFullPath then spells that out with the separators of
 * its form, while NativePathOf joins its parts onto a drive root. Drive roots and types sit in one
 * process-wide table behind a mutex that is not recursive, so no function here calls another
 * locking one while it holds the lock.
 */
#include "platform/file_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/codepage.h"
#include "platform/last_error.h"

namespace vl {

namespace {

struct Drive {
  bool present = false;
  std::string root;
  UINT type = DRIVE_UNKNOWN;
};

// SetDefault takes no lock itself: the constructor runs before the table is shared, and
// ResetDriveMappings already holds the mutex when it calls it.
struct DriveTable {
  std::mutex mutex;
  Drive drives[26];
  DriveTable() { SetDefault(); }
  void SetDefault() {
    for (Drive& d : drives) d = Drive{};
    drives['C' - 'A'] = Drive{true, "/", DRIVE_FIXED};
  }
};

// A function-local static is built on first use, once even with several threads, so the table is
// ready for callers that run during static initialization.
DriveTable& Drives() {
  static DriveTable table;
  return table;
}

// Answers -1 for anything but an ASCII letter. That includes 0, the "no drive" value of
// CurrentDrive, so GetDriveTypeW can pass that straight in.
int DriveIndex(char16_t letter) {
  if (letter >= u'a' && letter <= u'z') return letter - u'a';
  if (letter >= u'A' && letter <= u'Z') return letter - u'A';
  return -1;
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string FromUtf8(const std::string& s) {
  if (s.empty()) return {};
  const int32_t n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int32_t>(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int32_t>(s.size()), out.data(), n);
  return out;
}

bool ToUtf8(const std::u16string& s, std::string& out) {
  out.clear();
  if (s.empty()) return true;
  // The first call only measures and the second writes. The strict flag makes an unpaired
  // surrogate fail here, so a name without a UTF-8 form is refused instead of being altered into
  // another file's name.
  const int32_t n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, s.data(), static_cast<int32_t>(s.size()),
                                        nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, s.data(), static_cast<int32_t>(s.size()), out.data(), n,
                      nullptr, nullptr);
  return true;
}

std::string WorkingDirectory() {
  std::vector<char> buffer(256);
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    // Only ERANGE means the buffer was too small. Any other failure, such as a deleted working
    // directory, answers "/", as does a path that still does not fit after the size has doubled
    // from 256 bytes to 2 MiB.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

// Relies on root having no trailing slash unless it is "/" itself, which SetDriveMapping ensures.
// The root "/" needs its own branch because its slash is also the separator. below is written only
// when the answer is true.
bool BelowRoot(const std::string& native, const std::string& root, std::string& below) {
  if (root == "/") {
    if (native.empty() || native[0] != '/') return false;
    below = native.substr(1);
    return true;
  }
  if (native.compare(0, root.size(), root) != 0) return false;
  if (native.size() == root.size()) {
    below.clear();
    return true;
  }
  // A matching prefix must end at a component boundary: with root "/mnt/d", "/mnt/d/x" gives "x",
  // but "/mnt/d2" is refused because the next character is '2'.
  if (native[root.size()] != '/') return false;
  below = native.substr(root.size() + 1);
  return true;
}

// The drive whose root holds the working directory (the deepest such root);
// 0 when none does.
char16_t CurrentDrive(const std::string& cwd) {
  DriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  char16_t best = 0;
  size_t bestLength = 0;
  std::string below;
  for (int i = 0; i < 26; ++i) {
    const Drive& d = table.drives[i];
    if (!d.present || !BelowRoot(cwd, d.root, below)) continue;
    // With C: at "/" and D: at "/mnt/d", a working directory of "/mnt/d/x" matches both, and D:
    // wins with length 6 against 1. The strict comparison gives equal roots to the lower letter.
    if (best == 0 || d.root.size() > bestLength) {
      best = static_cast<char16_t>(u'A' + i);
      bestLength = d.root.size();
    }
  }
  return best;
}

struct ParsedPath {
  enum class Form { kPosix, kDrive, kUnc } form = Form::kPosix;
  char16_t drive = 0;
  std::u16string uncRoot;  // "\\server\share"
  std::vector<std::u16string> parts;
  bool trailingSeparator = false;
};

// Appends to whatever parts already holds, so ".." can also remove components put there earlier:
// {home, u} with "..\x" becomes {home, x}. With nothing left to remove, ".." is ignored. Runs of
// separators count as one.
void SplitInto(const std::u16string& text, std::vector<std::u16string>& parts) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    if (j > i) {
      std::u16string part = text.substr(i, j - i);
      if (part == u"..") {
        if (!parts.empty()) parts.pop_back();
      } else if (part != u".") {
        parts.push_back(std::move(part));
      }
    }
    i = j;
  }
}

// Parts of the working directory below the root of drive, when it is there.
bool WorkingPartsOnDrive(char16_t drive, const std::string& cwd, std::vector<std::u16string>& parts) {
  std::string root;
  std::string below;
  // When this fails, parts stays untouched, so the caller's path ends up relative to the root of
  // the drive.
  if (!GetDriveRoot(drive, root) || !BelowRoot(cwd, root, below)) return false;
  SplitInto(FromUtf8(below), parts);
  return true;
}

bool ParsePath(const char16_t* path, ParsedPath& out) {
  if (path == nullptr || path[0] == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  std::u16string s(path);
  if (s.compare(0, 4, u"\\\\?\\") == 0) {
    s.erase(0, 4);
    // Restores the ordinary UNC spelling so that the double-separator test below recognizes it:
    // "\\?\UNC\srv\pub\f" becomes "\\srv\pub\f".
    if (s.compare(0, 4, u"UNC\\") == 0) s.replace(0, 4, u"\\\\");
  }
  const bool backslash = s.find(u'\\') != std::u16string::npos;
  out.trailingSeparator = !s.empty() && IsSeparator(s.back());
  std::u16string rest;

  if (s.size() >= 2 && IsSeparator(s[0]) && IsSeparator(s[1])) {
    std::vector<std::u16string> parts;
    SplitInto(s.substr(2), parts);
    // Server and share are both required, since together they form the root that is kept apart
    // from the parts.
    if (parts.size() < 2) {
      SetLastError(ERROR_BAD_NETPATH);
      return false;
    }
    out.form = ParsedPath::Form::kUnc;
    out.uncRoot = u"\\\\" + parts[0] + u"\\" + parts[1];
    out.parts.assign(parts.begin() + 2, parts.end());
    out.trailingSeparator = out.trailingSeparator && !out.parts.empty();
    return true;
  }

  const std::string cwd = WorkingDirectory();
  if (s.size() >= 2 && s[1] == u':' && DriveIndex(s[0]) >= 0) {
    out.form = ParsedPath::Form::kDrive;
    out.drive = static_cast<char16_t>(u'A' + DriveIndex(s[0]));
    rest = s.substr(2);
    // "C:sub" starts from the working directory: with C: at "/" and a working directory of
    // "/home/u" it yields home, u, sub. "C:\sub" skips this and yields only sub.
    if (rest.empty() || !IsSeparator(rest[0])) WorkingPartsOnDrive(out.drive, cwd, out.parts);
  } else {
    rest = s;
    // A single backslash anywhere makes the path a Windows one, so "sub\f" goes to the current
    // drive while "sub/f" stays POSIX. If no drive root holds the working directory, even a
    // backslash path falls through to the POSIX form.
    const char16_t current = backslash ? CurrentDrive(cwd) : 0;
    if (current != 0) {
      out.form = ParsedPath::Form::kDrive;
      out.drive = current;
      if (!IsSeparator(s[0])) WorkingPartsOnDrive(current, cwd, out.parts);
    } else if (!IsSeparator(s[0])) {
      SplitInto(FromUtf8(cwd), out.parts);
    }
  }
  SplitInto(rest, out.parts);
  // Without parts the full path is a bare root, which FormatFullPath already ends with a
  // separator; clearing the flag keeps the two cases apart.
  out.trailingSeparator = out.trailingSeparator && !out.parts.empty();
  return true;
}

std::u16string FormatFullPath(const ParsedPath& p) {
  std::u16string out;
  char16_t separator = u'\\';
  switch (p.form) {
    case ParsedPath::Form::kPosix:
      separator = u'/';
      break;
    case ParsedPath::Form::kDrive:
      out += p.drive;
      out += u':';
      break;
    case ParsedPath::Form::kUnc:
      out = p.uncRoot;
      break;
  }
  // A root keeps its separator, giving "C:\" or "/", because "C:" alone would mean the working
  // directory on that drive.
  if (p.parts.empty()) {
    out += separator;
    return out;
  }
  for (const std::u16string& part : p.parts) {
    out += separator;
    out += part;
  }
  if (p.trailingSeparator) out += separator;
  return out;
}

bool IsValidWindowsName(const std::u16string& part) {
  for (char16_t c : part) {
    if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*') {
      return false;
    }
  }
  return true;
}

}  // namespace

bool NativePathBelowRoot(const std::string& native, const std::string& root, std::string& below) {
  return BelowRoot(native, root, below);
}

bool SetDriveMapping(char16_t letter, const char* nativeRoot, UINT driveType) {
  const int index = DriveIndex(letter);
  if (index < 0) return false;
  DriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (nativeRoot == nullptr) {
    table.drives[index] = Drive{};
    return true;
  }
  std::string root(nativeRoot);
  // A refused root leaves the drive's previous mapping as it was. The trimming that follows stops
  // at one character, so "//" ends up as "/".
  if (root.empty() || root[0] != '/') return false;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  table.drives[index] = Drive{true, root, driveType};
  return true;
}

void ResetDriveMappings() {
  DriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  table.SetDefault();
}

bool GetDriveRoot(char16_t letter, std::string& nativeRoot) {
  const int index = DriveIndex(letter);
  if (index < 0) return false;
  DriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (!table.drives[index].present) return false;
  nativeRoot = table.drives[index].root;
  return true;
}

DWORD GetFullPathNameW(const char16_t* path, DWORD capacity, char16_t* buffer, char16_t** filePart) {
  ParsedPath parsed;
  if (!ParsePath(path, parsed)) return 0;
  const std::u16string full = FormatFullPath(parsed);
  if (full.size() >= 0xFFFFFFFFu) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  const DWORD length = static_cast<DWORD>(full.size());
  // Equality is too small as well, since the terminator needs a place: "C:\a\f.txt" has 10
  // characters, so a capacity of 10 answers 11.
  if (buffer == nullptr || capacity <= length) return length + 1;
  std::memcpy(buffer, full.data(), full.size() * sizeof(char16_t));
  buffer[length] = 0;
  if (filePart != nullptr) {
    *filePart = nullptr;
    // The last part is the tail of the text, so its start is counted back from the end: for
    // "C:\a\f.txt" that is 10 - 5, at buffer + 5.
    if (!parsed.parts.empty() && !parsed.trailingSeparator) {
      *filePart = buffer + (length - parsed.parts.back().size());
    }
  }
  return length;
}

bool NativePathOf(const char16_t* path, std::string& native) {
  ParsedPath parsed;
  if (!ParsePath(path, parsed)) return false;
  std::string root = "/";
  switch (parsed.form) {
    case ParsedPath::Form::kUnc:
      SetLastError(ERROR_BAD_NETPATH);
      return false;
    case ParsedPath::Form::kDrive:
      if (!GetDriveRoot(parsed.drive, root)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
      }
      // Checked for drive paths only; a POSIX path may hold names such as "a:b". Components taken
      // from the working directory are checked too.
      for (const std::u16string& part : parsed.parts) {
        if (!IsValidWindowsName(part)) {
          SetLastError(ERROR_INVALID_NAME);
          return false;
        }
      }
      break;
    case ParsedPath::Form::kPosix:
      break;
  }
  native = root;
  std::string part8;
  for (const std::u16string& part : parsed.parts) {
    if (!ToUtf8(part, part8)) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    // The root "/" already ends in a slash, unlike "/mnt/d", so this avoids "//tmp". A trailing
    // separator in the input is not carried over.
    if (native.back() != '/') native += '/';
    native += part8;
  }
  return true;
}

UINT GetDriveTypeW(const char16_t* root) {
  char16_t drive = 0;
  if (root == nullptr || ((root[0] == u'\\' || root[0] == u'/') && root[1] == 0)) {
    drive = CurrentDrive(WorkingDirectory());
  } else if (DriveIndex(root[0]) >= 0 && root[1] == u':' &&
             (root[2] == 0 || (IsSeparator(root[2]) && root[3] == 0))) {
    drive = root[0];
  }
  const int index = DriveIndex(drive);
  if (index < 0) return DRIVE_NO_ROOT_DIR;
  DriveTable& table = Drives();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.drives[index].present ? table.drives[index].type : DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDriveStringsW(DWORD capacity, char16_t* buffer) {
  std::u16string all;
  {
    DriveTable& table = Drives();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (int i = 0; i < 26; ++i) {
      if (!table.drives[i].present) continue;
      all += static_cast<char16_t>(u'A' + i);
      all += u":\\";
      // Appended as a character because a string literal would stop at its zero. With only C:
      // present, length is 4 and the buffer needs 5, the last being the zero that closes the list.
      all += u'\0';
    }
  }
  const DWORD length = static_cast<DWORD>(all.size());
  if (buffer == nullptr || capacity < length + 1) return length + 1;
  std::memcpy(buffer, all.data(), all.size() * sizeof(char16_t));
  buffer[length] = 0;
  return length;
}

}  // namespace vl
