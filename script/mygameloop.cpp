#include "script/mygameloop.h"

#include "engine/shell.h"
#include "engine/uubmp01.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "engine/uurepairframes.h"
#include "engine/uutimer.h"
#include "game/frmgirl.h"
#include "game/frmschedule.h"
#include "screens/frmmenubar.h"
#include "screens/frmmes01.h"
#include "screens/frmselect.h"
#include "script/myscript.h"

mygameloop g_mygameloop;

std::string waitstate::Describe() const {
  std::string out;
  const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
  if (counted) add("counted " + std::to_string(frames));
  if (uncut) add("uncut");
  if (user) add("user");
  if (text) add("text");
  if (keyin) add("keyin");
  if (flash) add("flash");
  return out.empty() ? "none" : out;
}

namespace {
mygameloop::FrameHook g_frame_hook = nullptr;
}  // namespace

void mygameloop::SetFrameHook(FrameHook hook) {
  g_frame_hook = hook;
}

int mygameloop::Run() {
  SetIniToScript();
  // Without its boot script the game has nothing to play: a failed start.
  if (g_myscript.Start() != 0) SetExitFailure();
  int code = 0;
  // A script cycle that runs no frames never reaches the frame loop's shutdown test, so the
  // loop checks for itself once per line.
  while (!IsRunAborted() && !IsShuttingDown()) {
    wait_.uncut = false;
    code = g_myscript.Step();
    if (ActOn(code) != 0) return code == kResultEnd ? code : 0;
  }
  return code;
}

int mygameloop::Next() {
  return g_myscript.NextLine() == 0 ? 1 : 0;
}

int mygameloop::ActOn(int code) {
  switch (code) {
    case kResultNext:
      Next();
      return 0;
    case kResultJumped:
      return 0;
    case kResultFrames:
    case kResultSchedule:
    case kResultSaveload:
    case kResultCommand:
    case kResultTitle:
    case kResultAlbum:
    case kResultItem:
    case kResultShop:
    case kResultKeyinSelect:
      Next();
      return Frames();
    case kResultTextWait:
      Next();
      wait_.text = true;
      return Frames();
    case kResultSelect:
      Next();
      g_frmselect.Open();
      return Frames();
    case kResultKeyin:
      if (RunKeyin() != 0) return 1;
      Next();
      return Frames();
    case kResultFlash2:
      full_redraw_request_ = 1;
      Next();
      return Frames();
    case kResultEraseDay:
      g_frmschedule.EraseStep();
      Next();
      return Frames();
    case kResultTextFlashOn:
      wait_.flash = true;
      Next();
      return 0;
    case kResultBgOpen:
      full_redraw_request_ = 1;
      Next();
      return 0;
    case kResultTextFlashOff:
      wait_.flash = false;
      Next();
      return 0;
    case kResultReportStep:
      return Frames();
    case kResultReportLast:
      wait_.text = true;
      return Frames();
    case kResultWaitEX:
      Next();
      wait_.uncut = true;
      return Frames();
    case kResultEnd:
      return 1;
    default:
      // Failures were reported by their producers: go on while lines are left.
      return Next();
  }
}

int mygameloop::Frames() {
  // A command without a wait of its own lasts two frames.
  if (!wait_.counted) {
    wait_.frames = 2;
    wait_.counted = true;
  }
  const int result = RunFrames();
  wait_.uncut = false;
  if (result == 1) return 1;
  g_frmmes01.SetWaitCursor(0);
  return 0;
}

void mygameloop::SetWait(int32_t n) {
  wait_.counted = true;
  // A count below 0 would never be counted down to 0.
  wait_.frames = n > 0 ? n : 0;
}

void mygameloop::SetUserWait() {
  wait_.user = true;
}

int mygameloop::RunKeyin() {
  do {
    if (!wait_.counted) {
      wait_.frames = 2;
      wait_.counted = true;
    }
    // The message may never finish typing once the program is closing.
    if (RunFrames() == 1) return 1;
  } while (!g_frmmes01.IsAllShown());
  wait_.frames = 0;
  wait_.counted = false;
  wait_.keyin = true;
  KeyinStart();
  return RunFrames() == 1 ? 1 : 0;
}

// --- the frame loop

int mygameloop::RunFrames() {
  if (stub_frames_) {
    wait_.counted = false;
    wait_.frames = 0;
    wait_.user = false;
    wait_.text = false;
    return stub_frames_() == 1 ? 1 : 0;
  }
  if (wait_.counted && wait_.frames <= 0) {
    wait_.counted = false;
    wait_.frames = 0;
    return 0;
  }
  for (;;) {
    int mode_clicked = 0;
    if (Frame(mode_clicked) == 1 || (g_frame_hook && g_frame_hook() == 1)) {
      wait_.user = false;
      return 1;
    }
    // The click that switched the display is not the screens' to see.
    if (mode_clicked) continue;
    int result = 0;
    if (Dispatch(result)) return result;
    Wheel();
  }
}

void mygameloop::Wheel() {
  if (!g_frmgirl.IsShown()) return;
  if (const int32_t wheel = input_.GetWheel(); wheel != 0) {
    if (wheel > 0) {
      g_frmgirl.ScrollDown();
    } else {
      g_frmgirl.ScrollUp();
    }
    g_uuinput.PushWheel(0);
  }
  if (input_.GetMClick()) g_frmgirl.ResetScroll();
}

int mygameloop::Frame(int& mode_clicked) {
  g_frmmes01.Step();
  if (wait_.flash) g_frmmes01.ShowAll();
  g_uuinput.Poll();
  // Both are taken, so a switch and a repaint in one frame are served by one repaint. They are
  // the window's answers to input, so they are taken with the input, before the next tick may
  // bring more: taken after it, the answer to the next tick's input would be this frame's when
  // the window thread is quick and the next frame's when it is not.
  const int switched = g_uuddraw.PollReady();
  const bool repaint = evRepaint.Poll();
  g_uutimer.InputTaken();
  if (switched || repaint) {
    // Both buffers of a flipping display get the whole picture.
    for (int i = 0; i < 2; ++i) {
      g_frmmenubar.PresentAll();
      g_uuddraw.Present();
    }
    if (KeyinIsActive()) evKeyinPainted.Set();
  }
  Wheel();
  uubmp01::GiveBackUnused();
  g_frmmenubar.BeginFrame();
  if (full_redraw_request_) {
    full_redraw_request_ = 0;
    StartRepairFrames(full_redraw_countdown_);
  }
  if (full_redraw_countdown_ > 0) {
    --full_redraw_countdown_;
    g_frmmenubar.InsertRectToTable(frmmenubar::kScreen);
  }
  RouteInput();
  AddOldRects();
  CutOpaqueAreas();
  g_frmmenubar.RestoreBackground();
  UpdateDrawAll();
  g_frmmenubar.Present();
  g_frmmenubar.UpdateBar();
  g_uuddraw.Present();
  // A display switch waiting on the window thread takes the baton between the two.
  evScreenBaton.Set();
  evScreenBaton.WaitTimeout();
  return g_frmmenubar.WaitNextFrame(mode_clicked);
}

int mygameloop::Dispatch(int& result) {
  if ((input_.GetRClick() || input_.GetCancel()) && DispatchCancel(result)) return 1;
  if (!wait_.text) return DispatchRest(result);
  if (g_frmmes01.IsAllShown()) {
    g_frmmes01.SetWaitCursor(1);
    wait_.user = true;
    wait_.text = false;
  }
  return 0;
}

int mygameloop::DispatchCancel(int& result) {
  result = 0;
  if (const int taken = CancelModals(result); taken >= 0) return taken;
  if (wait_.text) {
    g_frmmes01.ShowAll();
    return 0;
  }
  if (wait_.uncut) return 0;
  wait_.user = false;
  result = 2;
  return 1;
}

int mygameloop::DispatchRest(int& result) {
  result = 0;
  if (const int taken = DecideModals(result); taken >= 0) return taken;
  if (wait_.user) {
    if (!input_.GetLClick() && !input_.GetDecide()) return 0;
    wait_.user = false;
    result = 2;
    return 1;
  }
  if (wait_.counted && --wait_.frames <= 0) {
    wait_.counted = false;
    wait_.frames = 0;
    return 1;
  }
  return 0;
}
