// What the "string." words report; their results are tested in the script suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

using StringWords = LoadedScript;

}  // namespace

TEST_F(StringWords, ComparingReportsAWordThatNamesNoVariableAndCopyingDoesNot) {
  const struct {
    const char* line;
    int32_t flag;
    const char* reported;  // the undefined name, or none
  } cases[] = {
      {"string.comp nosuch t", -2, "nosuch"},
      {"string.comp t nosuch", -3, "nosuch"},
      {"string.icomp t nosuch", -3, "nosuch"},
      {"string.comp t 12", -3, nullptr},  // a number is no variable, but no fault either
      {"string.comp n t", -2, nullptr},
      {"string.comp \"t\" t", -2, nullptr},
      {"string.comp t n", -3, nullptr},
      {"string.comp", -2, nullptr},
      {"string.copy nosuch t", 9, nullptr},
      {"string.copy t nosuch", 9, nullptr},
      {"string.cat t nosuch", 9, nullptr},
  };
  for (const auto& c : cases) {
    Load({".t = \"abc\"", ".n = 0", c.line});
    ASSERT_EQ(g_myparameter.Find("flag"), 1);
    g_myparameter.SetInt(9, 0);
    g_mytext01.Jump(2);
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << c.line;
    EXPECT_EQ(Int("flag"), c.flag) << c.line;
    ASSERT_EQ(g_myparameter.Find("t"), 1);
    EXPECT_STREQ(g_myparameter.GetString(0), "abc") << c.line;
    const std::string name = c.reported ? c.reported : "";
    const auto got = recorder_.TakeHeads();
    EXPECT_EQ(got, c.reported ? Expected({[&] { myerror::UndefinedVariable(name.c_str()); }})
                              : std::vector<std::string>())
        << c.line;
  }
}

// Lines keep what their words name; the built-ins loaded afresh drop the script's variables, and
// a kept line must then find none.
TEST_F(StringWords, KeptLinesLookTheirVariablesUpAgainOnceTheBuiltinsAreLoadedAfresh) {
  Load({".to = \"abc\"", "string.comp to \"abc\"", "goto to", "#abc", "#to"});
  for (int round = 0; round < 2; ++round) {
    g_mytext01.Jump(1);
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext);
    EXPECT_EQ(Int("flag"), 0);
    g_mytext01.Jump(2);
    EXPECT_EQ(g_myscript.ExecLine(), kResultJumped);
    EXPECT_EQ(g_mytext01.GetProgramCounter(), 3) << "to the label in to's text";
  }
  EXPECT_TRUE(recorder_.TakeHeads().empty());
  ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
  g_mytext01.Jump(1);
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext);
  EXPECT_EQ(Int("flag"), -2);
  g_mytext01.Jump(2);
  EXPECT_EQ(g_myscript.ExecLine(), kResultJumped);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 4) << "to the label named to";
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::UndefinedVariable("to"); }}));
}
