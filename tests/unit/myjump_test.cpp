#include "script/myjump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/myerror.h"
#include "script_fixture.h"

namespace {

using Labels = LoadedScript;

}  // namespace

TEST_F(Labels, LabelLinesAndLookup) {
  const std::string long_name(300, 'q');
  Load({
      "#start",           // 0: line 0 is a label too
      "    #indented",    // 1
      "#a",               // 2: two bytes are no label
      "#Twice",           // 3
      "#twice",           // 4
      "#trail  ",         // 5: the blanks are part of the name
      "\x81\x96star",     // 6: full-width asterisk
      "\x81\x94number",   // 7: full-width number sign
      "\x81\x40\t#wide",  // 8: after a full-width space and a TAB
      "call #start",      // 9
      "#" + long_name,    // 10
      "###",              // 11: the name is "##"
  });
  const struct {
    std::string name;
    int32_t line;
  } cases[] = {
      {"start", 0},
      {"indented", 1},
      {"a", -1},
      {"twice", 3},
      {"TWICE", 3},
      {"trail  ", 5},
      {"trail", -1},
      {"star", 6},
      {"number", 7},
      {"wide", 8},
      {"", -1},
      {"##", 11},
      {long_name.substr(0, 259), 10},
  };
  for (const auto& c : cases) EXPECT_EQ(g_myjump.Find(c.name.c_str()), c.line) << c.name;
  EXPECT_EQ(g_myjump.Count(), 10);
  EXPECT_EQ(g_mytext01.GetLabelLine(0), -1);

  // A new load replaces the table.
  Load({"x", "#other"});
  EXPECT_EQ(g_myjump.Find("start"), -1);
  EXPECT_EQ(g_myjump.Find("other"), 1);
}

TEST_F(Labels, TheFiveHundredFirstLabelIsRefused) {
  std::vector<std::string> lines;
  for (int k = 0; k < 502; ++k) lines.push_back("#l" + std::to_string(k));
  Load(lines);
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::JumpCode(500); }}));
  EXPECT_EQ(g_myjump.Find("l499"), 499);
  EXPECT_EQ(g_myjump.Find("l500"), -1);
  EXPECT_EQ(g_myjump.Find("l501"), -1);
}
