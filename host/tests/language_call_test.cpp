// The call frame of a language function: arguments in, the result out
// through the host interface's result operation, own references released.
#include <gtest/gtest.h>

#include "host/language_call.h"
#include "host/language_functions.h"
#include "hoststub/services/stub_call_frame.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// An entry in the shape of the table's entries: it reads its text argument
// and answers it with "abc" appended.
uint32_t AppendAbc(hostabi::HostCallBlock* block, hostabi::IComponentObject*,
                   hostabi::HostArgument* const* args) {
  CRefString result;
  if (const char16_t* text = ArgumentText(args, 0)) result.Assign(text);
  result.AppendZ(u"abc");
  DeliverResult(block, result, kResultText);
  return 0;
}

TEST(LanguageCallTest, ResultReachesTheHostWithItsTypeAndNothingStaysAlive) {
  hoststub::StubCallFrame frame;
  frame.AddText(u"");
  EXPECT_EQ(AppendAbc(frame.Block(), nullptr, frame.Arguments()), 0u);
  ASSERT_EQ(frame.Host().Results().size(), 1u);
  const auto& r = frame.Host().Results()[0];
  EXPECT_EQ(r.text, u"abc");
  EXPECT_EQ(r.typeCode, kResultText);
  EXPECT_EQ(r.resultHandle, frame.ResultHandle());
  EXPECT_EQ(LiveBuffers(), 0);
}

TEST(LanguageCallTest, ArgumentsAreReadFromTheirRecords) {
  hoststub::StubCallFrame frame;
  frame.AddText(u"x");
  AppendAbc(frame.Block(), nullptr, frame.Arguments());
  ASSERT_EQ(frame.Host().Results().size(), 1u);
  EXPECT_EQ(frame.Host().Results()[0].text, u"xabc");
  EXPECT_EQ(ArgumentText(nullptr, 0), nullptr);
}

TEST(LanguageCallTest, BlockWithoutHostInterfaceStillReleasesTheResult) {
  hoststub::StubCallFrame frame;
  frame.Block()->host = nullptr;
  CRefString result;
  result.Assign(u"abc");
  EXPECT_EQ(DeliverResult(frame.Block(), result, kResultText), 0u);
  EXPECT_TRUE(result.IsNull());
  EXPECT_EQ(DeliverResult(nullptr, result, kResultText), 0u);
  EXPECT_EQ(LiveBuffers(), 0);
}

}  // namespace
}  // namespace vl::test
