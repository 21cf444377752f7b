/*
 * Runs one tokenizer over the text with both sinks attached; they are declared before it and so
 * outlive it.
 */
#include "rtflayout/rtf_node_parse.h"

#include <cstdint>

#include "richtext/rtf_text_tokenizer.h"
#include "rtflayout/rtf_layout_sink.h"
#include "rtflayout/rtf_table_sink.h"

namespace vl {

bool ParseRtfIntoNodes(const char* bytes, size_t length, CLayoutNodeList* list) {
  // The closing zero is counted too, so length + 1 must fit 32 bits: 0xFFFFFFFE is the largest
  // length accepted.
  if (length > UINT32_MAX - 1) return false;
  CRtfLayoutSink layout(list);
  CRtfTableSink table;
  table.SetTableEvents(&layout);
  CRtfTextTokenizer tokenizer;
  if (!tokenizer.AddSink(&table) || !tokenizer.AddSink(&layout)) return false;
  static const char kEmpty[1] = {0};
  if (bytes == nullptr) {
    bytes = kEmpty;
    length = 0;
  }
  // The zero after the text ends a control word that closes the text.
  if (!tokenizer.AttachBytes(bytes, static_cast<uint32_t>(length) + 1)) return false;
  if (tokenizer.Begin() == 0 || tokenizer.Run() == 0) return false;
  return tokenizer.End() != 0;
}

}  // namespace vl
