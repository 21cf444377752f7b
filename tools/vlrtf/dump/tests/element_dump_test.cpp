// The element dump: one line per kind, from fake elements that answer
// exactly what a test gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/byte_blob.h"
#include "tools/vlrtf/dump/element_dump.h"

namespace vl::vlrtf {
namespace {

using namespace hostabi;

// An element answering one kind (or none) with fixed values.
class FakeElement final : public ILayoutElement,
                          ILayoutText,
                          ILayoutPicture,
                          ILayoutBox,
                          ILayoutTabFill,
                          ILayoutPolygon {
 public:
  enum Kind { kNone, kText, kPicture, kBox, kTabFill, kPolygon, kLineBreak };
  FakeElement(Kind kind, RECT rect) : m_kind(kind), m_rect(rect) {}

  // What the kinds answer.
  std::u16string text = u"";
  FontDescriptionFields font;
  COLORREF color = static_cast<COLORREF>(-1), back = static_cast<COLORREF>(-1);
  uint32_t bytes = 0;
  int64_t position = 0;
  int32_t length = 0;
  RECT source{};
  const char16_t* url = nullptr;
  // Indexed by side. The border getters have no range check and the dump prints four sides, so a
  // test that assigns a new list must keep four values.
  std::vector<COLORREF> sideColors = std::vector<COLORREF>(4, 0);
  std::vector<int32_t> sideWidths = std::vector<int32_t>(4, 0);
  int32_t uniform = 0, shape = 0, closed = 0, outline = 0;
  std::vector<POINT> points;

  int32_t GetVersion() override { return 3; }
  uint32_t AddRef() override { return ++m_refs; }
  // Counts down without deleting, since the tests keep these elements on the stack. The count
  // starts at 1 for the test itself, so a balanced caller leaves it at 1.
  uint32_t Release() override { return --m_refs; }
  void GetRect(RECT* rect) override { *rect = m_rect; }
  // Each cast answers for its own kind alone. The kind interfaces are private bases, so code
  // outside the class reaches them through these casts and cannot convert the element itself.
  ILayoutText* AsText() override { return m_kind == kText ? this : nullptr; }
  ILayoutPicture* AsPicture() override { return m_kind == kPicture ? this : nullptr; }
  ILayoutBox* AsBox() override { return m_kind == kBox ? this : nullptr; }
  ILayoutTabFill* AsKind7() override { return m_kind == kTabFill ? this : nullptr; }
  ILayoutPolygon* AsPolygon() override { return m_kind == kPolygon ? this : nullptr; }
  int32_t IsLineBreak() override { return m_kind == kLineBreak; }
  void SetRect(const RECT*) override {}
  ILayoutElement* Clone() override { return nullptr; }

  const char16_t* GetText() override { return text.c_str(); }
  COLORREF GetColor() override { return color; }  // text and tab fill
  COLORREF GetBackColor() override { return back; }
  // Assigning through the base reference copies the plain font fields and leaves the rest of the
  // caller's CFontDescription object as it was.
  void GetFont(CFontDescription* out) override { static_cast<FontDescriptionFields&>(*out) = font; }
  const int32_t* GetAdvances() override { return nullptr; }

  // Sets just the size, because the dump prints a byte count and not the data: bytes = 5 gives
  // "bytes=5".
  void GetData(CByteBlob* buffer) override { buffer->Resize(bytes); }
  IHostImage* GetImage() override { return nullptr; }
  const char16_t* GetUrl() override { return url; }
  void GetSourceRect(RECT* rect) override { *rect = source; }
  void GetSourcePosition(int64_t* p, int32_t* n) override { *p = position, *n = length; }

  COLORREF GetFillColor() override { return color; }  // box and polygon
  int32_t IsUniform() override { return uniform; }
  int32_t GetBorderWidth(int32_t side) override { return sideWidths[static_cast<size_t>(side)]; }
  COLORREF GetBorderColor(int32_t side) override { return sideColors[static_cast<size_t>(side)]; }
  int32_t GetShape() override { return shape; }

  int32_t Query0() override { return 1; }
  const POINT* GetPoints() override { return points.empty() ? nullptr : points.data(); }
  int32_t GetPointCount() override { return static_cast<int32_t>(points.size()); }
  int32_t HasOutline() override { return outline; }
  int32_t IsClosed() override { return closed; }
  COLORREF GetOutlineColor() override { return back; }
  int32_t Query7() override { return 1; }

  uint32_t Refs() const { return m_refs; }

 private:
  Kind m_kind;
  RECT m_rect;
  uint32_t m_refs = 1;
};

std::string Line(FakeElement& e) {
  std::string out;
  DumpElement(&e, &out);
  return out;
}

TEST(ElementDump, OneLinePerKind) {
  FakeElement text(FakeElement::kText, {1, 2, 30, 18});
  text.text = u"Bold \"red\"";
  std::u16string face = u"Liberation Serif";
  std::copy(face.begin(), face.end() + 1, text.font.face);
  text.font.size = 14;
  text.font.flags = kFontBold | kFontItalic;
  // A COLORREF keeps red in its lowest byte and the dump writes red first, so 0x0000FF comes out
  // as #FF0000.
  text.color = 0x0000FF;
  text.back = 0x00FF00;

  FakeElement picture(FakeElement::kPicture, {0, 0, 96, 48});
  picture.bytes = 5;
  // Just past 32 bits: 4294967296 + 7 = 4294967303. A dump that cut the position to 32 bits would
  // print 7 and fail here.
  picture.position = (int64_t{1} << 32) + 7;
  picture.length = 10;
  picture.source = {0, 0, 96, 48};

  FakeElement box(FakeElement::kBox, {10, 20, 110, 60});
  box.color = static_cast<COLORREF>(-1);
  // Widths and colours pair up by index into "width:colour". The third colour, 0x123456, has blue
  // 12, green 34 and red 56 and prints as #563412; the fourth, -1, prints as none, and its side is
  // listed even with a width of 0.
  box.sideWidths = {1, 2, 3, 0};
  box.sideColors = {0x000000, 0xFF0000, 0x123456, static_cast<COLORREF>(-1)};
  box.shape = 1;

  FakeElement tab(FakeElement::kTabFill, {5, 0, 40, 16});
  tab.color = 0xFFFF00;

  FakeElement polygon(FakeElement::kPolygon, {0, 0, 9, 9});
  polygon.points = {{0, 0}, {9, -9}};
  polygon.closed = 1;
  polygon.color = 0x808080;
  polygon.outline = 1;
  // The high byte is set but the value is not -1, so it must print as raw hex, 0xFF000000, rather
  // than as "#000000" or "none".
  polygon.back = 0xFF000000;

  // With no points GetPoints answers null and the count is 0, so the dump must leave "points="
  // empty and not read through the pointer.
  FakeElement empty(FakeElement::kPolygon, {0, 0, 0, 0});
  FakeElement linebreak(FakeElement::kLineBreak, {0, 16, 0, 32});
  FakeElement plain(FakeElement::kNone, {-1, -2, 3, 4});

  const struct {
    FakeElement* element;
    const char* line;
  } cases[] = {
      {&text, "text 1,2,30,18 \"Bold \\\"red\\\"\" font=Liberation Serif/14/12 color=#FF0000 back=#00FF00\n"},
      {&picture, "picture 0,0,96,48 bytes=5 pos=4294967303+10 srcrect=0,0,96,48 image=none url=\"\"\n"},
      {&box, "box 10,20,110,60 fill=none sides=1:#000000,2:#0000FF,3:#563412,0:none uniform=0 shape=1\n"},
      {&tab, "tabfill 5,0,40,16 color=#00FFFF\n"},
      {&polygon, "polygon 0,0,9,9 points=0:0;9:-9 closed=1 fill=#808080 outline=1 outline-color=0xFF000000\n"},
      {&empty, "polygon 0,0,0,0 points= closed=0 fill=none outline=0 outline-color=none\n"},
      {&linebreak, "linebreak 0,16,0,32\n"},
      {&plain, "element -1,-2,3,4\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Line(*c.element), c.line);
}

// The quoted form is UTF-8. Quotes and backslashes get a backslash, newline, return and tab their
// short escapes, and the two other control characters here two uppercase hex digits, such as \x1F.
// The last row is a surrogate pair, two UTF-16 units that must join into one four-byte sequence.
TEST(ElementDump, QuotedTextEscapes) {
  const struct {
    std::u16string text;
    const char* quoted;
  } cases[] = {
      {u"", "\"\""},
      {u"a\"b\\c", "\"a\\\"b\\\\c\""},
      {u"\n\r\t", "\"\\n\\r\\t\""},
      {std::u16string(u"\x01\x1f x", 4), "\"\\x01\\x1F x\""},
      {u"\u00ff\u044f\u20ac", "\"\xc3\xbf\xd1\x8f\xe2\x82\xac\""},
      {u"\U0001F600", "\"\xf0\x9f\x98\x80\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DumpQuoted(c.text), c.quoted);
}

TEST(ElementDump, Colors) {
  EXPECT_EQ(DumpColor(0x0000FF), "#FF0000");
  EXPECT_EQ(DumpColor(0xFF0000), "#0000FF");
  EXPECT_EQ(DumpColor(0), "#000000");
  EXPECT_EQ(DumpColor(static_cast<COLORREF>(-1)), "none");
  // Close to -1 but not equal to it, so it must print as hex, 0xFFFFFFFD, and not as "none".
  EXPECT_EQ(DumpColor(static_cast<COLORREF>(-3)), "0xFFFFFFFD");
  EXPECT_EQ(DumpColor(0x01000000), "0x01000000");
}

// A block handing out a fixed list of elements, with null slots.
class ListBlock final : public ILayoutBlock {
 public:
  // Borrows the pointers: the elements belong to the test and must outlive the block.
  explicit ListBlock(std::vector<ILayoutElement*> elements) : m_elements(std::move(elements)) {}
  int32_t GetVersion() override { return 1; }
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  int32_t Layout(IGraphicsContext*, const SIZE*) override { return 1; }
  int32_t GetElementCount() override { return static_cast<int32_t>(m_elements.size()); }
  // Hands out a counted reference that the caller must release. A null slot comes back as null and
  // has nothing to count.
  ILayoutElement* GetElement(int32_t index) override {
    ILayoutElement* e = m_elements[static_cast<size_t>(index)];
    if (e != nullptr) e->AddRef();
    return e;
  }
  int32_t CountFitting(IGraphicsContext*, const SIZE*) override { return 0; }
  int32_t GetContentHeight(IGraphicsContext*, int32_t) override { return 0; }
  int32_t FindText(IGraphicsContext*, const SIZE*, const FindTextQuery*, CDynArray*) override { return 0; }
  void Draw(IGraphicsContext*, const RECT*) override {}
  int32_t GetFirstLineHeight() override { return 0; }
  void SetSource(void*) override {}
  int32_t Relayout(IGraphicsContext*, const SIZE*) override { return 0; }
  ILayoutBlock* Clone(int32_t, int32_t) override { return nullptr; }
  CXError* GetErrorObject() override { return nullptr; }

 private:
  std::vector<ILayoutElement*> m_elements;
};

TEST(ElementDump, PageSkipsNullSlotsAndReleasesWhatItTook) {
  FakeElement a(FakeElement::kLineBreak, {0, 0, 0, 16});
  FakeElement b(FakeElement::kNone, {1, 1, 2, 2});
  ListBlock block({&a, nullptr, &b});
  std::string out;
  DumpPage(2, &block, &out);
  EXPECT_EQ(out, "page 2\nlinebreak 0,0,0,16\nelement 1,1,2,2\n");
  // Each element went from 1 to 2 in GetElement and must be back at 1; a missing Release would
  // leave 2, one too many 0.
  EXPECT_EQ(a.Refs(), 1u);
  EXPECT_EQ(b.Refs(), 1u);
}

}  // namespace
}  // namespace vl::vlrtf
