// The host's painting module "Quorvel" as the component uses it: the module
// itself (painters, images, fonts), the painter interface IHostPainter (66
// slots, the host's numbering), and the font, image, device-information and
// device objects, with the records that pass between them.
//
// Records. Every record is little-endian and built afresh by the caller for
// each call. A record that holds pointers keeps its fields in the host's
// order with every pointer-carrying word pointer-sized; its size word keeps
// the host's value (brush 24, text run 36, VM request 92, font description
// 108) even where sizeof differs on 64 bits. Records without pointers keep
// the host's size exactly (static_assert).
//
// Rectangles that painters take are PainterRect: (x, y, width, height), as
// the web canvas passes them; callers holding RECTs convert them.
//
// Objects are reference counted through their slots 0 (AddRef) and 1
// (Release) unless said otherwise; slots the component does not call are
// placeholders, declared with as many pointer-sized words as the host passes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

namespace vl {
class CByteBlob;
class CMatrix;
struct GdiDeviceContext;
}  // namespace vl

namespace vl::hostabi {

// The module's numbers and name at the module manager.
inline constexpr uint32_t kPainterModuleFirst = 47;
inline constexpr uint32_t kPainterModuleSecond = 61;
inline constexpr const char* kPainterModuleName = "Quorvel";

using PainterDC = GdiDeviceContext*;

// ---- records ------------------------------------------------------------------

struct PainterRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};
static_assert(sizeof(PainterRect) == 16);

inline constexpr uint32_t kPenRecordSize = 56;
// Pen styles: 0 solid, 1 dash, 2 dot, ..., 6 none (draws nothing).
inline constexpr uint32_t kPenStyleNone = 6;

struct PenRecord {
  uint32_t size;        // 0: 56
  uint32_t style;       // 4
  int32_t width;        // 8
  COLORREF color;       // 12
  uint32_t zero16;      // 16: 0
  uint8_t opacity;      // 20: 255
  uint8_t unset21[3];   // 21
  uint32_t zero24;      // 24: 0
  uint32_t join;        // 28: 2
  double miterLimit;    // 32: 10.0
  uint32_t zero40[3];   // 40: 0, 0, 0
  uint32_t unset52;     // 52
};
static_assert(sizeof(PenRecord) == kPenRecordSize);
static_assert(offsetof(PenRecord, opacity) == 20 && offsetof(PenRecord, miterLimit) == 32);

inline constexpr uint32_t kBrushRecordSize = 24;
inline constexpr uint32_t kBrushStyleSolid = 6;

// A solid fill. recordType points at the caller's record type (a table
// whose only operation is the record's destructor); painters do not read it.
struct BrushRecord {
  const void* recordType;  // word 0
  uint32_t size;           // word 1: 24
  uint32_t zero;           // word 2: 0
  uint32_t style;          // word 3: 6
  COLORREF color;          // word 4
  uint8_t opacity;         // byte 20: 0 paints nothing, 255 opaque
};

inline constexpr uint32_t kTextRunRecordSize = 36;

// A run of text placed by the caller: one advance (screen pixels) per
// character, the text drawn in its colour from the origin on the baseline.
struct TextRunRecord {
  const void* recordType;   // word 0
  uint32_t size;            // word 1: 36
  uint32_t value;           // word 2: passed through from the web engine
  uint32_t zero;            // word 3
  const int32_t* advances;  // word 4
  uint32_t advanceCount;    // word 5
  const char16_t* chars;    // word 6
  uint32_t charCount;       // word 7
  COLORREF color;           // word 8
};

inline constexpr uint32_t kTextDrawRecordSize = 72;

// How slot 16 draws a text: into `rect`, its first line's top at the
// rectangle's top, starting at its left, clipped to it.
struct TextDrawRecord {
  uint32_t size;          // 0: 72
  uint32_t format;        // 4: 0 (left, top, clipped); no other format is defined
  RECT rect;              // 8
  COLORREF color;         // 24: the text colour
  uint8_t quality;        // 28: 0xFF antialiased; 0xFE on a printer (device of technology 2)
  uint8_t reserved29[3];  // 29
  COLORREF background;    // 32: 0xFF000000: none
  uint32_t reserved[9];   // 36: 0
};
static_assert(sizeof(TextDrawRecord) == kTextDrawRecordSize);

// Path commands and their values (doubles), in the value list.
enum PathCommand : uint32_t {
  kPathClose = 1,    // no values
  kPathLine = 2,     // x0, y0, x1, y1
  kPathArc = 3,      // centre x, centre y, radius x, radius y, start angle, sweep (radians)
  kPathBezier = 4,   // x0, y0, c1x, c1y, c2x, c2y, x, y
  kPathPolygon = 6,  // n, then n pairs x, y
};

// The path data the painter's path operations read and the fill record of
// slot 40 hold the component's arrays; they are defined with them in
// host/painter_path_records.h.
struct PathData;
struct PathFillRecord;

// Module operation 9: a painter over an image surface of this size.
struct PainterSizeRecord {
  int32_t width;
  int32_t height;
  uint32_t zero8;
  uint32_t zero12;
};

// What CreatePainterForDC is given (laid down by the graphics context): the
// device context, a second one (0: none), eight words (0) and a flag word.
struct PainterDeviceRecord {
  PainterDC dc;
  PainterDC secondDc;
  uint32_t words[8];
  uint32_t flags;
};

// Font operation 6: the metrics of a font in device pixels.
struct FontMetrics {
  int32_t lineHeight;  // word 0
  int32_t ascent;      // word 1
  int32_t descent;     // word 2
};

// Font operation 15 measures this: `count` characters; per-character
// advances are written to `advances` when it is not null.
struct FontTextRecord {
  const char16_t* chars;
  int32_t count;
  int32_t* advances;
};

// ---- objects --------------------------------------------------------------------

struct IHostPainter;

// The device behind a painter: its technology and its device context.
struct IHostDevice {
  virtual uint32_t AddRef() = 0;   // 0
  virtual uint32_t Release() = 0;  // 1
  // 2: the device's technology, as GetDeviceCaps TECHNOLOGY: 1 display,
  // 2 printer, 4 character stream.
  virtual int32_t Technology() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  // 5: the device context the painter draws on (null when it has none); it
  // is handed back through 6.
  virtual PainterDC GetDC() = 0;
  virtual void ReleaseDC(PainterDC dc) = 0;  // 6
};

// What painter slot 25 answers, one reference for the caller.
struct IHostDeviceInformation {
  virtual uint32_t AddRef() = 0;   // 0
  virtual uint32_t Release() = 0;  // 1
  // 2: the device object behind the painter, borrowed (no reference).
  virtual IHostDevice* Device() = 0;
};

struct IHostFont {
  virtual uint32_t AddRef() = 0;                       // 0
  virtual uint32_t Release() = 0;                      // 1
  virtual void SetLogFont(const LOGFONTW* font) = 0;   // 2
  virtual void GetLogFont(LOGFONTW* font) = 0;         // 3
  virtual void Placeholder4(uintptr_t) = 0;
  virtual void Placeholder5(uintptr_t) = 0;
  // 6: the font's metrics for a device: `info` is a painter's slot-25
  // object, or null for the screen; answers 1, or 0 without a LOGFONTW.
  virtual uint32_t GetMetrics(FontMetrics* out, IHostDeviceInformation* info) = 0;
  virtual void Placeholder7(uintptr_t) = 0;
  virtual void Placeholder8(uintptr_t) = 0;
  virtual void Placeholder9(uintptr_t) = 0;
  virtual void Placeholder10(uintptr_t) = 0;
  virtual void Placeholder11(uintptr_t) = 0;
  virtual void Placeholder12(uintptr_t) = 0;
  virtual void Placeholder13(uintptr_t) = 0;
  // 14: the extent of a text: out = (summed advances, line height).
  virtual uint32_t MeasureText(IHostPainter* painter, const char16_t* text, int32_t count,
                               SIZE* out) = 0;
  // 15: measures a text record: r = {0, 0, summed advances, line height},
  // s = {summed advances, characters measured}; advances written when asked.
  virtual uint32_t MeasureRun(IHostPainter* painter, FontTextRecord* text, int32_t* r,
                              int32_t* s, uint32_t zero) = 0;
  virtual void Placeholder16(uintptr_t) = 0;
  virtual void Placeholder17(uintptr_t) = 0;
  // 18: one advance per character into `advances` (count of them).
  virtual uint32_t GetAdvances(IHostPainter* painter, const char16_t* text, int32_t* advances,
                               int32_t count) = 0;
};

inline constexpr uint32_t kImageLoadBytes = 3;  // image operation 34's kind: bytes
inline constexpr uint32_t kImageSaveOptionsSize = 44;

struct IHostImage {
  virtual uint32_t AddRef() = 0;   // 0
  virtual uint32_t Release() = 0;  // 1
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual int32_t Width() = 0;   // 15: pixels, 0 when empty
  virtual int32_t Height() = 0;  // 16
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual void Placeholder19() = 0;
  virtual void Placeholder20() = 0;
  virtual void Placeholder21() = 0;
  virtual void Placeholder22() = 0;
  virtual void Placeholder23() = 0;
  virtual void Placeholder24() = 0;
  virtual void Placeholder25() = 0;
  virtual void Placeholder26() = 0;
  virtual void Placeholder27() = 0;
  virtual void Placeholder28() = 0;
  virtual void Placeholder29() = 0;
  virtual void Placeholder30() = 0;
  virtual void Placeholder31() = 0;
  virtual uint32_t Query32(int32_t a, int32_t b) = 0;  // 32: asked with (1, 1)
  // 33: writes the image as a bitmap file into the blob (14-byte file
  // header, 40-byte information header, 24-bit bottom-up rows); `options`
  // begins with its size word (44). 1 on success, 0 with the blob empty.
  virtual uint32_t SaveBitmapFile(CByteBlob* blob, const void* options, uintptr_t zero) = 0;
  // 34: reads an encoded image (PNG or BMP) from the blob; kind 3; the
  // error context may be null. 1 on success, 0 (and an empty image) else.
  virtual uint32_t Load(const CByteBlob* bytes, uint32_t kind, void* errorContext) = 0;
  // 35: "PNG", "BMP" or empty: the format it was read from.
  virtual const char16_t* FormatName() = 0;
  virtual void Placeholder36() = 0;
  virtual void Placeholder37() = 0;
  virtual void Placeholder38() = 0;
  virtual void Placeholder39() = 0;
  // 40: an empty (white) image of size[0] x size[1] pixels; a and the zeros
  // are the web engine's and not read. 1 on success.
  virtual uint32_t SetSize(uintptr_t a, uint32_t zero1, const int32_t* size, uint32_t zero2) = 0;
};

// Image operation 33's save options as a picture element passes them: the
// host's 44-byte record with its image word pointer-sized, so its size word
// is this struct's size (44 on 32 bits, 48 on 64). Operation 33 accepts it,
// as it accepts the 44-byte record, by its size word.
struct ImageSaveOptions {
  uint32_t size;         // 0: sizeof(ImageSaveOptions)
  int32_t minusOne;      // 4: -1
  COLORREF color;        // 8: 0x00FF00FF
  uint32_t zero12[3];    // 12: 0, 0, 0
  IHostImage* image;     // 24: the image saved
  uint32_t value;        // what the image's operation 32 answered for (1, 1)
  uint32_t zero;         // 0
  uint8_t opaque;        // 255
  uint8_t zeroByte;      // 0
  uint8_t unset[2];
  uint32_t zeroLast;     // 0
};
static_assert(offsetof(ImageSaveOptions, image) == 24);
static_assert(sizeof(void*) != 4 || sizeof(ImageSaveOptions) == kImageSaveOptionsSize);

// The painter. Slots 0-65 in the host's order; named slots are those the
// component calls. Slots 14, 16, 18 and 26 carry the operations the RTF
// layout uses (text extent, text drawing, image drawing at a size, font
// creation); the recording painter ignores them.
struct IHostPainter {
  virtual uint32_t AddRef() = 0;                   // 0
  virtual uint32_t Release() = 0;                  // 1
  virtual uint32_t Query2(uintptr_t) = 0;          // 2
  virtual void Line(const PenRecord* pen, POINT from, POINT to) = 0;  // 3
  virtual void Placeholder4(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void RectangleOutline(const PenRecord* pen, const PainterRect* rect) = 0;  // 5
  // 6: fills the rectangle with the brush, outlined with the pen when one is given.
  virtual void FillRectangle(const BrushRecord* brush, const PenRecord* pen, const PainterRect* rect) = 0;
  virtual void Placeholder7(uintptr_t, uintptr_t) = 0;
  virtual void Polyline(const PenRecord* pen, const POINT* points, int32_t count) = 0;  // 8
  virtual void Polygon(const BrushRecord* brush, const PenRecord* pen, const POINT* points,
                       int32_t count) = 0;  // 9
  virtual void Placeholder10(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void EllipseOutline(const PenRecord* pen, const PainterRect* rect) = 0;  // 11
  virtual void FillEllipse(const BrushRecord* brush, const PenRecord* pen, const PainterRect* rect) = 0;  // 12
  virtual void Placeholder13(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  // 14: the extent of a text in the font: (width, line height); 1, or 0
  // without a font.
  virtual uint32_t TextExtent(IHostFont* font, const char16_t* text, int32_t count, SIZE* out) = 0;
  virtual void Placeholder15(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  // 16: draws a text as the 72-byte record says; 1, or 0 without a font.
  virtual uint32_t DrawTextRecord(IHostFont* font, const char16_t* text, int32_t count,
                                  const TextDrawRecord* record) = 0;
  virtual void Placeholder17(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  // 18: draws the whole image scaled into (x, y, width, height); 1 or 0.
  virtual uint32_t DrawImageAt(IHostImage* image, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // 19: limits drawing to the rectangle (intersected with the current clip).
  virtual void Clip(const PainterRect* rect, uint32_t mode) = 0;
  virtual void Placeholder20(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder21(uintptr_t, uintptr_t) = 0;
  virtual void Save() = 0;     // 22: clip and transform
  virtual void Restore() = 0;  // 23
  virtual void Placeholder24(uintptr_t, uintptr_t, uintptr_t) = 0;
  // 25: the device-information object, one reference; null: the screen.
  virtual IHostDeviceInformation* DeviceInformation() = 0;
  // 26: a new font object (one reference) without a LOGFONTW yet.
  virtual IHostFont* CreateFont() = 0;
  virtual void* Query27() = 0;
  virtual void Placeholder28(uintptr_t, uintptr_t) = 0;
  virtual void Placeholder29(uintptr_t, uintptr_t) = 0;
  virtual void Placeholder30(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder31(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder32(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder33(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  // 34: draws the part `source` of the image (its pixels) into `dest`; the
  // options object is the caller's and is not read.
  virtual void DrawImage(IHostImage* image, const void* options, const PainterRect* source,
                         const PainterRect* dest) = 0;
  virtual void Placeholder35(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder36(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder37(uintptr_t) = 0;
  virtual void Placeholder38(uintptr_t) = 0;
  virtual void StrokePath(const PenRecord* pen, const PathData* path) = 0;        // 39
  virtual void FillPath(const PathFillRecord* fill, const PathData* path) = 0;   // 40
  // 41: the 3 x 3 matrix (translation in the last column) applied to what
  // follows, until the next Restore.
  virtual void Transform(const CMatrix* matrix) = 0;
  virtual void Placeholder42(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual uint32_t Query43(uintptr_t) = 0;
  virtual void Placeholder44(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder45(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder46(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder47(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder48(uintptr_t, uintptr_t, uintptr_t) = 0;
  // 49: the colour a colour value stands for (the stand-in: itself).
  virtual COLORREF ResolveColor(const COLORREF* color) = 0;
  virtual const char16_t* Query50() = 0;
  virtual uint8_t Query51(uintptr_t) = 0;
  virtual const char16_t* Query52() = 0;
  virtual void Placeholder53(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder54(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual double Query55(uintptr_t) = 0;
  virtual void Placeholder56(uintptr_t) = 0;
  virtual void Placeholder57(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual uint32_t Query58(uintptr_t, uintptr_t) = 0;
  virtual void Placeholder59(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder60(uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder61(uintptr_t) = 0;
  // 62: makes the path the current one (as a clip for what follows).
  virtual void ApplyPath(const PathData* path, uint32_t mode) = 0;
  // 63: draws a text run from `origin` on its baseline.
  virtual void DrawTextRun(IHostFont* font, const TextRunRecord* run, POINT origin, uint32_t mode) = 0;
  virtual void Placeholder64(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Placeholder65(uintptr_t, uintptr_t) = 0;
};

inline constexpr int kHostPainterSlots = 66;

// The module. Each operation takes the module itself (the object).
struct IHostPainterModule {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Release() = 0;  // 6: gives the module back
  // 7: a painter over a device context (one reference), null when none.
  virtual IHostPainter* CreatePainterForDC(PainterDC dc, uint32_t flags) = 0;
  virtual void Placeholder8() = 0;
  // 9: a painter over an image surface of the record's size.
  virtual IHostPainter* CreatePainterForSize(const PainterSizeRecord* size, uint32_t mode, uint32_t value) = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual void Placeholder19() = 0;
  // 20: a new empty image object (asked with 0, 1, 0), one reference.
  virtual IHostImage* NewImage(uint32_t a, uint32_t b, uint32_t c) = 0;
  virtual void Placeholder21() = 0;
  virtual void Placeholder22() = 0;
  // 23: a painter that draws on `dc` for the device `secondDc`.
  virtual IHostPainter* CreatePainterForTwoDCs(PainterDC dc, PainterDC secondDc, uint32_t flags) = 0;
  virtual void Placeholder24() = 0;
  virtual void Placeholder25() = 0;
  virtual void Placeholder26() = 0;
  virtual IHostFont* NewFont() = 0;  // 27: a new font object, one reference
};

}  // namespace vl::hostabi
