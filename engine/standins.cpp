// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuinput.h"
#include "engine/uutimer.h"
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
#include "game/frmstatus02.h"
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
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// --- sound
namespace {
std::atomic<int> g_music_playing{0};
}  // namespace
vvsound g_vvsound;
int vvsound::Init(pf::Hwnd) {
  return 0;
}
void vvsound::Release() {
  g_music_playing = 0;
}
void vvsound::PlayVoice(const char*, int) {}
void vvsound::PlaySe(const char*, int) {}
void vvsound::PlaySe2(const char*, int) {}
void vvsound::PlayMusic(const char*, int) {
  g_music_playing = 1;
}
void vvsound::StopVoice() {}
void vvsound::StopSe() {}
void vvsound::StopSe2() {}
void vvsound::StopMusic() {
  g_music_playing = 0;
}
int vvsound::IsMusicSilent() {
  return g_music_playing ? 0 : 1;
}

// --- the frame loop: no screens yet, so a frame takes the input, restores and presents what the
// screen manager queued, and waits for the tick.
int mygameloop::RunFrames() {
  if (wait_flag_ && wait_count_ <= 0) {
    wait_flag_ = 0;
    wait_count_ = 0;
    return 0;
  }
  for (;;) {
    g_uuinput.Poll();
    if (g_uuddraw.PollReady() || evRepaint.Poll()) {
      // Both buffers of a flipping display get the whole picture.
      for (int i = 0; i < 2; ++i) {
        g_frmmenubar.PresentAll();
        g_uuddraw.Present();
      }
    }
    g_frmmenubar.BeginFrame();
    if (full_redraw_request_) {
      full_redraw_request_ = 0;
      full_redraw_countdown_ = 2;
    }
    if (full_redraw_countdown_ > 0) {
      --full_redraw_countdown_;
      g_frmmenubar.InsertRectToTable(uuddraw::WindowVramRect);
    }
    g_frmmenubar.RestoreBackground();
    g_frmmenubar.Present();
    g_uuddraw.Present();
    g_uutimer.WaitTick(g_uutimer.PeriodMs() * 4);
    if (IsShuttingDown()) {
      userwait_flag_ = 0;
      return 1;
    }
    if (input_.GetRClick() || input_.GetCancel()) {
      if (wait_for_text_flag_) {
        g_frmmes01.ShowAll();
      } else if (!g_keyin_pending && !waitex_flag_) {
        userwait_flag_ = 0;
        return 2;
      }
    }
    if (!wait_for_text_flag_) {
      if (!g_keyin_pending) {
        if (userwait_flag_) {
          if (input_.GetLClick() || input_.GetDecide()) {
            userwait_flag_ = 0;
            return 2;
          }
        } else if (wait_flag_ && --wait_count_ <= 0) {
          wait_flag_ = 0;
          wait_count_ = 0;
          return 0;
        }
      } else if (KeyinPoll()) {
        g_keyin_pending = 0;
        return 0;
      }
    } else if (g_frmmes01.IsAllShown()) {
      g_frmmes01.SetWaitCursor(1);
      userwait_flag_ = 1;
      wait_for_text_flag_ = 0;
    }
  }
}
void mygameloop::PlaceWindows() {
  g_frmevent1.Locate(400, 100);
  g_frmevent2.Locate(400, 100);
  g_frmevent1e.Locate(200, 160);
  g_frmevent3.Locate(80, 30);
}

// --- the command families of screens and services not built yet: every word does nothing,
// and the families that pass unknown words on pass them all.
int myscript::ExecEvent() {
  return 0;
}
int myscript::ExecEvent2() {
  return 0;
}
int myscript::ExecEvent3() {
  return 0;
}
int myscript::ExecEvent1e() {
  return 0;
}
int myscript::ExecStatus() {
  return 0;
}
int myscript::ExecSchedule() {
  return ExecOther();
}
int myscript::ExecGirl() {
  return 0;
}
int myscript::ExecSaveload() {
  return 0;
}
int myscript::ExecBattle() {
  return 0;
}
int myscript::ExecText() {
  return 0;
}
int myscript::ExecPrint() {
  return 0;
}
int myscript::ExecSelect() {
  return 0;
}
int myscript::ExecFace() {
  return 0;
}
int myscript::ExecBg() {
  return 0;
}
int myscript::ExecKeyin() {
  return 0;
}
int myscript::ExecDb01() {
  return 0;
}
int myscript::ExecShopbotton() {
  return 0;
}
int myscript::ExecCalendar() {
  return 0;
}
int myscript::ExecAlbum() {
  return 0;
}
int myscript::ExecVisual() {
  return 0;
}
int myscript::ExecItem() {
  return ExecOther();
}
int myscript::ExecSound() {
  return 0;
}
int myscript::ExecStaffroll() {
  return 0;
}
frmstatus02 g_frmstatus02;
int frmstatus02::Command() {
  return 0;
}
int frmstatus02::IsBusy() {
  return 0;
}

// --- the modules of the game driver: every Load succeeds and loads nothing.
#define VELL02_STANDIN_MODULE(cls, ...) \
  cls __VA_ARGS__;                      \
  int cls::Load() {                     \
    return 0;                           \
  }                                     \
  void cls::Release() {}
VELL02_STANDIN_MODULE(frmmes01, g_frmmes01)
VELL02_STANDIN_MODULE(frmselect, g_frmselect)
VELL02_STANDIN_MODULE(frmface, g_frmface)
VELL02_STANDIN_MODULE(frmtitle, g_frmtitle)
VELL02_STANDIN_MODULE(frmstaffroll, g_frmstaffroll)
VELL02_STANDIN_MODULE(frmbattle, g_frmbattle)
VELL02_STANDIN_MODULE(frmstatus, g_frmstatus)
VELL02_STANDIN_MODULE(frmsaveload, g_frmsaveload)
VELL02_STANDIN_MODULE(frmschedule, g_frmschedule)
VELL02_STANDIN_MODULE(frmgirl, g_frmgirl)
VELL02_STANDIN_MODULE(frmcommand, g_frmcommand)
VELL02_STANDIN_MODULE(frmcalendar, g_frmcalendar)
VELL02_STANDIN_MODULE(frmalbum, g_frmalbum)
VELL02_STANDIN_MODULE(frmitem01, g_frmitem01)
VELL02_STANDIN_MODULE(frmshopbotton, g_frmshopbotton)
#undef VELL02_STANDIN_MODULE

// What the dispatcher asks of those modules: no screen shows, so text is always all shown.
void frmmes01::ShowAll() {}
int frmmes01::IsAllShown() {
  return 1;
}
void frmmes01::SetWaitCursor(int) {}
void frmselect::Open() {}
void frmbattle::ForceQuickClose() {}
// The girl picture is never idle in the back buffer yet.
void frmgirl::RestoreIdle(const uurect&, uusprite*) {}
void frmcommand::Open() {}
void frmcommand::Close() {}
int frmcommand::IsOpen() {
  return 0;
}
void frmcommand::Select() {}
void frmtitle::Open() {}
void frmtitle::Close() {}
void frmtitle::Select() {}
void frmschedule::EraseStep() {}

frmevent g_frmevent1, g_frmevent2, g_frmevent1e, g_frmevent3;
int frmevent::LoadEvent1() {
  return 0;
}
int frmevent::LoadEvent2() {
  return 0;
}
int frmevent::LoadEvent1e() {
  return 0;
}
int frmevent::LoadEvent3() {
  return 0;
}
void frmevent::Release() {}
void frmevent::Locate(int, int) {}

frmeffect g_frmeffect_snow, g_frmeffect_fireball, g_frmeffect_nebula, g_frmeffect_matsuri;
int frmeffect::LoadSnow() {
  return 0;
}
int frmeffect::LoadFireball() {
  return 0;
}
int frmeffect::LoadNebula() {
  return 0;
}
int frmeffect::LoadMatsuri() {
  return 0;
}
void frmeffect::Release() {}
void frmeffect::Open() {}
void frmeffect::Close() {}

frmkeyin01 g_frmkeyin01;
int frmkeyin01::Load() {
  return 0;
}
void frmkeyin01::Release() {
  state_ = 0;
}
void frmkeyin01::Open() {
  state_ = 2;
  KeyinMove(uupoint{372, 340});
}
void frmkeyin01::Close() {
  state_ = 0;
}
int frmkeyin01::IsOpen() {
  return state_.load() != 0 ? 1 : 0;
}

frmkanapad01 g_frmkanapad01;
int frmkanapad01::LoadIfEnabled() {
  return 0;
}
void frmkanapad01::Release() {}

frmvisual g_frmvisual;
void frmvisual::Release() {}
