#include "rtfexport/page_format.h"

namespace vl {

namespace {

// Width and height of the Windows paper sizes 1 to 41, micrometres (inch
// sizes at 25400 micrometres to the inch).
constexpr PaperSize kPaperSizes[kPaperSizeCodeCount] = {
    {215900, 279400},   //  1 letter
    {215900, 279400},   //  2 letter small
    {279400, 431800},   //  3 tabloid
    {431800, 279400},   //  4 ledger
    {215900, 355600},   //  5 legal
    {139700, 215900},   //  6 statement
    {184150, 266700},   //  7 executive
    {297000, 420000},   //  8 A3
    {210000, 297000},   //  9 A4
    {210000, 297000},   // 10 A4 small
    {148000, 210000},   // 11 A5
    {250000, 354000},   // 12 B4
    {182000, 257000},   // 13 B5
    {215900, 330200},   // 14 folio
    {215000, 275000},   // 15 quarto
    {254000, 355600},   // 16 10 x 14 in
    {279400, 431800},   // 17 11 x 17 in
    {215900, 279400},   // 18 note
    {98425, 225425},    // 19 envelope #9
    {104775, 241300},   // 20 envelope #10
    {114300, 263525},   // 21 envelope #11
    {120650, 279400},   // 22 envelope #12
    {127000, 292100},   // 23 envelope #14
    {431800, 558800},   // 24 C size sheet
    {558800, 863600},   // 25 D size sheet
    {863600, 1117600},  // 26 E size sheet
    {110000, 220000},   // 27 envelope DL
    {162000, 229000},   // 28 envelope C5
    {324000, 458000},   // 29 envelope C3
    {229000, 324000},   // 30 envelope C4
    {114000, 162000},   // 31 envelope C6
    {114000, 229000},   // 32 envelope C65
    {250000, 353000},   // 33 envelope B4
    {176000, 250000},   // 34 envelope B5
    {176000, 125000},   // 35 envelope B6
    {110000, 230000},   // 36 envelope Italy
    {98425, 190500},    // 37 envelope Monarch
    {92075, 165100},    // 38 envelope 6 3/4
    {377825, 279400},   // 39 US standard fanfold
    {215900, 304800},   // 40 German standard fanfold
    {215900, 330200},   // 41 German legal fanfold
};

void Take(hostabi::PageFormatValue& target, const hostabi::PageFormatValue& source) {
  if (source.present == 0) return;
  target.present = 1;
  target.value = source.value;
}

void Fill(hostabi::PageFormatValue& target, uint32_t value) {
  if (target.present != 0) return;
  target.present = 1;
  target.value = value;
}

}  // namespace

bool LookUpPaperSize(uint16_t code, PaperSize* size) {
  if (code < 1 || code > kPaperSizeCodeCount) return false;
  *size = kPaperSizes[code - 1];
  return true;
}

hostabi::PageFormat EmptyPageFormat() {
  hostabi::PageFormat format{};
  format.size = hostabi::kPageFormatSize;
  format.version = hostabi::kPageFormatVersion;
  return format;
}

void MergePageFormat(hostabi::PageFormat& target, const hostabi::PageFormat& source) {
  Take(target.orientation, source.orientation);
  Take(target.paperHeight, source.paperHeight);
  Take(target.paperWidth, source.paperWidth);
  Take(target.topMargin, source.topMargin);
  Take(target.bottomMargin, source.bottomMargin);
  Take(target.leftMargin, source.leftMargin);
  Take(target.rightMargin, source.rightMargin);
  if (source.version > hostabi::kPageFormatVersionWithPaperCode && source.paperSizePresent != 0) {
    target.paperSizePresent = 1;
    target.paperSize = source.paperSize;
  }
}

bool IsLandscape(const hostabi::PageFormat& format) {
  return format.orientation.present != 0 &&
         static_cast<int32_t>(format.orientation.value) == hostabi::kPageLandscape;
}

void CompletePaperSize(hostabi::PageFormat& format) {
  PaperSize size{};
  if (format.paperSizePresent == 0 || !LookUpPaperSize(format.paperSize, &size)) return;
  const bool landscape = IsLandscape(format);
  Fill(format.paperHeight, landscape ? size.width : size.height);
  Fill(format.paperWidth, landscape ? size.height : size.width);
}

}  // namespace vl
