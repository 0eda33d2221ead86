// The "item." words: the bag and the board list, their round trip through the script variables,
// and the item board's contents.
#include <array>
#include <cstdint>

#include "game/frmitem01.h"
#include "game/itemtable.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// Arguments 1 to 11 in entry order; missing ones are 0.
std::array<int32_t, itementry::kValues> EntryArguments(mytext01& text) {
  std::array<int32_t, itementry::kValues> values{};
  for (int32_t k = 0; k < itementry::kValues; ++k) {
    values[static_cast<size_t>(k)] = text.GetNumber(k + 1);
  }
  return values;
}

// The board type of each "item.loadboard" number 1..9.
constexpr int32_t kBoardTypes[10] = {0, 6, 5, 3, 2, 4, 1, 7, 8, 9};

void LoadBoard(int32_t n) {
  frmitem01& board = g_frmitem01;
  // A board that did not load keeps its old picture: the script goes on with it.
  if (n == 7) {
    board.SetSource(2);
    board.LoadBoard(7);
  } else if (n == 8) {
    board.BuildDressList();
    board.LoadBoard(8);
  } else {
    board.SetSource(1);
    board.LoadBoard(n >= 1 && n <= 9 ? kBoardTypes[n] : n);
  }
}

void SetIfExists(const char* name, int32_t value) {
  if (g_myparameter.Find(name)) g_myparameter.SetInt(value, 0);
}

}  // namespace

int myscript::ExecItem() {
  mytext01& text = g_mytext01;
  if (text.IsCommand("item.clear")) {
    itemboardlist.Clear();
  } else if (text.IsCommand("item.append")) {
    itemboardlist.Append(EntryArguments(text));
  } else if (text.IsCommand("item.clear2")) {
    itembag.Clear();
  } else if (text.IsCommand("item.append2")) {
    itembag.Append(EntryArguments(text));
  } else if (text.IsCommand("item.DeleteCurrent2")) {
    itembag.DeleteAt(itembag.GetCurrent());
  } else if (text.IsCommand("item.table.set")) {
    itembag.SaveToVariables();
  } else if (text.IsCommand("item.table.get")) {
    itembag.LoadFromVariables();
  } else if (text.IsCommand("item.count.get")) {
    SetIfExists("item.count", itembag.Count());
  } else if (text.IsCommand("item.count2.get")) {
    SetIfExists("item.count", itemboardlist.Count());
  } else if (text.IsCommand("item.max.check")) {
    SetIfExists("item.nokori.count", itembag.Capacity() - itembag.Count());
  } else if (text.IsCommand("item.search1")) {
    g_mycalculate.SetValue("flag", itembag.Search(text.GetNumber(1)) >= 0 ? 1 : 0);
  } else if (text.IsCommand("item.loadboard")) {
    LoadBoard(text.GetNumber(1));
  } else if (text.IsCommand("item.gold.flash")) {
    g_frmitem01.FlashGold();
  } else if (text.IsCommand("item.open") || text.IsCommand("item.close") ||
             text.IsCommand("item.select") || text.IsCommand("item.SelectShow")) {
    return ExecItemBoard();
  } else {
    return ExecOther();
  }
  return kResultNext;
}
