#include "rtflayout/paragraph_rules.h"

#include <algorithm>

namespace vl {

TextPart ClampPart(int32_t length, int32_t start, int32_t count) {
  length = std::max(length, 0);
  start = std::clamp(start, 0, length);
  const int32_t rest = length - start;
  return TextPart{start, count < 0 ? rest : std::min(count, rest)};
}

int32_t ParagraphIndent(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context, int32_t start) {
  if (context == nullptr) return 0;
  int64_t twips = paragraph.leftIndent;
  if (start == 0) twips += paragraph.firstLineIndent;
  twips = std::clamp<int64_t>(twips, INT32_MIN, INT32_MAX);
  return context->TwipsToDevice(static_cast<int32_t>(twips), 1);
}

int32_t ParagraphSpaceBefore(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context) {
  return context != nullptr ? context->TwipsToDevice(paragraph.spaceBefore, 0) : 0;
}

int32_t ParagraphSpaceAfter(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context, int32_t length,
                            int32_t start, int32_t count) {
  if (context == nullptr) return 0;
  if (count >= 0 && static_cast<int64_t>(start) + count < length) return 0;
  return context->TwipsToDevice(paragraph.spaceAfter, 0);
}

uint16_t ParagraphAlignment(const ParagraphRecord& paragraph, const char16_t* text) {
  if (text != nullptr && text[0] == u'\n') return kAlignNone;
  return paragraph.alignment;
}

int32_t PartCanJustify(const ParagraphRecord& paragraph, const char16_t* text, int32_t length, int32_t start,
                       int32_t count) {
  if (paragraph.alignment != kAlignJustified || text == nullptr) return 0;
  const TextPart part = ClampPart(length, start, count);
  const int32_t end = part.start + part.count;
  if (end >= length) return 0;
  // The part and the character right after it hold no line feed.
  for (int32_t i = part.start; i <= end; ++i) {
    if (text[i] == u'\n') return 0;
  }
  return 1;
}

int32_t TextHasRightToLeft(const char16_t* text, int32_t length) {
  if (text == nullptr) return 0;
  for (int32_t i = 0; i < length; ++i) {
    const char16_t c = text[i];
    if ((c > 0x590 && c < 0x5FF) || (c > 0x600 && c < 0x6FF)) return 1;
  }
  return 0;
}

int32_t CoversOneLineFeed(const hostabi::LineItem& item, const char16_t* text, int32_t length) {
  if (text == nullptr || item.start < 0 || item.start >= length) return 0;
  const TextPart part = ClampPart(length, item.start, item.count);
  return part.count == 1 && text[part.start] == u'\n' ? 1 : 0;
}

}  // namespace vl
