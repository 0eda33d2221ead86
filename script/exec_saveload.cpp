// The "saveload." words: the save/load screen, the pick, the save files and the resumption of
// a loaded game. Other words of the family do nothing.
#include <string>

#include "engine/mypath.h"
#include "game/frmsaveload.h"
#include "script/mygameloop.h"
#include "script/myjump.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecSaveload() {
  frmsaveload& screen = g_frmsaveload;
  mytext01& text = g_mytext01;
  if (text.IsCommand("saveload.open")) {
    screen.Open();
  } else if (text.IsCommand("saveload.close")) {
    screen.Close();
  } else if (text.IsCommand("saveload.savemode")) {
    screen.SetSaveMode();
  } else if (text.IsCommand("saveload.select")) {
    screen.Select();
    return kResultSaveload;
  } else if (text.IsCommand("saveload.disksave")) {
    // The box has told the player; the script goes on either way.
    screen.WriteSaveFile(screen.GetPickedSlot());
  } else if (text.IsCommand("saveload.diskload")) {
    screen.ReadSaveFile(screen.GetPickedSlot());
  } else if (text.IsCommand("saveload.set.loadScriptName")) {
    // The path ring is not involved: both texts are copied at once.
    const char* script = text.GetString(1);
    const std::string kept = script ? script : "";
    screen.SetLoadScriptName(kept.c_str(), text.GetString(2));
  } else if (text.IsCommand("saveload.loadScript")) {
    // A failed load leaves nothing to resume.
    if (screen.IsLoadFailed()) return kResultLoadFailed;
    DisarmSkip();
    if (text.Load(g_mypath.Script(screen.GetLoadScriptName())) != 0) return kResultLoadFailed;
    const int32_t line = g_myjump.Find(screen.GetLabelName());
    if (line >= 0) text.Call(line);
    return kResultJumped;
  }
  return kResultNext;
}
