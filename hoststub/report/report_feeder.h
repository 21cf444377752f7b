// The report feeder: reads a report file and drives an export driver
// through its document cycle exactly as the host's report engine does:
// CreateParameters, BeginDocument, AddElement for every element of a page
// and EndPage after it, SetPageFormat when the report sets the paper, and
// EndDocument. It builds the host objects the elements lead to: text
// formats in format holders, parents with style colours for rectangles,
// buffer objects for rich text and drawings that paint PNG pictures.
//
// The report file is UTF-8 text, one statement a line. Blank lines and lines
// that begin with "#" are ignored; lengths are micrometres; colours are
// RRGGBB in hexadecimal.
//
//   format [code=N] [landscape|portrait] [height=N] [width=N] [top=N]
//          [bottom=N] [left=N] [right=N] [version=N]
//       the paper: a Windows paper size code, orientation, paper size and
//       margins (record version 3 unless given)
//   page
//       a new page begins (optional: it only reads better)
//   endpage
//       the page ends
//   text X Y W H [align=l|c|r|j] [valign=t|c|b] [font=FACE] [size=POINTS]
//        [color=RRGGBB] [bold] [italic] [underline] [strike] [cell] "TEXT"
//       a text; in the quoted text \" is a quote, \\ a backslash, \n a line
//       break and \t a tab; option values with spaces are quoted too
//   rect X Y W H [bg=RRGGBB] [border=RRGGBB]
//       a rectangle: the container of the table cells that follow it
//   picture X Y W H FILE.png [keep] [cell]
//       a PNG picture, stretched to the rectangle (keep: never smaller than
//       the picture's own size)
//   rtf X Y W H FILE.rtf [start=N] [len=N] [cell]
//       rich text: the characters from start, len of them (default: all)
//
// Files are named relative to the report's folder and stay inside it: an
// absolute name or a ".." part is an error.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostabi/export_driver.h"
#include "hostabi/page_format.h"

namespace vl::hoststub {

enum class ReportItemKind { kText, kRectangle, kPicture, kRichText, kEndPage };

struct ReportTextFormat {
  std::u16string face;   // empty: not set
  double size = 0;       // points, 0: not set
  int32_t alignment = 0; // 1 left, 2 centre, 3 right, 4 justified; 0 not set
  int32_t verticalAlignment = 0;  // 6 centre, 7 bottom; 0 not set
  uint32_t color = 0xFFFFFFFFu;   // COLORREF, all ones: not set
  bool bold = false, italic = false, underline = false, strike = false;
  bool Any() const {
    return !face.empty() || size > 0 || alignment != 0 || verticalAlignment != 0 || color != 0xFFFFFFFFu ||
           bold || italic || underline || strike;
  }
};

// A picture as 8-bit RGB pixels, top row first.
struct ReportPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

struct ReportItem {
  ReportItemKind kind = ReportItemKind::kText;
  int line = 0;  // in the report file
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool cell = false;
  std::u16string text;
  ReportTextFormat format;
  uint32_t background = 0xFFFFFFFFu;  // rectangles
  uint32_t border = 0xFFFFFFFFu;
  std::shared_ptr<const ReportPicture> picture;
  bool keepPictureSize = false;
  std::string rtf;  // the rich text's bytes
  int32_t rangeStart = 0;
  int32_t rangeLength = -1;  // -1: to the end
};

struct Report {
  std::vector<ReportItem> items;  // in file order; kEndPage ends a page
  bool hasPageFormat = false;
  hostabi::PageFormat pageFormat{};
};

// Parses a report. baseDir is the folder file names are relative to. False
// with *error set ("line N: what") for anything it does not understand.
bool ParseReport(std::string_view text, const std::string& baseDir, Report* out, std::string* error);
// Reads and parses a report file.
bool LoadReport(const std::string& path, Report* out, std::string* error);
// The folder the files a report names are relative to: the report file's
// own ("" is the current folder).
std::string ReportFolder(const std::string& path);
// The largest report file read.
inline constexpr size_t kMaxReportBytes = size_t{64} << 20;

// Reads a PNG file into pixels (transparent parts over white). False with
// *error set for a file that cannot be read or decoded, or one whose header
// claims more than kMaxReportPictureSide pixels a side or more than
// kMaxReportPicturePixels in all (the export driver's own limit); the size
// is checked before anything is decoded or allocated for the pixels.
inline constexpr int32_t kMaxReportPictureSide = 16384;
inline constexpr int64_t kMaxReportPicturePixels = int64_t{64} << 20;
bool LoadPng(const std::string& path, ReportPicture* out, std::string* error);

struct FeedOptions {
  bool frames = false;
  bool rightToLeft = false;
};

struct FeedResult {
  bool ok = false;
  // The call that answered 0, e.g. "BeginDocument" or "AddElement (line 7)".
  std::string failedCall;
};

// Runs the document cycle of `report` on the driver, writing `outputPath`.
FeedResult FeedReport(hostabi::IExportDriver* driver, const Report& report, const std::u16string& outputPath,
                      const FeedOptions& options);

}  // namespace vl::hoststub
