// The front end's conversions, run as a user runs them: the component is
// loaded, the function found in its table and called as the host calls it.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testsupport/output_kinds.h"
#include "vlrtf_runner.h"

namespace {

using vl::test::FifoReader;
using vl::test::IsCharacterDevice;
using vl::test::IsFifo;
using vl::test::IsSymlink;
using vl::test::ModeOf;

namespace fs = std::filesystem;
using vl::test::RunResult;

// Runs the front end on files in the test's own folder. Convert is for runs that must succeed: it
// expects exit status 0 and nothing on standard error, and it reuses the names "in" and "out", so
// each call replaces the files of the one before.
class VlrtfConvertTest : public vl::test::VlrtfRunner {
 protected:
  // Converts the bytes with the subcommand; the result file's bytes.
  std::string Convert(const std::string& command, const std::string& input,
                      const std::string& options = "") const {
    const std::string in = Write("in", input), out = Path("out");
    // Without this, a run that wrote nothing could pass on the result of an earlier call.
    fs::remove(out);
    RunResult run = Vlrtf(command + " " + in + " " + out + " " + options);
    EXPECT_EQ(run.exitCode, 0) << command << " " << options << ": " << run.err;
    EXPECT_EQ(run.err, "");
    return Read(out);
  }
};

// \fs counts half points: 20 is 10 points, which at 96 dots an inch is 13.3 pixels, in line with
// the 13px expected below.
constexpr const char* kHelloRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Hello\\par}";

TEST_F(VlrtfConvertTest, RtfToHtmlGivesTheWritersHtml) {
  EXPECT_EQ(Convert("rtf2html", kHelloRtf),
            "<div><font Style=\"Font: 13px Arial; color:#000000;\">Hello<br /></font></div>");
}

TEST_F(VlrtfConvertTest, TextToHtml) {
  // HTML folds a run of blanks into one, so every other blank becomes &nbsp;: two give "&nbsp; "
  // and three give "&nbsp; &nbsp;". CR LF counts as one line break, and so does a CR or an LF
  // alone in the next check.
  EXPECT_EQ(Convert("text2html", "a  b\r\nc"), "a&nbsp; b<br />c");
  EXPECT_EQ(Convert("text2html", "a   b\rc\nd"), "a&nbsp; &nbsp;b<br />c<br />d");
  EXPECT_EQ(Convert("text2html", "\xE2\x82\xAC \xC3\xA9 <&\">", "--codepage 1252"),
            "&euro; &eacute; &lt;&amp;&quot;&gt;");
  // Another host code page: code points, not the Latin-1 names.
  EXPECT_EQ(Convert("text2html", "\xD0\xB9\xC3\xA9", "--codepage 1251"), "&#1081;&#233;");
  // A character set of its own keeps the characters of its code page.
  EXPECT_EQ(Convert("text2html", "\xD0\xB9\xC3\xA9", "--charset 204"), "\xD0\xB9&#233;");
}

TEST_F(VlrtfConvertTest, HtmlToRtfWritesADocumentWithItsGenerator) {
  const std::string rtf = Convert("html2rtf", "<p>Hello <b>world</b></p>");
  // rfind with position 0 can match only at the very start, so this is a test for a prefix; the
  // other tests use it the same way.
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << rtf;
  EXPECT_NE(rtf.find("{\\*\\generator Velnor "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("world"), std::string::npos) << rtf;
  // The page declares no encoding, so reading it as text must give the same RTF as the automatic
  // choice. Comparing whole files also requires that nothing in the RTF changes from one run to
  // the next.
  EXPECT_EQ(Convert("html2rtf", "<p>Hello <b>world</b></p>", "--html-as text"), rtf);
}

// The samples mix runs of blanks, tabs, both kinds of line end, HTML's special characters and
// letters beyond Latin-1, since these are where a direct path could drift from the one through
// HTML.
TEST_F(VlrtfConvertTest, TextToRtfIsHtmlToRtfOfTextToHtml) {
  for (const char* text : {"one  two\r\nthree <four> & five", "\xC3\xA9t\xC3\xA9\n\n  x",
                           "\xD0\xB9 \xE6\x97\xA5", "a\tb\n\tc"}) {
    const std::string html = Convert("text2html", text);
    // The HTML in between is handed over as text, so that no guess about its encoding enters the
    // comparison.
    const std::string viaHtml = Convert("html2rtf", html, "--html-as text");
    const std::string direct = Convert("text2rtf", text);
    EXPECT_EQ(direct, viaHtml) << text;
    EXPECT_EQ(direct.rfind("{\\rtf", 0), 0u) << direct;
  }
}

TEST_F(VlrtfConvertTest, RtfToTextKeepsALeadingBlankThatHtmlToTextDrops) {
  // The first blank after \line only ends the control word; the second is text, so the second line
  // really begins with a blank.
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\line  two\\par}";
  const std::string text = Convert("rtf2text", rtf);
  const std::string html = Convert("rtf2html", rtf);
  const std::string dropped = Convert("html2text", html, "--html-as text");
  EXPECT_NE(text.find("\n two"), std::string::npos) << text;
  EXPECT_EQ(dropped.find("\n two"), std::string::npos) << dropped;
  // Makes sure that only the blank was lost and not the word with it.
  EXPECT_NE(dropped.find("two"), std::string::npos) << dropped;
}

TEST_F(VlrtfConvertTest, EmptyOrUnreadableDocumentsGiveEmptyOutput) {
  for (const char* command : {"rtf2html", "rtf2text", "html2text", "html2rtf", "text2html", "text2rtf"}) {
    EXPECT_EQ(Convert(command, ""), "") << command;
    // Convert removed the file beforehand, so its presence shows that an empty result is still
    // written out.
    EXPECT_TRUE(fs::exists(Path("out"))) << command;
  }
  // A text that is no RTF at all fails (vlrtf_inputs_test); a document the
  // reader cannot finish gives the component's empty result.
  EXPECT_EQ(Convert("rtf2text", "{\\rtf1 \\"), "");
}

TEST_F(VlrtfConvertTest, RejectedHtmlReports50001AndLeavesTheOutputAlone) {
  // The text ends inside a tag, which the component rejects. The output is written once, before
  // the loops, so all four runs have to leave it alone.
  const std::string in = Write("bad.html", "x<b");
  const std::string out = Write("out", "before");
  for (const char* command : {"html2text", "html2rtf"}) {
    for (const char* how : {"", " --html-as text"}) {
      RunResult run = Vlrtf(std::string(command) + " " + in + " " + out + how);
      EXPECT_EQ(run.exitCode, 1) << command << how;
      EXPECT_EQ(run.err.rfind("error 50001: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(" (line 1)\n"), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Erreur de syntaxe"), std::string::npos) << run.err;
      EXPECT_EQ(Read(out), "before");
    }
  }
  const std::string later = Write("later.html", "<p>a</p>\n<p>b</p>\nx<b");
  RunResult run = Vlrtf("html2text " + later + " " + out);
  EXPECT_NE(run.err.find(" (line 3)\n"), std::string::npos) << run.err;
  size_t files = 0;
  for (auto& entry : fs::directory_iterator(dir_)) files += entry.path().filename().string()[0] != '.';
  EXPECT_EQ(files, 3u);  // no temporary left behind
}

TEST_F(VlrtfConvertTest, UnreadableRtfReports50015AndLeavesTheOutputAlone) {
  // The opening "{\rtf1 " takes 7 bytes, so the 100000 braces fill offsets 7 to 100006, counted
  // from 0. The message names the last of them, the 100001st group opened.
  const std::string in = Write("deep.rtf", "{\\rtf1 " + std::string(100000, '{') + "x");
  const std::string out = Write("out", "before");
  for (const char* command : {"rtf2html", "rtf2text"}) {
    RunResult run = Vlrtf(std::string(command) + " " + in + " " + out);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.err, "error 50015: Le texte RTF n'a pas pu \xC3\xAAtre lu (TooDeep \xC3\xA0 l'octet 100006).\n");
    EXPECT_EQ(Read(out), "before");
  }
}

// The entries of the folder other than the test's own hidden files; a
// temporary left behind counts too.
size_t Entries(const fs::path& dir) {
  size_t n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The whole condition is worked out first and adds 1 or 0 to the count.
    n += name[0] != '.' || name.find(".vlrtf-") != std::string::npos;
  }
  return n;
}

TEST_F(VlrtfConvertTest, ARegularOutputKeepsItsModeAndASymlinkStays) {
  const std::string in = Write("in", "a  b");
  // A 0600 file stays 0600.
  const std::string secret = Write("secret.html", "old");
  // Set by chmod because the mode given when a file is created is cut by the umask; this one is
  // exact.
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  RunResult run = Vlrtf("text2html " + in + " " + secret);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Read(secret), "a&nbsp; b");
  EXPECT_EQ(ModeOf(secret), 0600);
  // A symlink is followed: its target is written, with its mode, and the
  // link stays a link.
  const std::string real = Write("real.html", "old");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  // The target is a relative name, which counts from the folder of the link and not from the
  // working directory of the run.
  ASSERT_EQ(::symlink("real.html", Path("link.html").c_str()), 0);
  run = Vlrtf("text2html " + in + " " + Path("link.html"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsSymlink(Path("link.html")));
  EXPECT_EQ(Read(real), "a&nbsp; b");
  EXPECT_EQ(ModeOf(real), 0640);
  // A link to a file not there yet creates the file.
  ASSERT_EQ(::symlink("new.html", Path("dangling.html").c_str()), 0);
  run = Vlrtf("text2html " + in + " " + Path("dangling.html"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(IsSymlink(Path("dangling.html")));
  EXPECT_EQ(Read(Path("new.html")), "a&nbsp; b");
  // The mask can be read only by setting a new one, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A new file gets the usual mode of a created file, for example 0644 under a mask of 022, and
  // not the narrower mode a temporary file often has.
  EXPECT_EQ(ModeOf(Path("new.html")), static_cast<int>(0666 & ~mask));
  EXPECT_EQ(Entries(dir_), 6u);  // in, secret, real, link, dangling, new
}

TEST_F(VlrtfConvertTest, AFifoIsWrittenDirectly) {
  const std::string in = Write("in", "a  b");
  const std::string fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits until someone has it open for reading, so the reader is set
  // up before the run.
  FifoReader reader(fifo);
  RunResult run = Vlrtf("text2html " + in + " " + fifo);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(reader.Finish(), "a&nbsp; b");
  // Renaming a work file over the FIFO would have left a regular file here.
  EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(VlrtfConvertTest, AFullDeviceFailsTheConversionAndStaysADevice) {
  const std::string full = Path("full");
  std::string why;
  // Where such a device cannot be made, the test is skipped with the reason instead of failing.
  if (!vl::test::MakeFullDevice(full, &why)) GTEST_SKIP() << why;
  const std::string in = Write("in", "a  b");
  RunResult run = Vlrtf("text2html " + in + " " + full);
  EXPECT_EQ(run.exitCode, 1);
  // The system's own error text has to reach the user, so a failed write or close must not be lost
  // on the way.
  EXPECT_EQ(run.err, "vlrtf: cannot write " + full + ": No space left on device\n");
  EXPECT_TRUE(IsCharacterDevice(full));
}

TEST_F(VlrtfConvertTest, StandardInputAndOutput) {
  std::string input = "a  b";
  RunResult run = Vlrtf("text2html - -", &input);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "a&nbsp; b");
  input = kHelloRtf;
  run = Vlrtf("rtf2text - -", &input);
  EXPECT_EQ(run.exitCode, 0);
  // Only the start is compared, which leaves open how the paragraph mark ends the text.
  EXPECT_EQ(run.out.rfind("Hello", 0), 0u) << run.out;
}

TEST_F(VlrtfConvertTest, UsageErrors) {
  const std::string in = Write("in", "x");
  // The first three cases give none, one and three file names instead of two; the rest get an
  // option or its value wrong. Exit status 2 sets them apart from failures with files and
  // conversions, which give 1.
  const std::string cases[] = {"rtf2html",
                               "rtf2html " + in,
                               "rtf2html " + in + " a b",
                               "rtf2html " + in + " out --charset 0",
                               "text2rtf " + in + " out --charset 0",
                               "text2html " + in + " out --html-as text",
                               "html2text " + in + " out --html-as nothing",
                               "html2text " + in + " out --charset",
                               "html2text " + in + " out --charset x",
                               "text2html " + in + " out --codepage 12345",
                               "text2html " + in + " out --string-mode",
                               "text2html " + in + " out --bogus"};
  for (const std::string& args : cases) {
    RunResult run = Vlrtf(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
  }
  EXPECT_FALSE(fs::exists(Path("out")));
  // A well-formed command whose input does not exist is no usage error.
  RunResult missing = Vlrtf("text2html " + Path("missing") + " " + Path("out"));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(VlrtfConvertTest, HelpDocumentsTheOptions) {
  RunResult run = Vlrtf("html2rtf --help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* word : {"--codepage", "--charset", "--html-as", "--string-mode", "--text-mode", "'-'"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  RunResult all = Vlrtf("--help");
  for (const char* command : {"rtf2html", "rtf2text", "html2text", "html2rtf", "text2html", "text2rtf"})
    EXPECT_NE(all.out.find(command), std::string::npos) << command;
  for (const char* words : {"--html-as auto|text|bytes", "first 4 KiB"})
    EXPECT_NE(run.out.find(words), std::string::npos) << words;
  EXPECT_NE(Vlrtf("rtf2html --help").out.find("a reference &#N;"), std::string::npos);
}

// ---- HTML files in the encodings they come in ----

// "Zoë – 日本語" in UTF-8.
constexpr const char* kZoe = "Zo\xC3\xAB \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

// The title is part of each page but not of the text the tests expect, so a converter that let it
// through would be noticed.
std::string Page(const std::string& head, const std::string& body) {
  return "<!DOCTYPE html>\n<html><head>" + head + "<title>t</title></head>\n<body><p>" + body +
         "</p></body></html>\n";
}

std::string Utf16File(const std::string& ascii, bool bigEndian) {
  // The page's UTF-16: its ASCII, then "Zoë – 日本語" written out by hand.
  static const char16_t kZoe16[] = u"Zo\u00EB \u2013 \u65E5\u672C\u8A9E";
  // Each byte is widened to one unit, which is right only for ASCII input.
  std::u16string text(ascii.begin(), ascii.end());
  // The "@" marks where the sample goes. The text must contain one: replace throws when the
  // position is past the end.
  const size_t at = text.find(u"@");
  text.replace(at, 1, kZoe16);
  // The byte order mark is what tells the two orders apart. After it, U+65E5 is written as 65 E5
  // in big-endian order and as E5 65 in little-endian order.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// `text` is what html2text must give, in UTF-8. `name` labels failures and also becomes a file
// name in an unquoted shell command, so it must hold no blanks or shell characters.
struct HtmlFile {
  const char* name;
  std::string bytes;
  std::string text;
};

// The byte EB is ë in Latin-1 and becomes C3 AB in UTF-8. In the page without a declaration it is
// followed by "<", which cannot continue a UTF-8 sequence, so that page falls back to the host's
// code page.
std::vector<HtmlFile> HtmlFiles() {
  return {
      {"meta_charset", Page("<meta charset=\"utf-8\">", kZoe), kZoe},
      {"http_equiv", Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", kZoe),
       kZoe},
      {"latin1",
       Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">", "Zo\xEB"),
       "Zo\xC3\xAB"},
      {"utf16le", Utf16File(Page("", "@"), false), kZoe},
      {"utf16be", Utf16File(Page("", "@"), true), kZoe},
      // No declaration: valid UTF-8 is read as UTF-8, anything else in the
      // host's code page.
      {"utf8_plain", Page("", kZoe), kZoe},
      {"latin1_plain", Page("", "Zo\xEB"), "Zo\xC3\xAB"},
  };
}

TEST_F(VlrtfConvertTest, HtmlFilesAreReadInTheirOwnEncoding) {
  for (const HtmlFile& file : HtmlFiles()) {
    EXPECT_EQ(Convert("html2text", file.bytes), file.text) << file.name;
    const std::string rtf = Convert("html2rtf", file.bytes);
    // The header names code page 1252 for the Japanese samples too, although it lacks those
    // characters. The way back through rtf2text shows that they survive all the same.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << file.name << ": " << rtf;
    EXPECT_EQ(Convert("rtf2text", rtf), file.text) << file.name << ": " << rtf;
  }
}

// The checks for a wrong reading look for C3 83 C2 AB: ë is C3 AB in UTF-8, and when each byte is
// taken as a 1252 character the result is U+00C3 and U+00AB, written out again as UTF-8.
TEST_F(VlrtfConvertTest, HtmlAsForcesOneReading) {
  const std::string page = Page("", kZoe);
  EXPECT_EQ(Convert("html2text", page, "--html-as auto"), kZoe);
  EXPECT_EQ(Convert("html2text", page, "--html-as text"), kZoe);
  // As bytes without a declaration: the host's code page (1252) reads them.
  EXPECT_EQ(Convert("html2text", page, "--html-as bytes").rfind("Zo\xC3\x83\xC2\xAB", 0), 0u);
  // A declared page handed over as text keeps its characters.
  const std::string declared = Page("<meta charset=\"iso-8859-1\">", kZoe);
  EXPECT_EQ(Convert("html2text", declared, "--html-as text"), kZoe);
  // auto believes a declaration of the first 4 KiB (here a wrong one), and
  // only there.
  EXPECT_EQ(Convert("html2text", declared).rfind("Zo\xC3\x83\xC2\xAB", 0), 0u);
  // The 4096 dashes alone fill the first 4 KiB and push the declaration behind them, so it is not
  // seen and the page is read as the UTF-8 it is.
  const std::string late = Page("<!--" + std::string(4096, '-') + "--><meta charset=\"iso-8859-1\">", kZoe);
  EXPECT_EQ(Convert("html2text", late), kZoe);
}

TEST_F(VlrtfConvertTest, RtfToHtmlFilesAreReadRightByBrowsersAndBack) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Zo\\'eb \\u8211? "
      "\\u26085?\\u26412?\\u35486?\\par}";
  const std::string html = Convert("rtf2html", rtf);
  // ASCII only: every other character is a reference.
  for (char c : html) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << html;
  EXPECT_NE(html.find("Zo&#235; &#8211; &#26085;&#26412;&#35486;"), std::string::npos) << html;
  EXPECT_NE(Convert("html2text", html).find(kZoe), std::string::npos);
  // Only the outside parser's opinion is skipped; the checks above have already run.
  if (std::system("command -v xmllint > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xmllint";
  const std::string file = Write("page.html", html);
  std::string command = "xmllint --html --xpath 'string(/)' " + file + " > " + Path("xml.out") +
                        " 2> " + Path("xml.err");
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(Path("xml.err"));
  // The parser can exit with 0 and still complain, so its error output has to be empty as well.
  EXPECT_EQ(Read(Path("xml.err")), "");
  EXPECT_NE(Read(Path("xml.out")).find(kZoe), std::string::npos) << Read(Path("xml.out"));
}

TEST_F(VlrtfConvertTest, LongOutputsKeepEveryCharacterWhole) {
  // Many pieces of output, with characters of one to four UTF-8 bytes (a
  // surrogate pair in the result) throughout, so that the ends of pieces
  // fall inside them.
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 ", html = "<p>";
  std::string references, text;
  for (int i = 0; i < 20000; ++i) {
    // 55357 and 56832 are D83D and DE00, the two halves of U+1F600, which is 128512 in decimal.
    // The HTML must therefore hold one reference for the pair, not two.
    rtf += "Zo\\'eb \\u26085?\\u55357?\\u56832?";
    html += "Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x98\x80";
    references += "Zo&#235; &#26085;&#128512;";
    text += "Zo\xC3\xAB \xE6\x97\xA5\xF0\x9F\x98\x80";
  }
  const std::string page = Convert("rtf2html", rtf + "\\par}");
  // Uses EXPECT_TRUE so that a failure does not print the whole page: each round gives 26 bytes of
  // references, 520000 in all. The plain text below has 12 bytes a round, 240000 in all. Both are
  // well over the 65536 bytes of one output piece.
  EXPECT_TRUE(page.find(references) != std::string::npos) << page.substr(0, 200);
  const std::string plain = Convert("html2text", html + "</p>");
  EXPECT_TRUE(plain == text) << plain.size() << " bytes, not " << text.size();
}

TEST_F(VlrtfConvertTest, LibreOfficeReadsTheRtfOfEveryHtmlFile) {
  if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "no LibreOffice";
  std::string names;
  for (const HtmlFile& file : HtmlFiles()) {
    const std::string rtf = Convert("html2rtf", file.bytes);
    // Each RTF is kept under its own name, because the next Convert overwrites "in" and "out".
    Write(std::string(file.name) + ".rtf", rtf);
    names += std::string(" ") + file.name + ".rtf";
  }
  // One run for all the files: LibreOffice takes seconds to start.
  const std::string dir = dir_.string();
  // HOME points into the test's folder, so that what LibreOffice stores under the home folder
  // lands there and not with the user. The timeout keeps a hanging start from blocking the tests.
  // The exit status is not looked at; the texts read below decide.
  std::system(("cd '" + dir + "' && HOME='" + dir +
               "' timeout 120 soffice --headless --convert-to 'txt:Text (encoded):UTF8'" + names +
               " > soffice.log 2>&1")
                  .c_str());
  for (const HtmlFile& file : HtmlFiles()) {
    // The converter keeps the name and changes the extension, so NAME.rtf comes back as NAME.txt.
    const std::string text = Read(Path(std::string(file.name) + ".txt"));
    ASSERT_FALSE(text.empty()) << file.name << ": " << Read(Path("soffice.log"));
    // Searching instead of comparing leaves room for whatever the export puts before or after the
    // text, such as a line end.
    EXPECT_NE(text.find(file.text), std::string::npos) << file.name << ": " << text;
  }
}

}  // namespace
