// A script text loaded from a temporary folder, with the built-in variables and the script's
// own declarations, and the error reports recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/uuini.h"
#include "report_recorder.h"
#include "script/linenumberstack.h"
#include "script/myparameter.h"
#include "script/mytext01.h"
#include "temp_folder.h"

class LoadedScript : public ::testing::Test {
 protected:
  LoadedScript() : cwd_(tmp_.root()), saved_text_(TEXT) {
    TEXT = 0;
    EXPECT_EQ(g_mytext01.Init(), 0);
    EXPECT_EQ(g_myparameter.LoadBuiltins(), 0);
  }
  ~LoadedScript() override {
    g_mytext01.Release();
    g_LineNumberStack.Clear();
    g_myparameter.LoadBuiltins();
    TEXT = saved_text_;
  }

  // Loads the lines, each ended by CR LF, as the script.
  void Load(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteBytes(tmp_.root() / "s.txt", text);
    ASSERT_EQ(g_mytext01.Load("s.txt"), 0);
  }
  static int32_t Int(const char* name, int32_t i = 0) {
    EXPECT_EQ(g_myparameter.Find(name), 1) << name;
    return g_myparameter.GetInt(i);
  }
  // The heads of the reports that these calls make, to compare with what was recorded (take
  // those first).
  std::vector<std::string> Expected(const std::vector<std::function<void()>>& reports) {
    for (const auto& report : reports) report();
    return recorder_.TakeHeads();
  }

  TempFolder tmp_;
  CurrentDirectoryGuard cwd_;
  int32_t saved_text_;
  ReportRecorder recorder_;
};
