/*
 * Measures, breaks, draws, copies and searches a run of text that has one character format and one
 * paragraph format. Layout is the centre: it chooses a piece of the text, tests it with WidthUpTo,
 * looks for a shorter piece with FindBreak when it is too wide, and sizes the result with
 * MeasurePart. Those steps all rest on MeasureText, which, like Draw, takes its font from the
 * cache that FontCache returns. A piece is a start and a count in UTF-16 units, and ClampPart fits
 * a caller's values to the text before characters are read.
 */
#include "rtflayout/text_run_node.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "foundation/host_services.h"
#include "foundation/text_utils.h"
#include "hostabi/host_allocator.h"
#include "platform/utf16.h"
#include "rtflayout/device_units.h"
#include "rtflayout/font_description.h"
#include "rtflayout/format_record_set.h"
#include "rtflayout/gdi_context.h"
#include "rtflayout/line_context.h"
#include "rtflayout/paragraph_rules.h"
#include "rtflayout/system_colors.h"
#include "rtflayout/text_element.h"

namespace vl {
namespace {

constexpr char16_t kBullet = 0x2022;
constexpr COLORREF kSystemTextColor = 0xF4000000;
// Draw treats this value like an unset colour, even when the format's colour flag is set.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr uint8_t kQualityNonAntialiased = 3;
constexpr uint8_t kDrawAntialiased = 0xFF;
constexpr uint8_t kDrawForPrinter = 0xFE;
constexpr COLORREF kNoBackground = 0xFF000000;
// Devices of these technologies (a printer and a plotter) get fonts
// without antialiasing; the printer also draws text for itself.
constexpr int32_t kTechnologyPrinter = 2;
constexpr int32_t kTechnologyPlotter = 4;
// The locale and mode of the host's mapping that decides word characters.
constexpr uint32_t kWordLocale = 0x040C;
constexpr uint32_t kWordMapMode = 3;
// Prefixes are measured in chunks growing from this many characters.
constexpr int32_t kFirstChunk = 64;

// A font description on the stack: MakeFontFromFormat fills it, nothing
// keeps it.
struct LocalFontDescription final : hostabi::CFontDescription {
  // The object lives on the stack, so there is nothing to free here, and Release below keeps no
  // count.
  void* DeletingDestructor(uint32_t) override { return this; }
  uint32_t Release() override { return 1; }
};

// The text of a search query: a host string's data, whose header before it
// holds its length in bytes.
std::u16string_view QueryText(const void* data) {
  if (data == nullptr) return {};
  const auto* header = static_cast<const hostabi::RefStringHeader*>(data) - 1;
  // The byte length is turned into UTF-16 units: 10 bytes make 5 characters.
  return {static_cast<const char16_t*>(data), header->length / sizeof(char16_t)};
}

// FindBreak may end a piece either after one of these characters or just before one, so "a-b" can
// break as "a" or as "a-".
bool IsBoundaryChar(char16_t c) {
  switch (c) {
    case u' ':
    case u'\t':
    case u'%':
    case u'(':
    case u'-':
    case u'!':
    case u'?':
    case u'[':
    case u']':
      return true;
    default:
      return false;
  }
}

// A word character: the host's mapping (locale 0x040C, mode 3) gives a
// value below 0x80 that is a letter or a digit.
bool IsWordChar(char16_t c) {
  // Starting from the character itself means that without the service, or when the mapping fails,
  // the plain character is still tested.
  char16_t mapped = c;
  if (hostabi::IHostStringManager* service = HostStringManager()) {
    char16_t out[2] = {c, 0};
    if (service->MapLocale(kWordLocale, kWordMapMode, out, 2, &c, 1) >= 1) mapped = out[0];
  }
  // The range test comes first, so IsAlnum is asked only about values below 0x80. A character that
  // maps to a higher value counts as a word edge in FindText.
  return mapped < 0x80 && IsAlnum(mapped);
}

}  // namespace

CTextRunNode* CTextRunNode::New(CLayoutNodeList* owner) { return new (std::nothrow) CTextRunNode(owner); }

void* CTextRunNode::DeletingDestructor(uint32_t flags) {
  this->CTextRunNode::~CTextRunNode();
  // Bit 0 decides whether the memory is freed too; without it only the destructor runs.
  if (flags & 1) ::operator delete(this);
  return this;
}

// ---- fonts and measuring ------------------------------------------------------------

int32_t CTextRunNode::TechnologyOf(hostabi::IGraphicsContext* context) {
  // A missing context or device gives 0, which equals neither technology constant, so such a
  // context is handled as an ordinary one.
  hostabi::IHostDevice* device = context != nullptr ? DeviceOfPainter(context->GetPainter()) : nullptr;
  return device != nullptr ? device->Technology() : 0;
}

// Fills font for this run on the given context. The description is made at 96 dots per inch, and
// the conversion then uses the context's own resolution. False means that context or font was
// null, and font is then untouched.
bool CTextRunNode::MakeLogFont(hostabi::IGraphicsContext* context, LOGFONTW* font) {
  if (context == nullptr || font == nullptr) return false;
  LocalFontDescription description;
  MakeFontFromFormat(&CharFormat(), 96, &description);
  *font = ToLogFont(description, context->GetResolution());
  const int32_t technology = TechnologyOf(context);
  if (technology == kTechnologyPrinter || technology == kTechnologyPlotter) font->lfQuality = kQualityNonAntialiased;
  // The adjuster is asked for only from context version 2 on. It runs last, so it receives the
  // font with the quality already set and has the final say.
  if (context->GetVersion() >= 2) {
    if (hostabi::IFontAdjuster* adjuster = context->GetFontAdjuster()) adjuster->AdjustFont(font);
  }
  return true;
}

// Finds or creates the cached font for this run. MakeLogFont rejects a null context before the
// painter is read. The callers here use the result without releasing it.
hostabi::IHostFont* CTextRunNode::FontOn(hostabi::IGraphicsContext* context) {
  CFormatRecordSet* cache = FontCache();
  LOGFONTW font;
  if (cache == nullptr || !MakeLogFont(context, &font)) return nullptr;
  return cache->FindOrCreate(font, context->GetPainter());
}

// Measures exactly count characters from text without clamping, so the caller must keep the range
// inside the text. Null or empty input, a missing painter, cache or font, and a failed measurement
// all give a zero size.
SIZE CTextRunNode::MeasureText(hostabi::IGraphicsContext* context, const char16_t* text, int32_t count) {
  SIZE size{0, 0};
  if (context == nullptr || text == nullptr || count <= 0) return size;
  hostabi::IHostPainter* painter = context->GetPainter();
  CFormatRecordSet* cache = FontCache();
  LOGFONTW font;
  if (painter == nullptr || cache == nullptr || !MakeLogFont(context, &font)) return size;
  hostabi::IHostFont* object = cache->FindOrCreate(font, painter);
  if (object == nullptr || painter->TextExtent(object, text, count, &size) == 0) return SIZE{0, 0};
  // A double quote that the italic Times New Roman measures as nothing
  // still takes room.
  if (text[0] == u'"' && size.cx == 0 && font.lfItalic != 0 &&
      std::u16string_view(font.lfFaceName) == u"Times New Roman") {
    // Half the height serves as the width: a height of 20 gives 10. It must precede the
    // enlargement below, which would otherwise widen the quote as well.
    size.cx = size.cy / 2;
  }
  // Superscript and subscript make the line a third taller, in whole units: 20 becomes 26.
  if (CharFormat().flags & (hostabi::kCharSuperscript | hostabi::kCharSubscript)) size.cy += size.cy / 3;
  return size;
}

// Gives the size a piece takes in a line: the text's extent, its height changed by the paragraph's
// line spacing, and the font's descent. Width is never changed by spacing.
NodeSize CTextRunNode::MeasurePart(hostabi::IGraphicsContext* context, int32_t start, int32_t count) {
  const TextPart part = ClampPart(Length(), start, count);
  const SIZE extent = MeasureText(context, Text().CStr() + part.start, part.count);
  NodeSize size{extent.cx, extent.cy, 0};
  if (context == nullptr) return size;
  const ParagraphRecord& paragraph = ParaFormat();
  const int32_t spacing = paragraph.lineSpacing;
  if (paragraph.lineSpacingMode == kLineSpacingMultiple) {
    // A multiple of single spacing, 20 being single (0 too).
    const int32_t multiple = spacing == INT32_MIN ? INT32_MAX : std::abs(spacing);
    // With a text height of 16 and a multiple of 30 the height becomes 24. The smallest integer
    // was replaced above because its absolute value does not fit in 32 bits.
    if (multiple != 0) size.height = ScaleRounded(size.height, multiple, 20);
  } else if (spacing > 0) {
    // Positive spacing is a minimum: taller text keeps its own height.
    size.height = std::max(size.height, context->TwipsToDevice(spacing, 0));
  } else if (spacing < 0) {
    // Negative spacing is an exact height that replaces the measured one, even if the text is
    // taller. So -240 gives 240 twips.
    size.height = context->TwipsToDevice(spacing == INT32_MIN ? INT32_MAX : -spacing, 0);
  }
  if (hostabi::IHostFont* font = FontOn(context)) {
    hostabi::FontMetrics metrics{0, 0, 0};
    hostabi::IHostDeviceInformation* information = context->GetPainter()->DeviceInformation();
    // When the metrics fail the descent stays 0. The device information is released either way.
    if (font->GetMetrics(&metrics, information) != 0) size.descent = metrics.descent;
    if (information != nullptr) information->Release();
  }
  return size;
}

// Meant only for comparing with limit: the result is the full width if it fits, otherwise the
// width of the first chunk found too wide. For 200 characters it measures 64, 128 and then 200,
// stopping early once past the limit, which spares measuring a long run in full. The range must
// already be clamped.
int32_t CTextRunNode::WidthUpTo(hostabi::IGraphicsContext* context, int32_t start, int32_t count, int32_t limit) {
  const char16_t* text = Text().CStr() + start;
  // The doubling is capped so that the chunk size cannot overflow.
  for (int32_t chunk = kFirstChunk;; chunk = chunk > INT32_MAX / 2 ? INT32_MAX : chunk * 2) {
    const int32_t n = std::min(count, chunk);
    const int32_t width = MeasureText(context, text, n).cx;
    if (n == count || width > limit) return width;
  }
}

// Returns how many leading characters fit, 0 if not even the first does. Each prefix is measured
// as a whole instead of adding up single widths.
int32_t CTextRunNode::BreakByCharacters(hostabi::IGraphicsContext* context, int32_t start, int32_t count,
                                        int32_t width) {
  const char16_t* text = Text().CStr() + start;
  int32_t fitted = 0;
  for (int32_t n = 1; n <= count; ++n) {
    if (MeasureText(context, text, n).cx > width) break;
    fitted = n;
  }
  return fitted;
}

// Returns how many characters of the piece fit in width: all of them, a prefix ending at a
// boundary, or a prefix cut between characters when word breaking is off. Zero means nothing can
// be placed here, and is also the answer for a null context or an empty piece.
int32_t CTextRunNode::FindBreak(hostabi::IGraphicsContext* context, int32_t start, int32_t count, int32_t width,
                                uint32_t flags) {
  if (context == nullptr) return 0;
  const TextPart part = ClampPart(Length(), start, count);
  if (part.count == 0) return 0;
  if (WidthUpTo(context, part.start, part.count, width) <= width) return part.count;
  if ((flags & kLineBreakWords) == 0) return BreakByCharacters(context, part.start, part.count, width);
  const char16_t* text = Text().CStr();
  const int32_t end = part.start + part.count;
  int32_t fitted = 0;
  for (int32_t p = part.start; p < end; ++p) {
    // The look ahead stays inside the piece. For "one two" with room for "one t", the candidates
    // are 3 (before the space) and 4 (after it), and 4 is returned.
    const bool boundary = IsBoundaryChar(text[p]) || (p + 1 < end && IsBoundaryChar(text[p + 1]));
    if (!boundary) continue;
    const int32_t n = p - part.start + 1;
    // Candidates grow in length, so the first one that is too wide ends the search.
    if (MeasureText(context, text + part.start, n).cx > width) break;
    fitted = n;
  }
  // A first word wider than the room is cut by characters only when the line has no content yet,
  // so an overlong word can still be placed. On a line with content 0 is returned, and the word
  // can move to the next line whole.
  if (fitted == 0 && (flags & kLineHasContent) == 0) return BreakByCharacters(context, part.start, part.count, width);
  return fitted;
}

// ---- layout -------------------------------------------------------------------

int32_t CTextRunNode::Layout(const LineContext* line, NodeSize* size, int32_t* placed) {
  // These locals stand in for outputs the caller left null, so the steps below can write through
  // both pointers unchecked. Both outputs are zeroed before the first return, so a result of no
  // room reports nothing placed.
  NodeSize none{0, 0, 0};
  int32_t placedCount = 0;
  if (size == nullptr) size = &none;
  if (placed == nullptr) placed = &placedCount;
  *size = NodeSize{0, 0, 0};
  *placed = 0;
  if (line == nullptr) return kLayoutNoRoom;
  hostabi::IGraphicsContext* context = line->context;
  const char16_t* text = Text().CStr();
  const int32_t length = Length();
  const TextPart part = ClampPart(length, line->start, line->countLimit);
  const int32_t start = part.start;

  // 1. A line feed at the start takes a line of its own or starts one.
  if (part.count > 0 && text[start] == u'\n') {
    // A line feed has no width but is as tall as a space, and its descent comes from the run's
    // font.
    const SIZE space = SpaceSize(context);
    *size = NodeSize{0, space.cy, MeasurePart(context, start, 1).descent};
    *placed = 1;
    if (length == 1) return kLayoutOwnLine;
    // In "a\nb" the feed at 1 gives the plain break; in "a\n" it is the last character and gives
    // the other result.
    return start == length - 1 ? kLayoutBreakBeforeLast : kLayoutBreakBefore;
  }
  // Tested before the room check, so an empty piece fits even on a full line.
  if (part.count == 0) return kLayoutFits;
  // 2. No room left: the run goes to the next line, even at its start (a
  // zero-size item would hide it and lose its line feeds).
  if (line->remaining <= 0) return kLayoutNoRoom;

  // 3. Justified paragraphs place one word (with its following space) or
  // one run of spaces at a time.
  const bool justified = ParaFormat().alignment == kAlignJustified;
  int32_t count = part.count;
  bool limited = false;
  if (justified) {
    const int32_t end = start + part.count;
    int32_t n = 0;
    if (text[start] == u' ') {
      while (start + n < end && text[start + n] == u' ') ++n;
    } else {
      while (start + n < end && text[start + n] != u' ') ++n;
      // For "ab cd" the first piece is "ab " with 3 characters. For "ab " the piece stays "ab",
      // and the final space is left for a later call.
      if (start + n < end && start + n != length - 1) ++n;  // the following space, unless it ends the text
    }
    count = n;
    // Set when the piece stops short of what the caller offered; step 5 then reports that more
    // follows instead of a finished run.
    limited = start + n < end;
  }
  const int32_t remaining = line->remaining;

  // 4. A line end inside the part: the text before it, or a break in it.
  const int32_t k = NextLineEnd(start) - start;
  // k is the number of characters before the next line end. A feed at the start was already taken
  // by step 1.
  if (k < count) {
    if (WidthUpTo(context, start, k, remaining) <= remaining) {
      *size = MeasurePart(context, start, k);
      *placed = k;
      return kLayoutStopBeforeBreak;
    }
    int32_t b = FindBreak(context, start, k, remaining, line->flags);
    // A space right after the break joins this line, so the next one does not begin with it. The
    // lower bound keeps 0 meaning that nothing fits, and the upper bound keeps the character read
    // before the line end.
    if (b >= 1 && b <= k - 1 && text[start + b] == u' ') ++b;
    if (b == 0) return kLayoutNoRoom;
    *size = MeasurePart(context, start, b);
    // A split piece of a justified paragraph claims all the room left, replacing the measured
    // width, which may include the joined space.
    if (justified) size->width = remaining;
    *placed = b;
    return kLayoutSplitLineFull;
  }

  // 5. The whole (limited) part, or a break in it.
  if (WidthUpTo(context, start, count, remaining) <= remaining) {
    *size = MeasurePart(context, start, count);
    *placed = count;
    return limited ? kLayoutFitsContinue : kLayoutFits;
  }
  int32_t b = FindBreak(context, start, count, remaining, line->flags);
  // A word may fit while its following space does not. For "one two" with room for "one", the
  // piece is "one ", FindBreak gives 3, and the space raises it to 4.
  if (limited && b < count && text[start + b] == u' ') ++b;
  if (b == 0) return kLayoutNoRoom;
  *size = MeasurePart(context, start, b);
  if (justified) size->width = remaining;
  *placed = b;
  return kLayoutSplitLineFull;
}

// ---- drawing and elements --------------------------------------------------------------

void CTextRunNode::Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count) {
  if (context == nullptr || rect == nullptr) return;
  hostabi::IHostPainter* painter = context->GetPainter();
  // The same cached font is used as for measuring, so the drawn text agrees with the widths used
  // in layout.
  hostabi::IHostFont* font = FontOn(context);
  if (painter == nullptr || font == nullptr) return;
  const TextPart part = ClampPart(Length(), start, count);
  const hostabi::CharacterRecord& format = CharFormat();
  // Fields not assigned below stay zero.
  hostabi::TextDrawRecord record{};
  record.size = hostabi::kTextDrawRecordSize;
  record.rect = *rect;
  // Without a usable colour of its own, the text takes the current system colour.
  record.color = (format.flags & hostabi::kCharColorSet) != 0 && format.color != kNoColor
                     ? format.color
                     : ResolveSystemColor(kSystemTextColor);
  record.quality = TechnologyOf(context) == kTechnologyPrinter ? kDrawForPrinter : kDrawAntialiased;
  record.background = kNoBackground;
  painter->DrawTextRecord(font, Text().CStr() + part.start, part.count, &record);
}

hostabi::ILayoutElement* CTextRunNode::MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                                   hostabi::IGraphicsContext*, int32_t originX, int32_t originY) {
  if (item == nullptr || line == nullptr) return nullptr;
  // The item's range is clamped against the text as it is now, and the element then copies that
  // piece.
  const TextPart part = ClampPart(Length(), item->start, item->count);
  return CRtfTextElement::New(*item, *line, originX, originY, Text().CStr() + part.start, part.count);
}

// ---- positions, copies and texts ------------------------------------------------------------

int32_t CTextRunNode::GetLength(int32_t start, int32_t count) {
  // A bullet run adds no characters to the text's positions.
  if (IsBullet()) return 0;
  const int32_t length = Length();
  if (start == 0 && count < 0) return length;
  const TextPart part = ClampPart(length, start, count);
  // A piece that starts with a line feed counts as that feed alone, just as Layout places one
  // character for it.
  if (part.count > 0 && Text().CStr()[part.start] == u'\n') return 1;
  return part.count;
}

// Makes a run with the same owner and both formats but new text. Empty text and a single line feed
// give null, as does a shortage of memory, so callers cannot tell these cases apart.
CTextRunNode* CTextRunNode::NewRunOver(const char16_t* text, int32_t count) {
  if (count <= 0 || (count == 1 && text[0] == u'\n')) return nullptr;
  CTextRunNode* run = CTextRunNode::New(Owner());
  if (run == nullptr) return nullptr;
  run->CharFormat() = CharFormat();
  run->ParaFormat() = ParaFormat();
  if (!run->SetText(text, count)) {
    // The new run was never handed out, so it is released here.
    run->Release();
    return nullptr;
  }
  return run;
}

CLayoutNode* CTextRunNode::CopyPart(int32_t skipFront, int32_t cutBack) {
  const int32_t length = Length();
  skipFront = std::clamp(skipFront, 0, length);
  // The back cut is limited to what the front cut leaves. With 5 characters, skipping 2 and
  // cutting 9 leaves none, and the result is null.
  cutBack = std::clamp(cutBack, 0, length - skipFront);
  return NewRunOver(Text().CStr() + skipFront, length - skipFront - cutBack);
}

CLayoutNode* CTextRunNode::GetPrefix() {
  // The prefix is an ordinary run of one bullet in this run's formats, which IsBullet recognises
  // by its text alone.
  const char16_t bullet = kBullet;
  return NewRunOver(&bullet, 1);
}

int32_t CTextRunNode::IsBullet() { return Length() == 1 && Text().CStr()[0] == kBullet ? 1 : 0; }

int32_t CTextRunNode::IsEmpty() {
  for (const char16_t* p = Text().CStr(); *p; ++p) {
    // Text with no characters or only line feeds is empty; a single space is not.
    if (*p != u'\n') return 0;
  }
  return 1;
}

int32_t CTextRunNode::IsBlank() {
  for (const char16_t* p = Text().CStr(); *p; ++p) {
    // Spaces are ignored as well as line feeds, but a tab makes the run not blank.
    if (*p != u'\n' && *p != u' ') return 0;
  }
  return 1;
}

int32_t CTextRunNode::IsLineFeedItem(const hostabi::LineItem* item) {
  return item != nullptr ? CoversOneLineFeed(*item, Text().CStr(), Length()) : 0;
}

const char16_t* CTextRunNode::GetPartText(int32_t start, int32_t count, CPlainString* scratch) {
  const TextPart part = ClampPart(Length(), start, count);
  // The returned text belongs to scratch and lasts only until scratch changes or goes away.
  // Without scratch, or when the copy fails, the result is an empty string and never null.
  if (scratch == nullptr || !scratch->SetN(Text().CStr() + part.start, part.count)) return u"";
  return scratch->CStr();
}

// Appends one item for each stretch of characters other than spaces. "ab  cd" gives start 0 with
// count 2 and start 4 with count 2; repeated spaces produce no empty items.
void CTextRunNode::SplitWords(const hostabi::LineItem* item, CDynArrayOf<hostabi::LineItem>* items) {
  if (item == nullptr || items == nullptr) return;
  const TextPart part = ClampPart(Length(), item->start, item->count);
  const char16_t* text = Text().CStr();
  const int32_t end = part.start + part.count;
  for (int32_t i = part.start; i < end;) {
    if (text[i] == u' ') {
      ++i;
      continue;
    }
    int32_t j = i;
    while (j < end && text[j] != u' ') ++j;
    // Copying the item first keeps its node and other fields; only the range is narrowed to the
    // word.
    hostabi::LineItem word = *item;
    word.start = i;
    word.count = j - i;
    // A failed append stops the split and leaves the words already added in the list.
    if (!items->Append(word)) return;
    i = j;
  }
}

void CTextRunNode::MeasureRange(hostabi::IGraphicsContext* context, const hostabi::LineItem* item, int32_t start,
                                int32_t length, RECT* out) {
  if (out == nullptr) return;
  *out = RECT{0, 0, 0, 0};
  if (item == nullptr) return;
  const int32_t textLength = Length();
  const int32_t from = std::clamp(item->start, 0, textLength);
  // A start before the item moves up to the item's first character, which also keeps the count
  // measured below from being negative.
  const TextPart part = ClampPart(textLength, std::max(start, from), length);
  const char16_t* text = Text().CStr();
  const int32_t before = MeasureText(context, text + from, part.start - from).cx;
  const SIZE extent = MeasureText(context, text + part.start, part.count);
  // The sum is made in 64 bits and clamped afterwards, so large positions cannot overflow. With x
  // at 100, 30 before the range and a width of 25, the result runs from 130 to 155. The top stays
  // 0 and the bottom is the text height, so the vertical values do not include the item's
  // position.
  const int64_t left = static_cast<int64_t>(item->x) + before;
  out->left = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  out->right = static_cast<int32_t>(std::clamp<int64_t>(left + extent.cx, INT32_MIN, INT32_MAX));
  out->bottom = extent.cy;
}

// ---- paragraph rules ----------------------------------------------------------------

int32_t CTextRunNode::CanJustify(int32_t start, int32_t count) {
  return PartCanJustify(ParaFormat(), Text().CStr(), Length(), start, count);
}

int32_t CTextRunNode::GetSpaceBefore(hostabi::IGraphicsContext* context, int32_t start, int32_t) {
  // Only the piece that starts the run gets the space, so later lines of the same run are not
  // pushed down.
  return start == 0 ? ParagraphSpaceBefore(ParaFormat(), context) : 0;
}

int32_t CTextRunNode::GetSpaceAfter(hostabi::IGraphicsContext* context, int32_t start, int32_t count) {
  return ParagraphSpaceAfter(ParaFormat(), context, Length(), start, count);
}

uint16_t CTextRunNode::GetAlignment() { return ParagraphAlignment(ParaFormat(), Text().CStr()); }

int32_t CTextRunNode::GetIndent(hostabi::IGraphicsContext* context, int32_t start) {
  return ParagraphIndent(ParaFormat(), context, start);
}

int32_t CTextRunNode::HasRightToLeft() { return TextIsRightToLeft(); }

// ---- search -------------------------------------------------------------------------

int32_t CTextRunNode::FindText(const char16_t* query, int32_t queryLength, int32_t matchCase, int32_t wholeWord,
                               int32_t from) const {
  const int32_t length = Length();
  // The checks run in this order so that length - from cannot be negative, and comparing with that
  // difference avoids adding from and queryLength, which could overflow.
  if (query == nullptr || queryLength <= 0 || from < 0 || from > length || queryLength > length - from) return -1;
  CPlainString hay;
  CPlainString needle;
  // Copies are searched, so changing case below leaves the run and the caller's query untouched. A
  // failed copy is reported as no match.
  if (!hay.SetN(Text().CStr(), length) || !needle.SetN(query, queryLength)) return -1;
  if (matchCase == 0) {
    ToUpperW(hay.Buffer());
    ToUpperW(needle.Buffer());
  }
  const std::u16string_view h(hay.CStr(), static_cast<size_t>(length));
  const std::u16string_view n(needle.CStr(), static_cast<size_t>(queryLength));
  const char16_t* text = Text().CStr();
  // After a rejected hit the search moves on by one character, so overlapping matches are still
  // found.
  for (size_t at = h.find(n, static_cast<size_t>(from)); at != std::u16string_view::npos; at = h.find(n, at + 1)) {
    const int32_t hit = static_cast<int32_t>(at);
    if (wholeWord != 0) {
      // Neighbours are read from the original text. Searching "cat" as a whole word in "concat
      // cat" rejects the hit at 3, because "n" comes before it, and returns 7. The start and end
      // of the run count as word edges.
      if (hit > 0 && IsWordChar(text[hit - 1])) continue;
      if (hit + queryLength < length && IsWordChar(text[hit + queryLength])) continue;
    }
    return hit;
  }
  return -1;
}

int32_t CTextRunNode::Find(const hostabi::FindTextQuery* query, const NodePosition* from, NodePosition* found) {
  if (query == nullptr || query->text == nullptr) return 0;
  // The search begins at the given position, or at 0 when none is given; a negative one is raised
  // to 0 below.
  const int32_t position = from != nullptr ? from->position : 0;
  const std::u16string_view text = QueryText(query->text);
  if (text.size() > static_cast<size_t>(INT32_MAX)) return 0;
  const int32_t hit = FindText(text.data(), static_cast<int32_t>(text.size()), query->matchCase, query->wholeWord,
                               std::max(position, 0));
  if (hit < 0) return 0;
  // Written only on a hit, so after a failed search the caller's position is unchanged.
  if (found != nullptr) *found = NodePosition{this, hit};
  return 1;
}

}  // namespace vl
