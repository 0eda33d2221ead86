// The run loop's wait state is one value that reads in one line: what the script's lines leave
// the frames waiting for, and how the frames show the message text meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

TEST(GameLoopWait, ReadsInOneLine) {
  const struct {
    waitstate wait;
    const char* line;
  } cases[] = {
      {{}, "none"},
      {{.counted = true, .frames = 0}, "counted 0"},
      {{.counted = true, .frames = 30, .uncut = true, .flash = true}, "counted 30, uncut, flash"},
      {{.user = true, .text = true, .keyin = true}, "user, text, keyin"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.wait.Describe(), c.line);
}

class GameLoopWaitScript : public LoadedScript {
 protected:
  ~GameLoopWaitScript() override { g_mygameloop.StubFrames(nullptr); }
  inline static std::string in_frames_;
};

TEST_F(GameLoopWaitScript, EachLineLeavesItsWait) {
  // The stand-in frames see the state after the loop has let the waits they would end go.
  g_mygameloop.StubFrames([] {
    in_frames_ = g_mygameloop.Wait().Describe();
    return 0;
  });
  // The first two lines let go what earlier runs left.
  Load({"text.flash.off", "wait 0", "text.flash.on", "waitEX 3", "text.flash.off", "end"});
  for (int line = 0; line < 2; ++line) EXPECT_EQ(g_mygameloop.ActOn(g_myscript.ExecLine()), 0);
  ASSERT_EQ(g_mygameloop.Wait().Describe(), "none");
  EXPECT_EQ(g_mygameloop.ActOn(g_myscript.ExecLine()), 0);
  EXPECT_EQ(g_mygameloop.Wait().Describe(), "flash");
  const int code = g_myscript.ExecLine();
  EXPECT_EQ(code, kResultWaitEX);
  EXPECT_EQ(g_mygameloop.Wait().Describe(), "counted 30, flash");
  EXPECT_EQ(g_mygameloop.ActOn(code), 0);
  EXPECT_EQ(in_frames_, "uncut, flash");
  EXPECT_EQ(g_mygameloop.Wait().Describe(), "flash") << "a waitEX holds for its frames only";
  EXPECT_EQ(g_mygameloop.ActOn(g_myscript.ExecLine()), 0);
  EXPECT_EQ(g_mygameloop.Wait().Describe(), "none");
}

}  // namespace
