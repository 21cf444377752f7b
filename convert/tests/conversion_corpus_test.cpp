// Every RTF and HTML file of the project's test data, converted in every
// direction: nothing crashes, the RTF written is read to its end by our
// tokenizer and by unrtf, and the HTML written is well-formed enough for
// xmllint, which may only object to tags it does not know.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Looks through four folders below the source directory and returns the matching files in sorted
// order. The main test relies on its size check to notice when too little was found.
std::vector<fs::path> TestDocuments() {
  const fs::path root = VL_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const char* folder : {"samples", "fuzz/seeds", "richtext/tests/data", "convert/tests/data"}) {
    // The directory iterator throws on a folder that does not exist, so a source tree without one
    // of the four is skipped here and still tested with the rest.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      std::string ext = entry.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (entry.is_regular_file() && (ext == ".rtf" || ext == ".html" || ext == ".htm"))
        files.push_back(entry.path());
    }
  }
  // A directory iterator gives files in no fixed order. Sorting makes the order of conversions and
  // of reported failures the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Installed(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Returns what the command wrote to its standard output, or an empty string when the pipe cannot
// be opened. The exit status is dropped, so a caller has to judge by the text alone.
std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// What the conversions of one document wrote.
struct Written {
  std::vector<std::string> rtf;   // RTF documents (bytes)
  std::vector<std::string> html;  // HTML, UTF-8
};

// Returns the text as a string of its own, so ConvertRtf can go on using the HTML after the block
// with its call object has ended.
std::u16string TextResult(ConversionCall& call, hostabi::LanguageEntryFn entry) {
  return call.Run(entry).text;
}

// Sends one RTF document to HTML and to text, then turns the HTML just made into RTF again. It
// adds at most one HTML and one RTF document to w.
void ConvertRtf(const std::string& bytes, Written& w) {
  const std::u16string rtf = Widened1252(bytes);
  std::u16string html;
  {
    ConversionCall call;
    call.Text(rtf);
    html = TextResult(call, &LangRtfToHtml);
  }
  {
    ConversionCall call;
    call.Text(rtf);
    EXPECT_EQ(call.Run(&LangRtfToText).typeCode, kResultHostValue);
  }
  if (!html.empty()) w.html.push_back(Utf8(html));
  // The HTML the writer made goes on to text and RTF.
  ConversionCall call;
  // Outside string modes 1 and 2 the HTML is read as UTF-8, so every character the writer put into
  // it can be carried without a character reference.
  call.SetStringMode(0);
  HtmlValue value = HtmlValue::Text(html);
  call.Value(value.Record());
  std::string rtfAgain = call.Run(&LangHtmlToRtf).bytes;
  // This HTML comes from our own writer, so an error counts as a failure, even when the HTML is
  // empty. ConvertHtml makes no such check, because a test file may hold HTML that the parser
  // rejects.
  EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError) << call.ErrorMessage();
  if (!rtfAgain.empty()) w.rtf.push_back(rtfAgain);
}

// Runs five conversions: both entries on the bytes as an ANSI string and as a buffer, then HTML to
// text on a UTF-16 value. The last result is not examined; that call only has to return.
void ConvertHtml(const std::string& bytes, Written& w) {
  for (uint32_t type : {hostabi::kTypeRefAnsiString, hostabi::kTypeRefBuffer}) {
    for (auto entry : {&LangHtmlToText, &LangHtmlToRtf}) {
      ConversionCall call;
      HtmlValue value = HtmlValue::Bytes(type, bytes);
      call.Value(value.Record());
      const auto& r = call.Run(entry);
      EXPECT_EQ(call.Answer(), 0u);
      if (entry == &LangHtmlToRtf && !r.bytes.empty()) w.rtf.push_back(r.bytes);
    }
  }
  ConversionCall call;
  call.SetStringMode(0);
  HtmlValue value = HtmlValue::Text(Utf16(bytes));
  call.Value(value.Record()).Integer(-1);
  call.Run(&LangHtmlToText);
}

// Every file is also plain text for the two text conversions.
void ConvertAsText(const std::string& bytes, Written& w) {
  const std::u16string text = Utf16(bytes);
  {
    ConversionCall call;
    call.Text(text).Integer(0);
    std::u16string html = TextResult(call, &LangTextToHtml);
    if (!html.empty()) w.html.push_back(Utf8(html));
  }
  ConversionCall call;
  call.Text(text);
  std::string rtf = call.Run(&LangTextToRtf).bytes;
  if (!rtf.empty()) w.rtf.push_back(rtf);
}

// Our tokenizer reads the RTF to its end.
void ExpectTokenizerReadsAll(const std::string& rtf, const std::string& name) {
  CRtfEventRecorder::Options options;
  // The recorder serves only as a sink for the tokenizer to feed. What counts here is that Run
  // reaches the end.
  options.record = false;
  CRtfEventRecorder recorder(options);
  CRtfTextTokenizer tokenizer;
  tokenizer.AddSink(&recorder);
  tokenizer.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  // A failed ASSERT returns from this helper only; the calling test goes on with its next
  // document.
  ASSERT_EQ(tokenizer.Begin(), 1) << name;
  EXPECT_EQ(tokenizer.Run(), 1) << name << ": " << RtfFailName(tokenizer.FailReason());
  tokenizer.End();
}

// xmllint's complaints other than about tags it does not know.
std::vector<std::string> XmllintComplaints(const std::vector<fs::path>& files) {
  std::string command = "xmllint --html --noout";
  for (const auto& f : files) command += " '" + f.string() + "'";
  // The pipe carries standard output only, and xmllint reports on standard error, hence the
  // redirection.
  std::istringstream lines(Capture(command + " 2>&1"));
  std::vector<std::string> complaints;
  std::string line;
  while (std::getline(lines, line)) {
    // A complaint is followed by lines showing the source and a marker; these are skipped.
    // "x.html:1: HTML parser error : Tag foo invalid" passes this filter and is then dropped as an
    // unknown tag.
    if (line.find(" error : ") == std::string::npos && line.find(" warning : ") == std::string::npos)
      continue;
    const bool unknownTag = line.find("error : Tag ") != std::string::npos &&
                            line.find(" invalid") != std::string::npos;
    if (!unknownTag) complaints.push_back(line);
  }
  return complaints;
}

TEST(ConversionCorpusTest, EveryDocumentConvertsInEveryDirection) {
  const std::vector<fs::path> documents = TestDocuments();
  // Without this check, a run that finds no documents would pass with nothing tested.
  ASSERT_GT(documents.size(), 10u);
  char pattern[] = "/tmp/conversion-corpus-XXXXXX";
  // mkdtemp writes the final name over the X characters, so pattern has to be a writable array,
  // and dir can be set only afterwards.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::vector<fs::path> htmlFiles, rtfFiles;
  for (const fs::path& document : documents) {
    SCOPED_TRACE(document.string());
    const std::string bytes = ReadFile(document);
    Written w;
    if (document.extension() == ".rtf")
      ConvertRtf(bytes, w);
    else
      ConvertHtml(bytes, w);
    ConvertAsText(bytes, w);
    const std::string stem = document.parent_path().filename().string() + "-" + document.stem().string();
    for (size_t i = 0; i < w.rtf.size(); ++i) {
      EXPECT_EQ(w.rtf[i].rfind("{\\rtf", 0), 0u);
      ExpectTokenizerReadsAll(w.rtf[i], stem);
      rtfFiles.push_back(dir / (stem + "-" + std::to_string(i) + ".rtf"));
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before the tools read it.
      std::ofstream(rtfFiles.back(), std::ios::binary) << w.rtf[i];
    }
    for (size_t i = 0; i < w.html.size(); ++i) {
      htmlFiles.push_back(dir / (stem + "-" + std::to_string(i) + ".html"));
      std::ofstream(htmlFiles.back(), std::ios::binary) << w.html[i];
    }
  }
  EXPECT_EQ(LiveBuffers(), 0);

  if (Installed("unrtf")) {
    for (const fs::path& f : rtfFiles) {
      int status = std::system(("unrtf --text '" + f.string() + "' >/dev/null 2>&1").c_str());
      // system returns a wait status, not an exit code. A tool ended by a signal has no exit code
      // and counts as a refusal too.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "unrtf refused " << f;
    }
  } else {
    std::printf("unrtf is not installed: the RTF written is checked by our tokenizer only\n");
  }
  if (Installed("xmllint")) {
    for (const std::string& complaint : XmllintComplaints(htmlFiles)) ADD_FAILURE() << complaint;
  } else {
    std::printf("xmllint is not installed: the HTML written is not checked\n");
  }
  // The checks after mkdtemp in this body are not fatal, so the folder is removed after failures
  // as well. An ASSERT placed between them would return early and leave it behind.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vl::test
