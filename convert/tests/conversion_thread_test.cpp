// Conversions on several threads at once share nothing: each thread gets
// the results a single thread gets.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// Computes the expected results on one thread, then repeats the same conversions on eight threads
// and counts the differences. InputsFor builds the documents from a thread number, and ConvertAll
// joins the results of the conversions into one string to compare. The expected strings are
// complete before the first thread starts and are just read afterwards, so they need no lock.
constexpr int kThreads = 8;
constexpr int kRounds = 20;

struct Inputs {
  std::string rtf;
  std::u16string text;
  std::string html;
};

// The number goes into text, colour, font and size, so a result mixed up between threads shows.
// For n = 3 the RTF has \red3, \f1 and \fs23.
Inputs InputsFor(int n) {
  const std::string k = std::to_string(n);
  Inputs in;
  in.rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red" + k +
           "\\green0\\blue0;}\\f" + std::to_string(n % 2) + "\\fs" + std::to_string(20 + n) +
           " Thread " + k + " {\\b bold}\\line  \\cf1 red \\'e9\\par\\pard\\qc centre " + k + "\\par}";
  in.text = u"Thread " + Utf16(k) + u"  <text> & \u00e9\r\nline\u20ac " + Utf16(k);
  in.html = "<html><body><h1>T" + k + "</h1><p>a <b>b</b> &amp; <i>c" + k +
            "</i></p><table><tr><td>1</td><td>" + k + "</td></tr></table><ul><li>x</li></ul></body></html>";
  return in;
}

// All six conversions of one set of inputs, as one text.
std::string ConvertAll(const Inputs& in) {
  std::string all;
  {
    ConversionCall call;
    call.Text(Widened1252(in.rtf));
    all += Utf8(call.Run(&LangRtfToHtml).text) + "\n--\n";
  }
  {
    ConversionCall call;
    call.Text(in.text).Integer(-1);
    all += Utf8(call.Run(&LangTextToHtml).text) + "\n--\n";
  }
  {
    ConversionCall call;
    HtmlValue value = HtmlValue::Bytes(hostabi::kTypeRefAnsiString, in.html);
    call.Value(value.Record());
    all += Utf8(call.Run(&LangHtmlToText).text) + "\n--\n";
  }
  {
    ConversionCall call;
    call.SetStringMode(0);
    HtmlValue value = HtmlValue::Text(Utf16(in.html));
    call.Value(value.Record()).Integer(-1);
    all += call.Run(&LangHtmlToRtf).bytes + "\n--\n";
  }
  {
    ConversionCall call;
    call.Text(in.text);
    all += call.Run(&LangTextToRtf).bytes + "\n--\n";
  }
  {
    ConversionCall call;
    HostValue text;
    // The text is taken from the worker; the entry below is run for its result type and adds to
    // the string just when that is wrong.
    RtfToText(call.Object(), Widened1252(in.rtf).c_str(), text);
    const char16_t* t = nullptr;
    text.GetWideText(&t);
    all += Utf8(std::u16string_view(t));
    call.Text(Widened1252(in.rtf));
    all += call.Run(&LangRtfToText).typeCode == kResultHostValue ? "" : "(no host value)";
  }
  return all;
}

TEST(ConversionThreadTest, EightThreadsGetTheSingleThreadResults) {
  std::vector<std::string> expected;
  for (int n = 0; n < kThreads; ++n) {
    expected.push_back(ConvertAll(InputsFor(n)));
    // Keeps conversions that lose the text from passing by matching themselves. It stops the test
    // before any thread exists that would need joining.
    ASSERT_NE(expected.back().find("Thread " + std::to_string(n)), std::string::npos) << expected.back();
  }
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n) {
    // n is copied because the loop goes on changing it. Each thread counts in its own element, so
    // the counters need no lock.
    threads.emplace_back([&, n] {
      const Inputs in = InputsFor(n);
      for (int round = 0; round < kRounds; ++round)
        if (ConvertAll(in) != expected[static_cast<size_t>(n)]) ++mismatches[static_cast<size_t>(n)];
    });
  }
  // The counters and the buffer count are final once every thread has been joined.
  for (auto& t : threads) t.join();
  for (int n = 0; n < kThreads; ++n) EXPECT_EQ(mismatches[static_cast<size_t>(n)], 0) << "thread " << n;
  EXPECT_EQ(LiveBuffers(), 0);
}

}  // namespace
}  // namespace vl::test
