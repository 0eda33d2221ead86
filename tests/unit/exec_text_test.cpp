// The message window's queue: the markup of queued text, the ring's limit, "print" by token kind
// through the dispatcher, and the "text." words' results and positions.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "played_script_fixture.h"
#include "screens/frmmes01.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script_fixture.h"

namespace {

// The segments from slot from to slot to: a character as its bytes, "<n>" and "<c>" for marks.
std::vector<std::string> Segments(const frmmes01& mes, int32_t from, int32_t to) {
  std::vector<std::string> out;
  for (int32_t i = from; i != to; i = (i + 1) % frmmes01::kSlots) {
    const frmmessegment& seg = mes.Segment(i);
    if (seg.kind == frmmessegment::kNewline) {
      out.emplace_back("<n>");
    } else if (seg.kind == frmmessegment::kClear) {
      out.emplace_back("<c>");
    } else {
      out.emplace_back(seg.text.Data());
    }
  }
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(TextQueue, MarkupMakesOneSegmentPerCharacterOrMark) {
  const struct {
    std::string text;
    int32_t size;
    Strings segments;
  } cases[] = {
      {"ab", -1, {"a", "b"}},
      {"a@nb@c", -1, {"a", "<n>", "b", "<c>"}},
      {"a@xb", -1, {"a", "b"}},                            // "@" and the byte after it vanish
      {"a@@nb", -1, {"a", "n", "b"}},                      // the second "@" is that byte
      {"a@", -1, {"a"}},                                   // "@" before the end
      {"\xa4\x57\xa9\x40", -1, {"\xa4\x57", "\xa9\x40"}},  // 上昇: a trail byte "@" is no mark
      {"\xa1\xf0@n", -1, {"\xa1\xf0", "<n>"}},
      {"a\xa4", -1, {"a", "\xa4"}},  // a lead byte at the end stands alone
      {"@\xa4\x57", -1, {"\x57"}},   // "@" takes a lead byte with it
      {"", -1, {}},
      {"abc", 2, {"a", "b"}},  // bounded by the buffer's size
      {"a\xa4"
       "b",
       2,
       {"a", "\xa4"}},
  };
  for (const auto& c : cases) {
    frmmes01 mes;
    mes.AddText(c.text.c_str(), c.size);
    EXPECT_EQ(Segments(mes, mes.ReadIndex(), mes.WriteIndex()), c.segments) << c.text;
  }
}

TEST(TextQueue, AFullRingDropsTheRestAndTakesMoreOnceTyped) {
  frmmes01 mes;
  mes.AddText(std::string(300, 'x').c_str());
  EXPECT_EQ(mes.WriteIndex(), 249);
  EXPECT_EQ(mes.ReadIndex(), 0);
  mes.AddText("y");
  EXPECT_EQ(mes.WriteIndex(), 249) << "nothing more while full";
  mes.Step();
  mes.AddText("yz");
  EXPECT_EQ(mes.WriteIndex(), 0);
  EXPECT_EQ(Segments(mes, 248, 0), (Strings{"x", "y"}));
  mes.ShowAll();
  EXPECT_EQ(mes.IsAllShown(), 1);
}

TEST(TextQueue, AClearActsWhenTypedAndAnUnknownMarkTypesNothing) {
  frmmes01 mes;
  mes.AddText("ab");
  mes.ShowAll();
  mes.AddText("c@cd@ze");
  EXPECT_STREQ(mes.Line(0), "ab") << "queued, not yet typed";
  const char* after[] = {"abc", "", "d", "de"};
  for (const char* line : after) {
    mes.Step();
    EXPECT_STREQ(mes.Line(0), line);
  }
  EXPECT_EQ(mes.IsAllShown(), 1);
}

TEST(TextQueue, AddNumberQueuesTheDecimalText) {
  frmmes01 mes;
  mes.AddNumber(-2147483647 - 1);
  mes.AddNumber(7);
  EXPECT_EQ(Segments(mes, mes.ReadIndex(), mes.WriteIndex()),
            (Strings{"-", "2", "1", "4", "7", "4", "8", "3", "6", "4", "8", "7"}));
}

namespace {

using TextWords = LoadedScript;

}  // namespace

TEST_F(TextWords, PrintQueuesEachArgumentByItsTokenKind) {
  const struct {
    const char* line;
    Strings segments;
  } cases[] = {
      {"print \"a@nb\"", {"a", "<n>", "b"}},  // quoted: as written, markup and all
      {"print n", {"1", "2"}},                // integer variable
      {"print s", {"x", "\xa4\xa4"}},         // string variable: its text
      {"print a[1]", {"9"}},                  // array element
      {"print 5", {"5"}},                     // number
      {"print n==12", {"1", " "}},            // expression: value and a blank
      {"print n==3", {"0", " "}},
      {"print \"v\" n \"@n\"", {"v", "1", "2", "<n>"}},  // nothing between arguments
      {"print", {}},
  };
  for (const auto& c : cases) {
    Load({".n = 12", ".s = \"x\xa4\xa4\"", ".a[3] = 0", "a[1] = 9", c.line});
    g_mytext01.Jump(3);
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext);
    g_mytext01.Jump(4);
    g_frmmes01.ShowAll();
    const int32_t from = g_frmmes01.WriteIndex();
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << c.line;
    EXPECT_EQ(Segments(g_frmmes01, from, g_frmmes01.WriteIndex()), c.segments) << c.line;
  }
  g_frmmes01.ShowAll();
}

TEST_F(TextWords, WordsGiveTheirResultsComparedWhole) {
  const struct {
    const char* line;
    int code;
    int32_t style;
    int hidden;
  } cases[] = {
      {"text.open", kResultNext, frmmes01::kPlain, 0},
      {"text.open.battle", kResultNext, frmmes01::kBattle, 0},
      {"text.open.crystal", kResultNext, frmmes01::kCrystal, 0},
      {"text.open.crystal2 40", kResultNext, frmmes01::kCrystal, 0},
      {"text.wait", kResultTextWait, frmmes01::kCrystal, 0},
      {"text.flash.on", kResultTextFlashOn, frmmes01::kCrystal, 0},
      {"text.flash.off", kResultTextFlashOff, frmmes01::kCrystal, 0},
      {"text.hidden.sw 1", kResultNext, frmmes01::kCrystal, 1},
      {"text.hidden.sw 0", kResultNext, frmmes01::kCrystal, 0},
      {"text.nosuch", kResultNext, frmmes01::kCrystal, 0},
      {"text.wait.more", kResultNext, frmmes01::kCrystal, 0},
      {"text.locate 10 20", kResultNext, frmmes01::kPlain, 0},
  };
  for (const auto& c : cases) {
    Load({c.line});
    EXPECT_EQ(g_myscript.ExecLine(), c.code) << c.line;
    EXPECT_EQ(g_frmmes01.GetStyle(), c.style) << c.line;
    EXPECT_EQ(g_frmmes01.IsHidden(), c.hidden) << c.line;
  }
  g_frmmes01.Close();
}

TEST_F(TextWords, ALocatedPlainPositionLastsUntilTheNextClose) {
  auto run = [this](const char* line) {
    Load({line});
    EXPECT_EQ(g_myscript.ExecLine(), kResultNext) << line;
  };
  run("text.locate 100 380");
  run("text.open.battle");
  uusprite& w = g_frmmes01.WindowSprite();
  EXPECT_EQ(w.ease_out.x1, 70) << "the battle window keeps its place";
  EXPECT_EQ(w.ease_out.y1, 376);
  run("text.close");
  run("text.open");
  EXPECT_EQ(w.GetDrawPoint(), (uupoint{100, 380})) << "located, and no close of a plain window";
  run("text.open");
  EXPECT_EQ(w.GetDrawPoint(), (uupoint{100, 380}));
  run("text.close");
  run("text.open");
  EXPECT_EQ(w.GetDrawPoint(), (uupoint{80, 400})) << "closing a plain window forgets it";
  run("text.close");
}

// The wait for text with input that comes through the window, as a player's does.
using TextWait = PlayedScript;

TEST_F(TextWait, AClickWhileTypingDoesNothingARightClickShowsTheRestAndAClickGoesOn) {
  // Input fed after the frames named, and the frame whose dispatch ends the wait. Typed one a
  // frame, the text takes 240 frames.
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> input;
    int end;
  } cases[] = {
      {"a click while typing waits for the text",
       {{0, "click 400 300"}, {260, "click 400 300"}},
       261},
      {"a right click shows the rest, the next click goes on",
       {{0, "click 400 300"}, {5, "rclick 400 300"}, {10, "click 400 300"}},
       11},
      // The right click's frame shows the rest and only then begins the wait for a click: the
      // click read in that frame is not one.
      {"a click in the right click's frame is not seen",
       {{5, "rclick 400 300"}, {5, "click 400 300"}, {10, "click 400 300"}},
       11},
  };
  RunGameSide([&] {
    for (const auto& c : cases) {
      Load({"text.wait", "end"});
      g_frmmes01.AddText(std::string(240, 'x').c_str());
      const int code = g_myscript.ExecLine();
      EXPECT_EQ(code, kResultTextWait);
      Play(c.input);
      EXPECT_EQ(g_mygameloop.ActOn(code), 0) << c.name;
      EXPECT_EQ(FramesPlayed(), c.end) << c.name;
      EXPECT_EQ(g_frmmes01.IsAllShown(), 1) << c.name;
      EXPECT_EQ(g_frmmes01.IsCursorOn(), 0) << c.name << ": the cursor goes off after the wait";
      EXPECT_EQ(g_mytext01.GetProgramCounter(), 1) << c.name;
    }
  });
}

TEST_F(TextWait, WithTheFlashModeTheWaitTakesAClickAtOnce) {
  RunGameSide([this] {
    Load({"text.flash.on", "text.wait", "text.flash.off", "end"});
    int code = g_myscript.ExecLine();
    EXPECT_EQ(code, kResultTextFlashOn);
    EXPECT_EQ(g_mygameloop.ActOn(code), 0);
    // Typed one a frame, this text would take 240 frames.
    g_frmmes01.AddText(std::string(240, 'x').c_str());
    code = g_myscript.ExecLine();
    EXPECT_EQ(code, kResultTextWait);
    Play({{1, "click 400 300"}});
    EXPECT_EQ(g_mygameloop.ActOn(code), 0);
    EXPECT_EQ(FramesPlayed(), 2) << "the first frame shows everything, the second takes the click";
    EXPECT_EQ(g_frmmes01.IsAllShown(), 1);
    code = g_myscript.ExecLine();
    EXPECT_EQ(code, kResultTextFlashOff);
    EXPECT_EQ(g_mygameloop.ActOn(code), 0);
    EXPECT_FALSE(g_mygameloop.Wait().flash);
  });
}
