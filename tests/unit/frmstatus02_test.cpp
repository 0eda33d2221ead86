// The parameter-change report: the changes it applies and the lines it queues, its results step
// by step, the order, the status rows, and what it leaves of the message and status windows.
#include "game/frmstatus02.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frmstatus.h"
#include "screens/frmmes01.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

// Big5.
const std::string kLabel[12] = {
    "",
    "\xa6\xd7\xc5\xe9\xb1j\xab\xd7",     // 肉體強度
    "\xb4\xbc\xaf\xe0\xab\xfc\xbc\xc6",  // 智能指數
    "\xba\xeb\xaf\xab\xa8\xbe\xbe\xc0",  // 精神防壁
    "\xa2\xde\xa2\xd6\xa4\xc0\xaa"
    "c",                           // ＰＨ分泌
    "\xb0\xf2\xa5\xbb\xbby\xb7J",  // 基本語彙
    "\xaa\xc0\xb7|\xbe"
    "A\xc0\xb3",  // 社會適應
    "\xb9"
    "D\xbcw\xb7P\xc4\xb1",         // 道德感覺
    "\xb7P\xa8\xfc\xaf\xe0\xa4O",  // 感受能力
    "\xafh\xb3\xd2\xabY\xbc\xc6",  // 疲勞係數
    "\xa6P\xa8"
    "B\xb2v",                         // 同步率
    "\xa2\xd9\xa2\xe4\xa4O\xb3\xf5",  // ＫＶ力場
};
// Kept without a line end: Up and Down append the amount and then "@n".
const std::string kRise = "\xa4W\xaa@";     // 上昇
const std::string kFall = "\xa4U\xad\xb0";  // 下降
// The literal is split because a hex escape takes in each hex digit that follows it: "\xdc0" would
// be read as one longer escape. The same split stands in several labels above, before c, A, D and
// B. Unlike kRise and kFall, this text carries its own "@n", as no amount follows.
const std::string kToZero =
    "\xc5\xdc"
    "0 @n";  // 變0 @n

// The expected line for parameter n, counted from 1. The amount is the change that took effect,
// which can differ from the delta in the script: a value of -5 with delta -3 ends at 0 and is
// reported as Up(1, 5).
std::string Up(int n, int amount) {
  return kLabel[n] + kRise + std::to_string(amount) + "@n";
}
std::string Down(int n, int amount) {
  return kLabel[n] + kFall + std::to_string(amount) + "@n";
}
// The line for a fall that ends at 0, whether held there or landing exactly on it; it names no
// amount.
std::string Zero(int n) {
  return kLabel[n] + kToZero;
}

// The frames the run loop asked for.
int g_frames = 0;
// Takes no argument, so the count has to live in g_frames; SetUp and the loop over the report
// cases set it back to 0.
int CountFrames() {
  ++g_frames;
  return 0;
}

// One visible status row. The parameter is counted from 0 here but from 1 in the script, so param
// 1 appears as {0, value}. The defaulted comparison lets whole vectors of rows be compared.
struct Row {
  int32_t parameter;
  int32_t value;
  bool operator==(const Row&) const = default;
};

// Runs script lines against the global script, parameter, message and status objects. Their state
// outlives a test, so what a test changes has to be put back in TearDown or at the end of a loop
// pass.
class ReportTest : public uiimagetest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The pictures are written before g_frmstatus.Load below, whose result must be 0.
    Write("frmstats", 348, 52, [](int32_t, int32_t) { return 0x806040u; });
    Write("frmstatm", 348, 52, [](int32_t, int32_t) { return 0u; });
    Write("frmstabr", 13, 44, [](int32_t, int32_t) { return 0xC00000u; });
    Write("frmstabm", 13, 44, [](int32_t, int32_t) { return 0u; });
    ASSERT_EQ(g_mytext01.Init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmstatus.Load(), 0);
    // Frames asked for through ActOn are counted instead of run, so the windows do not advance by
    // themselves during RunAll.
    g_mygameloop.StubFrames(CountFrames);
    g_frames = 0;
  }
  void TearDown() override {
    // Without arguments the line puts the order back to 1 to 13. It needs an idle report, because
    // a busy one takes ExecLine as its next step and leaves the line unread, and it must come
    // before g_mytext01 is released.
    Load({"status02.junban"});
    g_myscript.ExecLine();
    g_mygameloop.StubFrames(nullptr);
    g_frmmes01.Close();
    g_frmmes01.SetStyle(frmmes01::kPlain);
    // Tests move the windows, so their places are set back by hand; 80, 400 is also the plain
    // place a report leaves behind.
    g_frmmes01.SetPlainPosition(80, 400);
    g_frmmes01.SetBattlePosition(70, 376);
    g_frmmes01.ShowAll();
    g_frmstatus.Release();
    g_mytext01.Release();
    g_myparameter.LoadBuiltins();
    WidgetTest::TearDown();
  }

  // The lines, each ended by CR LF, as the script.
  static void Load(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteBytes(std::filesystem::current_path() / "s.txt", text);
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(g_mytext01.Load("s.txt"), 0);
  }
  static void SetParam(int32_t i, int32_t v) {
    // Find selects the parameter that the following SetInt works on, so the two belong together.
    // SetInt takes the value first and the index second.
    ASSERT_EQ(g_myparameter.Find("param"), 1);
    g_myparameter.SetInt(v, i);
  }
  static int32_t Int(const char* name, int32_t i = 0) {
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(g_myparameter.Find(name), 1) << name;
    return g_myparameter.GetInt(i);
  }
  // Runs the report's steps until it is done; a report of a few rows takes a few dozen.
  static void FinishReport() {
    // Steps through ExecLine without ActOn, so no frames are counted and the script line stays
    // where it is. With an idle report the loop does nothing.
    for (int steps = 0; steps < 1000 && g_frmstatus02.IsBusy(); ++steps) g_myscript.ExecLine();
    EXPECT_EQ(g_frmstatus02.IsBusy(), 0) << "the report still runs after 1000 steps";
  }
  // Runs the loaded script through the run loop to its end: each line's result.
  static std::vector<int> RunAll() {
    std::vector<int> codes;
    // ActOn is what takes the script past a finished report; with ExecLine alone the same line
    // would be read again. The code is stored before it is acted on, so the result of "end" is the
    // last element. The guard bounds a script that never ends.
    for (int guard = 0; guard < 100; ++guard) {
      const int code = g_myscript.ExecLine();
      codes.push_back(code);
      if (g_mygameloop.ActOn(code) != 0) break;
    }
    return codes;
  }
  // The text queued from slot from on, markup as written: the bytes of the lines.
  static std::string QueuedSince(int32_t from) {
    std::string out;
    // The slots form a ring, so the index wraps at kSlots and the loop compares for inequality
    // rather than order. Nothing queued means from equals the write index and gives an empty
    // string.
    for (int32_t i = from; i != g_frmmes01.WriteIndex(); i = (i + 1) % frmmes01::kSlots) {
      const frmmessegment& seg = g_frmmes01.Segment(i);
      out += seg.kind == frmmessegment::kNewline ? "@n"
             : seg.kind == frmmessegment::kClear ? "@c"
                                                 : seg.text.Data();
    }
    return out;
  }
  static std::vector<Row> Rows() {
    std::vector<Row> out;
    for (int32_t i = 0; i < g_frmstatus.GetVisibleRows(); ++i) {
      out.push_back({g_frmstatus.Row(i)->parameter, g_frmstatus.Row(i)->digits.value});
    }
    return out;
  }
};

}  // namespace

// Each case runs one script to its end. A report of n lines gives n + 1 codes of 23, the first for
// opening, then 24 and 6; "end" gives 101. Two changes thus give 23, 23, 23, 24, 6, 101. A report
// with nothing to tell gives 0 at once, though it may still change a value: param 16 goes from 5
// to 6 silently.
TEST_F(ReportTest, ChangesQueuedLinesResultsAndRows) {
  // The wrapped result is written as -kMax - 1 because 2147483648 does not fit an int32_t. The row
  // of that negative value is expected to show 0.
  const int32_t kMax = 2147483647;
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> param;  // {n, value} before
    std::vector<std::string> lines;
    std::vector<int> codes;  // the last is "end"'s
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> after;  // {n, value}
    int32_t flag;
    std::vector<Row> rows;  // shown parameter from 0 and new value
  } cases[] = {
      {"a rise and a fall",
       {{1, 10}, {2, 7}},
       {"status02.show 5 -3"},
       {23, 23, 23, 24, 6, 101},
       Up(1, 5) + Down(2, 3),
       {{1, 15}, {2, 4}},
       1,
       {{0, 15}, {1, 4}}},
      {"a fall held at 0",
       {{1, 10}, {2, 2}},
       {"status02.show 5 -3"},
       {23, 23, 23, 24, 6, 101},
       Up(1, 5) + Zero(2),
       {{1, 15}, {2, 0}},
       1,
       {{0, 15}, {1, 0}}},
      {"a fall to exactly 0",
       {{3, 3}},
       {"status02.show 0 0 -3"},
       {23, 23, 24, 6, 101},
       Zero(3),
       {{3, 0}},
       1,
       {{2, 0}}},
      {"no change opens nothing", {{1, 10}}, {"status02.show 0 0"}, {0, 101}, "", {{1, 10}}, 0, {}},
      {"no arguments", {{1, 10}}, {"status02.show"}, {0, 101}, "", {{1, 10}}, 0, {}},
      {"a fall of a parameter at 0 is skipped",
       {{1, 0}, {2, 5}},
       {"status02.show -4 2"},
       {23, 23, 24, 6, 101},
       Up(2, 2),
       {{1, 0}, {2, 7}},
       1,
       {{1, 7}}},
      {"only falls of parameters at 0",
       {{1, 0}},
       {"status02.show -4"},
       {0, 101},
       "",
       {{1, 0}},
       0,
       {}},
      {"a fall of a value below 0 is a rise to 0",
       {{1, -5}},
       {"status02.show -3"},
       {23, 23, 24, 6, 101},
       Up(1, 5),
       {{1, 0}},
       1,
       {{0, 0}}},
      {"the order",
       {{1, 1}, {2, 2}, {3, 3}},
       {"status02.junban 3 1", "status02.show 4 6 9"},
       {0, 23, 23, 23, 24, 6, 101},
       Up(3, 4) + Up(1, 6),
       {{1, 7}, {2, 2}, {3, 7}},
       1,
       {{2, 7}, {0, 7}}},
      {"an entry of 12 or more is silent",
       {{16, 5}},
       {"status02.junban 16", "status02.show 1"},
       {0, 0, 101},
       "",
       {{16, 6}},
       0,
       {}},
      {"silent and reported changes together",
       {{1, 1}, {12, 1}},
       {"status02.junban 12 1", "status02.show 3 4"},
       {0, 23, 23, 24, 6, 101},
       Up(1, 4),
       {{1, 5}, {12, 4}},
       1,
       {{0, 5}}},
      {"entries below 1 skip their position",
       {{1, 1}, {2, 2}},
       {"status02.junban 0 -1 2", "status02.show 5 5 5"},
       {0, 23, 23, 24, 6, 101},
       Up(2, 5),
       {{1, 1}, {2, 7}},
       1,
       {{1, 7}}},
      {"every label; the thirteenth delta has no effect",
       {},
       {"status02.show 1 2 3 4 5 6 7 8 9 10 11 12 13"},
       {23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 24, 6, 101},
       Up(1, 1) + Up(2, 2) + Up(3, 3) + Up(4, 4) + Up(5, 5) + Up(6, 6) + Up(7, 7) + Up(8, 8) +
           Up(9, 9) + Up(10, 10) + Up(11, 11),
       {{1, 1}, {11, 11}, {12, 12}, {13, 0}},
       1,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}}},
      {"thirteen entries: the thirteenth position is not reported",
       {{1, 1}, {2, 2}, {13, 13}},
       {"status02.junban 13 12 11 10 9 8 7 6 5 4 3 2 1", "status02.show 0 0 0 0 0 0 0 0 0 0 0 1 1"},
       {0, 23, 23, 24, 6, 101},
       Up(2, 1),
       {{1, 1}, {2, 3}, {13, 13}},
       1,
       {{1, 3}}},
      {"a rise wraps as script arithmetic does",
       {{1, kMax}},
       {"status02.show 1"},
       {23, 23, 24, 6, 101},
       Up(1, 1),
       {{1, -kMax - 1}},
       1,
       {{0, 0}}},
      {"expressions",
       {{1, 10}},
       {"status02.show 2*3"},
       {23, 23, 24, 6, 101},
       Up(1, 6),
       {{1, 16}},
       1,
       {{0, 16}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.push_back("end");
    Load(lines);
    for (const auto& [n, v] : c.param) SetParam(n, v);
    g_myparameter.Find("flag");
    // Neither expected value, 0 or 1, is there beforehand, so a report that failed to write the
    // flag would be noticed.
    g_myparameter.SetInt(-1, 0);
    g_frmmes01.ShowAll();
    // Marks where this case's text begins; lines queued by earlier cases stay out of the
    // comparison.
    const int32_t from = g_frmmes01.WriteIndex();
    const int32_t rows_before = g_frmstatus.GetVisibleRows();

    EXPECT_EQ(RunAll(), c.codes) << c.what;
    EXPECT_EQ(QueuedSince(from), c.text) << c.what;
    // The list also holds parameters that must stay as they were, such as param 2 in "the order".
    for (const auto& [n, v] : c.after) EXPECT_EQ(Int("param", n), v) << c.what << " " << n;
    EXPECT_EQ(Int("flag"), c.flag) << c.what;
    EXPECT_EQ(g_frmstatus02.IsBusy(), 0) << c.what;
    if (c.rows.empty()) {
      EXPECT_EQ(g_frmstatus.GetVisibleRows(), rows_before) << c.what << ": no rows set";
    } else {
      EXPECT_EQ(Rows(), c.rows) << c.what;
    }
    // A frame run for each step; none for a report that reports nothing.
    const auto steps = std::count_if(c.codes.begin(), c.codes.end(),
                                     [](int code) { return code != 0 && code != 101; });
    // The closing 6 counts as well: the first case has 23, 23, 23, 24 and 6, so five frames.
    EXPECT_EQ(g_frames, steps) << c.what;
    g_frames = 0;
    g_frmmes01.Close();
    // Loading the window afresh keeps the rows of this case from being taken for those of the
    // next.
    g_frmstatus.Release();
    ASSERT_EQ(g_frmstatus.Load(), 0);
    // A case without its own junban line relies on the order 1 to 13.
    Load({"status02.junban"});
    g_myscript.ExecLine();
    // Sets the parameters back to 0. "every label" depends on it: it sets none itself and expects
    // param 1 to be 1 after a delta of 1.
    g_myparameter.LoadBuiltins();
  }
}

// Calls ExecLine without ActOn, so the state can be looked at between two steps of one report.
TEST_F(ReportTest, RowsShowTheOldValuesAndJumpLineByLine) {
  Load({"status02.show 5 -3 4", "end"});
  SetParam(1, 10);
  SetParam(2, 7);
  SetParam(3, 1);
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep);
  // The first step has already changed the script's parameters, yet the rows still hold the values
  // from before; each later step moves one row to its new value.
  EXPECT_EQ(Rows(), (std::vector<Row>{{0, 10}, {1, 7}, {2, 1}}));
  EXPECT_EQ(g_frmstatus.GetState(), frmstatus::kOpening);
  EXPECT_EQ(g_frmstatus.GetTarget().x, 440);
  // The lower edge is what is fixed, at the height where the report's message window begins, so
  // the top depends on the frame's height.
  EXPECT_EQ(g_frmstatus.GetTarget().y + g_frmstatus.Frame().GetOuterSize().y, 400)
      << "the frame ends at y 400";
  const std::vector<std::vector<Row>> after = {
      {{0, 15}, {1, 7}, {2, 1}}, {{0, 15}, {1, 4}, {2, 1}}, {{0, 15}, {1, 4}, {2, 5}}};
  for (const auto& rows : after) {
    // Cleared before each step, so the 10 found afterwards was set by that step.
    g_mygameloop.SetWait(0);
    EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(g_mygameloop.GetWaitCount(), 10) << "a line every 10 frames";
    EXPECT_EQ(g_frmmes01.IsAllShown(), 1) << "each line shown at once";
  }
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 0) << "the line is not advanced";
  // After the last line two more steps follow. The report is still busy after this one; the next
  // closes the status window and leaves it idle.
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportLast);
  EXPECT_EQ(g_myscript.ExecLine(), kResultFrames);
  EXPECT_EQ(g_frmstatus02.IsBusy(), 0);
  EXPECT_EQ(g_frmstatus.GetState(), frmstatus::kClosing);
}

TEST_F(ReportTest, WhileBusyEveryLineIsAStepAndIsNotFetched) {
  Load({"status02.show 1", "end", "status02.show 5"});
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep);
  // Moves the script under the running report to show that the steps do not depend on the current
  // line.
  g_mytext01.Jump(1);
  // "end" would end the run: it is never read.
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep);
  g_mytext01.Jump(2);
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportLast) << "no new report";
  EXPECT_EQ(g_myscript.ExecLine(), kResultFrames);
  // Still 0 + 1: the "status02.show 5" now under the counter was not run during the last two
  // steps. Once idle it is, giving 1 + 5 = 6.
  EXPECT_EQ(Int("param", 1), 1);
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep) << "idle: the line is read again";
  EXPECT_EQ(Int("param", 1), 6);
  // Leaves the report idle, which the junban line in TearDown needs in order to be read.
  FinishReport();
}

// Near misses, such as a longer word or another letter case, must give kResultNext and change
// neither the order nor the open-text setting.
TEST_F(ReportTest, WordsCompareWhole) {
  const struct {
    const char* line;
    int code;
    // The expected open-text setting, or -1 where the line must leave it as it was.
    int open_text;
    int32_t order1;
  } cases[] = {
      {"status02.show 1", kResultReportStep, 1, 1},
      {"status02.show.NoTextOpen 1", kResultReportStep, 0, 1},
      {"status02.showx 1", kResultNext, -1, 1},
      {"status02.show.notextopen 1", kResultNext, -1, 1},
      {"status02.junban 4", kResultNext, -1, 4},
      {"status02.junban2 5", kResultNext, -1, 1},
      {"status02.", kResultNext, -1, 1},
  };
  for (const auto& c : cases) {
    Load({c.line});
    SetParam(1, 0);
    const int before = g_frmstatus02.GetOpenText();
    EXPECT_EQ(g_myscript.ExecLine(), c.code) << c.line;
    EXPECT_EQ(g_frmstatus02.GetOpenText(), c.open_text < 0 ? before : c.open_text) << c.line;
    EXPECT_EQ(g_frmstatus02.GetOrder(1), c.order1) << c.line;
    // Has to come before the junban line below, which a busy report would not read.
    FinishReport();
    Load({"status02.junban"});
    g_myscript.ExecLine();
  }
}

TEST_F(ReportTest, TheOrderKeepsThirteenEntriesAndLastsUntilChanged) {
  const struct {
    const char* line;
    std::vector<int32_t> order;
  } cases[] = {
      {"status02.junban 3 1", {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"status02.junban", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"status02.junban 13 12 11 10 9 8 7 6 5 4 3 2 1",
       {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      // Only thirteen are stored.
      {"status02.junban 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
      {"status02.junban -1 0 99", {-1, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // No reset is needed between cases, as each junban line replaces the whole order: positions
  // without an argument become 0 and keep nothing from the case before. Values are stored as
  // given, even -1 and 99.
  for (const auto& c : cases) {
    Load({c.line});
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << c.line;
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= frmstatus02::kEntries; ++i) order.push_back(g_frmstatus02.GetOrder(i));
    EXPECT_EQ(order, c.order) << c.line;
  }
  // Still in force after a report.
  Load({"status02.junban 2", "status02.show 1", "status02.show 1", "end"});
  RunAll();
  // With 2 in the first position, the first delta goes to param 2: 0 + 1 + 1 = 2 over both
  // reports, and param 1 stays 0.
  EXPECT_EQ(Int("param", 2), 2);
  EXPECT_EQ(Int("param", 1), 0);
}

TEST_F(ReportTest, TheReportOpensAndClosesThePlainMessageWindow) {
  // Left in the battle style with its place moved: the report takes the plain style.
  g_frmmes01.SetStyle(frmmes01::kBattle);
  g_frmmes01.SetBattlePosition(10, 20);
  g_frmmes01.SetPlainPosition(30, 40);
  // Set away from 0 so that the report's own reset of it can be seen.
  g_frmmes01.WindowSprite().blend = 1;
  Load({"status02.show 1", "end"});
  EXPECT_EQ(g_myscript.ExecLine(), kResultReportStep);
  EXPECT_EQ(g_frmmes01.GetStyle(), frmmes01::kPlain);
  EXPECT_EQ(g_frmmes01.GetState(), frmmes01::kOpening);
  EXPECT_EQ(g_frmmes01.WindowSprite().blend, 0);
  // The report's own place for the window, neither the 30, 40 set above nor the default 80, 400.
  EXPECT_EQ(g_frmmes01.WindowSprite().GetDrawPoint(), (uupoint{230, 400}));
  FinishReport();
  EXPECT_EQ(g_frmmes01.GetState(), frmmes01::kClosing);
  EXPECT_EQ(g_frmmes01.GetStyle(), frmmes01::kPlain);
  // Reopened to see the stored place: the 30, 40 from before the report is not brought back.
  g_frmmes01.Open();
  EXPECT_EQ(g_frmmes01.WindowSprite().GetDrawPoint(), (uupoint{80, 400}))
      << "the plain window's place is its default again";
}

TEST_F(ReportTest, NoTextOpenLeavesTheMessageWindowAsItWas) {
  const struct {
    int32_t style;
    bool open;
  } cases[] = {
      {frmmes01::kPlain, false},
      {frmmes01::kPlain, true},
      {frmmes01::kBattle, true},
      {frmmes01::kCrystal, true},
  };
  for (const auto& c : cases) {
    g_frmmes01.SetStyle(c.style);
    g_frmmes01.SetPlainPosition(100, 300);
    if (c.open) g_frmmes01.Open();
    // State and place are noted before the report and must be the same after it, whether the
    // window was open or closed.
    const int state = g_frmmes01.GetState();
    const uupoint at = g_frmmes01.WindowSprite().GetDrawPoint();
    g_frmmes01.ShowAll();
    const int32_t from = g_frmmes01.WriteIndex();
    Load({"status02.show.NoTextOpen 4", "end"});
    SetParam(1, 1);
    std::vector<int> codes = RunAll();
    EXPECT_EQ(codes, (std::vector<int>{23, 23, 24, 6, 101})) << c.style;
    EXPECT_EQ(QueuedSince(from), Up(1, 4)) << c.style << ": into the window as it is";
    EXPECT_EQ(g_frmmes01.GetState(), state) << c.style;
    EXPECT_EQ(g_frmmes01.GetStyle(), c.style);
    EXPECT_EQ(g_frmmes01.WindowSprite().GetDrawPoint(), at) << c.style;
    // Closed and opened again so that the stored place is checked too, not just the point drawn so
    // far.
    g_frmmes01.Close();
    g_frmmes01.Open();
    // The battle style has a place of its own, set by SetBattlePosition; the crystal style is
    // expected at the plain one.
    if (c.style != frmmes01::kBattle) {
      EXPECT_EQ(g_frmmes01.WindowSprite().GetDrawPoint(), (uupoint{100, 300}))
          << c.style << ": its place kept";
    }
    g_frmmes01.Close();
  }
}

TEST_F(ReportTest, AReportLeavesTheStatusWindowClosed) {
  for (const bool open_before : {false, true}) {
    if (open_before) {
      Load({"status.open"});
      g_myscript.ExecLine();
      // Ten updates are enough to finish opening, which the next line makes sure of.
      for (int i = 0; i < 10; ++i) g_frmstatus.Update(&target_);
      ASSERT_EQ(g_frmstatus.GetState(), frmstatus::kShown);
    }
    Load({"status02.show 1", "end"});
    RunAll();
    // The report leaves the window closing, and the counted frames do not update it, so the
    // updates are made here. A window that was open before the report is not opened again.
    for (int i = 0; i < 10; ++i) g_frmstatus.Update(&target_);
    EXPECT_EQ(g_frmstatus.IsOpen(), 0) << open_before;
  }
}
