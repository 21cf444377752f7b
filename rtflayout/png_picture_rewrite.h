// The rewriting of an RTF text's PNG pictures as metafile pictures: the
// document is laid out, each picture element whose image is a PNG is
// written as metafile hexadecimal text, and the output is built once from
// the original bytes with each picture's data replaced and the \pngblip of
// its own \pict group renamed \wmetafile8. Anything that does not check out
// (a span outside the text or overlapping another, data that is not
// hexadecimal, a group without \pngblip) leaves that picture as it was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref_string.h"
#include "hostabi/layout.h"

namespace vl {

// The new hexadecimal text for the data that a picture's element reported
// at position, length bytes long, in the original text.
struct PictureReplacement {
  int64_t position = 0;
  int64_t length = 0;
  std::string hex;
};

// out := text with the replacements that check out applied (in order of
// position) and their keywords renamed. The answer is the number applied.
// Throws std::bad_alloc when memory is short or the result would pass the
// string's limit.
int32_t ApplyPictureReplacements(std::string_view text, std::vector<PictureReplacement>& replacements,
                                 CRefString& out);

// Lays the document (an RTF document over text) out at width 1000 on the
// context, with no height limit so that every picture has its element,
// and out := the text with its PNG pictures as metafiles (the text
// unchanged when the layout fails). Each call of the document runs under
// its own lock. Answers the number of pictures converted; throws
// std::bad_alloc when memory is short.
int32_t RewritePngPictures(std::string_view text, hostabi::ILayoutBlock* document,
                           hostabi::IGraphicsContext* context, CRefString& out);

}  // namespace vl
