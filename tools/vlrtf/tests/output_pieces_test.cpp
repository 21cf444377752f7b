// The bytes of an output file made piece by piece from a UTF-16 result:
// whatever room each piece gets, the pieces together are the same file,
// with no character cut between two of them.
#include <gtest/gtest.h>

#include <string>

#include "tools/vlrtf/html_output.h"
#include "tools/vlrtf/text_output.h"

namespace vl::vlrtf {
namespace {

using Encoder = size_t (*)(std::u16string_view, size_t*, char*, size_t);

struct Case {
  std::u16string text;
  std::string html;  // HtmlFilePiece
  std::string utf8;  // Utf8Piece
};

const std::u16string kRun = u"0123456789abcdefghij";  // longer than the blocks copied at once

const Case kCases[] = {
    {u"", "", ""},
    {u"a<b>&c", "a<b>&c", "a<b>&c"},
    {u"\u0080\u00E9\u20AC\uFFFF", "&#128;&#233;&#8364;&#65535;",
     "\xC2\x80\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
    {u"x\U0001F600y\U0010FFFF", "x&#128512;y&#1114111;", "x\xF0\x9F\x98\x80y\xF4\x8F\xBF\xBF"},
    // Surrogates without their other half stand for U+FFFD.
    {u"a\xD83D", "a&#65533;", "a\xEF\xBF\xBD"},
    {u"\xD83Dx\xDE00", "&#65533;x&#65533;", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    {u"\xDE00\xD83D", "&#65533;&#65533;", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {kRun + u"\u00E9" + kRun + u"\U0001F600\U0001F600" + kRun,
     "0123456789abcdefghij&#233;0123456789abcdefghij&#128512;&#128512;0123456789abcdefghij",
     "0123456789abcdefghij\xC3\xA9" "0123456789abcdefghij\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
     "0123456789abcdefghij"},
};

// The pieces of text made in pieces of `room` bytes, joined; each is
// checked to fit and to make progress.
std::string Joined(Encoder encode, std::u16string_view text, size_t room) {
  std::string file, piece(room, '\0');
  size_t at = 0;
  for (;;) {
    const size_t before = at;
    const size_t n = encode(text, &at, piece.data(), room);
    EXPECT_LE(n, room);
    if (n == 0) break;
    EXPECT_GT(at, before);
    file.append(piece, 0, n);
  }
  EXPECT_EQ(at, text.size());
  return file;
}

TEST(OutputPiecesTest, HtmlFilePiecesMakeTheFileWhateverTheRoom) {
  for (const Case& c : kCases) {
    for (size_t room = kHtmlFileCharacterBytes; room <= c.html.size() + kHtmlFileCharacterBytes; ++room)
      EXPECT_EQ(Joined(&HtmlFilePiece, c.text, room), c.html) << "room " << room;
  }
}

TEST(OutputPiecesTest, Utf8PiecesMakeTheFileWhateverTheRoom) {
  for (const Case& c : kCases) {
    for (size_t room = kUtf8PieceMinRoom; room <= c.utf8.size() + kUtf8PieceMinRoom; ++room)
      EXPECT_EQ(Joined(&Utf8Piece, c.text, room), c.utf8) << "room " << room;
  }
}

}  // namespace
}  // namespace vl::vlrtf
