#include "script/myscript.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "engine/uutimer.h"
#include "engine/vvsound.h"
#include "game/frmcommand.h"
#include "game/frmroom.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_sound.h"
#include "platform/pf_sync.h"
#include "platform/pf_window.h"
#include "played_script_fixture.h"
#include "screens/frmeffect.h"
#include "screens/frmtitle.h"
#include "script/mygameloop.h"
#include "script/myireko.h"
#include "script_fixture.h"
#include "tests/wave_file.h"

namespace {

// The dispatcher's own state (the music's flags and name, the skip label) starts afresh in
// each test and is left so for the next, and no key or click of an earlier test waits in the
// input. Polling cannot empty it: without the timer a taken key closes the gate for the rest.
class Dispatcher : public LoadedScript {
 protected:
  Dispatcher() {
    g_myscript = myscript();
    g_uuinput.Reset();
  }
  ~Dispatcher() override { g_myscript = myscript(); }
};

// Executes lines from the program counter as the run loop does, without running frames; the
// codes in order, until a code that stops the loop or limit lines.
std::vector<int> RunLines(int limit) {
  std::vector<int> codes;
  for (int n = 0; n < limit; ++n) {
    const int code = g_myscript.ExecLine();
    codes.push_back(code);
    if (code == kResultEnd || code == kResultNoLine) break;
    if (code != kResultJumped && g_myscript.NextLine() == 0) break;
  }
  return codes;
}

// The cancel key of one frame, through the input object.
void PressCancel() {
  g_uuinput.KeyDown(kKeyCancel);
  g_uuinput.KeyUp(kKeyCancel);
  g_uuinput.Poll();
}

}  // namespace

TEST_F(Dispatcher, WordsGiveTheirResultCodesFirstMatchWinning) {
  const struct {
    const char* line;
    int code;
  } cases[] = {
      {"", kResultNext},
      {"; a comment", kResultNext},
      {"#label", kResultNext},
      {".declared = 1", kResultNext},
      {"\x81\x94label", kResultNext},
      {"\x81\x96mark", kResultNext},
      {"else", kResultNext},
      {"flash", kResultFrames},
      {"flash2", kResultFlash2},
      {"wait 1", kResultFrames},
      {"waitEX 1", kResultWaitEX},
      {"end", kResultEnd},
      {"stop", kResultEnd},
      // Prefix entries take every word that begins with them.
      {"battlefield 1 2", kResultNext},
      {"randomize", kResultNext},
      {"selected", kResultNext},
      {"oru01.anything", kResultNext},
      {"d3d.open", kResultNext},
      {"command.select", kResultCommand},
      {"command.open", kResultNext},
      {"title.select", kResultTitle},
      {"title.other", kResultNext},
      {"string.copy a b", kResultNext},
      {"snow.open", kResultNext},
      {"status02.show", kResultNext},
      {"debug.mode.check", kResultNext},
      {"music.high 1", kResultNext},
      {"voice v 1", kResultNext},
      {"bgfunction 3", kResultNext},
      {"parainit", kResultNext},
      // Not two to three names: nothing happens.
      {"load.merge a", kResultNext},
      {"load.merge a b c d", kResultNext},
      {"on.goto 0 a b", kResultNext},
      {"on.goto 3 a b", kResultNext},
      {"on.call -1 a", kResultNext},
  };
  for (const auto& c : cases) {
    Load({c.line, "#a", "#b"});
    EXPECT_EQ(g_myscript.ExecLine(), c.code) << c.line;
    EXPECT_EQ(g_mytext01.GetProgramCounter(), 0) << c.line;
  }
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>());
  g_mygameloop.SetWait(0);
  g_mygameloop.RunFrames();
  // What the words opened is put away: an open menu waiting for its choice would hold the
  // frame loop of the tests after this one.
  g_frmcommand.Close();
  for (int i = 0; i < 100 && g_frmcommand.IsOpen(); ++i) g_frmcommand.Update(nullptr);
  EXPECT_EQ(g_frmcommand.IsOpen(), 0);
  g_frmtitle.Release();
  g_frmeffect_snow.Release();
  // "bgfunction" gave the room's picture an empty frame: a later Load would add its frame after it.
  g_frmroom.Release();
}

TEST_F(Dispatcher, WaitsCountTenFramesAUnitAndNeverBelowZero) {
  const struct {
    const char* line;
    int32_t frames;
  } cases[] = {
      {"wait 3", 30},
      {"waitEX 2", 20},
      {"wait 0", 0},
      {"wait -4", 0},
      {"waitEX -1", 0},
      {"wait n*2", 40},
      {"wait 300000000", INT_MAX},
      {"wait", 0},
  };
  for (const auto& c : cases) {
    Load({".n = 2", c.line});
    g_mytext01.Jump(1);
    g_myscript.ExecLine();
    EXPECT_EQ(g_mygameloop.IsWaiting(), 1) << c.line;
    EXPECT_EQ(g_mygameloop.GetWaitCount(), c.frames) << c.line;
    if (c.frames == 0) {
      // An empty wait ends at once, without a frame.
      EXPECT_EQ(g_mygameloop.RunFrames(), 0) << c.line;
      EXPECT_EQ(g_mygameloop.IsWaiting(), 0) << c.line;
    }
  }
  g_mygameloop.SetWait(0);
  g_mygameloop.RunFrames();
}

TEST_F(Dispatcher, JumpsCallsReturnsAndTheirErrors) {
  Load({
      "call sub",         // 0
      "jump over",        // 1
      "#sub",             // 2
      "return",           // 3
      "#over",            // 4
      "sub",              // 5: a bare label name is a call
      "on.call 2 x sub",  // 6
      "on.goto 1 far",    // 7
      "#far",             // 8
      "goto nowhere",     // 9
      "call nowhere",     // 10
      "return",           // 11
      "on.goto 1 gone",   // 12
  });
  // Each line as the run loop takes it: the code, then the program counter after the advance.
  // A label's line is run once like any other; later jumps and calls go on below it.
  const struct {
    int code;
    int32_t pc_after;
  } steps[] = {
      {kResultJumped, 2},      {kResultNext, 3},        {kResultJumped, 1},
      {kResultJumped, 4},      {kResultNext, 5},        {kResultJumped, 3},
      {kResultJumped, 6},      {kResultJumped, 3},      {kResultJumped, 7},
      {kResultJumped, 8},      {kResultNext, 9},        {kResultLabelError, 10},
      {kResultLabelError, 11}, {kResultLabelError, 12}, {kResultLabelError, 13},
  };
  for (const auto& s : steps) {
    const int32_t pc = g_mytext01.GetProgramCounter();
    EXPECT_EQ(g_myscript.ExecLine(), s.code) << "line " << pc;
    if (s.code != kResultJumped) g_myscript.NextLine();
    EXPECT_EQ(g_mytext01.GetProgramCounter(), s.pc_after) << "line " << pc;
  }
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(
      got, Expected({[] { myerror::Jump("nowhere"); }, [] { myerror::JumpCall("nowhere"); },
                     [] { myerror::ReturnWithoutCall("return"); }, [] { myerror::Jump("gone"); }}));
}

TEST_F(Dispatcher, MaxAndMinGiveThePositionOfTheFirstExtreme) {
  const struct {
    const char* line;
    int32_t recrec;
  } cases[] = {
      {"max 4 9 9 2", 2}, {"min 4 1 1", 2}, {"max 5", 1},     {"min 3,n,-7", 3},
      {"max -1 -1", 1},   {"min n 1", 2},   {"max 1 n 0", 2},
  };
  for (const auto& c : cases) {
    Load({".n = 2", c.line});
    g_mytext01.Jump(1);
    g_myscript.ExecLine();
    EXPECT_EQ(Int("recrec"), c.recrec) << c.line;
  }
}

TEST_F(Dispatcher, StatementsLabelsAndPrefixesThatSwallowThem) {
  Load({".x = 0", ".s = \"\"", "x = 5", "s = \"abc\"", "select.number = 3", "schedule.count = 4",
        "frobnicate", "end"});
  g_mytext01.Jump(2);
  EXPECT_EQ(RunLines(20), (std::vector<int>{kResultNext, kResultNext, kResultNext, kResultNext,
                                            kResultNext, kResultEnd}));
  EXPECT_EQ(Int("x"), 5);
  EXPECT_STREQ(g_myparameter.GetString(0), "") << "Int selected x";
  ASSERT_EQ(g_myparameter.Find("s"), 1);
  EXPECT_STREQ(g_myparameter.GetString(0), "abc");
  EXPECT_EQ(Int("select.number"), 0) << "the choice family takes the line and ignores it";
  EXPECT_EQ(Int("schedule.count"), 4) << "the schedule family passes words it does not know on";
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::NoLeftSide(); }}));
}

TEST_F(Dispatcher, KeptLinesFollowLoadsAndValues) {
  // The same lines run again: a variable declared below its use, an index that changes, a word
  // that is a statement in one script and a label call in the next, loaded at the same place.
  Load({"n = n + 1", "a[n] = n * 10", "if n<3", "    jump 0top", "sub", "end", ".n = 0",
        ".a[4] = 0", "#0top", "    goto 0top2", "#0top2"});
  g_mytext01.Jump(0);
  for (int k = 0; k < 3; ++k) {
    g_mytext01.Jump(0);
    RunLines(3);
  }
  EXPECT_EQ(Int("n"), 3);
  EXPECT_EQ(Int("a", 1), 10);
  EXPECT_EQ(Int("a", 2), 20);
  EXPECT_EQ(Int("a", 3), 30);
  EXPECT_EQ(recorder_.TakeHeads(), std::vector<std::string>{});
  g_mytext01.Jump(4);
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << "no label: a statement without \"=\"";
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::NoLeftSide(); }}));
  Load({"n = n + 2", "x", "x", "x", "sub", "end", ".n = 5", "#sub", "return"});
  g_mytext01.Jump(0);
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext);
  EXPECT_EQ(Int("n"), 7);
  g_mytext01.Jump(4);
  EXPECT_EQ(g_myscript.ExecLine(), kResultJumped) << "now a label call";
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 7);
  // A label named by a string variable: its text at each run.
  Load({".s = \"one\"", "goto s", "#one", "#two"});
  for (const auto& [label, line] : {std::pair{"one", 2}, {"two", 3}}) {
    ASSERT_EQ(g_myparameter.Find("s"), 1);
    g_myparameter.SetString(label, 0);
    g_mytext01.Jump(1);
    EXPECT_EQ(g_myscript.ExecLine(), kResultJumped) << label;
    EXPECT_EQ(g_mytext01.GetProgramCounter(), line) << label;
  }
}

TEST_F(Dispatcher, SkipJumpsOnceOnCancelToItsWholeLabel) {
  const std::string label = "the_skip_label_is_longer_than_twenty_four_bytes";
  Load({"on.skip " + label, "x = 1", "x = 2", "#" + label, "x = 3", "on.skip missing", "x = 4",
        "on.skip " + label, "off.skip", "x = 5", ".x = 0"});
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext);
  g_myscript.NextLine();
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << "no cancel yet";
  EXPECT_EQ(Int("x"), 1);
  g_myscript.NextLine();
  PressCancel();
  EXPECT_EQ(g_myscript.ExecLine(), kResultJumped);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 3);
  EXPECT_EQ(Int("x"), 1) << "the line is left for the label";
  g_mytext01.Jump(4);
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << "the skip fires once";
  EXPECT_EQ(Int("x"), 3);

  g_mytext01.Jump(5);
  g_myscript.ExecLine();
  g_myscript.NextLine();
  EXPECT_EQ(g_myscript.ExecLine(), kResultLabelError) << "a missing label is reported";
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 6);
  EXPECT_EQ(Int("x"), 3);

  g_uuinput.Poll();
  g_mytext01.Jump(7);
  g_myscript.ExecLine();
  g_myscript.NextLine();
  g_myscript.ExecLine();
  g_myscript.NextLine();
  PressCancel();
  EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << "off.skip disarms";
  EXPECT_EQ(Int("x"), 5);
  g_uuinput.Poll();
  const auto got = recorder_.TakeHeads();
  EXPECT_EQ(got, Expected({[] { myerror::Jump("missing"); }}));
}

TEST_F(Dispatcher, MusicReplayComparesTheWholeNameAndLoop) {
  const std::string name = "_a_music_name_longer_than_sixteen";
  // Longer than the music's ring: a one-shot piece is not silent as soon as it starts.
  WriteBytes(tmp_.root() / "music" / (name.substr(1) + ".wav"),
             testwav::WaveFile(testwav::Level(7, 13 * 4096)));
  Load({"music " + name + " 1", "music.replay " + name + " 1", "music.replay " + name + " 0",
        "music.off", "music " + name + " 1"});
  std::filesystem::create_directories(tmp_.root() / "bin");
  CurrentDirectoryGuard in_bin(tmp_.root() / "bin");
  SOUNDRINGBUFBLOCK01 = SOUNDRINGBUFBLOCK02 = SOUNDRINGBUFBLOCK03 = SOUNDRINGBUFBLOCK04 = 0;
  ASSERT_EQ(g_vvsound.Init(nullptr), 0);
  auto exec_at = [](int32_t line) {
    g_mytext01.Jump(line);
    g_myscript.ExecLine();
  };
  // The music's reader turns silent once playback has moved on a block after the stop.
  auto stop_music = [] {
    g_vvsound.StopMusic();
    std::vector<int16_t> out(vvStreamBufferBlock::kBlockSize);
    for (int i = 0; i < 5000 && !g_vvsound.IsMusicSilent(); ++i) {
      pf::MixSound(out.data(), out.size());
      pf::SleepMs(1);
    }
  };
  exec_at(0);
  EXPECT_EQ(g_vvsound.IsMusicSilent(), 0);
  stop_music();
  exec_at(1);
  EXPECT_EQ(g_vvsound.IsMusicSilent(), 1) << "the same looping piece is not played again";
  exec_at(2);
  EXPECT_EQ(g_vvsound.IsMusicSilent(), 0) << "another loop flag plays it";
  stop_music();
  exec_at(2);
  EXPECT_EQ(g_vvsound.IsMusicSilent(), 0) << "a finished piece that does not loop plays again";
  stop_music();
  exec_at(3);
  exec_at(4);
  EXPECT_EQ(g_vvsound.IsMusicSilent(), 1) << "music.off holds for the rest of the run";
  g_vvsound.Release();
  SOUNDRINGBUFBLOCK01 = SOUNDRINGBUFBLOCK02 = SOUNDRINGBUFBLOCK03 = SOUNDRINGBUFBLOCK04 = 0;
}

namespace {

// The loop's waits with input that comes through the window, as a player's does.
class GameLoopThreads : public PlayedScript {
 protected:
  // The first line's result code, acted on; 1 when the loop would end.
  static int ExecAndAct(int expected_code) {
    const int code = g_myscript.ExecLine();
    EXPECT_EQ(code, expected_code);
    return g_mygameloop.ActOn(code);
  }
  // The display as the program starts it on a desktop wider than the screen: in a window.
  static bool StartInAWindow() {
    bool made = false;
    const bool ran = pf::RunOnWindowThread(
        MainWindow(),
        [&made] {
          made = g_uuddraw.Init(MainWindow(), 0) == 0;
          if (made) ToggleScreenMode();
        },
        10000);
    return ran && made;
  }
};

}  // namespace

TEST_F(GameLoopThreads, CancelCutsAWaitButNotAWaitEXAndTheCutWaitKeepsItsCount) {
  RunGameSide([this] {
    Load({"wait 3", "flash"});
    g_myscript.ExecLine();
    Feed("key 27");
    EXPECT_EQ(g_mygameloop.ActOn(kResultFrames), 0);
    EXPECT_EQ(g_mytext01.GetProgramCounter(), 1);
    EXPECT_EQ(g_mygameloop.IsWaiting(), 1) << "cut short, the wait keeps its flag";
    EXPECT_EQ(g_mygameloop.GetWaitCount(), 30) << "and its count for the next frames";
    EXPECT_EQ(ExecAndAct(kResultFrames), 0);
    EXPECT_EQ(g_mygameloop.IsWaiting(), 0) << "flash ran the remaining count out";

    Load({"waitEX 3"});
    g_myscript.ExecLine();
    Feed("key 27");
    Feed("rclick 10 10");
    EXPECT_EQ(g_mygameloop.ActOn(kResultWaitEX), 0);
    EXPECT_EQ(g_mygameloop.IsWaiting(), 0) << "a waitEX runs to its end";
  });
}

TEST_F(GameLoopThreads, AUserWaitEndsOnAClickTheDecideKeyOrCancel) {
  RunGameSide([this] {
    for (const char* input : {"click 400 300", "key 13", "rclick 400 300", "key 27"}) {
      Load({"userwait", "end"});
      Feed(input);
      EXPECT_EQ(ExecAndAct(kResultFrames), 0) << input;
      EXPECT_EQ(g_mygameloop.IsUserWaiting(), 0) << input;
      EXPECT_EQ(ExecAndAct(kResultEnd), 1) << input;
    }
    g_mygameloop.SetWait(0);
    g_mygameloop.RunFrames();
  });
}

TEST_F(GameLoopThreads, AModeBoxClickInAWaitCostsOneFrameAndTheSwitchIsPresentedWholeOnce) {
  // In a window on a wider desktop, as the program starts there; the click switches to full
  // screen.
  setenv("VELL02_DESKTOP", "1024x768x32", 1);
  RunGameSide([this] {
    ASSERT_TRUE(StartInAWindow());
    ASSERT_EQ(IsFullScreenMode(), 0);
    // Pictures presented and frames run by "wait 5" (50 frames) with that input.
    auto wait = [this](const std::vector<std::pair<int, std::string>>& input) {
      Load({"wait 5", "end"});
      const int code = g_myscript.ExecLine();
      const uint64_t before = pf::GetShownPicture(nullptr);
      Play(input);
      EXPECT_EQ(g_mygameloop.ActOn(code), 0);
      return std::pair<int, int>{static_cast<int>(pf::GetShownPicture(nullptr) - before),
                                 FramesPlayed()};
    };
    wait({});  // the start's own whole pictures
    const auto [still, still_frames] = wait({});
    EXPECT_EQ(still_frames, 50);
    EXPECT_EQ(still, 50) << "one picture a frame";
    const auto [clicked, clicked_frames] = wait({{10, "click 90 10"}});
    EXPECT_EQ(IsFullScreenMode(), 1);
    EXPECT_EQ(clicked_frames, 51) << "the click's frame is not counted";
    EXPECT_EQ(clicked, still + 3) << "that frame, and the switched display twice whole";
  });
  unsetenv("VELL02_DESKTOP");
}

TEST_F(GameLoopThreads, TheRepaintThatEndsTextEntryIsPresentedHoweverQuickTheWindowIs) {
  // The entry is typed the moment a frame has taken its input, as the quickest paced tick would
  // bring it, and the window has handled it before the frame goes on. Its repaint belongs to the
  // next frame, when presentation is on again; the frame that took the input must not take it
  // while text entry still holds presentation, where it would be lost.
  setenv("VELL02_DESKTOP", "1024x768x32", 1);
  static int entry_frame;
  static uint64_t entry_shown;
  entry_frame = 0;
  RunGameSide([this] {
    ASSERT_TRUE(StartInAWindow());
    uutimer::SetTakenHook([] {
      if (entry_frame != 0 || !KeyinIsActive()) return;
      Feed("text abc");  // after the EDIT's show, which was posted before
      entry_frame = FramesPlayed() + 1;
      entry_shown = pf::GetShownPicture(nullptr);
    });
    Load({"keyin.input", "end"});
    Play({});
    EXPECT_EQ(ExecAndAct(kResultKeyin), 0);
    uutimer::SetTakenHook(nullptr);
    ASSERT_NE(entry_frame, 0);
    EXPECT_STREQ(KeyinText(), "abc");
    // The entry's frame presents nothing; each frame after it one picture, and the first of
    // them the whole picture twice before.
    const int frames_after = FramesPlayed() - entry_frame;
    EXPECT_GT(frames_after, 0);
    EXPECT_EQ(static_cast<int>(pf::GetShownPicture(nullptr) - entry_shown), frames_after + 2);
  });
  unsetenv("VELL02_DESKTOP");
}

TEST_F(Dispatcher, TheRunLoopsStepPassesOverLinesThatDoNothing) {
  Load({"; a comment", "#label", "", ".x = 0", "  x = 5", "#end", "; the last line"});
  // The lines before the statement pass in the same step, and so do those after it to the end.
  EXPECT_EQ(g_myscript.Step(), kResultNext);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), 4);
  EXPECT_EQ(Int("x"), 5);
  ASSERT_EQ(g_myscript.NextLine(), 1);
  EXPECT_EQ(g_myscript.Step(), kResultNoLine);
  EXPECT_EQ(g_mytext01.GetProgramCounter(), g_mytext01.GetLineCount());
  EXPECT_EQ(g_myscript.NextLine(), 0);
}

namespace {

// Runs the script from its first line as the run loop does, without frames, to its end or its
// last line (limit lines at most).
int RunSteps(int limit = 100) {
  g_mytext01.Jump(0);
  for (int n = 0; n < limit; ++n) {
    const int code = g_myscript.Step();
    if (code == kResultEnd || code == kResultNoLine) return code;
    if (code != kResultJumped && g_myscript.NextLine() == 0) return kResultNoLine;
  }
  return -1;
}

}  // namespace

TEST_F(Dispatcher, JumpsPastALabelsLineDoWhatAJumpToItDoes) {
  // Each script runs twice after its load (each run sets x and y first): the first run takes
  // each label's line as any line, the second goes on below the lines known to do nothing.
  // Both end alike.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    int32_t x, y;
    int errors;  // boxes per run
  } cases[] = {
      // The taken block is closed at the label's indent, not the indent of the line after it:
      // the "else" below is no longer the taken block's, so its body runs.
      {"out of a block",
       {"x = 0", "y = 0", "if 1 < 2", "    goto lab", "#lab", "    x = 1", "else", "    y = 1",
        "end"},
       1,
       1,
       0},
      {"into a block",
       {"x = 0", "y = 0", "goto lab", "if 2 < 1", "    #lab", "    x = 1", "x = x + 10", "end"},
       11,
       0,
       0},
      {"a call and its return",
       {"x = 0", "y = 0", "call sub", "y = x + 1", "end", "#sub", "x = 5", "return"},
       5,
       6,
       0},
      {"a label call from inside a block",
       {"x = 0", "y = 0", "if 1 < 2", "    sub", "    y = 2", "end", "#sub", "x = 7", "return"},
       7,
       2,
       0},
      {"the label on the last line",
       {"x = 0", "y = 0", "x = 3", "goto lab", "x = 4", "#lab"},
       3,
       0,
       0},
      // Indented by a full-width space: a label to the table, but a line whose word is no
      // label mark, so it runs (a statement without "=") at every jump.
      {"a label line that is run",
       {"x = 0", "y = 0", "goto lab", "x = 9", "\x81\x40#lab", "y = 4", "end"},
       0,
       4,
       1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {".x = 0", ".y = 0"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Load(lines);
    for (int run = 0; run < 2; ++run) {
      const int code = RunSteps();
      EXPECT_NE(code, -1) << c.name << ", run " << run;
      EXPECT_EQ(Int("x"), c.x) << c.name << ", run " << run;
      EXPECT_EQ(Int("y"), c.y) << c.name << ", run " << run;
      EXPECT_EQ(g_myireko.BlockCount(), 0) << c.name << ", run " << run;
      EXPECT_EQ(g_LineNumberStack.Depth(), 0) << c.name << ", run " << run;
      EXPECT_EQ(recorder_.TakeHeads().size(), static_cast<size_t>(c.errors))
          << c.name << ", run " << run;
    }
  }
}

TEST_F(Dispatcher, ALineDecodedInOneScriptIsDecodedAfreshInTheNext) {
  // The jump stays on line 1 from load to load, the call on line 3 in two loads; their labels
  // move.
  const struct {
    std::vector<std::string> lines;
    int32_t x;
  } loads[] = {
      {{".x = 0", "goto lab", "#lab", "call sub", "x = x + 2", "end", "#sub", "x = x + 100",
        "return"},
       102},
      {{".x = 0", "goto lab", "call sub", "x = x + 2", "end", "#lab", "x = x + 1", "x = x + 4",
        "end"},
       5},
      {{".x = 0", "goto lab", "#lab", "call sub", "x = x + 2", "end", "x = x + 50", "#sub",
        "x = x + 3", "return"},
       5},
      // No label now: the jump is reported and the run goes on below it.
      {{".x = 0", "goto lab", "x = 1", "#lab2", "x = x + 8", "end"}, 9},
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(loads); ++i) {
      Load(loads[i].lines);
      for (int run = 0; run < 2; ++run) {
        RunSteps();
        EXPECT_EQ(Int("x"), loads[i].x) << "load " << i << ", run " << run;
        ASSERT_EQ(g_myparameter.Find("x"), 1);
        g_myparameter.SetInt(0, 0);
        g_LineNumberStack.Clear();
      }
    }
  }
  const auto got = recorder_.TakeHeads();
  const auto missing = [] { myerror::Jump("lab"); };
  EXPECT_EQ(got, Expected({missing, missing, missing, missing})) << "once a run of the last";
}
