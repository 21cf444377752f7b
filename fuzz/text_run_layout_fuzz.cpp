// Text runs and picture data from arbitrary bytes: the first eight bytes
// choose the line width, a start, a count limit, the line flags and the
// paragraph's alignment and line spacing, the rest is the run's UTF-16 text
// (and, read as bytes, a picture's hexadecimal data). The run is walked as
// the line builder walks it; every answer stays inside the text and the
// walk ends.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/byte_blob.h"
#include "fuzz/fuzz_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "rtflayout/hex_text.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_context.h"
#include "rtflayout/picture_node.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/painter_stand_in.h"

using vl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static vl::testsupport::LayoutStandIn layout(vl::hoststub::FontMetricsMode::kFixed);
  if (size < 8) return 0;
  const int32_t width = static_cast<int8_t>(data[0]) * 8;
  const int32_t start = static_cast<int8_t>(data[1]);
  const int32_t limit = static_cast<int8_t>(data[2]);
  const uint32_t flags = data[3] & 0x0A;
  std::u16string text((size - 8) / 2, u'\0');
  std::memcpy(text.data(), data + 8, text.size() * 2);
  for (char16_t& c : text) c = c == 0 ? u'\n' : c;

  vl::CLayoutNodeList list;
  vl::CTextRunNode* run = vl::CTextRunNode::New(&list);
  run->SetText(text.data(), static_cast<int32_t>(text.size()));
  run->ParaFormat().alignment = data[4] % 5;
  run->ParaFormat().lineSpacingMode = data[5] & 1 ? vl::kLineSpacingMultiple : vl::kLineSpacingLength;
  run->ParaFormat().lineSpacing = static_cast<int16_t>(data[6] | data[7] << 8);
  const int32_t length = run->Length();

  // One request as given.
  vl::LineContext line;
  line.context = layout.Context();
  line.remaining = width;
  line.flags = flags;
  line.start = start;
  line.countLimit = limit;
  vl::NodeSize measured{};
  int32_t placed = 0;
  const int32_t code = run->Layout(&line, &measured, &placed);
  Check(code >= 0 && code <= 8 && placed >= 0 && placed <= length && measured.width >= 0 && measured.height >= 0);
  Check(run->FindBreak(layout.Context(), start, limit, width, flags) <= length);

  // The walk of the line builder over lines of that width.
  line.countLimit = -1;
  int32_t x = 0;
  int32_t steps = 0;
  for (int32_t at = 0; at < length; ++steps) {
    Check(steps <= 2 * length + 2);
    line.x = x;
    line.remaining = (width > 0 ? width : 8) - x;
    line.flags = (flags & vl::kLineBreakWords) | (x > 0 ? vl::kLineHasContent : 0);
    line.start = at;
    const int32_t answer = run->Layout(&line, &measured, &placed);
    Check(placed >= 0 && at + placed <= length);
    if (answer == vl::kLayoutNoRoom) {
      if (x == 0) placed = 1;
      x = 0;
    } else if (answer == vl::kLayoutFits) {
      break;
    } else {
      x = answer == vl::kLayoutFitsContinue || answer == vl::kLayoutStopBeforeBreak ? x + measured.width : 0;
      if (placed == 0) break;
    }
    at += placed;
  }

  vl::CLayoutNode* copy = run->CopyPart(start, limit);
  if (copy != nullptr) {
    Check(copy->GetLength(0, -1) <= length);
    copy->Release();
  }
  vl::RECT rect{};
  const vl::hostabi::LineItem item{run, start, limit, 0, 0, 0, 0, 0};
  run->MeasureRange(layout.Context(), &item, start, limit, &rect);
  run->Release();

  vl::CByteBlob bytes;
  Check(vl::DecodeHexText(data + 8, size - 8, &bytes) && bytes.Size() == vl::CountHexBytes(data + 8, size - 8));
  vl::CPictureNode* picture = vl::CPictureNode::New(&list);
  picture->Load(start * 1000, limit * 1000, data + 8, static_cast<int32_t>(size - 8), 0);
  picture->Layout(&line, &measured, &placed);
  Check(measured.width >= 0 && measured.height >= 0);
  picture->Release();
  // The recording painter, the modules and the module manager log every
  // call; the logs are dropped after each input so the process does not grow
  // with the run.
  layout.ForgetCalls();
  return 0;
}
