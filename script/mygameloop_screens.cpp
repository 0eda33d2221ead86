// The frame's passes over the screens. Every screen has one row: how to tell that it is
// showing, its place in each pass and what each pass asks of it. A pass walks the rows in its
// own order, so a new screen is one row and never four lists kept in step.
#include <algorithm>
#include <array>
#include <vector>

#include "game/frmalbum.h"
#include "game/frmbattle.h"
#include "game/frmcalendar.h"
#include "game/frmcommand.h"
#include "game/frmgirl.h"
#include "game/frmitem01.h"
#include "game/frmsaveload.h"
#include "game/frmschedule.h"
#include "game/frmshopbotton.h"
#include "game/frmstatus.h"
#include "screens/frmeffect.h"
#include "screens/frmevent.h"
#include "screens/frmface.h"
#include "screens/frmkanapad01.h"
#include "screens/frmkeyin01.h"
#include "screens/frmmenubar.h"
#include "screens/frmmes01.h"
#include "screens/frmselect.h"
#include "screens/frmstaffroll.h"
#include "screens/frmtitle.h"
#include "screens/frmvisual.h"
#include "script/mygameloop.h"

namespace {

// This frame's pointer and direction keys.
struct frameinput {
  uupoint mouse;
  int32_t vertical = 0;
  int32_t horizontal = 0;
};

// A screen's place in each pass, counted from 1 (first); 0 where it takes no part.
struct screenplaces {
  int8_t input = 0;
  int8_t old_rects = 0;
  int8_t cut = 0;
  int8_t draw = 0;
};

struct screenrow {
  const char* name;
  bool (*shown)();
  // Whether its drawing covers its area, for the cut pass; null where that is shown.
  bool (*covers)() = nullptr;
  screenplaces place;
  void (*input)(const frameinput&) = nullptr;
  void (*old_rects)() = nullptr;
  void (*cut)() = nullptr;
  // Draws into the back buffer; new_rects, where there is one, queues what was drawn.
  void (*update)(uusprite* back) = nullptr;
  void (*new_rects)() = nullptr;
};

void Queue(const uurect& r) {
  g_frmmenubar.InsertRectToTable(r);
}

template <frmevent& ev>
constexpr screenrow EventRow(const char* name, int8_t old_place, int8_t draw_place) {
  return {.name = name,
          .shown = [] { return ev.GetState() != 0; },
          .place = {.old_rects = old_place, .draw = draw_place},
          .old_rects = [] { Queue(ev.GetDirtyRect()); },
          .update = [](uusprite* back) { ev.Update(back); },
          // An event window may close in its own update.
          .new_rects =
              [] {
                if (ev.GetState() != 0) Queue(ev.GetDrawnRect());
              }};
}

template <frmeffect& fx>
constexpr screenrow EffectRow(const char* name, int8_t old_place, int8_t draw_place) {
  return {.name = name,
          .shown = [] { return fx.IsOpen() != 0; },
          .place = {.old_rects = old_place, .draw = draw_place},
          .old_rects = [] { fx.AddOldRects(); },
          .update = [](uusprite* back) { fx.Update(back); },
          .new_rects = [] { fx.AddNewRects(); }};
}

// The status, message and choice windows hand their areas to the item board's repaint list
// for the next frame.
constexpr screenrow kScreens[] = {
    {.name = "frmalbum",
     .shown = [] { return g_frmalbum.IsActive() != 0; },
     .place = {.input = 1, .old_rects = 24, .cut = 7, .draw = 1},
     .input =
         [](const frameinput& in) { g_frmalbum.MoveCursor(in.mouse, in.vertical, in.horizontal); },
     .old_rects = [] { g_frmalbum.AddOldRects(); },
     .cut = [] { g_frmalbum.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmalbum.Update(); },
     .new_rects = [] { g_frmalbum.AddNewRects(); }},
    {.name = "frmschedule",
     .shown = [] { return g_frmschedule.IsOpen() != 0; },
     .covers = [] { return g_frmschedule.IsVisible() != 0; },
     .place = {.input = 2, .old_rects = 10, .cut = 4, .draw = 7},
     .input = [](const frameinput& in) { g_frmschedule.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmschedule.AddOldRects(); },
     .cut = [] { g_frmschedule.CutOpaqueArea(); },
     .update = [](uusprite* back) { g_frmschedule.Update(back); },
     .new_rects = [] { g_frmschedule.AddNewRects(); }},
    {.name = "frmsaveload",
     .shown = [] { return g_frmsaveload.IsOpen() != 0; },
     .place = {.input = 3, .old_rects = 11, .cut = 5, .draw = 8},
     .input =
         [](const frameinput& in) {
           g_frmsaveload.MoveCursor(in.mouse, in.vertical, in.horizontal);
         },
     .old_rects = [] { g_frmsaveload.AddOldRects(); },
     .cut = [] { g_frmsaveload.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmsaveload.Update(); },
     .new_rects = [] { g_frmsaveload.AddNewRects(); }},
    {.name = "frmtitle",
     .shown = [] { return g_frmtitle.IsOpen() != 0; },
     .place = {.input = 4, .old_rects = 22, .draw = 12},
     .input = [](const frameinput& in) { g_frmtitle.Input(in.mouse, in.horizontal); },
     .old_rects = [] { g_frmtitle.AddOldRects(); },
     .update = [](uusprite*) { g_frmtitle.Update(); },
     .new_rects = [] { g_frmtitle.AddNewRects(); }},
    {.name = "frmcommand",
     .shown = [] { return g_frmcommand.IsOpen() != 0; },
     .place = {.input = 5, .old_rects = 19, .draw = 13},
     .input = [](const frameinput& in) { g_frmcommand.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmcommand.AddOldRects(); },
     .update = [](uusprite*) { g_frmcommand.Update(); },
     .new_rects = [] { g_frmcommand.AddNewRects(); }},
    {.name = "frmitem01",
     .shown = [] { return g_frmitem01.IsOpen() != 0; },
     .place = {.input = 6, .old_rects = 23, .draw = 15},
     .input =
         [](const frameinput& in) { g_frmitem01.MoveCursor(in.mouse, in.vertical, in.horizontal); },
     .old_rects = [] { g_frmitem01.AddOldRects(); },
     .update =
         [](uusprite*) {
           // The board repairs itself under the face windows of this frame.
           if (g_frmface.IsAnyOpen()) {
             for (int32_t n = 0; n < 4; ++n) g_frmitem01.AddRepaintRect(g_frmface.GetRect(n));
             g_frmface.AddNewRects();
           }
           g_frmitem01.RepaintRects();
           g_frmitem01.Update();
         },
     .new_rects =
         [] {
           g_frmitem01.AddNewRects();
           g_frmitem01.ResetRepaintList();
         }},
    {.name = "frmshopbotton",
     .shown = [] { return g_frmshopbotton.IsOpen() != 0; },
     .covers = [] { return g_frmshopbotton.IsVisible() != 0; },
     .place = {.input = 7, .old_rects = 20, .cut = 6, .draw = 22},
     .input = [](const frameinput& in) { g_frmshopbotton.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmshopbotton.AddOldRects(); },
     .cut = [] { g_frmshopbotton.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmshopbotton.Update(); },
     .new_rects = [] { g_frmshopbotton.AddNewRects(); }},
    {.name = "frmselect",
     .shown = [] { return g_frmselect.GetState() != 0; },
     .covers = [] { return g_frmselect.GetState() != 0 && g_frmselect.GetState() != 3; },
     .place = {.input = 8, .old_rects = 9, .cut = 3, .draw = 25},
     .input = [](const frameinput& in) { g_frmselect.Input(in.mouse, in.vertical); },
     .old_rects = [] { Queue(g_frmselect.GetDirtyBounds()); },
     .cut = [] { g_frmselect.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmselect.Update(); },
     .new_rects =
         [] {
           Queue(g_frmselect.GetDrawnBounds());
           g_frmitem01.AddRepaintRect(g_frmselect.GetDirtyBounds());
         }},
    {.name = "frmkanapad01",
     .shown = [] { return g_frmkanapad01.IsOpen() != 0; },
     .place = {.input = 9, .old_rects = 18, .draw = 24},
     .input =
         [](const frameinput& in) { g_frmkanapad01.HitTest(in.mouse, in.vertical, in.horizontal); },
     .old_rects = [] { g_frmkanapad01.AddOldRects(); },
     .update = [](uusprite*) { g_frmkanapad01.Update(); },
     .new_rects = [] { g_frmkanapad01.AddNewRects(); }},
    EventRow<g_frmevent1>("frmevent1", 1, 11),
    EventRow<g_frmevent2>("frmevent2", 2, 10),
    EventRow<g_frmevent1e>("frmevent1e", 3, 26),
    EventRow<g_frmevent3>("frmevent3", 4, 9),
    {.name = "frmbattle",
     .shown = [] { return g_frmbattle.IsActive() != 0; },
     .place = {.old_rects = 5, .cut = 1, .draw = 5},
     .old_rects = [] { g_frmbattle.AddOldRects(); },
     .cut = [] { g_frmbattle.CutOpaqueArea(); },
     .update = [](uusprite* back) { g_frmbattle.Update(back); },
     .new_rects = [] { g_frmbattle.AddNewRects(); }},
    {.name = "frmstatus",
     .shown = [] { return g_frmstatus.IsOpen() != 0; },
     .place = {.old_rects = 6, .draw = 21},
     .old_rects = [] { g_frmstatus.AddOldRects(); },
     .update = [](uusprite*) { g_frmstatus.Update(); },
     .new_rects =
         [] {
           g_frmstatus.AddNewRects();
           g_frmitem01.AddRepaintRect(g_frmstatus.GetRect());
         }},
    {.name = "frmmes01",
     .shown = [] { return g_frmmes01.GetState() != 0; },
     .covers = [] { return g_frmmes01.GetState() != 0 && g_frmmes01.GetState() != 3; },
     .place = {.old_rects = 7, .cut = 2, .draw = 23},
     .old_rects = [] { g_frmmes01.AddOldRects(); },
     .cut = [] { g_frmmes01.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmmes01.Update(); },
     .new_rects =
         [] {
           g_frmmes01.AddNewRects();
           g_frmitem01.AddRepaintRect(g_frmmes01.GetDirtyRect());
         }},
    {.name = "frmface",
     .shown = [] { return g_frmface.IsAnyOpen() != 0; },
     .place = {.old_rects = 8, .draw = 19},
     .old_rects = [] { g_frmface.AddOldRects(); },
     .update = [](uusprite* back) { g_frmface.Update(back); },
     .new_rects = [] { g_frmface.AddNewRects(); }},
    {.name = "frmgirl",
     .shown = [] { return g_frmgirl.GetState() != 0; },
     .place = {.old_rects = 12, .draw = 6},
     .old_rects = [] { g_frmgirl.AddOldRects(); },
     .update = [](uusprite* back) { g_frmgirl.Update(back); },
     .new_rects = [] { g_frmgirl.AddNewRects(); }},
    EffectRow<g_frmeffect_snow>("frmeffect_snow", 13, 16),
    EffectRow<g_frmeffect_fireball>("frmeffect_fireball", 14, 17),
    EffectRow<g_frmeffect_nebula>("frmeffect_nebula", 15, 18),
    EffectRow<g_frmeffect_matsuri>("frmeffect_matsuri", 16, 4),
    {.name = "frmkeyin01",
     .shown = [] { return g_frmkeyin01.IsOpen() != 0; },
     .place = {.old_rects = 17, .draw = 20},
     .old_rects = [] { g_frmkeyin01.AddOldRects(); },
     .update = [](uusprite*) { g_frmkeyin01.Update(); },
     .new_rects = [] { g_frmkeyin01.AddNewRects(); }},
    {.name = "frmcalendar",
     .shown = [] { return g_frmcalendar.IsOpen() != 0; },
     .place = {.old_rects = 21, .draw = 14},
     .old_rects = [] { g_frmcalendar.AddOldRects(); },
     .update = [](uusprite* back) { g_frmcalendar.Update(back); },
     .new_rects = [] { g_frmcalendar.AddNewRects(); }},
    // A closing picture is erased as well; only a still one covers its area.
    {.name = "frmvisual",
     .shown = [] { return g_frmvisual.GetState() != 0; },
     .covers = [] { return g_frmvisual.GetState() == 1; },
     .place = {.old_rects = 25, .cut = 8, .draw = 2},
     .old_rects = [] { Queue(g_frmvisual.GetDirtyRect()); },
     .cut = [] { g_frmmenubar.CutRectFromTable(g_frmvisual.GetMotionRect()); },
     .update =
         [](uusprite* back) {
           if (g_frmvisual.Step(back)) Queue(g_frmvisual.GetDrawnRect());
         }},
    {.name = "frmstaffroll",
     .shown = [] { return g_frmstaffroll.IsOpen() != 0; },
     .place = {.old_rects = 26, .cut = 9, .draw = 3},
     .old_rects = [] { g_frmstaffroll.AddOldRects(); },
     .cut = [] { g_frmstaffroll.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmstaffroll.Update(); },
     .new_rects = [] { g_frmstaffroll.AddNewRects(); }},
};

// The passes, numbered as the places are.
enum Pass : int { kInputPass, kOldRectsPass, kCutPass, kDrawPass, kPasses };
constexpr const char* kPassNames[kPasses] = {"RouteInput", "AddOldRects", "CutOpaqueAreas",
                                             "UpdateDrawAll"};
constexpr int8_t screenplaces::*kPlaces[kPasses] = {&screenplaces::input, &screenplaces::old_rects,
                                                    &screenplaces::cut, &screenplaces::draw};

mygameloop::PassTrace g_pass_trace = nullptr;

// The rows that take part in a pass, in its order; sorted once.
const std::vector<const screenrow*>& Order(Pass pass) {
  static const auto orders = [] {
    std::array<std::vector<const screenrow*>, kPasses> out;
    for (int p = 0; p < kPasses; ++p) {
      const auto place = kPlaces[p];
      for (const screenrow& row : kScreens) {
        if (row.place.*place != 0) out[p].push_back(&row);
      }
      std::sort(out[p].begin(), out[p].end(), [place](const screenrow* a, const screenrow* b) {
        return a->place.*place < b->place.*place;
      });
    }
    return out;
  }();
  return orders[pass];
}

template <typename F>
void Walk(Pass pass, F visit) {
  for (const screenrow* row : Order(pass)) {
    if (g_pass_trace) g_pass_trace(kPassNames[pass], row->name);
    visit(*row);
  }
}

}  // namespace

void mygameloop::SetPassTrace(PassTrace trace) {
  g_pass_trace = trace;
}

void mygameloop::RouteInput() {
  const frameinput in{input_.GetMousePos(), input_.GetUpDown(), input_.GetLeftRight()};
  Walk(kInputPass, [&in](const screenrow& row) {
    if (row.shown()) row.input(in);
  });
}

void mygameloop::AddOldRects() {
  Walk(kOldRectsPass, [](const screenrow& row) {
    if (row.shown()) row.old_rects();
  });
}

void mygameloop::CutOpaqueAreas() {
  Walk(kCutPass, [](const screenrow& row) {
    if (row.covers ? row.covers() : row.shown()) row.cut();
  });
}

void mygameloop::UpdateDrawAll() {
  uusprite* back = g_frmmenubar.GetBackBuffer();
  Walk(kDrawPass, [back](const screenrow& row) {
    if (!row.shown()) return;
    row.update(back);
    if (row.new_rects) row.new_rects();
  });
}
