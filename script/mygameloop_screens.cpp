// Every module of the game has one row here: how to tell that its screen is showing, its place
// and hooks in each pass of a frame, for a modal screen what it does with a cancel or a decide,
// and its start-up and release. A pass walks the rows in its own order, so a new screen is one
// row and never several lists kept in step.
#include <array>
#include <string_view>

#include "engine/shell.h"
#include "engine/vvsound.h"
#include "game/frmalbum.h"
#include "game/frmbattle.h"
#include "game/frmcalendar.h"
#include "game/frmcommand.h"
#include "game/frmgirl.h"
#include "game/frmitem01.h"
#include "game/frmroom.h"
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
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myscript.h"

namespace {

// This frame's pointer and direction keys.
struct frameinput {
  uupoint mouse;
  uulogicalkey vertical = kKeyNone;
  uulogicalkey horizontal = kKeyNone;
};

// This frame's buttons and keys, as a modal screen's decide reads them, and the loop's wait.
struct modalinput {
  int confirm;  // a left click or the decide key
  int32_t lclick, rclick, decide, cancel;
  waitstate& wait;
};

// A modal screen's answer to a cancel or a decide: kNext lets the next screen in the pass see
// it, kHold keeps the frames running, kEnd ends them.
enum class modalreply : int8_t { kNext, kHold, kEnd };

// A row's place in one pass: the named place kFirst, or right after the screen it follows
// there. A row with no place takes no part in the pass.
struct place {
  enum kind : int8_t { kNone, kFirst, kAfter } at = kNone;
  std::string_view screen{};
};
constexpr place kFirst{place::kFirst};
constexpr place After(std::string_view screen) {
  return {place::kAfter, screen};
}

struct screenplaces {
  place input = {}, old_rects = {}, cut = {}, draw = {};
  // The modal screens are asked about a cancel, and about a decide, in these orders.
  place cancel = {}, decide = {};
  // Start-up order, which is also the release order.
  place startup = {};
};

struct screenrow {
  const char* name;
  // Null for a module that is no screen.
  bool (*shown)() = nullptr;
  // Whether its drawing covers its area, for the cut pass; null where that is shown.
  bool (*covers)() = nullptr;
  screenplaces place;
  void (*input)(const frameinput&) = nullptr;
  void (*old_rects)() = nullptr;
  void (*cut)() = nullptr;
  // Draws into the back buffer; new_rects, where there is one, queues what was drawn.
  void (*update)(uusprite* back) = nullptr;
  void (*new_rects)() = nullptr;

  // A modal screen: whether the frames wait on it now, and its answers to a cancel (null: it
  // holds) and to a decide; result is what the frames end with when it ends them.
  bool (*waits)() = nullptr;
  modalreply (*cancel)() = nullptr;
  modalreply (*decide)(const modalinput&) = nullptr;
  int result = 0;

  // Null where the module has nothing to load; error is what the start-up returns when it fails.
  int (*load)() = nullptr;
  int error = 0;
  loadscreen shows = loadscreen::kPicture;
  void (*release)() = nullptr;
};

void Queue(const uurect& r) {
  g_frmmenubar.InsertRectToTable(r);
}

constexpr modalreply EndIf(int ended) {
  return ended ? modalreply::kEnd : modalreply::kHold;
}

template <frmevent& ev>
constexpr screenrow EventRow(const char* name, place old_rects, place draw, place startup,
                             int (*load)(), int error) {
  return {.name = name,
          .shown = [] { return ev.GetState() != 0; },
          .place = {.old_rects = old_rects, .draw = draw, .startup = startup},
          .old_rects = [] { Queue(ev.GetDirtyRect()); },
          .update = [](uusprite* back) { ev.Update(back); },
          // An event window may close in its own update.
          .new_rects =
              [] {
                if (ev.GetState() != 0) Queue(ev.GetDrawnRect());
              },
          .load = load,
          .error = error,
          .release = [] { ev.Release(); }};
}

template <frmeffect& fx>
constexpr screenrow EffectRow(const char* name, place old_rects, place draw, place startup,
                              int (*load)(), int error) {
  return {.name = name,
          .shown = [] { return fx.IsOpen() != 0; },
          .place = {.old_rects = old_rects, .draw = draw, .startup = startup},
          .old_rects = [] { fx.AddOldRects(); },
          .update = [](uusprite* back) { fx.Update(back); },
          .new_rects = [] { fx.AddNewRects(); },
          .load = load,
          .error = error,
          .release = [] { fx.Release(); }};
}

// The status, message and choice windows hand their areas to the item board's repaint list
// for the next frame.
constexpr screenrow kScreens[] = {
    {.name = "frmalbum",
     .shown = [] { return g_frmalbum.IsActive() != 0; },
     .place = {.input = kFirst,
               .old_rects = After("frmitem01"),
               .cut = After("frmshopbotton"),
               .draw = kFirst,
               .cancel = After("frmtitle"),
               .decide = After("frmtitle"),
               .startup = After("frmtitle")},
     .input =
         [](const frameinput& in) { g_frmalbum.MoveCursor(in.mouse, in.vertical, in.horizontal); },
     .old_rects = [] { g_frmalbum.AddOldRects(); },
     .cut = [] { g_frmalbum.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmalbum.Update(); },
     .new_rects = [] { g_frmalbum.AddNewRects(); },
     .waits = [] { return g_frmalbum.IsSelecting() != 0; },
     .decide =
         [](const modalinput& in) {
           return EndIf(g_frmalbum.Confirm(in.lclick, in.rclick, in.decide, in.cancel) == 1);
         },
     .load = [] { return g_frmalbum.Load(); },
     .error = 23,
     .release = [] { g_frmalbum.Release(); }},
    {.name = "frmschedule",
     .shown = [] { return g_frmschedule.IsOpen() != 0; },
     .covers = [] { return g_frmschedule.IsVisible() != 0; },
     .place = {.input = After("frmalbum"),
               .old_rects = After("frmselect"),
               .cut = After("frmselect"),
               .draw = After("frmgirl"),
               .cancel = kFirst,
               .decide = After("frmsaveload"),
               .startup = After("frmsaveload")},
     .input = [](const frameinput& in) { g_frmschedule.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmschedule.AddOldRects(); },
     .cut = [] { g_frmschedule.CutOpaqueArea(); },
     .update = [](uusprite* back) { g_frmschedule.Update(back); },
     .new_rects = [] { g_frmschedule.AddNewRects(); },
     .waits = [] { return g_frmschedule.IsOpen() != 0; },
     .cancel = [] { return EndIf(g_frmschedule.CancelStep()); },
     // Past its last step it lets the decide through to the loop's own waits.
     .decide =
         [](const modalinput& in) {
           const int step = g_frmschedule.DecideStep(in.confirm);
           return step == 2 ? modalreply::kEnd : step == 1 ? modalreply::kHold : modalreply::kNext;
         },
     .load = [] { return g_frmschedule.Load(); },
     .error = 8,
     .release = [] { g_frmschedule.Release(); }},
    {.name = "frmsaveload",
     .shown = [] { return g_frmsaveload.IsOpen() != 0; },
     .place = {.input = After("frmschedule"),
               .old_rects = After("frmschedule"),
               .cut = After("frmschedule"),
               .draw = After("frmschedule"),
               .cancel = After("frmschedule"),
               .decide = After("frmselect"),
               .startup = After("myscript")},
     .input =
         [](const frameinput& in) {
           g_frmsaveload.MoveCursor(in.mouse, in.vertical, in.horizontal);
         },
     .old_rects = [] { g_frmsaveload.AddOldRects(); },
     .cut = [] { g_frmsaveload.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmsaveload.Update(); },
     .new_rects = [] { g_frmsaveload.AddNewRects(); },
     .waits = [] { return g_frmsaveload.IsOpen() != 0; },
     .cancel =
         [] {
           if (!g_frmsaveload.IsListSelecting()) return modalreply::kHold;
           g_frmsaveload.CancelSelect();
           return modalreply::kEnd;
         },
     // Only its list and the blink of a choice take a decide.
     .decide =
         [](const modalinput& in) {
           if (!g_frmsaveload.IsListSelecting() && !g_frmsaveload.IsBlinkRunning()) {
             return modalreply::kNext;
           }
           return EndIf(g_frmsaveload.ConfirmStep(in.confirm));
         },
     .load = [] { return g_frmsaveload.Load(); },
     .error = 7,
     .release = [] { g_frmsaveload.Release(); }},
    {.name = "frmtitle",
     .shown = [] { return g_frmtitle.IsOpen() != 0; },
     .place = {.input = After("frmsaveload"),
               .old_rects = After("frmcalendar"),
               .draw = After("frmevent1"),
               .cancel = After("frmshopbotton"),
               .decide = After("frmshopbotton"),
               .startup = After("frmcalendar")},
     .input = [](const frameinput& in) { g_frmtitle.Input(in.mouse, in.horizontal); },
     .old_rects = [] { g_frmtitle.AddOldRects(); },
     .update = [](uusprite*) { g_frmtitle.Update(); },
     .new_rects = [] { g_frmtitle.AddNewRects(); },
     .waits = [] { return g_frmtitle.IsSelecting() != 0; },
     .decide = [](const modalinput& in) { return EndIf(g_frmtitle.Confirm(in.confirm) == 1); },
     .load = [] { return g_frmtitle.Load(); },
     .error = 22,
     .release = [] { g_frmtitle.Release(); }},
    {.name = "frmcommand",
     .shown = [] { return g_frmcommand.IsOpen() != 0; },
     .place = {.input = After("frmtitle"),
               .old_rects = After("frmkanapad01"),
               .draw = After("frmtitle"),
               .cancel = After("frmsaveload"),
               .decide = After("frmschedule"),
               .startup = After("frmkanapad01")},
     .input = [](const frameinput& in) { g_frmcommand.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmcommand.AddOldRects(); },
     .update = [](uusprite*) { g_frmcommand.Update(); },
     .new_rects = [] { g_frmcommand.AddNewRects(); },
     .waits = [] { return g_frmcommand.IsSelecting() != 0; },
     .decide = [](const modalinput& in) { return EndIf(g_frmcommand.Confirm(in.confirm) == 1); },
     .load = [] { return g_frmcommand.Load(); },
     .error = 20,
     .release = [] { g_frmcommand.Release(); }},
    {.name = "frmitem01",
     .shown = [] { return g_frmitem01.IsOpen() != 0; },
     .place = {.input = After("frmcommand"),
               .old_rects = After("frmtitle"),
               .draw = After("frmcalendar"),
               .cancel = After("frmalbum"),
               .decide = After("frmalbum"),
               .startup = After("frmvisual")},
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
         },
     .waits = [] { return g_frmitem01.IsSelecting() != 0; },
     .cancel =
         [] {
           g_frmitem01.Cancel();
           return modalreply::kHold;
         },
     .decide = [](const modalinput& in) { return EndIf(g_frmitem01.Confirm(in.confirm) == 1); },
     .load = [] { return g_frmitem01.Load(); },
     .error = 25,
     .shows = loadscreen::kPictureTwice,
     .release = [] { g_frmitem01.Release(); }},
    {.name = "frmshopbotton",
     .shown = [] { return g_frmshopbotton.IsOpen() != 0; },
     .covers = [] { return g_frmshopbotton.IsVisible() != 0; },
     .place = {.input = After("frmitem01"),
               .old_rects = After("frmcommand"),
               .cut = After("frmsaveload"),
               .draw = After("frmstatus"),
               .cancel = After("frmcommand"),
               .decide = After("frmcommand"),
               .startup = After("frmitem01")},
     .input = [](const frameinput& in) { g_frmshopbotton.MoveCursor(in.mouse, in.vertical); },
     .old_rects = [] { g_frmshopbotton.AddOldRects(); },
     .cut = [] { g_frmshopbotton.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmshopbotton.Update(); },
     .new_rects = [] { g_frmshopbotton.AddNewRects(); },
     .waits = [] { return g_frmshopbotton.IsSelecting() != 0; },
     .cancel =
         [] {
           g_frmshopbotton.Cancel();
           return modalreply::kHold;
         },
     .decide = [](const modalinput& in) { return EndIf(g_frmshopbotton.Confirm(in.confirm) == 1); },
     .load = [] { return g_frmshopbotton.Load(); },
     .error = 26,
     .release = [] { g_frmshopbotton.Release(); }},
    {.name = "frmselect",
     .shown = [] { return g_frmselect.GetState() != 0; },
     .covers = [] { return g_frmselect.GetState() != 0 && g_frmselect.GetState() != 3; },
     .place = {.input = After("frmshopbotton"),
               .old_rects = After("frmface"),
               .cut = After("frmmes01"),
               .draw = After("frmkanapad01"),
               .cancel = After("frmitem01"),
               .decide = kFirst,
               .startup = After("frmmes01")},
     .input = [](const frameinput& in) { g_frmselect.Input(in.mouse, in.vertical); },
     .old_rects = [] { Queue(g_frmselect.GetDirtyBounds()); },
     .cut = [] { g_frmselect.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmselect.Update(); },
     .new_rects =
         [] {
           Queue(g_frmselect.GetDrawnBounds());
           g_frmitem01.AddRepaintRect(g_frmselect.GetDirtyBounds());
         },
     .waits = [] { return g_frmselect.GetState() != 0; },
     // The choice goes to the script, and the frames end as a user wait's do.
     .decide =
         [](const modalinput& in) {
           const int32_t index = g_frmselect.GetIndex();
           if (!in.confirm || index == -1) return modalreply::kHold;
           g_mycalculate.SetValue("select.number", index + 1);
           g_frmselect.Close();
           return modalreply::kEnd;
         },
     .result = 2,
     .load = [] { return g_frmselect.Load(); },
     .error = 4,
     .release = [] { g_frmselect.Release(); }},
    {.name = "frmkanapad01",
     .shown = [] { return g_frmkanapad01.IsOpen() != 0; },
     .place = {.input = After("frmselect"),
               .old_rects = After("frmkeyin01"),
               .draw = After("frmmes01"),
               .cancel = After("frmkeyin01"),
               .decide = After("frmkeyin01"),
               .startup = After("frmkeyin01")},
     .input =
         [](const frameinput& in) { g_frmkanapad01.HitTest(in.mouse, in.vertical, in.horizontal); },
     .old_rects = [] { g_frmkanapad01.AddOldRects(); },
     .update = [](uusprite*) { g_frmkanapad01.Update(); },
     .new_rects = [] { g_frmkanapad01.AddNewRects(); },
     .waits = [] { return g_frmkanapad01.IsSelecting() != 0; },
     .decide =
         [](const modalinput& in) {
           return EndIf(g_frmkanapad01.Click(in.lclick, in.rclick, in.decide, in.cancel) == 1);
         },
     .load = [] { return g_frmkanapad01.LoadIfEnabled(); },
     .error = 29,
     .release = [] { g_frmkanapad01.Release(); }},
    EventRow<g_frmevent1>(
        "frmevent1", kFirst, After("frmevent2"), After("frmeffect_matsuri"),
        [] { return g_frmevent1.LoadEvent1(); }, 14),
    EventRow<g_frmevent2>(
        "frmevent2", After("frmevent1"), After("frmevent3"), After("frmevent1"),
        [] { return g_frmevent2.LoadEvent2(); }, 15),
    EventRow<g_frmevent1e>(
        "frmevent1e", After("frmevent2"), After("frmselect"), After("frmevent2"),
        [] { return g_frmevent1e.LoadEvent1e(); }, 16),
    EventRow<g_frmevent3>(
        "frmevent3", After("frmevent1e"), After("frmsaveload"), After("frmevent1e"),
        [] { return g_frmevent3.LoadEvent3(); }, 162),
    {.name = "frmbattle",
     .shown = [] { return g_frmbattle.IsActive() != 0; },
     .place = {.old_rects = After("frmevent3"),
               .cut = kFirst,
               .draw = After("frmeffect_matsuri"),
               .startup = After("frmmenubar")},
     .old_rects = [] { g_frmbattle.AddOldRects(); },
     .cut = [] { g_frmbattle.CutOpaqueArea(); },
     .update = [](uusprite* back) { g_frmbattle.Update(back); },
     .new_rects = [] { g_frmbattle.AddNewRects(); },
     .load = [] { return g_frmbattle.Load(); },
     .error = 2,
     .release = [] { g_frmbattle.Release(); }},
    {.name = "frmstatus",
     .shown = [] { return g_frmstatus.IsOpen() != 0; },
     .place = {.old_rects = After("frmbattle"),
               .draw = After("frmkeyin01"),
               .startup = After("frmselect")},
     .old_rects = [] { g_frmstatus.AddOldRects(); },
     .update = [](uusprite*) { g_frmstatus.Update(); },
     .new_rects =
         [] {
           g_frmstatus.AddNewRects();
           g_frmitem01.AddRepaintRect(g_frmstatus.GetRect());
         },
     .load = [] { return g_frmstatus.Load(); },
     .error = 5,
     .release = [] { g_frmstatus.Release(); }},
    {.name = "frmmes01",
     .shown = [] { return g_frmmes01.GetState() != 0; },
     .covers = [] { return g_frmmes01.GetState() != 0 && g_frmmes01.GetState() != 3; },
     .place = {.old_rects = After("frmstatus"),
               .cut = After("frmbattle"),
               .draw = After("frmshopbotton"),
               .startup = After("frmbattle")},
     .old_rects = [] { g_frmmes01.AddOldRects(); },
     .cut = [] { g_frmmes01.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmmes01.Update(); },
     .new_rects =
         [] {
           g_frmmes01.AddNewRects();
           g_frmitem01.AddRepaintRect(g_frmmes01.GetDirtyRect());
         },
     .load = [] { return g_frmmes01.Load(); },
     .error = 3,
     .release = [] { g_frmmes01.Release(); }},
    {.name = "frmface",
     .shown = [] { return g_frmface.IsAnyOpen() != 0; },
     .place = {.old_rects = After("frmmes01"),
               .draw = After("frmeffect_nebula"),
               .startup = After("frmevent3")},
     .old_rects = [] { g_frmface.AddOldRects(); },
     .update = [](uusprite* back) { g_frmface.Update(back); },
     .new_rects = [] { g_frmface.AddNewRects(); },
     .load = [] { return g_frmface.Load(); },
     .error = 18,
     .release = [] { g_frmface.Release(); }},
    {.name = "frmgirl",
     .shown = [] { return g_frmgirl.GetState() != 0; },
     .place = {.old_rects = After("frmsaveload"),
               .draw = After("frmbattle"),
               .startup = After("frmschedule")},
     .old_rects = [] { g_frmgirl.AddOldRects(); },
     .update = [](uusprite* back) { g_frmgirl.Update(back); },
     .new_rects = [] { g_frmgirl.AddNewRects(); },
     .load = [] { return g_frmgirl.Load(); },
     .error = 9,
     .release = [] { g_frmgirl.Release(); }},
    EffectRow<g_frmeffect_snow>(
        "frmeffect_snow", After("frmgirl"), After("frmitem01"), After("frmgirl"),
        [] { return g_frmeffect_snow.LoadSnow(); }, 10),
    EffectRow<g_frmeffect_fireball>(
        "frmeffect_fireball", After("frmeffect_snow"), After("frmeffect_snow"),
        After("frmeffect_snow"), [] { return g_frmeffect_fireball.LoadFireball(); }, 11),
    EffectRow<g_frmeffect_nebula>(
        "frmeffect_nebula", After("frmeffect_fireball"), After("frmeffect_fireball"),
        After("frmeffect_fireball"), [] { return g_frmeffect_nebula.LoadNebula(); }, 12),
    EffectRow<g_frmeffect_matsuri>(
        "frmeffect_matsuri", After("frmeffect_nebula"), After("frmstaffroll"),
        After("frmeffect_nebula"), [] { return g_frmeffect_matsuri.LoadMatsuri(); }, 13),
    {.name = "frmkeyin01",
     .shown = [] { return g_frmkeyin01.IsOpen() != 0; },
     .place = {.old_rects = After("frmeffect_matsuri"),
               .draw = After("frmface"),
               .cancel = After("frmselect"),
               .decide = After("frmitem01"),
               .startup = After("frmface")},
     .old_rects = [] { g_frmkeyin01.AddOldRects(); },
     .update = [](uusprite*) { g_frmkeyin01.Update(); },
     .new_rects = [] { g_frmkeyin01.AddNewRects(); },
     // The frames wait until the text entry accepts a text.
     .waits = [] { return g_mygameloop.Wait().keyin; },
     .decide =
         [](const modalinput& in) {
           if (!KeyinPoll()) return modalreply::kHold;
           in.wait.keyin = false;
           return modalreply::kEnd;
         },
     .load = [] { return g_frmkeyin01.Load(); },
     .error = 19,
     .release = [] { g_frmkeyin01.Release(); }},
    {.name = "frmcalendar",
     .shown = [] { return g_frmcalendar.IsOpen() != 0; },
     .place = {.old_rects = After("frmshopbotton"),
               .draw = After("frmcommand"),
               .startup = After("frmcommand")},
     .old_rects = [] { g_frmcalendar.AddOldRects(); },
     .update = [](uusprite* back) { g_frmcalendar.Update(back); },
     .new_rects = [] { g_frmcalendar.AddNewRects(); },
     .load = [] { return g_frmcalendar.Load(); },
     .error = 21,
     .release = [] { g_frmcalendar.Release(); }},
    // A closing picture is erased as well; only a still one covers its area. It loads its
    // pictures as it opens them.
    {.name = "frmvisual",
     .shown = [] { return g_frmvisual.GetState() != 0; },
     .covers = [] { return g_frmvisual.GetState() == 1; },
     .place = {.old_rects = After("frmalbum"),
               .cut = After("frmalbum"),
               .draw = After("frmalbum"),
               .startup = After("frmalbum")},
     .old_rects = [] { Queue(g_frmvisual.GetDirtyRect()); },
     .cut = [] { g_frmmenubar.CutRectFromTable(g_frmvisual.GetMotionRect()); },
     .update =
         [](uusprite* back) {
           if (g_frmvisual.Step(back)) Queue(g_frmvisual.GetDrawnRect());
         },
     .release = [] { g_frmvisual.Release(); }},
    {.name = "frmstaffroll",
     .shown = [] { return g_frmstaffroll.IsOpen() != 0; },
     .place = {.old_rects = After("frmvisual"),
               .cut = After("frmvisual"),
               .draw = After("frmvisual"),
               .startup = After("vvsound")},
     .old_rects = [] { g_frmstaffroll.AddOldRects(); },
     .cut = [] { g_frmstaffroll.CutOpaqueArea(); },
     .update = [](uusprite*) { g_frmstaffroll.Update(); },
     .new_rects = [] { g_frmstaffroll.AddNewRects(); },
     .load = [] { return g_frmstaffroll.Load(); },
     .error = 30,
     .release = [] { g_frmstaffroll.Release(); }},
    // The modules that take part in no pass of a frame. The room and the menu bar load first, on
    // a cleared screen: the loading picture is drawn through the menu bar.
    {.name = "frmroom",
     .place = {.startup = kFirst},
     .load = [] { return g_frmroom.Load(); },
     .error = 27,
     .shows = loadscreen::kCleared,
     .release = [] { g_frmroom.Release(); }},
    {.name = "frmmenubar",
     .place = {.startup = After("frmroom")},
     .load = [] { return g_frmmenubar.Load(); },
     .error = 1,
     .shows = loadscreen::kCleared,
     .release = [] { g_frmmenubar.Release(); }},
    {.name = "myscript",
     .place = {.startup = After("frmstatus")},
     .load = [] { return g_myscript.Init(); },
     .error = 6,
     .release = [] { g_myscript.Term(); }},
    {.name = "vvsound",
     .place = {.startup = After("frmshopbotton")},
     .load = [] { return g_vvsound.Init(MainWindow()); },
     .error = 28,
     .release = [] { g_vvsound.Release(); }},
};

constexpr int kRows = static_cast<int>(std::size(kScreens));

// The passes. The frame's four run in this order; the modal screens are asked about a cancel
// or a decide at the end of a frame; the start-up and release walk the modules.
enum Pass : int {
  kInputPass,
  kOldRectsPass,
  kCutPass,
  kDrawPass,
  kCancelPass,
  kDecidePass,
  kStartupPass,
  kPasses
};
constexpr const char* kPassNames[kPasses] = {"RouteInput",    "AddOldRects",  "CutOpaqueAreas",
                                             "UpdateDrawAll", "CancelModals", "DecideModals",
                                             "GameModules"};
constexpr place screenplaces::*kPlaces[kPasses] = {
    &screenplaces::input,  &screenplaces::old_rects, &screenplaces::cut,    &screenplaces::draw,
    &screenplaces::cancel, &screenplaces::decide,    &screenplaces::startup};

constexpr const place& PlaceIn(int row, int pass) {
  return kScreens[row].place.*kPlaces[pass];
}

constexpr bool Takes(int row, int pass) {
  return PlaceIn(row, pass).at != place::kNone;
}

// The row named name; -1 for none.
consteval int RowNamed(std::string_view name) {
  for (int r = 0; r < kRows; ++r) {
    if (name == kScreens[r].name) return r;
  }
  return -1;
}

// Each row's place in each pass with the screen it follows named by its row: that row, or one of
// these.
constexpr int8_t kNoPlace = -1;
constexpr int8_t kFirstPlace = -2;
constexpr int8_t kNoSuchScreen = -3;
using placetable = std::array<std::array<int8_t, kRows>, kPasses>;

consteval placetable ResolvePlaces() {
  placetable out{};
  for (int p = 0; p < kPasses; ++p) {
    for (int r = 0; r < kRows; ++r) {
      const place& at = PlaceIn(r, p);
      const int named = at.at == place::kAfter ? RowNamed(at.screen) : 0;
      out[p][r] = at.at == place::kNone    ? kNoPlace
                  : at.at == place::kFirst ? kFirstPlace
                  : named < 0              ? kNoSuchScreen
                                           : static_cast<int8_t>(named);
    }
  }
  return out;
}

constexpr placetable kFollows = ResolvePlaces();

// The row of pass whose place is right after after (kFirstPlace: the first); -1 for none.
constexpr int Follower(int8_t after, int pass) {
  for (int r = 0; r < kRows; ++r) {
    if (kFollows[pass][r] == after) return r;
  }
  return -1;
}

// --- what the compiler checks of the table

consteval bool NamesAreUnique() {
  for (int r = 0; r < kRows; ++r) {
    if (RowNamed(kScreens[r].name) != r) return false;
  }
  return true;
}

// Every place names a row that takes part in the same pass, and never its own.
consteval bool PlacesNameScreensInTheirPass() {
  for (int p = 0; p < kPasses; ++p) {
    for (int r = 0; r < kRows; ++r) {
      const int8_t after = kFollows[p][r];
      if (after == kNoSuchScreen) return false;
      if (after >= 0 && (after == r || !Takes(after, p))) return false;
    }
  }
  return true;
}

// No two rows of a pass hold the same place: one is first, and no two follow one screen.
consteval bool NoTwoRowsShareAPlace() {
  for (int p = 0; p < kPasses; ++p) {
    for (int a = 0; a < kRows; ++a) {
      for (int b = a + 1; b < kRows; ++b) {
        if (kFollows[p][a] != kNoPlace && kFollows[p][a] == kFollows[p][b]) return false;
      }
    }
  }
  return true;
}

// Every row of a pass is reached from its first place (the places make no circle).
consteval bool EveryPassIsOneLine() {
  for (int p = 0; p < kPasses; ++p) {
    int taking = 0;
    for (int r = 0; r < kRows; ++r) taking += Takes(r, p) ? 1 : 0;
    int reached = 0;
    for (int r = Follower(kFirstPlace, p); r >= 0 && reached <= kRows;
         r = Follower(static_cast<int8_t>(r), p)) {
      ++reached;
    }
    if (reached != taking) return false;
  }
  return true;
}

// A row has the hooks of every pass it takes part in, and none for a pass it does not.
consteval bool HooksMatchPlaces() {
  for (int r = 0; r < kRows; ++r) {
    const screenrow& row = kScreens[r];
    const auto matches = [&](int pass, bool hooked) { return Takes(r, pass) == hooked; };
    const bool frame_pass = Takes(r, kInputPass) || Takes(r, kOldRectsPass) || Takes(r, kCutPass) ||
                            Takes(r, kDrawPass);
    if (frame_pass != (row.shown != nullptr)) return false;
    if (row.covers && !row.cut) return false;
    if (!matches(kInputPass, row.input) || !matches(kOldRectsPass, row.old_rects) ||
        !matches(kCutPass, row.cut) || !matches(kDrawPass, row.update) ||
        (row.new_rects && !row.update)) {
      return false;
    }
    if (!matches(kCancelPass, row.waits) || !matches(kDecidePass, row.decide) ||
        (row.cancel && !row.waits) || (row.result != 0 && !row.waits)) {
      return false;
    }
    if (!matches(kStartupPass, row.release) || (row.load && !row.release)) return false;
  }
  return true;
}

// The error numbers tell which module failed to load.
consteval bool LoadErrorsAreUniqueAndNotZero() {
  for (int a = 0; a < kRows; ++a) {
    if (!kScreens[a].load) continue;
    if (kScreens[a].error == 0) return false;
    for (int b = a + 1; b < kRows; ++b) {
      if (kScreens[b].load && kScreens[b].error == kScreens[a].error) return false;
    }
  }
  return true;
}

static_assert(NamesAreUnique(), "two rows have one name");
static_assert(PlacesNameScreensInTheirPass(),
              "a row follows a screen that is not in that pass, or itself");
static_assert(NoTwoRowsShareAPlace(), "two rows of a pass are first, or follow one screen");
static_assert(EveryPassIsOneLine(), "a pass has no first row, or its places make a circle");
static_assert(HooksMatchPlaces(),
              "a row lacks the hooks of a pass it is in, or has them for one it is not");
static_assert(LoadErrorsAreUniqueAndNotZero(), "two modules share a load error, or one has none");

// Each pass's rows in its order: the line from its first place, each row after the one it
// follows. The places admit one line only, so the order never depends on the table's.
struct passorder {
  std::array<int8_t, kRows> rows{};
  int count = 0;
};

consteval std::array<passorder, kPasses> Orders() {
  std::array<passorder, kPasses> out{};
  for (int p = 0; p < kPasses; ++p) {
    for (int r = Follower(kFirstPlace, p); r >= 0; r = Follower(static_cast<int8_t>(r), p)) {
      out[p].rows[out[p].count++] = static_cast<int8_t>(r);
    }
  }
  return out;
}

constexpr std::array<passorder, kPasses> kOrders = Orders();

consteval std::array<gamemodule, kOrders[kStartupPass].count> Modules() {
  std::array<gamemodule, kOrders[kStartupPass].count> out{};
  for (int i = 0; i < kOrders[kStartupPass].count; ++i) {
    const screenrow& row = kScreens[kOrders[kStartupPass].rows[i]];
    out[i] = {row.name, row.load, row.error, row.shows, row.release};
  }
  return out;
}

constexpr auto kModules = Modules();

mygameloop::PassTrace g_pass_trace = nullptr;

template <typename F>
void Walk(Pass pass, F visit) {
  const passorder& order = kOrders[pass];
  for (int i = 0; i < order.count; ++i) {
    const screenrow& row = kScreens[order.rows[i]];
    if (g_pass_trace) g_pass_trace(kPassNames[pass], row.name);
    visit(row);
  }
}

// The answer of the first row of pass that the frames wait on and that does not let ask's
// question through; kNext when there is none. result is set where it ends the frames.
template <typename F>
modalreply AskModals(Pass pass, int& result, F ask) {
  const passorder& order = kOrders[pass];
  for (int i = 0; i < order.count; ++i) {
    const screenrow& row = kScreens[order.rows[i]];
    if (!row.waits()) continue;
    const modalreply reply = ask(row);
    if (reply == modalreply::kEnd) result = row.result;
    if (reply != modalreply::kNext) return reply;
  }
  return modalreply::kNext;
}

}  // namespace

std::span<const gamemodule> GameModules() {
  return kModules;
}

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

namespace {

// What DispatchCancel and DispatchRest take from a modal screen's reply.
int Taken(modalreply reply) {
  return reply == modalreply::kEnd ? 1 : reply == modalreply::kHold ? 0 : -1;
}

}  // namespace

int mygameloop::CancelModals(int& result) {
  return Taken(AskModals(kCancelPass, result, [](const screenrow& row) {
    return row.cancel ? row.cancel() : modalreply::kHold;
  }));
}

int mygameloop::DecideModals(int& result) {
  const modalinput in{input_.GetLClick() || input_.GetDecide() ? 1 : 0,
                      input_.GetLClick(),
                      input_.GetRClick(),
                      input_.GetDecide(),
                      input_.GetCancel(),
                      wait_};
  return Taken(
      AskModals(kDecidePass, result, [&in](const screenrow& row) { return row.decide(in); }));
}
