// The "shopbotton." words; other words of the family do nothing.
#include "game/frmshopbotton.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// Each word acts on the one shared shop screen and goes on with the next line, except
// "shopbotton.select", which starts the choice and returns kResultShop to the run loop.
int myscript::ExecShopbotton() {
  frmshopbotton& shop = g_frmshopbotton;
  if (g_mytext01.IsCommand("shopbotton.open")) {
    shop.Open();
  } else if (g_mytext01.IsCommand("shopbotton.close")) {
    shop.Close();
  } else if (g_mytext01.IsCommand("shopbotton.select")) {
    shop.Select();
    return kResultShop;
  } else if (g_mytext01.IsCommand("shopbotton.set.comic")) {
    shop.SetComic(g_mytext01.GetNumber(1));
  }
  return kResultNext;
}
