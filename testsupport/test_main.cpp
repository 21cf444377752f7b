// The main of every GoogleTest program of the project: installs the host
// stand-in and checks after each test that no string buffer is left alive.
#include <gtest/gtest.h>

#include "testsupport/host_fixture.h"

namespace {

class LiveBufferCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { vl::test::InstallHostStandIn(); }

  void OnTestEnd(const testing::TestInfo&) override {
    int64_t live = vl::test::LiveBuffers();
    if (live != 0) {
      ADD_FAILURE() << live << " string buffer(s) still alive at the end of the test";
      // Start the next test from zero; the leaked memory stays leaked.
      vl::test::Allocator().ForgetLiveBuffers();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  vl::test::InstallHostStandIn();
  // Appended behind the default printer: end events run in reverse order, so
  // the check reports its failure before the printer closes the test.
  testing::UnitTest::GetInstance()->listeners().Append(new LiveBufferCheck);
  return RUN_ALL_TESTS();
}
