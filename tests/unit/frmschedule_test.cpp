#include "game/frmschedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/myrandom.h"
#include "engine/uustring.h"
#include "game/frmgirl.h"
#include "game/uudate.h"
#include "screens/frmuiimage.h"
#include "script/myparameter.h"
#include "tests/unit/sprite_fixture.h"

namespace {

constexpr int32_t kOff = frmschedule::kDayOff, kSchool = frmschedule::kSchoolDay;

// The demo game's shared pictures, the built-in variables, an 800 x 600 target and a loaded
// schedule screen. April 10 to 15 are school days; April 16 is a Sunday.
class ScheduleTest : public spritetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    PATHLIBREAD_SET = 0;
    cwd_ = std::make_unique<CurrentDirectoryGuard>(std::filesystem::path(VELL02_DEMO_GAME_DIR) /
                                                   "bin");
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    g_frmgirl.SetJotai(1);
    s_ = std::make_unique<frmschedule>();
    ASSERT_EQ(s_->Load(), 0);
  }
  void TearDown() override {
    s_->Release();
    s_.reset();
    g_frmgirl.SetJotai(1);
    g_myparameter.LoadBuiltins();
    g_frmuiimage.Release();
    cwd_.reset();
    SpriteTest::TearDown();
  }

  // A fresh screen and variables, opened on April 10.
  void Reopen() {
    s_->Release();
    s_ = std::make_unique<frmschedule>();
    ASSERT_EQ(s_->Load(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    Open(4, 10);
  }
  // Opened on that top date and run until the buttons rest.
  void Open(int32_t month, int32_t day) {
    s_->SetTopDay(month, day);
    s_->Open();
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 100 && s_->GetState() != frmschedule::kIdle; ++i) s_->Update(&target_);
    ASSERT_EQ(s_->GetState(), frmschedule::kIdle);
  }
  // One frame and the selection step after it, as the frame loop runs them. Inputs: '.' none,
  // 'c' cancel, 'd' decide; outcomes: 'G' the dispatch goes on, 'S' stop, 'E' the frames end.
  std::string Frames(const std::string& inputs) {
    std::string out;
    for (char in : inputs) {
      s_->Update(&target_);
      out += Step(in);
    }
    return out;
  }
  // The selection step alone, on one input.
  char Step(char in) {
    if (in == 'c' && s_->IsOpen() && s_->CancelStep()) return 'E';
    const int step = s_->IsOpen() ? s_->DecideStep(in == 'd') : frmschedule::kGoOn;
    return step == frmschedule::kEndFrames ? 'E' : step == frmschedule::kStop ? 'S' : 'G';
  }
  // Frames drawn without the selection step until the current day's blink is done.
  void UntilBlinkDone() {
    for (int i = 0; i < 60 && !s_->GetBar().IsBlinkDone(); ++i) s_->Update(&target_);
    ASSERT_EQ(s_->GetBar().IsBlinkDone(), 1);
  }
  // Frames without input until the selection step ends them; how many ran.
  int UntilEnd() {
    for (int n = 1; n <= 60; ++n) {
      if (Frames(".") == "E") return n;
    }
    return -1;
  }
  // "schedule.user.set n" with its frames.
  void UserSet(int32_t n) {
    s_->SetDay(n);
    s_->EndSelect();
    s_->StartConfirmBlink();
    EXPECT_EQ(UntilEnd(), 7) << n;
  }
  // The visible buttons' command numbers.
  std::vector<int32_t> Panel() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < s_->CountVisible(); ++i) out.push_back(s_->GetButton(i)->command + 1);
    return out;
  }
  std::vector<int32_t> Icons() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < 6; ++i) out.push_back(s_->GetBar().GetCell(i)->icon);
    return out;
  }
  static int32_t Int(const char* name, int32_t i = 0) {
    EXPECT_EQ(g_myparameter.Find(name), 1) << name;
    return g_myparameter.GetInt(i);
  }
  static std::vector<int32_t> Table() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < 6; ++i) out.push_back(Int("schedule.table", i));
    return out;
  }
  static std::string Date() {
    g_myparameter.Find("schedule.date");
    return g_myparameter.GetString(0);
  }
  static std::string DateText(int32_t month, int32_t day, int32_t add) {
    uudate d;
    d.Set(month, day, add);
    uustring out;
    return myparameter::FormatDate(out, d.month, d.day, d.weekday);
  }
  std::vector<int32_t> Entry(int32_t i) { return {s_->GetEntry(i)->command, s_->GetEntry(i)->set}; }
  uupoint Centre(int32_t i) {
    const uurect r = s_->GetButton(i)->sprite.GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  std::unique_ptr<CurrentDirectoryGuard> cwd_;
  uusprite target_;
  std::unique_ptr<frmschedule> s_;
};

}  // namespace

TEST_F(ScheduleTest, LoadGivesEveryButtonItsCommandAndTheStripItsHome) {
  EXPECT_EQ(s_->GetBar().GetHome(), uupoint({140, 80}));
  for (int32_t i = 0; i < 18; ++i) EXPECT_EQ(s_->GetButton(i)->command, i);
  EXPECT_EQ(s_->GetButton(18), nullptr);
  EXPECT_EQ(s_->GetVisibleCount(), -1);
  EXPECT_EQ(s_->GetState(), frmschedule::kClosed);

  g_frmuiimage.Release();
  frmschedule without;
  EXPECT_EQ(without.Load(), 1);
  without.Release();
  EXPECT_EQ(without.GetButton(0), nullptr);
}

// The next day to plan decides: vacation days, Sundays and holidays, and September 14 to 16,
// which carry no flag, are days off.
TEST_F(ScheduleTest, DayTypeOfTheNextDayToPlan) {
  for (int32_t d : {14, 16}) {
    uudate date;
    date.Set(9, d, 0);
    EXPECT_EQ(date.vacation + date.holiday, 0) << d;
  }
  const struct {
    int32_t month, day, filled, type;
  } cases[] = {
      {12, 22, 2, kOff},  // December 24
      {12, 20, 1, kSchool}, {9, 14, 0, kOff}, {9, 16, 0, kOff},
      {9, 12, 1, kSchool},  {9, 13, 2, kOff}, {4, 10, 0, kSchool},
      {4, 14, 2, kOff},     {4, 8, 0, kOff},  {3, 30, 3, kOff},  // April 2, in the spring vacation
  };
  for (const auto& c : cases) {
    frmschedule s;
    ASSERT_EQ(s.Load(), 0);
    s.SetTopDay(c.month, c.day);
    for (int32_t i = 0; i < c.filled; ++i) s.SetDay(4);
    EXPECT_EQ(s.GetDayType(), c.type) << c.month << "/" << c.day << " + " << c.filled;
    EXPECT_EQ(s.GetStoredDayType(), c.type);
    s.Release();
  }
}

// The panel by day type and jotai 3; buttons past the panel keep their commands, and a
// selection past it is dropped.
TEST_F(ScheduleTest, PanelsByDayTypeAndJotai) {
  const std::vector<int32_t> school = {1, 4, 5, 6, 7, 8, 12, 13, 15, 16};
  const std::vector<int32_t> off = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16};
  auto with = [](std::vector<int32_t> v) {
    v.insert(v.end(), {17, 18});
    return v;
  };
  const struct {
    int32_t day, jotai;
    std::vector<int32_t> panel;
  } cases[] = {
      {10, 1, school}, {10, 3, with(school)}, {16, 1, off}, {16, 3, with(off)}, {10, 2, school}};
  for (const auto& c : cases) {
    g_frmgirl.SetJotai(c.jotai);
    s_->SetTopDay(4, c.day);
    s_->BuildPanel();
    EXPECT_EQ(Panel(), c.panel) << c.day << " " << c.jotai;
    EXPECT_EQ(s_->GetVisibleCount(), static_cast<int32_t>(c.panel.size()));
  }
  // The day-off panel of jotai 3 set buttons 10 to 13; the school-day panel leaves them.
  g_frmgirl.SetJotai(3);
  s_->SetTopDay(4, 16);
  s_->BuildPanel();
  g_frmgirl.SetJotai(1);
  s_->SetTopDay(4, 10);
  s_->BuildPanel();
  EXPECT_EQ(s_->GetButton(10)->command + 1, 15);
  EXPECT_EQ(s_->GetButton(13)->command + 1, 18);
  EXPECT_EQ(s_->GetButton(17)->command, 17);

  // A selection on button 11 of the day-off panel survives a panel of 12, not one of 10.
  for (const auto& [jotai, kept] : {std::pair{3, 11}, std::pair{1, -1}}) {
    g_frmgirl.SetJotai(3);
    s_->SetTopDay(4, 16);
    s_->BuildPanel();
    s_->Select();
    for (int i = 0; i < 20; ++i) s_->MoveCursor(uupoint{-100, -100}, kKeyDown);
    s_->MoveCursor(uupoint{-100, -100}, kKeyUp);
    s_->MoveCursor(uupoint{-100, -100}, kKeyUp);
    EXPECT_EQ(s_->GetSelected(), 11);
    g_frmgirl.SetJotai(jotai);
    s_->SetTopDay(4, 10);
    s_->BuildPanel();
    EXPECT_EQ(s_->GetSelected(), kept) << jotai;
  }
}

// A preset day: its cell, its entry, the variables with the date from the top date (also before
// any draw and right after a new top date), and the selection by command and day type.
TEST_F(ScheduleTest, SetDayWritesTheCellEntryAndVariables) {
  Open(4, 10);
  s_->SetDay(4);
  EXPECT_EQ(s_->GetDaysFilled(), 1);
  EXPECT_EQ(Icons(), std::vector<int32_t>({3, -1, -1, -1, -1, -1}));
  EXPECT_EQ(Entry(0), std::vector<int32_t>({4, 1}));
  EXPECT_EQ(Int("schedule.count"), 1);
  EXPECT_EQ(Table(), std::vector<int32_t>({4, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Date(), DateText(4, 10, 0));
  EXPECT_EQ(s_->GetSelected(), -1);

  s_->SetDay(1);
  EXPECT_EQ(s_->GetSelected(), 0);
  EXPECT_EQ(Date(), DateText(4, 10, 1));
  // A new top date counts at once, without a frame in between.
  s_->SetTopDay(4, 28);
  s_->SetDay(9);
  EXPECT_EQ(Date(), DateText(4, 28, 2));
  EXPECT_EQ(Table(), std::vector<int32_t>({4, 1, 9, 0, 0, 0}));

  // Command 1 on a day off leaves no selection.
  frmschedule closed;
  ASSERT_EQ(closed.Load(), 0);
  closed.SetTopDay(12, 24);
  closed.GetDayType();
  closed.SetDay(1);
  EXPECT_EQ(closed.GetSelected(), -1);
  EXPECT_EQ(Date(), DateText(12, 24, 0));
  closed.Release();
}

// On a full strip an assignment changes nothing of the plan: entry 0 keeps its preset and no
// cell or variable is touched; the current cell moves past the last, so no cell blinks.
TEST_F(ScheduleTest, FullStripRefusesAssignments) {
  Open(4, 10);
  for (int32_t n : {4, 5, 6, 7, 8, 12}) s_->SetDay(n);
  const std::vector<int32_t> table = Table();
  const std::string date = Date();
  for (int from_button : {0, 1}) {
    if (from_button) {
      s_->Select();
      s_->MoveCursor(uupoint{}, kKeyDown);
      s_->SetDayFromButton();
      EXPECT_EQ(s_->GetSelected(), 1);
    } else {
      // The stored day type is still the opening's: a school day.
      s_->SetDay(1);
      EXPECT_EQ(s_->GetSelected(), 0);
    }
    EXPECT_EQ(s_->GetDaysFilled(), 6);
    EXPECT_EQ(Int("schedule.count"), 6);
    EXPECT_EQ(Table(), table);
    EXPECT_EQ(Date(), date);
    EXPECT_EQ(Entry(0), std::vector<int32_t>({4, 1}));
    EXPECT_EQ(Icons(), std::vector<int32_t>({3, 4, 5, 6, 7, 11}));
    EXPECT_EQ(s_->GetBar().GetCurrent(), 6);
    s_->StartConfirmBlink();
    EXPECT_EQ(s_->GetBar().IsAnyBlinking(), 0);
  }
}

// Removing days: the cell empties, the current cell steps back, the entry stays, and the panel
// swaps when the next day's type changes.
TEST_F(ScheduleTest, UndoDay) {
  Open(4, 14);
  Int("schedule.count");
  g_myparameter.SetInt(99, 0);
  s_->UndoDay();
  EXPECT_EQ(s_->GetDaysFilled(), 0);
  EXPECT_EQ(Int("schedule.count"), 99);

  s_->SetDay(4);
  s_->SetDay(5);
  s_->Select();  // April 16 is a day off
  EXPECT_EQ(s_->GetState(), frmschedule::kSwapIn);
  Settle();
  EXPECT_EQ(Panel().front(), 4);
  s_->UndoDay();
  EXPECT_EQ(s_->GetDaysFilled(), 1);
  EXPECT_EQ(Icons(), std::vector<int32_t>({3, -1, -1, -1, -1, -1}));
  EXPECT_EQ(s_->GetBar().GetCurrent(), 0);
  EXPECT_EQ(Int("schedule.count"), 1);
  EXPECT_EQ(Entry(1), std::vector<int32_t>({5, 1}));
  EXPECT_EQ(s_->GetState(), frmschedule::kSwapIn);
  Settle();
  EXPECT_EQ(Panel().front(), 1);
  s_->UndoDay();
  EXPECT_EQ(s_->GetState(), frmschedule::kIdle);
  EXPECT_EQ(Entry(0), std::vector<int32_t>({4, 1}));
}

// Clear with no day filled does nothing, entries included; with a day filled it empties the
// plan and swaps the panel, even closed, but not while opening.
TEST_F(ScheduleTest, Clear) {
  frmschedule closed;
  ASSERT_EQ(closed.Load(), 0);
  closed.SetTopDay(4, 10);
  closed.GetDayType();
  closed.SetDay(4);
  closed.UndoDay();
  const int32_t state = closed.GetState();
  closed.Clear();
  EXPECT_EQ(closed.GetEntry(0)->set, 1);
  EXPECT_EQ(closed.GetState(), state);
  closed.Release();

  s_->SetTopDay(4, 10);
  s_->SetDay(5);
  s_->SetDay(6);
  ASSERT_EQ(s_->GetState(), frmschedule::kClosed);
  s_->Clear();
  EXPECT_EQ(s_->GetDaysFilled(), 0);
  EXPECT_EQ(Int("schedule.count"), 0);
  EXPECT_EQ(Icons(), std::vector<int32_t>(6, -1));
  EXPECT_EQ(s_->GetBar().GetCurrent(), 0);
  EXPECT_EQ(Entry(0), std::vector<int32_t>({0, 0}));
  EXPECT_EQ(Entry(1), std::vector<int32_t>({0, 0}));
  EXPECT_EQ(s_->GetState(), frmschedule::kSwapIn);
  EXPECT_EQ(s_->IsOpen(), 1);

  s_->Open();
  s_->SetDay(5);
  s_->Clear();
  EXPECT_EQ(s_->GetState(), frmschedule::kOpening);
  EXPECT_EQ(s_->GetDaysFilled(), 0);
}

// The cursor, only while selecting: keys from no selection pick button 0 and stop at the ends;
// in keyboard mode a pointer off the buttons keeps the selection and one on a button takes it.
TEST_F(ScheduleTest, Cursor) {
  Open(4, 10);
  s_->MoveCursor(Centre(2), kKeyNone);
  EXPECT_EQ(s_->GetSelected(), -1);
  s_->Select();
  const uupoint off{0, 0};
  // A key that is no direction still takes the keyboard's lead, and moves nothing.
  const uulogicalkey kNoDirection = static_cast<uulogicalkey>(7);
  const struct {
    uupoint pointer;
    uulogicalkey key;
    int32_t selected, keyboard;
  } steps[] = {
      {off, kKeyNone, -1, 0},       {Centre(2), kKeyNone, 2, 0}, {off, kKeyNone, -1, 0},
      {off, kKeyDown, 0, 1},        {off, kKeyDown, 1, 1},       {off, kKeyNone, 1, 1},
      {off, kKeyUp, 0, 1},          {off, kKeyUp, 0, 1},         {Centre(6), kKeyNone, 6, 0},
      {off, kNoDirection, 6, 1},    {Centre(9), kKeyNone, 9, 0}, {off, kKeyDown, 9, 1},
      {Centre(10), kKeyNone, 9, 1}, {off, kKeyNone, 9, 1},       {Centre(0), kKeyNone, 0, 0},
  };
  int i = 0;
  for (const auto& st : steps) {
    s_->MoveCursor(st.pointer, st.key);
    EXPECT_EQ(s_->GetSelected(), st.selected) << "step " << i;
    EXPECT_EQ(s_->GetKeyboardMode(), st.keyboard) << "step " << i;
    ++i;
  }
  // No visible button: no key selects one.
  s_->SetMax(0);
  EXPECT_EQ(s_->GetSelected(), -1);
  s_->MoveCursor(off, kKeyUp);
  s_->MoveCursor(off, kKeyDown);
  EXPECT_EQ(s_->GetSelected(), -1);
}

// A preset on a school day: command 1 keeps button 0 selected and it blinks with the day; other
// commands blink the day alone. The frames end on the draw after six steps.
TEST_F(ScheduleTest, PresetBlinks) {
  Open(4, 10);
  for (int32_t n : {1, 4}) {
    s_->SetDay(n);
    s_->EndSelect();
    s_->StartConfirmBlink();
    std::vector<int32_t> variants, counters;
    std::string out;
    for (int i = 0; i < 7; ++i) {
      out += Frames(".");
      variants.push_back(s_->GetButton(0)->variant);
      counters.push_back(s_->GetConfirmCounter());
    }
    EXPECT_EQ(out, "SSSSSSE") << n;
    if (n == 1) {
      EXPECT_EQ(variants, std::vector<int32_t>({2, 0, 2, 0, 2, 0, 0}));
      EXPECT_EQ(counters, std::vector<int32_t>({5, 4, 3, 2, 1, 0, 0}));
      EXPECT_EQ(s_->GetSelected(), 0);
    } else {
      EXPECT_EQ(variants, std::vector<int32_t>(7, 0)) << n;
      EXPECT_EQ(counters, std::vector<int32_t>(7, 0));
      EXPECT_EQ(s_->GetSelected(), -1);
    }
    EXPECT_EQ(s_->IsConfirmRunning(), 0);
    EXPECT_EQ(s_->GetBar().IsAnyBlinking(), 0);
  }
}

// The selection step frame by frame, from a strip opened on April 10 (school days to the 15th).
TEST_F(ScheduleTest, SelectionStep) {
  auto choose = [this](int32_t button) {
    s_->Select();
    s_->MoveCursor(Centre(button), kKeyNone);
    EXPECT_EQ(Frames("d......."), "SSSSSSSE");
  };
  auto fill = [this] {
    for (int32_t n : {4, 5, 6, 7, 8, 12}) UserSet(n);
  };
  const struct Case {
    const char* name;
    std::function<void()> setup;
    std::string inputs, outcomes;
    int32_t filled, selecting;
    std::vector<int32_t> table;
  } cases[] = {
      {"a cancel with no day filled ends at once",
       [this] { s_->Select(); },
       "c",
       "E",
       0,
       0,
       {0, 0, 0, 0, 0, 0}},
      {"a decide without a selection does nothing",
       [this] { s_->Select(); },
       "dd.",
       "SSS",
       0,
       1,
       {0, 0, 0, 0, 0, 0}},
      {"a decide on button 2 blinks it with the day, then ends",
       [this] {
         s_->Select();
         s_->MoveCursor(Centre(2), kKeyNone);
       },
       "d.......",
       "SSSSSSSE",
       1,
       0,
       {5, 0, 0, 0, 0, 0}},
      {"a cancel with button 0 selected erases at once",
       [&] {
         choose(0);
         s_->Select();
       },
       "c.",
       "SS",
       0,
       1,
       {1, 0, 0, 0, 0, 0}},
      {"a cancel blinks the last day three times, then erases it",
       [&] {
         choose(3);
         s_->Select();
       },
       "c....",
       "SSSSS",
       0,
       1,
       {6, 0, 0, 0, 0, 0}},
      {"a second cancel while the erase blinks changes nothing",
       [&] {
         choose(3);
         s_->Select();
       },
       "cc...",
       "SSSSS",
       0,
       1,
       {6, 0, 0, 0, 0, 0}},
      {"a preset alone: a cancel erases it and ends with nothing left",
       [this] {
         UserSet(4);
         s_->Select();
       },
       "c....",
       "SSSSE",
       0,
       0,
       {4, 0, 0, 0, 0, 0}},
      {"a preset comes back by itself on the next select",
       [this] {
         UserSet(4);
         s_->Select();
         EXPECT_EQ(Frames("c...."), "SSSSE");
         s_->Select();
       },
       "........",
       "SSSSSSSE",
       1,
       0,
       {4, 0, 0, 0, 0, 0}},
      {"a clear with no day filled blinks every cell and erases nothing",
       [this] {
         s_->Select();
         s_->ClearAndBlink();
       },
       "........",
       "SSSSSSSS",
       0,
       1,
       {0, 0, 0, 0, 0, 0}},
      {"a decide on a full strip plans nothing and ends after the button's blink",
       [&] {
         fill();
         s_->Select();
         Settle();
         s_->MoveCursor(uupoint{}, kKeyDown);
       },
       "d.......",
       "SSSSSSSE",
       6,
       0,
       {4, 5, 6, 7, 8, 12}},
      {"a cancel on a strip of six presets erases them all and ends",
       [&] {
         fill();
         s_->Select();
       },
       "c" + std::string(24, '.'),
       std::string(24, 'S') + "E",
       0,
       0,
       {4, 5, 6, 7, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    c.setup();
    EXPECT_EQ(Frames(c.inputs), c.outcomes);
    EXPECT_EQ(s_->GetDaysFilled(), c.filled);
    EXPECT_EQ(Int("schedule.count"), c.filled);
    EXPECT_EQ(s_->IsSelecting(), c.selecting);
    EXPECT_EQ(Table(), c.table);
    EXPECT_EQ(s_->IsErasePending(), 0);
    EXPECT_EQ(s_->GetBar().IsAnyBlinking(), 0);
  }
}

// A preset on a full strip with no button selected starts no blink: the frames go on to the
// run loop's default wait.
TEST_F(ScheduleTest, PresetOnAFullStripGoesOnToTheDefaultWait) {
  Open(4, 10);
  for (int32_t n : {4, 5, 6, 7, 8, 12}) UserSet(n);
  s_->SetDay(9);
  s_->EndSelect();
  s_->StartConfirmBlink();
  EXPECT_EQ(s_->GetConfirmButton(), -1);
  EXPECT_EQ(Frames(".."), "GG");
  EXPECT_EQ(Table(), std::vector<int32_t>({4, 5, 6, 7, 8, 12}));
  EXPECT_EQ(Entry(0), std::vector<int32_t>({4, 1}));
}

// Days: the player's choice, then two presets. One cancel erases all three, each with its own
// blink; the presets' entries stay, and once the player chooses the first day again both come
// back, each blinking.
TEST_F(ScheduleTest, KeptDaysGoAndComeBackWithTheChosenDay) {
  Open(4, 10);
  s_->Select();
  s_->MoveCursor(Centre(1), kKeyNone);
  EXPECT_EQ(Frames("d......."), "SSSSSSSE");
  UserSet(5);
  UserSet(6);
  EXPECT_EQ(Table(), std::vector<int32_t>({4, 5, 6, 0, 0, 0}));
  s_->Select();
  std::string out = Frames("c");
  std::vector<int32_t> filled;
  for (int i = 0; i < 12; ++i) {
    out += Frames(".");
    filled.push_back(s_->GetDaysFilled());
  }
  EXPECT_EQ(out, "SSSSSSSSSSSSS");
  EXPECT_EQ(filled, std::vector<int32_t>({3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0}));
  EXPECT_EQ(s_->IsSelecting(), 1);
  EXPECT_EQ(Entry(0), std::vector<int32_t>({0, 0}));
  EXPECT_EQ(Entry(1), std::vector<int32_t>({5, 1}));
  EXPECT_EQ(Entry(2), std::vector<int32_t>({6, 1}));

  s_->MoveCursor(Centre(2), kKeyNone);
  std::vector<int32_t> days;
  out.clear();
  for (int i = 0; i < 22; ++i) {
    out += Frames(i == 0 ? "d" : ".");
    days.push_back(s_->GetDaysFilled());
  }
  EXPECT_EQ(out, std::string(21, 'S') + "E");
  std::vector<int32_t> want(7, 1);
  want.insert(want.end(), 7, 2);
  want.insert(want.end(), 8, 3);
  EXPECT_EQ(days, want);
  EXPECT_EQ(Table(), std::vector<int32_t>({5, 5, 6, 0, 0, 0}));
  EXPECT_EQ(s_->IsSelecting(), 0);
}

// The erase step: closed it does nothing; open with no day filled it ends the selection; else
// the following frames erase one day.
TEST_F(ScheduleTest, EraseStep) {
  Open(4, 10);
  s_->Select();
  s_->Close();
  for (int i = 0; i < 40 && s_->IsOpen(); ++i) s_->Update(&target_);
  s_->EraseStep();
  EXPECT_EQ(s_->IsSelecting(), 1);
  EXPECT_EQ(s_->IsErasePending(), 0);
  Open(4, 10);
  s_->EraseStep();
  EXPECT_EQ(s_->IsSelecting(), 0);
  s_->SetDay(4);
  s_->SetDay(5);
  s_->EraseStep();
  EXPECT_EQ(s_->IsErasePending(), 1);
  // The kept day goes with the day before it: both were presets.
  EXPECT_EQ(Frames("........"), "SSSSSSSE");
  EXPECT_EQ(s_->GetDaysFilled(), 0);
}

// ModeChange reports any swap under way; a second one while swapping starts none.
TEST_F(ScheduleTest, ModeChange) {
  Open(4, 14);
  EXPECT_EQ(s_->ModeChange(), 0);
  s_->SetDay(4);
  EXPECT_EQ(s_->ModeChange(), 0);
  s_->SetDay(5);
  EXPECT_EQ(s_->ModeChange(), 1);
  EXPECT_EQ(s_->GetPreviousDayType(), kOff);
  s_->Update(&target_);
  EXPECT_EQ(s_->ModeChange(), 1);
  Settle();
  EXPECT_EQ(s_->ModeChange(), 0);
  EXPECT_EQ(Panel().front(), 4);
}

// Open lays the panel out from x 10, a swap from x 5; both four to a row under the strip.
TEST_F(ScheduleTest, Layouts) {
  Open(4, 14);
  const int32_t top = 80 + s_->GetBar().GetSize().y;
  const uupoint size = s_->GetButton(0)->sprite.GetSize();
  for (int32_t i : {0, 5, 9}) {
    EXPECT_EQ(s_->GetButton(i)->layout_x, 10 + size.x * (i % 4)) << i;
    EXPECT_EQ(s_->GetButton(i)->layout_y, top + size.y * (i / 4)) << i;
  }
  s_->SetDay(4);
  s_->SetDay(5);
  s_->Select();
  Settle();
  for (int32_t i : {0, 5, 11}) {
    EXPECT_EQ(s_->GetButton(i)->layout_x, 5 + size.x * (i % 4)) << i;
    EXPECT_EQ(s_->GetButton(i)->layout_y, top + size.y * (i / 4)) << i;
  }
  // Selecting survives a close and an open.
  s_->Close();
  for (int i = 0; i < 40 && s_->IsOpen(); ++i) s_->Update(&target_);
  EXPECT_EQ(s_->GetState(), frmschedule::kClosed);
  EXPECT_EQ(s_->IsSelecting(), 1);
  s_->Open();
  EXPECT_EQ(s_->IsSelecting(), 1);
  EXPECT_EQ(s_->GetDaysFilled(), 0);
}

// The results bar slides 128 down and rests in the results state, and slides home to idle.
TEST_F(ScheduleTest, TheResultsBarOpensToResultsAndClosesToIdle) {
  Open(4, 10);
  const uupoint home = s_->GetBar().GetSprite()->GetDrawPoint();
  struct Step {
    void (frmschedule::*start)();
    int32_t moving, rest, y;
  } steps[] = {
      {&frmschedule::KekkaOpen, frmschedule::kResultsOpening, frmschedule::kResults, home.y + 128},
      {&frmschedule::KekkaClose, frmschedule::kResultsClosing, frmschedule::kIdle, home.y},
  };
  for (const Step& step : steps) {
    (s_.get()->*step.start)();
    for (int i = 0; i < 60 && s_->GetState() == step.moving; ++i) s_->Update(&target_);
    EXPECT_EQ(s_->GetState(), step.rest);
    EXPECT_EQ(s_->GetBar().GetSprite()->GetDrawPoint().y, step.y);
  }
}

// Bad numbers from scripts: counts past the list, commands outside 1 to 18 and a top date out of
// the year draw and select within the lists.
TEST_F(ScheduleTest, BadNumbersStayWithinTheLists) {
  Open(4, 10);
  s_->Select();
  s_->SetMax(50);
  EXPECT_EQ(s_->CountVisible(), 18);
  for (int i = 0; i < 30; ++i) s_->MoveCursor(uupoint{}, kKeyDown);
  EXPECT_EQ(s_->GetSelected(), 17);
  s_->SetMax(-7);
  EXPECT_EQ(s_->CountVisible(), 18);
  s_->SetCommand(18, 3);
  s_->SetCommand(-1, 3);
  EXPECT_EQ(s_->GetButton(17)->command, 17);
  s_->SetTopDay(13, 40);
  for (int32_t n : {0, 99, -2147483647, 19}) s_->SetDay(n);
  EXPECT_EQ(Icons(), std::vector<int32_t>({-1, 98, INT32_MIN, 18, -1, -1}));
  EXPECT_EQ(s_->GetDayType(), kSchool);
  s_->MoveCursor(Centre(17), kKeyNone);
  s_->StartConfirmBlink();
  for (int i = 0; i < 12; ++i) s_->Update(&target_);
  s_->Close();
  for (int i = 0; i < 40 && s_->IsOpen(); ++i) s_->Update(&target_);
  EXPECT_EQ(s_->GetState(), frmschedule::kClosed);
}

// The demo's pictures: the label of every command differs in its three variants, and the
// fourteen buttons of the largest panel fit below the strip.
TEST_F(ScheduleTest, DemoLabelsAndTheLargestPanelFit) {
  frmuiimage& ui = g_frmuiimage;
  ASSERT_EQ(ui.scicob.Count(), 3);
  for (int32_t k = 0; k < 18; ++k) {
    uint32_t c[3];
    for (int32_t v = 0; v < 3; ++v) {
      c[v] = spritetest::Pixel(ui.scicob.ElementAt(v)->sprite.frames.ElementAt(k), 1, 1);
    }
    EXPECT_TRUE(c[0] != c[1] && c[1] != c[2] && c[0] != c[2]) << k;
  }
  EXPECT_EQ(s_->GetButton(0)->sprite.GetSize(), uupoint({170, 64}));
  EXPECT_EQ(s_->GetBar().GetSize(), uupoint({460, 170}));
  g_frmgirl.SetJotai(3);
  Open(4, 16);
  ASSERT_EQ(s_->CountVisible(), 14);
  const frmschedulebutton* last = s_->GetButton(13);
  EXPECT_GE(last->layout_y, 80 + 170);
  EXPECT_LE(last->layout_y + 64, 600);
  EXPECT_LE(s_->GetButton(3)->layout_x + 170, 800);
}

// The selection step's sub-states, one step each: from a sub-state (and whether the player
// chooses) reached through the screen's own words and frames, one input ('.' none, 'c' cancel,
// 'd' decide) gives the next and what the frame loop is told ('G' go on, 'S' stop, 'E' the
// frames end).
TEST_F(ScheduleTest, EachSubStateStepsByItsInput) {
  using P = frmschedule::Pick;
  struct Case {
    const char* name;
    std::function<void()> setup;
    P from;
    int choosing;
    char input;
    P to;
    int choosing_after;
    char outcome;
  };
  auto confirm_button = [this] {
    s_->Select();
    s_->MoveCursor(Centre(1), kKeyNone);
    Frames("d");
  };
  auto cancel_day = [this] {
    UserSet(4);
    s_->Select();
    Frames("c");
  };
  // The player's day from that button, then choosing again with the pointer on it.
  auto chosen = [this](int32_t button) {
    s_->Select();
    s_->MoveCursor(Centre(button), kKeyNone);
    Frames("d.......");
    s_->Select();
    s_->MoveCursor(Centre(button), kKeyNone);
  };
  const std::vector<Case> cases = {
      {"nothing to choose", [] {}, P::kNone, 0, 'd', P::kNone, 0, 'G'},
      {"a day set without a button blinks on",
       [this] {
         s_->SetDay(4);
         s_->EndSelect();
         s_->StartConfirmBlink();
         s_->Update(&target_);
       },
       P::kNone, 0, '.', P::kNone, 0, 'S'},
      {"cancel with no day planned ends the choice", [this] { s_->Select(); }, P::kNone, 1, 'c',
       P::kNone, 0, 'E'},
      {"cancel erases the last day",
       [this] {
         UserSet(4);
         s_->Select();
       },
       P::kNone, 1, 'c', P::kErasing, 1, 'S'},
      {"decide with no button waits", [this] { s_->Select(); }, P::kNone, 1, 'd', P::kNone, 1, 'S'},
      {"decide on a button sets the day",
       [this] {
         s_->Select();
         s_->MoveCursor(Centre(1), kKeyNone);
       },
       P::kNone, 1, 'd', P::kConfirming, 0, 'S'},
      {"the confirm blink runs on", confirm_button, P::kConfirming, 0, 'c', P::kConfirming, 0, 'S'},
      {"a confirm blink run out ends the frames",
       [&] {
         confirm_button();
         for (int i = 0; i < 20 && s_->GetPick() == P::kConfirming; ++i) {
           s_->Update(&target_);
           if (s_->GetPick() == P::kConfirming) Step('.');
         }
       },
       P::kConfirmed, 0, '.', P::kNone, 0, 'E'},
      {"the erase blink runs on", cancel_day, P::kErasing, 1, 'd', P::kErasing, 1, 'S'},
      {"an erase blink done takes the kept day back and ends",
       [&] {
         cancel_day();
         UntilBlinkDone();
       },
       P::kErasing, 1, 'c', P::kNone, 0, 'E'},
      {"an erase of the player's day goes back to choosing",
       [&] {
         chosen(1);
         Frames("c");
         UntilBlinkDone();
       },
       P::kErasing, 1, '.', P::kNone, 1, 'S'},
      {"with the first button selected the erase goes through at once",
       [&] {
         chosen(0);
         s_->CancelStep();
       },
       P::kErasing, 1, 'c', P::kNone, 1, 'S'},
      {"the script's erase blinks on",
       [this] {
         s_->SetDay(4);
         s_->SetDay(5);
         s_->EraseStep();
       },
       P::kErasing, 0, '.', P::kErasing, 0, 'S'},
      {"the script's erase of the last kept day ends the frames",
       [this] {
         s_->SetDay(4);
         s_->EraseStep();
         UntilBlinkDone();
       },
       P::kErasing, 0, '.', P::kNone, 0, 'E'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen();
    c.setup();
    ASSERT_EQ(s_->GetPick(), c.from);
    ASSERT_EQ(s_->IsSelecting(), c.choosing);
    EXPECT_EQ(Step(c.input), c.outcome);
    EXPECT_EQ(s_->GetPick(), c.to);
    EXPECT_EQ(s_->IsSelecting(), c.choosing_after);
  }
}

namespace {

// Whether the two targets hold the same pixels.
bool SamePixels(uusprite& a, uusprite& b) {
  pf::Surface* sa = a.CurrentFrame()->GetSurface();
  pf::Surface* sb = b.CurrentFrame()->GetSurface();
  pf::SurfaceDesc da, db;
  if (!sa || !sb || sa->LockToRead(&da) != pf::kDdOk) return false;
  bool same = sb->LockToRead(&db) == pf::kDdOk;
  if (same) {
    same = da.width == db.width && da.height == db.height && da.format == db.format;
    const size_t row = static_cast<size_t>(da.width) * (da.format.bits / 8);
    for (int32_t y = 0; same && y < da.height; ++y) {
      same = std::memcmp(da.bits + static_cast<ptrdiff_t>(y) * da.pitch,
                         db.bits + static_cast<ptrdiff_t>(y) * db.pitch, row) == 0;
    }
    sb->Unlock();
  }
  sa->Unlock();
  return same;
}

}  // namespace

// A button drawn as one composed picture (its base with the icon and the label on it) shows,
// frame for frame, what its three draws show over a patterned background: flying in, bobbing,
// highlighted by pointer and keys, blinking, swapped to another panel and flying out, and after
// the pictures it is made from change: an icon cell drawn on, and a base mask that no longer
// shows the base whole under the label (the composing must stop there).
TEST_F(ScheduleTest, ComposedButtonsShowWhatTheirThreeDrawsShow) {
  uusprite background;
  ASSERT_EQ(background.AddBlankFrame(800, 600), 0);
  for (int32_t x = 0; x < 800; x += 4) {
    for (int32_t y = 0; y < 600; y += 50) {
      background.FillRect(x, y, 4, 50, static_cast<uint32_t>(x * 2654435761u + y * 40503u));
    }
  }
  struct Side {
    std::unique_ptr<frmschedule> s = std::make_unique<frmschedule>();
    uusprite target;
    int composing = 0;
  };
  Side sides[2];
  for (int i = 0; i < 2; ++i) {
    sides[i].composing = i;
    ASSERT_EQ(sides[i].s->Load(), 0);
    ASSERT_EQ(sides[i].target.AddBlankFrame(800, 600), 0);
  }
  g_frmgirl.SetJotai(3);
  uint32_t seed = 1;
  int frames = 0;
  // n frames of both screens, each after the same random draws, act before the first one.
  auto run = [&](int n, const std::function<void(frmschedule&)>& act) {
    for (int k = 0; k < n; ++k, ++seed) {
      for (Side& side : sides) {
        frmschedulebutton::SetComposing(side.composing);
        if (k == 0) act(*side.s);
        SeedRandom(seed);
        side.target.CurrentFrame()->BltFastFrom(background.CurrentFrame(), 0, 0, 0, 0, 800, 600);
        side.s->Update(&side.target);
        side.s->DecideStep(0);
      }
      ++frames;
      ASSERT_TRUE(SamePixels(sides[0].target, sides[1].target)) << "frame " << frames;
    }
    frmschedulebutton::SetComposing(1);
  };
  auto composed = [&] {
    int n = 0;
    for (int32_t i = 0; i < sides[1].s->CountVisible(); ++i) {
      n += sides[1].s->GetButton(i)->WasComposed();
    }
    return n;
  };
  auto centre = [](frmschedule& s, int32_t i) {
    const uurect r = s.GetButton(i)->sprite.GetRect();
    return uupoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  run(60, [](frmschedule& s) {
    s.SetTopDay(4, 16);
    s.Open();
  });
  ASSERT_EQ(sides[1].s->GetState(), frmschedule::kIdle);
  ASSERT_EQ(sides[1].s->CountVisible(), 14);
  EXPECT_EQ(composed(), 14);
  EXPECT_EQ(sides[0].s->GetButton(0)->WasComposed(), 0);
  run(1, [&](frmschedule& s) {
    s.Select();
    s.MoveCursor(centre(s, 2), kKeyNone);
  });
  run(5, [&](frmschedule& s) { s.MoveCursor(centre(s, 9), kKeyNone); });
  run(5, [](frmschedule& s) { s.MoveCursor(uupoint{}, kKeyDown); });
  ASSERT_EQ(sides[1].s->GetHighlighted(), 10);
  // Decided: the button blinks, the day is set, and the next day's panel comes in.
  run(40, [](frmschedule& s) { s.DecideStep(1); });
  EXPECT_GT(sides[1].s->GetDaysFilled(), 0);
  // The icon cell of button 0 is drawn on between frames.
  frmuicellset* icons = g_frmuiimage.scicoa.ElementAt(0);
  const int32_t command = sides[1].s->GetButton(0)->command;
  run(3, [&](frmschedule&) {});
  icons->sprite.frames.ElementAt(command)->FillRect(10, 10, 20, 20, 0x3366CC);
  run(3, [](frmschedule&) {});
  EXPECT_EQ(composed(), 14);
  // Grey under the label: the base there blends with what lies under the button.
  g_frmuiimage.scbase02.masks.ElementAt(0)->FillRect(80, 20, 8, 8, 0x808080);
  run(3, [](frmschedule&) {});
  EXPECT_EQ(composed(), 0);
  run(40, [](frmschedule& s) { s.Close(); });
  for (Side& side : sides) side.s->Release();
}
