// The item board's words: "item.open", "item.close", "item.select" and "item.SelectShow".
#include "game/frmitem01.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// ExecItem passes the board's words here; opening, closing and SelectShow act at once and go on
// with the next line, while "item.select" starts the choice and returns kResultItem instead.
int myscript::ExecItemBoard() {
  frmitem01& board = g_frmitem01;
  if (g_mytext01.IsCommand("item.open")) {
    board.Open();
  } else if (g_mytext01.IsCommand("item.close")) {
    board.Close();
  } else if (g_mytext01.IsCommand("item.select")) {
    board.Select();
    return kResultItem;
  } else if (g_mytext01.IsCommand("item.SelectShow")) {
    board.SelectShow(g_mytext01.GetNumber(1));
  }
  return kResultNext;
}
