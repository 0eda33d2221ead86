#include "game/frmsavelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frmsaveload.h"
#include "script_fixture.h"

namespace {

const uupoint kNowhere{20, 20};

// Rows at rest; the cancel button has no pictures here, so the list's Load reports it.
void Prepare(frmsavelist& list, int32_t save_mode, const std::vector<int32_t>& rows_with_files) {
  list.Load();
  list.SetOrigin(152, 41);
  for (int32_t i = 0; i < frmsavelist::kRows; ++i) {
    list.SetRowIndex(i);
    list.SetRowEmpty(1);
  }
  for (int32_t i : rows_with_files) {
    list.SetRowIndex(i);
    list.SetRowEmpty(0);
  }
  list.SetSaveMode(save_mode);
  list.ResetForOpen();
  list.Select();
}

struct Step {
  uulogicalkey vertical, horizontal;
  int32_t row;     // current row after the step
  int32_t cancel;  // cancel focus after the step
};

void RunSteps(frmsavelist& list, const std::vector<Step>& steps) {
  int n = 0;
  for (const Step& s : steps) {
    list.MoveCursor(kNowhere, s.vertical, s.horizontal);
    EXPECT_EQ(list.GetCurrentRow(), s.row) << "step " << n;
    EXPECT_EQ(list.IsCancelFocused(), s.cancel) << "step " << n;
    ++n;
  }
}

TEST(SaveListCursor, Keys) {
  struct Case {
    const char* what;
    int32_t save_mode;
    std::vector<int32_t> files;
    int32_t start;  // -1: from the open list
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"load mode, slots 3 and 10",
       0,
       {2, 9},
       -1,
       {{kKeyDown, kKeyNone, 0, 0},
        {kKeyDown, kKeyNone, 2, 0},
        {kKeyDown, kKeyNone, 9, 0},
        {kKeyNone, kKeyLeft, 9, 0},
        {kKeyUp, kKeyNone, 2, 0},
        {kKeyNone, kKeyLeft, -1, 1},
        {kKeyNone, kKeyRight, 2, 0}}},
      {"load mode, nothing after row 1", 0, {0, 1}, 1, {{kKeyDown, kKeyNone, 1, 0}}},
      {"load mode, up from row 1 over empty row 0", 0, {1, 12}, 1, {{kKeyUp, kKeyNone, 12, 0}}},
      {"load mode, up from row 1 finds itself", 0, {1}, 1, {{kKeyUp, kKeyNone, 1, 0}}},
      {"load mode, rows 0 to 4 empty", 0, {5, 10}, 5, {{kKeyUp, kKeyNone, 5, 0}}},
      {"load mode, right only onto a file", 0, {3}, 3, {{kKeyNone, kKeyRight, 3, 0}}},
      {"save mode, one row at a time",
       1,
       {},
       16,
       {{kKeyDown, kKeyNone, 17, 0},
        {kKeyDown, kKeyNone, 17, 0},
        {kKeyUp, kKeyNone, 16, 0},
        {kKeyNone, kKeyLeft, 7, 0},
        {kKeyNone, kKeyRight, 16, 0},
        {kKeyNone, kKeyRight, 16, 0}}},
      {"save mode, up at row 0", 1, {}, 0, {{kKeyUp, kKeyNone, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmsavelist list;
    Prepare(list, c.save_mode, c.files);
    if (c.start >= 0) {
      list.MoveCursor(kNowhere, kKeyDown, kKeyNone);  // the first key takes row 0
      while (list.GetCurrentRow() != c.start) {
        // Walk there in save mode, then restore the mode.
        list.SetSaveMode(1);
        list.MoveCursor(kNowhere, list.GetCurrentRow() < c.start ? kKeyDown : kKeyUp, kKeyNone);
        list.SetSaveMode(c.save_mode);
      }
    }
    RunSteps(list, c.steps);
  }
}

TEST(SaveListCursor, Mouse) {
  frmsavelist list;
  Prepare(list, 0, {2, 11});
  // Row 2 lies at (152, 161); row 11 at (466, 161); rows are 320 x 60 from (x - 9, y - 9).
  const uupoint on_row2{200, 170}, on_row1{200, 110}, on_row11{600, 170}, gap{60, 300};
  struct Case {
    uupoint at;
    uulogicalkey vertical;
    int32_t row, key_mode;
  };
  const std::vector<Case> cases = {
      {on_row2, kKeyNone, 2, 0},                            // the mouse picks a row with a file
      {on_row1, kKeyNone, -1, 0},                           // an empty row is no row in load mode
      {on_row11, kKeyNone, 11, 0}, {gap, kKeyNone, -1, 0},  // mouse mode: nothing under it
      {gap, kKeyDown, 0, 1},      // a key: row 0 (nothing was current or drawn)
      {gap, kKeyNone, 0, 1},      // key mode: the gap keeps the keyboard cursor
      {on_row1, kKeyNone, 0, 1},  // still: an empty row is not taken
      {on_row2, kKeyNone, 2, 0},  // a row with a file ends key mode
  };
  int n = 0;
  for (const Case& c : cases) {
    list.MoveCursor(c.at, c.vertical, kKeyNone);
    EXPECT_EQ(list.GetCurrentRow(), c.row) << n;
    EXPECT_EQ(list.IsKeyMode(), c.key_mode) << n;
    ++n;
  }
  // Save mode takes any row.
  list.SetSaveMode(1);
  list.MoveCursor(on_row1, kKeyNone, kKeyNone);
  EXPECT_EQ(list.GetCurrentRow(), 1);
  // No input while not selecting.
  list.EndSelect();
  list.MoveCursor(on_row2, kKeyNone, kKeyNone);
  EXPECT_EQ(list.GetCurrentRow(), 1);
}

// One frame of the open list's drawing (no pictures: only its state changes).
struct Look {
  int32_t look, style, done;
};

std::vector<Look> Frames(frmsavelist& list, int n) {
  std::vector<Look> out;
  for (int i = 0; i < n; ++i) {
    list.Draw(nullptr);
    const frmsaverow* row = list.Row(list.GetCurrentRow());
    out.push_back({row ? row->look : -1, row ? row->style : -1, list.IsConfirmDone()});
  }
  return out;
}

TEST(SaveListBlink, ConfirmOfARow) {
  frmsavelist list;
  Prepare(list, 0, {4});
  for (int i = 0; i < 5; ++i) list.MoveCursor(kNowhere, kKeyDown, kKeyNone);
  ASSERT_EQ(list.GetCurrentRow(), 4);
  Frames(list, 1);
  list.EndSelect();
  list.StartConfirmBlink();
  const std::vector<Look> seen = Frames(list, 14);
  // Looks from the cursor blink (12 down to 0), styles from the confirm blink; done in the
  // frame where the count was 0.
  const std::vector<Look> expected = {{1, 2, 0}, {1, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1, 2, 0},
                                      {1, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1, 2, 0}, {1, 0, 0},
                                      {2, 2, 0}, {2, 0, 0}, {1, 2, 1}, {1, 0, 1}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].look, expected[i].look) << i;
    EXPECT_EQ(seen[i].style, expected[i].style) << i;
    EXPECT_EQ(seen[i].done, expected[i].done) << i;
  }
  // The slow blink after a load pick: style 2 while the low four bits of the count are below 4.
  list.EndConfirmBlink();
  std::vector<int32_t> styles;
  for (const Look& l : Frames(list, 16)) styles.push_back(l.style);
  EXPECT_EQ(styles, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2}));
}

TEST(SaveListBlink, AfterASavePick) {
  frmsavelist list;
  Prepare(list, 1, {});
  list.MoveCursor(kNowhere, kKeyDown, kKeyNone);
  list.SetPickDates(2001, 12, 5, 4, 1, 0);
  list.EndSelect();
  list.EndConfirmBlink();
  std::vector<int32_t> looks, styles;
  for (const Look& l : Frames(list, 16)) {
    looks.push_back(l.look);
    styles.push_back(l.style);
  }
  // k = -1, -2, ...: look 1 when k + 1 has bit 2 or 3; style 2 below 4 or 6 in the low bits.
  EXPECT_EQ(looks, (std::vector<int32_t>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(styles, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2}));
  // The pick dates are shown for a frame only: the row keeps its own.
  EXPECT_EQ(list.Row(0)->empty, 1);
  EXPECT_EQ(list.Row(0)->game.numbers[0], 0);
}

TEST(SaveListBlink, CancelButton) {
  frmsavelist list;
  Prepare(list, 1, {});
  list.MoveCursor(kNowhere, kKeyDown, kKeyNone);
  list.MoveCursor(kNowhere, kKeyNone, kKeyLeft);
  ASSERT_EQ(list.IsCancelFocused(), 1);
  EXPECT_EQ(list.GetButtonFrame(), 1);
  list.EndSelect();
  list.StartConfirmBlink();
  std::vector<int32_t> frames;
  int32_t done_at = -1;
  for (int i = 0; i < 14; ++i) {
    list.Draw(nullptr);
    frames.push_back(list.GetButtonFrame());
    if (done_at < 0 && list.IsConfirmDone()) done_at = i;
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0}));
  EXPECT_EQ(done_at, 12);
  list.EndConfirmBlink();
  frames.clear();
  for (int i = 0; i < 9; ++i) {
    list.Draw(nullptr);
    frames.push_back(list.GetButtonFrame());
  }
  // Bit 2 of the count after each step down from 0.
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 2, 2, 2, 0, 0, 0, 0, 2}));
}

class SaveLoadPick : public LoadedScript {
 protected:
  SaveLoadPick() {
    frmsavelist& list = g_frmsaveload.List();
    g_frmsaveload.ScanSaveFiles();  // an empty folder: every slot record 0
    Prepare(list, 0, {2});
  }
  ~SaveLoadPick() override { g_frmsaveload.Release(); }
};

TEST_F(SaveLoadPick, EscCancelsAtOnceTheButtonAfterItsBlink) {
  frmsaveload& screen = g_frmsaveload;
  screen.CancelSelect();
  EXPECT_EQ(Int("cancel"), 1);
  EXPECT_EQ(screen.IsListSelecting(), 0);

  screen.SetCancel(0);
  screen.List().Select();
  screen.List().MoveCursor(kNowhere, kKeyDown, kKeyNone);
  screen.List().MoveCursor(kNowhere, kKeyNone, kKeyLeft);
  EXPECT_EQ(screen.ConfirmStep(1), 0);
  EXPECT_EQ(screen.IsBlinkRunning(), 1);
  int frames = 0;
  while (screen.ConfirmStep(0) == 0 && frames < 50) {
    screen.List().Draw(nullptr);
    ++frames;
    if (frames < 13) {
      EXPECT_EQ(Int("cancel"), 0);
    }
  }
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(Int("cancel"), 1);
  EXPECT_EQ(screen.List().IsAfterPick(), 1);
}

TEST_F(SaveLoadPick, LoadModeIgnoresEmptyRowsAndNamesWeekdayZero) {
  frmsaveload& screen = g_frmsaveload;
  screen.List().MoveCursor(kNowhere, kKeyDown, kKeyNone);  // row 0: empty
  EXPECT_EQ(screen.ConfirmStep(1), 0);
  EXPECT_EQ(screen.IsBlinkRunning(), 0);
  EXPECT_EQ(screen.IsListSelecting(), 1);
  screen.List().MoveCursor(kNowhere, kKeyDown, kKeyNone);  // row 2
  ASSERT_EQ(screen.List().GetCurrentRow(), 2);
  EXPECT_EQ(screen.ConfirmStep(1), 0);
  EXPECT_EQ(screen.IsBlinkRunning(), 1);
  ASSERT_EQ(g_myparameter.Find("saveload.date"), 1);
  // The slot record (0/0 here) with weekday 0: 0月0日(星期日).
  EXPECT_STREQ(g_myparameter.GetString(0),
               "0\xa4\xeb"
               "0\xa4\xe9(\xacP\xb4\xc1\xa4\xe9)");
  EXPECT_EQ(Int("overwrite"), 0);
}

TEST_F(SaveLoadPick, SaveModeTakesTheGameDateAndTellsOverwrite) {
  frmsaveload& screen = g_frmsaveload;
  screen.SetSaveMode();
  g_myparameter.Find("week");
  g_myparameter.SetInt(3, 0);
  // Slot 1 is used in the scan (a file in the folder).
  WriteBytes(tmp_.root() / "zzzcor01.txt", "4\r\n1\r\n");
  screen.ScanSaveFiles();
  screen.FillRows();
  screen.List().MoveCursor(kNowhere, kKeyDown, kKeyNone);
  EXPECT_EQ(screen.ConfirmStep(1), 0);
  EXPECT_EQ(Int("overwrite"), 1);
  ASSERT_EQ(g_myparameter.Find("saveload.date"), 1);
  EXPECT_STREQ(g_myparameter.GetString(0),
               "4\xa4\xeb"
               "1\xa4\xe9(\xacP\xb4\xc1\xa4T)");
}

}  // namespace
