/*
 * Runs the error boxes and the trace log for real and compares the bytes they write with expected
 * text. Environment variables steer both: VELL02_ERRORBOX picks the answer a box gives and
 * VELL02_TRACE names the file that trace lines go to. Each test therefore sets its variable before
 * the calls and unsets it afterwards, so that later tests do not inherit it. Box text goes in as
 * code page bytes and is expected on standard error as UTF-8, while trace text is expected in the
 * file byte for byte.
 */
#include "engine/errorbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/shell.h"
#include "platform/pf_sync.h"
#include "shell_scenario.h"
#include "temp_folder.h"

namespace {

// エラー, the caption, as standard error shows it.
const std::string kCaptionUtf8 = "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc: ";

// What one box wrote to standard error.
std::string BoxLine(const std::function<void()>& show) {
  setenv("VELL02_ERRORBOX", "ignore", 1);
  testing::internal::CaptureStderr();
  show();
  std::string err = testing::internal::GetCapturedStderr();
  unsetenv("VELL02_ERRORBOX");
  return err;
}

}  // namespace

TEST(ErrorBoxThreads, AnswersOffTheWindowThreadAndAbortEndsTheRun) {
  // スクリプトエラー：請插入 - a Shift-JIS message around Big5 script text.
  const char kMixed[] =
      "\x83X\x83N\x83\x8a\x83v\x83g\x83G\x83\x89\x81[\x81"
      "F\xbd\xd0\xb4\xa1\xa4J";
  const std::string kMixedUtf8 =
      "\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\x97\xe3\x83\x88\xe3\x82\xa8\xe3\x83\xa9\xe3"
      "\x83\xbc\xef\xbc\x9a\xe8\xab\x8b\xe6\x8f\x92\xe5\x85\xa5";
  // Abort first: the runs after it must start afresh, not aborted.
  struct Case {
    const char* setting;
    int answer;
  } cases[] = {{"abort", kIdAbort}, {"retry", kIdRetry}, {"ignore", kIdIgnore}};
  for (const Case& c : cases) {
    setenv("VELL02_ERRORBOX", c.setting, 1);
    int answer = 0;
    bool answered_while_window_busy = false, ended_by_box = true;
    testing::internal::CaptureStderr();
    // The scenario's exit status is part of the check: 1 after an abort, 0 after the other
    // answers.
    EXPECT_EQ(RunShellScenario([&] {
                pf::Event box_done(false);
                std::thread game;
                // The box starts while the window thread is held, so an Abort's quit cannot
                // reach the window before the hold does.
                pf::RunOnWindowThread(
                    MainWindow(),
                    [&] {
                      game = std::thread([&] {
                        answer = ErrorBox(kMixed);
                        box_done.Set();
                      });
                      // This wait keeps the window thread busy until the box has answered. A box
                      // that needed that thread would let the wait run out and leave the flag
                      // false.
                      answered_while_window_busy = box_done.Wait(10000);
                    },
                    10000);
                // The thread is unstarted if the held callback never ran, and joining it then
                // would throw. The join also has to come before answer is read.
                if (game.joinable()) game.join();
                // Retry and ignore let the run go on, so the scenario has to end it itself.
                if (answer != kIdAbort) {
                  PostQuit();
                  return;
                }
                // After an abort the box should bring the shutdown about. If none is seen within
                // 10000 sleeps of 1 ms, the failure is recorded and the quit posted here, so the
                // test still ends.
                for (int i = 0; i < 10000 && !IsShuttingDown(); ++i) pf::SleepMs(1);
                if (!IsShuttingDown()) {
                  ended_by_box = false;
                  PostQuit();
                }
              }),
              c.answer == kIdAbort ? 1 : 0)
        << "exit status after " << c.setting;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer) << c.setting;
    EXPECT_TRUE(answered_while_window_busy) << c.setting;
    EXPECT_TRUE(ended_by_box) << c.setting;
    EXPECT_EQ(IsRunAborted(), c.answer == kIdAbort ? 1 : 0) << c.setting;
    EXPECT_NE(err.find(kCaptionUtf8 + kMixedUtf8 + "\n"), std::string::npos) << err;
  }
  unsetenv("VELL02_ERRORBOX");
}

TEST(ErrorBox, NumberedAndJoinedTextsOnOneLine) {
  // With 254 x's, "yyy" makes 257 bytes and the cut at 255 keeps one y. A two-byte character makes
  // 256, so the same cut would fall between its bytes.
  const std::string x254(254, 'x');
  struct Case {
    std::function<void()> show;
    std::string line;
  } cases[] = {
      {[] { ErrorBoxNum("bad value", -12); }, "bad value (-12)"},
      // Cut to 255 bytes: the number goes first.
      {[&] { ErrorBoxNum((x254 + "yyy").c_str(), 7); }, x254 + "y"},
      // Never half a character: 中 at bytes 254-255 goes whole.
      {[&] { ErrorBoxNum((x254 + "\xa4\xa4").c_str(), 7); }, x254},
      // ファイル + a file name, no separator
      {[] {
         // The literal is split before C because C is a hex digit and would be read as part of the
         // \x83 escape.
         ErrorBox2(
             "\x83t\x83@\x83"
             "C\x83\x8b",
             "imgfrm\\a01.bmp");
       },
       "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab"
       "imgfrm\\a01.bmp"},
      {[] { ErrorBox2("no file", nullptr); }, "no file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxLine(c.show), kCaptionUtf8 + c.line + "\n");
  }
}

TEST(TraceThreads, OneWholeLinePerCallOnlyWhenAskedFor) {
  TempFolder dir;
  std::string path = (dir.root() / "trace.txt").string();
  unsetenv("VELL02_TRACE");
  TraceLog("not traced", {1});
  setenv("VELL02_TRACE", path.c_str(), 1);
  TraceLog("void frmkeyin01::Open()");
  TraceLog(
      "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2"
      "1",
      {-2005532562});
  // dump: texts as the bytes the script holds (中文), numbers in decimal
  TraceLog("dump", {"\xa4\xa4\xa4\xe5", 42, "", -1});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) TraceLog("thread", {t, i});
    });
  }
  // All threads must finish before the variable is unset, or their last lines could go untraced.
  for (std::thread& t : threads) t.join();
  unsetenv("VELL02_TRACE");
  TraceLog("not traced either");

  std::string text = ReadBytes(path);
  // Compared from byte 0, so a line from the untraced first call would fail here. The empty text
  // in the dump call still gets its separator, hence two spaces after 42.
  std::string head =
      "void frmkeyin01::Open()\n"
      "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2"
      "1 -2005532562\n"
      "dump \xa4\xa4\xa4\xe5 42  -1\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  int seen[4][50] = {};
  size_t at = head.size();
  int lines = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    int t = -1, i = -1;
    char tail = 0;
    std::string line = text.substr(at, end - at);
    // The extra %c catches anything after the second number: two calls run together on one line
    // would convert 3 items instead of 2.
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d %d%c", &t, &i, &tail), 2) << line;
    // Checked before t and i index the 4 by 50 table.
    ASSERT_TRUE(t >= 0 && t < 4 && i >= 0 && i < 50) << line;
    ++seen[t][i];
    ++lines;
    at = end + 1;
  }
  EXPECT_EQ(lines, 200);
  for (auto& per_thread : seen) {
    for (int n : per_thread) EXPECT_EQ(n, 1);
  }
}
