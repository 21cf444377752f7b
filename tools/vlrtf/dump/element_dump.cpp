/*
 * Turns laid-out elements into lines of text, appended to a string the caller owns. DumpPage walks
 * a block's slots and hands each element to DumpElement, which settles the kind, has the fields
 * for that kind built, and then writes the line. Quoted text passes through DumpQuoted and colours
 * through DumpColor, so they look the same in every record. Nothing is kept between calls, and the
 * references taken from GetElement and GetImage are given back here.
 */
#include "tools/vlrtf/dump/element_dump.h"

#include <cstdio>

#include "foundation/byte_blob.h"
#include "platform/codepage.h"

namespace vl::vlrtf {
namespace {

// Converts in two calls: the first, without a buffer, returns the byte count, and the second fills
// a string of that size. Empty text returns early because the API rejects a length of 0. A failed
// size query yields an empty string.
std::string Utf8(std::u16string_view text) {
  if (text.empty()) return {};
  const auto n = static_cast<int32_t>(text.size());
  const int32_t bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), n, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A string view must not be built from a null pointer, so null becomes the empty view.
std::u16string_view TextOf(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

void DumpText(hostabi::ILayoutText* text, std::string* out) {
  out->push_back(' ');
  out->append(DumpQuoted(TextOf(text->GetText())));
  // The font record lives on the stack, so Release and DeletingDestructor are overridden to free
  // nothing.
  struct Font final : hostabi::CFontDescription {
    void* DeletingDestructor(uint32_t) override { return this; }
    uint32_t Release() override { return refCount; }
  } font;
  text->GetFont(&font);
  // Ends the face name inside its array even if GetFont filled every slot; TextOf reads up to a
  // terminator.
  font.face[hostabi::kFontFaceSize - 1] = 0;
  *out += " font=" + Utf8(TextOf(font.face)) + "/" + std::to_string(font.size) + "/" +
          std::to_string(font.flags);
  *out += " color=" + DumpColor(text->GetColor()) + " back=" + DumpColor(text->GetBackColor());
}

void DumpPicture(hostabi::ILayoutPicture* picture, std::string* out) {
  CByteBlob data;
  picture->GetData(&data);
  // The zeros here and in the source rectangle are what gets printed if the picture leaves them
  // unset.
  int64_t position = 0;
  int32_t length = 0;
  picture->GetSourcePosition(&position, &length);
  RECT source{};
  picture->GetSourceRect(&source);
  std::string image = "none";
  if (hostabi::IHostImage* i = picture->GetImage()) {
    image = std::to_string(i->Width()) + "x" + std::to_string(i->Height());
    i->Release();
  }
  *out += " bytes=" + std::to_string(data.Size()) + " pos=" + std::to_string(position) + "+" +
          std::to_string(length) + " srcrect=" + Rect(source) + " image=" + image +
          " url=" + DumpQuoted(TextOf(picture->GetUrl()));
}

void DumpBox(hostabi::ILayoutBox* box, std::string* out) {
  *out += " fill=" + DumpColor(box->GetFillColor()) + " sides=";
  for (int32_t side = hostabi::kSideTop; side <= hostabi::kSideLeft; ++side) {
    if (side != hostabi::kSideTop) *out += ",";
    *out += std::to_string(box->GetBorderWidth(side)) + ":" + DumpColor(box->GetBorderColor(side));
  }
  *out += " uniform=" + std::to_string(box->IsUniform() != 0) + " shape=" + std::to_string(box->GetShape() != 0);
}

void DumpPolygon(hostabi::ILayoutPolygon* polygon, std::string* out) {
  *out += " points=";
  const POINT* points = polygon->GetPoints();
  // Without a point array the count is taken as 0, so the list stays empty and nothing is
  // dereferenced.
  const int32_t count = points != nullptr ? polygon->GetPointCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) *out += ";";
    *out += std::to_string(points[i].x) + ":" + std::to_string(points[i].y);
  }
  *out += " closed=" + std::to_string(polygon->IsClosed() != 0) + " fill=" + DumpColor(polygon->GetFillColor()) +
          " outline=" + std::to_string(polygon->HasOutline() != 0) +
          " outline-color=" + DumpColor(polygon->GetOutlineColor());
}

}  // namespace

std::string DumpColor(COLORREF color) {
  // Must come before the high-byte test, which -1 would also pass and print as 0xFFFFFFFF.
  if (color == static_cast<COLORREF>(-1)) return "none";
  char text[16];
  if ((color >> 24) != 0) {
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(color));
  } else {
    // The low byte is printed first: 0x00336699 gives #996633.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  }
  return text;
}

// Copies runs of plain characters whole, so a surrogate pair is never split between conversions.
// For a, tab, b: the tab at index 1 flushes "a" and moves `plain` to 2, the escape is added, and
// the last flush copies "b".
std::string DumpQuoted(std::u16string_view text) {
  std::string out = "\"";
  size_t plain = 0;  // start of the characters not yet copied
  auto flush = [&](size_t end) {
    out += Utf8(text.substr(plain, end - plain));
    plain = end + 1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char* escape = c == u'"' ? "\\\"" : c == u'\\' ? "\\\\" : c == u'\n' ? "\\n" : c == u'\r' ? "\\r"
                                                                  : c == u'\t' ? "\\t" : nullptr;
    // The escape is tested too, since the quote and the backslash lie above 0x20.
    if (escape == nullptr && c >= 0x20) continue;
    flush(i);
    if (escape != nullptr) {
      out += escape;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  // When the last character was escaped, `plain` equals the size, which substr accepts and answers
  // with an empty run.
  flush(text.size());
  return out + "\"";
}

void DumpElement(hostabi::ILayoutElement* element, std::string* out) {
  RECT rect{};
  element->GetRect(&rect);
  // Fields are gathered apart because the kind and rectangle go before them in the line.
  std::string fields;
  const char* kind = "element";
  // The first matching test wins, so a line break is reported as such without asking for its text.
  // An element that matches no test keeps the kind "element" and shows only its rectangle.
  if (element->IsLineBreak() != 0) {
    kind = "linebreak";
  } else if (hostabi::ILayoutText* text = element->AsText()) {
    kind = "text";
    DumpText(text, &fields);
  } else if (hostabi::ILayoutPicture* picture = element->AsPicture()) {
    kind = "picture";
    DumpPicture(picture, &fields);
  } else if (hostabi::ILayoutBox* box = element->AsBox()) {
    kind = "box";
    DumpBox(box, &fields);
  } else if (hostabi::ILayoutTabFill* fill = element->AsKind7()) {
    kind = "tabfill";
    fields = " color=" + DumpColor(fill->GetColor());
  } else if (hostabi::ILayoutPolygon* polygon = element->AsPolygon()) {
    kind = "polygon";
    DumpPolygon(polygon, &fields);
  }
  *out += std::string(kind) + " " + Rect(rect) + fields + "\n";
}

void DumpPage(int page, hostabi::ILayoutBlock* block, std::string* out) {
  *out += "page " + std::to_string(page) + "\n";
  const int32_t count = block->GetElementCount();
  for (int32_t i = 0; i < count; ++i) {
    hostabi::ILayoutElement* element = block->GetElement(i);
    if (element == nullptr) continue;
    DumpElement(element, out);
    // Released only after its line is written, as DumpElement reads through the pointer and keeps
    // no copy of it.
    element->Release();
  }
}

}  // namespace vl::vlrtf
