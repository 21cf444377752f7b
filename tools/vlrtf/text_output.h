// The bytes of a text file the front end writes from a UTF-16 result.
#pragma once
#include <cstddef>
#include <string_view>

namespace vl::vlrtf {

// The least room a piece is made in.
inline constexpr size_t kUtf8PieceMinRoom = 8;

// The UTF-8 of text[*at...], as many whole characters as fit in the `room`
// bytes of `out` (room >= kUtf8PieceMinRoom); *at moves past them and the
// answer is the bytes written, 0 only at the end of text. The pieces
// together are ToUtf8(text) (cli.h) whatever the room: a surrogate pair is
// never cut between two of them, and an unpaired surrogate becomes U+FFFD
// as there.
size_t Utf8Piece(std::u16string_view text, size_t* at, char* out, size_t room);

}  // namespace vl::vlrtf
