// CPlainString: an owned, zero-terminated UTF-16 string on the C heap.
//
// The holder is one pointer; null is the empty string. Every operation that
// changes the length reallocates the buffer to exactly length + 1
// characters, so there is no separate capacity. Nothing is shared: copying a
// holder copies its text, moving it hands the buffer over, and the
// destructor frees it. A CPlainString never crosses to the host (host
// strings are CRefString).
//
// Counts and positions are in characters. Positions and counts outside the
// text are clamped to it; a start beyond the text selects nothing.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace vl {

class CPlainString {
 public:
  CPlainString() = default;
  explicit CPlainString(const char16_t* text);
  CPlainString(const char16_t* text, int32_t n);
  CPlainString(const CPlainString& other);
  CPlainString(CPlainString&& other) noexcept;
  CPlainString& operator=(const CPlainString& other);
  CPlainString& operator=(CPlainString&& other) noexcept;
  ~CPlainString();

  // The buffer, or null for an empty holder.
  const char16_t* Get() const { return m_text; }
  char16_t* Buffer() { return m_text; }
  // The text, never null ("" for an empty holder).
  const char16_t* CStr() const { return m_text ? m_text : u""; }
  int32_t Length() const;
  bool IsEmpty() const { return m_text == nullptr || m_text[0] == 0; }

  // Takes ownership of a malloc'd, zero-terminated buffer (the old one is freed).
  void Attach(char16_t* buffer);
  // Hands the buffer (malloc'd, free() it) to the caller; the holder becomes null.
  char16_t* Detach();

  // Frees the buffer; the holder becomes null.
  void Free();
  // Copies text (null or "" frees). The holder's own buffer leaves it unchanged.
  // Answers false only when memory ran out (the holder is then unchanged).
  bool Set(const char16_t* text);
  // Copies exactly n characters (zeros included) and a terminator; a null
  // text frees; n = 0 gives an allocated empty string.
  bool SetN(const char16_t* text, int32_t n);
  // Copies the first min(length, n) characters; a null text frees.
  bool SetAtMost(const char16_t* text, int32_t n);
  // A one-character string; 0 frees.
  bool SetChar(char16_t c);
  // Frees, then copies text; answers 1, or 0 when the allocation fails (holder null).
  int32_t SetDup(const char16_t* text);
  // Reallocates to n + 1 characters keeping what fits, and returns the buffer
  // for the caller to fill. Position n is set to 0 so the buffer always ends
  // in a terminator; null when memory ran out (holder unchanged).
  char16_t* Reserve(int32_t n);

  // Appends n characters of text; when character n-1 is 0 only n-1 are
  // appended. Nothing for a null text or n < 1.
  bool AppendN(const char16_t* text, int32_t n);
  // Appends a zero-terminated text (nothing for null).
  CPlainString& AppendZ(const char16_t* text);
  bool AppendChar(char16_t c);

  // Removes white space (U+00A0 included) at both ends, in place.
  void Trim();

  // New strings taken from the text.
  CPlainString Mid(int32_t start, int32_t count) const;   // empty for start < 0 or > length
  CPlainString Substring(int32_t n) const;                 // the first n characters
  CPlainString SubstringFrom(int32_t n) const;             // from index n to the end
  CPlainString Right(int32_t n) const;                     // the last min(n, length)

  // Index of the first match at or after start, ignoring case (simple upper
  // case of both sides); -1 when nothing matches or start is outside the text.
  int32_t FindNoCase(const char16_t* pattern, int32_t start = 0) const;

  // Replaces every occurrence of find at or after start. With ignoreCase the
  // matches are those of FindNoCase.
  bool ReplaceAll(const char16_t* find, const char16_t* replacement, bool ignoreCase = false,
                  int32_t start = 0);
  // The text becomes its first start characters, text, and what follows
  // start + count (count 0 inserts). Nothing when the holder is empty or
  // start lies outside the text; count is cut to what remains.
  bool ReplaceRange(int32_t start, int32_t count, const char16_t* text);

  // Field k (from 0) of the text cut at each occurrence of separator, copied
  // into out. Answers 1, or 0 when the text is empty or has fewer fields.
  int32_t Field(int32_t k, const char16_t* separator, CPlainString& out) const;
  // The same without copying: the field's start inside the text and its length.
  int32_t LocateField(int32_t k, const char16_t* separator, const char16_t** fieldStart,
                      int32_t* fieldLength) const;

  // printf-style formatting (the platform's Windows rules) into the holder.
  bool Format(const char16_t* format, ...);
  bool FormatV(const char16_t* format, va_list args);

  // Number of non-overlapping occurrences of pattern; 0 for an empty text.
  int32_t CountOccurrences(const char16_t* pattern) const;

  // Token k (from 0) of the text split at any character of delimiters, into
  // out; answers 1, or 0 when there are fewer tokens (out unchanged). A
  // negative k empties out and answers 1.
  int32_t Tokenize(const char16_t* delimiters, int32_t k, CPlainString& out) const;

 private:
  bool Resize(size_t length);  // exactly length + 1 characters, terminator at length

  char16_t* m_text = nullptr;
};

}  // namespace vl
