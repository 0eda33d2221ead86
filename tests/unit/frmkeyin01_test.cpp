// The text-input frame: its picture at start-up, and its opening and closing frames.
#include "screens/frmkeyin01.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/unit/uiimage_fixture.h"

namespace {

// Checks the input frame's life cycle: a load that fails without its picture, then one Update per
// frame while the state steps through opening and closing.
class KeyinFrameTest : public uiimagetest::UiImageTest {
 protected:
  void TearDown() override {
    frame_.Release();
    UiImageTest::TearDown();
  }
  frmkeyin01 frame_;
};

TEST_F(KeyinFrameTest, OpensInTwoFramesAndClosesInFour) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(frame_.Load(), 1) << "without its picture";
  testing::internal::GetCapturedStderr();
  frame_.Release();
  Write("frmkey1", 304, 100, [](int32_t x, int32_t) { return x < 4 ? 0x00FF00u : 0x283C64u; });
  ASSERT_EQ(frame_.Load(), 0);
  EXPECT_EQ(frame_.IsOpen(), 0);
  frame_.Open();
  std::vector<int32_t> states;
  for (int i = 0; i < 3; ++i) {
    frame_.Update();
    states.push_back(frame_.GetState());
  }
  // The third update shows that the open state 1 holds.
  EXPECT_EQ(states, (std::vector<int32_t>{2, 1, 1}));
  EXPECT_EQ(frame_.IsVisible(), 1);
  frame_.Close();
  // Visibility ends at once on Close, but the frame still counts as open until the fourth update
  // brings state 0.
  EXPECT_EQ(frame_.IsVisible(), 0);
  states.clear();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame_.IsOpen(), 1);
    frame_.Update();
    states.push_back(frame_.GetState());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{3, 3, 3, 0}));
  EXPECT_EQ(frame_.IsOpen(), 0);
}

}  // namespace
