#include "script/mygameloop.h"

#include "engine/shell.h"
#include "engine/uuini.h"
#include "game/frmschedule.h"
#include "screens/frmmes01.h"
#include "screens/frmselect.h"
#include "script/myscript.h"

mygameloop g_mygameloop;
int g_text_flash = 0;
int g_keyin_pending = 0;

int mygameloop::Run() {
  SetIniToScript();
  g_myscript.Start();
  int code = 0;
  // A script cycle that runs no frames never reaches the frame loop's shutdown test, so the
  // loop checks for itself once per line.
  while (abort_flag_.load() == 0 && !IsShuttingDown()) {
    waitex_flag_ = 0;
    code = g_myscript.ExecLine();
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
      wait_for_text_flag_ = 1;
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
      g_text_flash = 1;
      Next();
      return 0;
    case kResultBgOpen:
      full_redraw_request_ = 1;
      Next();
      return 0;
    case kResultTextFlashOff:
      g_text_flash = 0;
      Next();
      return 0;
    case kResultReportStep:
      return Frames();
    case kResultReportLast:
      wait_for_text_flag_ = 1;
      return Frames();
    case kResultWaitEX:
      Next();
      waitex_flag_ = 1;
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
  if (wait_flag_ == 0) {
    wait_count_ = 2;
    wait_flag_ = 1;
  }
  const int result = RunFrames();
  waitex_flag_ = 0;
  if (result == 1) return 1;
  g_frmmes01.SetWaitCursor(0);
  return 0;
}

void mygameloop::Abort() {
  PostQuit();
  abort_flag_ = 1;
}

int mygameloop::IsAborted() {
  return abort_flag_.load();
}

void mygameloop::SetWait(int32_t n) {
  wait_flag_ = 1;
  // A count below 0 would never be counted down to 0.
  wait_count_ = n > 0 ? n : 0;
}

void mygameloop::SetUserWait() {
  userwait_flag_ = 1;
}

int mygameloop::RunKeyin() {
  do {
    if (wait_flag_ == 0) {
      wait_count_ = 2;
      wait_flag_ = 1;
    }
    // The message may never finish typing once the program is closing.
    if (RunFrames() == 1) return 1;
  } while (!g_frmmes01.IsAllShown());
  wait_count_ = 0;
  wait_flag_ = 0;
  g_keyin_pending = 1;
  KeyinStart();
  return RunFrames() == 1 ? 1 : 0;
}
