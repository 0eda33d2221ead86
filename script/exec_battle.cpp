// The "battle" words: every one goes on with the next line; other words of the family do
// nothing. Numbers a line leaves out count 0.
#include "game/frmbattle.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// Compares the current script line with one word after another and turns the match into a call on
// the battle screen, its view or one of its parts. The words must stay spelled as they are,
// "Maker" and "CenterMoniter" included, or script lines that use them match nothing here.
int myscript::ExecBattle() {
  mytext01& text = g_mytext01;
  frmbattle& battle = g_frmbattle;
  frmbtview& view = battle.View();
  auto number = [&](int32_t n) { return text.GetNumber(n); };
  // Takes two arguments, n and n + 1, so whatever follows a point is read from n + 2.
  auto point = [&](int32_t n) { return uupoint{number(n), number(n + 1)}; };
  // The first argument picks the unit. The result can be null, so each caller tests it, and a line
  // naming no existing unit does nothing.
  auto unit = [&]() { return battle.Unit(number(1)); };

  if (text.IsCommand("battle.open")) {
    battle.Open();
  } else if (text.IsCommand("battle.close")) {
    battle.Close();
  } else if (text.IsCommand("battle.quickclose")) {
    battle.QuickClose();
  } else if (text.IsCommand("battle.setview")) {
    view.SetMap(number(1));
  } else if (text.IsCommand("battle.set7morvo")) {
    view.Set7Morvo(number(1));
  } else if (text.IsCommand("battle.setsonsho")) {
    if (btunitpanel* u = unit()) u->SetSonsho(number(2));
  } else if (text.IsCommand("battle.setkougeki")) {
    if (btunitpanel* u = unit()) u->SetKougeki(number(2));
  } else if (text.IsCommand("battle.setbougyo")) {
    if (btunitpanel* u = unit()) u->SetBougyo(number(2));
  } else if (text.IsCommand("battle.setmorvohp")) {
    // The maximum is set to 100 with each value, so scripts give this number out of 100; 50 stands
    // for half.
    battle.Morvo().SetMax(100);
    battle.Morvo().SetValue(number(1));
  } else if (text.IsCommand("battle.morvo")) {
    battle.SetMorvoNumber(number(1));
  } else if (text.IsCommand("battle.meter.open")) {
    battle.OpenMeter(number(1));
  } else if (text.IsCommand("battle.meter.close")) {
    battle.CloseMeter(number(1));
  } else if (text.IsCommand("battle.flash")) {
    view.Flash();
  } else if (text.IsCommand("battle.overlapview")) {
    view.OverlapMap(number(1), number(2), number(3));
  } else if (text.IsCommand("battle.anime2view.on")) {
    view.Anime2Map(number(1), number(2));
  } else if (text.IsCommand("battle.anime2view.off")) {
    view.Anime2MapOff();
  } else if (text.IsCommand("battle.view.CenterMoniter.JoGeDo")) {
    view.StartShake(number(1), number(2), number(3));
  } else if (text.IsCommand("battle.view.CenterMoniter.Stop")) {
    // Despite its name, this word calls Hide on the view, and the restart word below calls Open;
    // neither takes arguments or repeats the shake's numbers.
    view.Hide();
  } else if (text.IsCommand("battle.view.CenterMoniter.Restart")) {
    view.Open();
  } else if (text.IsCommand("battle.view.OpenMorvoMaker")) {
    view.OpenMorvoMaker(point(1), number(3));
  } else if (text.IsCommand("battle.view.CloseMorvoMaker")) {
    view.CloseMorvoMaker();
  } else if (text.IsCommand("battle.view.OpenQuickMorvoMaker")) {
    view.OpenQuickMorvoMaker();
  } else if (text.IsCommand("battle.view.MoveMorvoMaker")) {
    // The point uses arguments 1 and 2, which leaves 3 and 4 for the other two numbers.
    view.MoveMorvoMaker(point(1), number(3), number(4));
  } else if (text.IsCommand("battle.view.MorvoMaker.Tag")) {
    view.MorvoMarker().SetTag(number(1));
  } else if (text.IsCommand("battle.view.MorvoMaker.Radar")) {
    view.MorvoMarker().SetRadar(number(1));
  } else if (text.IsCommand("battle.view.OpenOruMaker")) {
    // Here the marker's number comes first, so the point starts at argument 2 and covers 2 and 3;
    // the move word below therefore reads its last number from 4.
    view.OpenOruMaker(number(1), point(2));
  } else if (text.IsCommand("battle.view.CloseOruMaker")) {
    view.CloseOruMaker(number(1));
  } else if (text.IsCommand("battle.view.OpenQuickOruMaker")) {
    view.OpenQuickOruMaker(number(1));
  } else if (text.IsCommand("battle.view.MoveOruMaker")) {
    view.MoveOruMaker(number(1), point(2), number(4));
  } else if (text.IsCommand("battle.view.OruMaker.Tag")) {
    // The marker looked up by number may be null, and the tag is then ignored.
    if (btorumarker* m = view.OruMarker(number(1))) m->SetTag(number(2));
  }
  return kResultNext;
}
