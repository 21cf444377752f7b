// The layout interfaces the host and both layouts share: a laid-out block of
// text (ILayoutBlock), its positioned display elements (ILayoutElement and
// the kind sub-interfaces), the graphics context a block is laid out on
// (IGraphicsContext with its IUnitConverter), the text-search query, the
// font description that text elements fill, and the two records of the RTF
// layout that its elements copy (the character record and LineItem).
//
// The first three operations of the block, element and context interfaces
// are the interface version, AddRef and Release. Coordinates are device
// units of the context a block was laid out on; colours are COLORREFs with
// -1 meaning none. Sub-interface pointers answered by an element's casts
// are parts of the element and carry no reference of their own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/host_painter.h"
#include "platform/win_types.h"

namespace vl {
class CByteBlob;
class CDynArray;
class CLayoutNode;
class CXError;
}  // namespace vl

namespace vl::hostabi {

// ---- records ------------------------------------------------------------------

// What ILayoutBlock::FindText looks for: the text, which hit is wanted
// (the RTF document counts from 1, 0 also meaning the first; the HTML block
// skips that many), and the two match flags.
struct FindTextQuery {
  const void* text;  // the searched text: a host string's data (CRefString data), borrowed
  int32_t occurrence;
  int32_t matchCase;
  int32_t wholeWord;
};

// The font of a text element, as the host and both layouts exchange it: a
// reference-counted record whose fields the component fills. Its size word
// keeps the host's value 108 whatever sizeof is here (the operation table
// is pointer-sized).
inline constexpr uint32_t kFontDescriptionRecordSize = 108;
inline constexpr int kFontFaceSize = 32;

// Style flags of a font description.
inline constexpr uint32_t kFontInitialFlags = 1;
inline constexpr uint32_t kFontUnderline = 2;
inline constexpr uint32_t kFontItalic = 4;
inline constexpr uint32_t kFontBold = 8;
inline constexpr uint32_t kFontStrikeOut = 16;
inline constexpr uint32_t kFontScript = 2048;  // super- or subscript

// The automatic colour of a font description.
inline constexpr COLORREF kFontAutomaticColor = static_cast<COLORREF>(-3);

// The two operations of a font description.
struct IFontDescriptionTable {
  // 0: runs the destructor; frees the object when flags bit 0 is set.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  // 1: drops one reference; at 0 the object destroys itself. Answers the new count.
  virtual uint32_t Release() = 0;
};

// The fields after the operation table, with their defaults.
struct FontDescriptionFields {
  uint32_t refCount = 1;
  char16_t face[kFontFaceSize] = u"Arial";  // the last unit always 0
  uint32_t flags = kFontInitialFlags;
  int32_t size = 12;   // points
  int32_t angle = 0;   // degrees
  COLORREF color = kFontAutomaticColor;
  uint32_t recordSize = kFontDescriptionRecordSize;
  uint32_t charset = 1;
  uint32_t reserved[3] = {0, 0, 0};
};
static_assert(offsetof(FontDescriptionFields, face) == 4 && offsetof(FontDescriptionFields, flags) == 68);
static_assert(offsetof(FontDescriptionFields, recordSize) == 84 && offsetof(FontDescriptionFields, reserved) == 92);
static_assert(sizeof(FontDescriptionFields) == 104);

// The record: the table, then the fields (at sizeof(void*)).
struct CFontDescription : IFontDescriptionTable, FontDescriptionFields {
 protected:
  CFontDescription() = default;
  CFontDescription(const CFontDescription&) = default;
  CFontDescription& operator=(const CFontDescription&) = default;
  ~CFontDescription() = default;
};
static_assert(sizeof(CFontDescription) == sizeof(void*) + sizeof(FontDescriptionFields));

// The character record of an RTF layout node: one run's character format.
inline constexpr uint32_t kCharacterRecordSize = 116;

// Flags of the character record.
inline constexpr uint32_t kCharBold = 0x1;
inline constexpr uint32_t kCharItalic = 0x2;
inline constexpr uint32_t kCharUnderline = 0x4;
inline constexpr uint32_t kCharStrikeOut = 0x8;
inline constexpr uint32_t kCharSuperscript = 0x10000;
inline constexpr uint32_t kCharSubscript = 0x20000;
inline constexpr uint32_t kCharBackColorSet = 0x4000000;
inline constexpr uint32_t kCharFaceSet = 0x20000000;
inline constexpr uint32_t kCharColorSet = 0x40000000;
inline constexpr uint32_t kCharSizeSet = 0x80000000;

struct CharacterRecord {
  uint32_t size = kCharacterRecordSize;  // 0
  uint32_t flags = 0;                    // 4
  int32_t sizeTwips = 0;                 // 8
  int32_t baselineOffset = 0;            // 12: 3 for super- and subscript, else 0
  COLORREF color = 0;                    // 16
  char16_t face[kFontFaceSize] = {};     // 20: the terminator included
  COLORREF backColor = 0;                // 84: the highlight colour
  uint32_t reserved[7] = {};             // 88: 0
};
static_assert(sizeof(CharacterRecord) == kCharacterRecordSize);
static_assert(offsetof(CharacterRecord, face) == 20 && offsetof(CharacterRecord, backColor) == 84);

// One placed part of a layout node on a line: the node (borrowed), the part
// (count -1: to the node's end), its size, its x inside the line and its
// vertical offset. 32-bit fields except the node pointer.
struct LineItem {
  CLayoutNode* node;
  int32_t start;
  int32_t count;
  int32_t width;
  int32_t height;
  int32_t descent;
  int32_t x;
  int32_t verticalOffset;
};
static_assert(offsetof(LineItem, start) == sizeof(void*));
static_assert(offsetof(LineItem, verticalOffset) == sizeof(void*) + 24);
static_assert(sizeof(LineItem) == (sizeof(void*) == 8 ? 40 : 32));

// ---- the graphics context --------------------------------------------------------

// What a context hands the LOGFONTW of every font it is about to make; it
// may change it.
struct IFontAdjuster {
  virtual void AdjustFont(LOGFONTW* font) = 0;  // 0
};

// Conversions between screen pixels and the context's device units; part
// of the context object (no reference of its own).
struct IUnitConverter {
  virtual PainterDC GetDC() = 0;  // 0: the context's memory device context
  // 1: value x context resolution / screen resolution of that axis
  // (horizontal when the flag is non-zero), rounded.
  virtual int32_t ScreenToDevice(int32_t value, int32_t horizontal) = 0;
  virtual int32_t DeviceToScreen(int32_t value, int32_t horizontal) = 0;  // 2: the inverse
  // 3: the context's copy of the parameter block it was made with, or null.
  // The block begins with its 32-bit byte count, which includes itself.
  virtual const void* GetParameterBlock() = 0;
};

inline constexpr int32_t kGraphicsContextVersion = 2;

struct IGraphicsContext {
  virtual int32_t GetVersion() = 0;   // 0: 2
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2: destroys at 0
  virtual IUnitConverter* GetUnits() = 0;  // 3
  // 4: 1 when both contexts lay out identically; 0 for null.
  virtual int32_t IsSameDevice(IGraphicsContext* other) = 0;
  // 5, 6: conversions of the horizontal axis when the flag is non-zero,
  // of the vertical one otherwise.
  virtual int32_t TwipsToDevice(int32_t value, int32_t horizontal) = 0;
  virtual int32_t DeviceToTwips(int32_t value, int32_t horizontal) = 0;
  virtual int32_t GetResolution() = 0;  // 7: horizontal dots per inch
  // 8: the painter for this context; the context keeps the reference.
  virtual IHostPainter* GetPainter() = 0;
  // 9: asked only when GetVersion answers 2 or more; may be null.
  virtual IFontAdjuster* GetFontAdjuster() = 0;
};

// ---- display elements --------------------------------------------------------------

struct ILayoutText {
  // 0: the text, never null ("" when there is none).
  virtual const char16_t* GetText() = 0;
  virtual COLORREF GetColor() = 0;      // 1: -1 when none
  virtual COLORREF GetBackColor() = 0;  // 2: the highlight, -1 when none
  // 3: face, size in points, style flags and colour into the caller's record.
  virtual void GetFont(CFontDescription* font) = 0;
  // 4: one advance per character, or null when the element has none.
  virtual const int32_t* GetAdvances() = 0;
};

struct ILayoutPicture {
  // 0: the picture's bytes into the caller's buffer object.
  virtual void GetData(CByteBlob* buffer) = 0;
  // 1: the painting module's image, one reference for the caller; or null.
  virtual IHostImage* GetImage() = 0;
  virtual const char16_t* GetUrl() = 0;  // 2: the picture's address, or null
  // 3: the picture's own rectangle (its left-top at the origin).
  virtual void GetSourceRect(RECT* rect) = 0;
  // 4: where the picture's data lies in the source text: its 64-bit
  // position and its length.
  virtual void GetSourcePosition(int64_t* position, int32_t* length) = 0;
};

// Sides of a box.
inline constexpr int32_t kSideTop = 0;
inline constexpr int32_t kSideRight = 1;
inline constexpr int32_t kSideBottom = 2;
inline constexpr int32_t kSideLeft = 3;

struct ILayoutBox {
  virtual COLORREF GetFillColor() = 0;                 // 0: -1 when none
  virtual int32_t IsUniform() = 0;                     // 1: 1 when the four sides have the same border
  virtual int32_t GetBorderWidth(int32_t side) = 0;    // 2: device units, 0 for none
  virtual COLORREF GetBorderColor(int32_t side) = 0;   // 3
  virtual int32_t GetShape() = 0;                      // 4: 0 rectangle, 1 ellipse
};

// The fill of a highlighted tab.
struct ILayoutTabFill {
  virtual COLORREF GetColor() = 0;  // 0
};

struct ILayoutPolygon {
  virtual int32_t Query0() = 0;            // 0: 1
  virtual const POINT* GetPoints() = 0;    // 1
  virtual int32_t GetPointCount() = 0;     // 2
  virtual int32_t HasOutline() = 0;        // 3
  virtual int32_t IsClosed() = 0;          // 4
  virtual COLORREF GetFillColor() = 0;     // 5
  virtual COLORREF GetOutlineColor() = 0;  // 6
  virtual int32_t Query7() = 0;            // 7: always 1
};

inline constexpr int32_t kLayoutElementVersion = 3;

struct ILayoutElement {
  virtual int32_t GetVersion() = 0;   // 0: 3
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2: destroys at 0
  // 3: the bounding rectangle in block coordinates into the caller's RECT.
  virtual void GetRect(RECT* rect) = 0;
  virtual ILayoutText* AsText() = 0;        // 4
  virtual ILayoutPicture* AsPicture() = 0;  // 5
  virtual ILayoutBox* AsBox() = 0;          // 6
  virtual ILayoutTabFill* AsKind7() = 0;    // 7: a highlighted tab
  virtual ILayoutPolygon* AsPolygon() = 0;  // 8
  virtual int32_t IsLineBreak() = 0;        // 9
  // 10, 11: HTML elements only (RTF elements have slots 0 to 9).
  virtual void SetRect(const RECT* rect) = 0;
  virtual ILayoutElement* Clone() = 0;
};

// ---- the laid-out block ------------------------------------------------------------

inline constexpr int32_t kLayoutBlockVersion = 1;

struct ILayoutBlock {
  virtual int32_t GetVersion() = 0;   // 0: 1
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2: destroys at 0
  // 3: lays the block out at the size on the context; 1 done, 0 failed.
  virtual int32_t Layout(IGraphicsContext* context, const SIZE* size) = 0;
  virtual int32_t GetElementCount() = 0;  // 4
  // 5: one reference for the caller, null when there is none.
  virtual ILayoutElement* GetElement(int32_t index) = 0;
  // 6: elements of the lines that fit in size->cy at width size->cx.
  virtual int32_t CountFitting(IGraphicsContext* context, const SIZE* size) = 0;
  virtual int32_t GetContentHeight(IGraphicsContext* context, int32_t width) = 0;  // 7
  // 8: 1 found (the rectangles covering the hit appended to the results,
  // a CDynArray of RECT), 0 not.
  virtual int32_t FindText(IGraphicsContext* context, const SIZE* size, const FindTextQuery* query,
                           CDynArray* results) = 0;
  virtual void Draw(IGraphicsContext* context, const RECT* rect) = 0;  // 9
  virtual int32_t GetFirstLineHeight() = 0;  // 10: 0 when not laid out
  // 11: the text as a host string's data (CRefString data, null: empty),
  // passed by value: the callee owns that reference and releases it.
  virtual void SetSource(void* text) = 0;
  virtual int32_t Relayout(IGraphicsContext* context, const SIZE* size) = 0;  // 12
  // 13: a new block over that part of this one, one reference for the
  // caller; last -1 means to the end.
  virtual ILayoutBlock* Clone(int32_t first, int32_t last) = 0;
  virtual CXError* GetErrorObject() = 0;  // 14: or null
};

}  // namespace vl::hostabi
