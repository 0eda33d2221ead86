#include "engine/shell.h"

#include <atomic>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/myrandom.h"
#include "engine/scriptvars.h"
#include "engine/uubmp02.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "engine/uuinputdlg.h"
#include "engine/uulogicalkey.h"
#include "engine/uuthread.h"
#include "engine/uutimer.h"
#include "engine/uuwaitscale.h"
#include "platform/pf_edit.h"
#include "platform/pf_file.h"
#include "platform/pf_sync.h"
#include "platform/pf_system.h"

uuevent evRepaint;
uuevent evKeyinPainted;
uuevent evScreenBaton;
uuevent evKeyinEntered;
uuevent evDiscDlgClosed;
uuevent evInputDlgClosed;

std::atomic<int> g_shutdown_done{0};

namespace {

// DirectXの初期化に失敗しました。
constexpr char kDisplayInitFailed[] =
    "DirectX\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd"
    "\x81"
    "B";
// ＤＩＳＫ２をドライブにセットして下さい。
constexpr char kDiscInsert[] =
    "\x82"
    "c\x82h\x82r\x82j\x82Q\x82\xf0\x83h\x83\x89\x83"
    "C\x83u\x82\xc9\x83Z\x83"
    "b\x83g\x82"
    "\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
    "B";
// ＤＩＳＫ２が読めません。
constexpr char kDiscUnreadable[] =
    "\x82"
    "c\x82h\x82r\x82j\x82Q\x82\xaa\x93\xc7\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";
constexpr char kPleaseInsertDisc2[] =
    "\xbd\xd0\xb4\xa1\xa4J\xb2\xc4\xa2\xb1\xa4\xf9";  // 請插入第２片
constexpr char kGiveUp[] = "\xa8\xfa\xae\xf8";        // 取消

constexpr pf::DialogButton kDiscButtons[] = {{pf::kIdOk, "OK", true}, {3, kGiveUp, false}};
// Dialog 103. Headless, Retry presses OK (wait for the disc); Abort and Ignore give up.
constexpr pf::DialogTemplate kDiscDialog = {
    kTitleText, kPleaseInsertDisc2, pf::CodePage::kBig5, kDiscButtons, 2, pf::kIdCancel, {3, 1, 3}};

constexpr uurect kEditRectAtStart = {8, 16, 248, 46};
constexpr int kEditWidth = 240;
constexpr int kEditHeight = 30;
// The window waits this long for the game thread's answers (baton, repaint).
constexpr int kHandshakeWaitMs = 10000;
// The game thread's own calls to the window (KeyinMove) give up after this.
constexpr int kWindowCallWaitMs = 10000;

int (*g_startup)() = nullptr;
// Constant-initialised, so a program registered while other files are initialised stays.
const shellprogram* g_program = nullptr;
std::atomic<pf::Hwnd> g_hwnd{nullptr};
char g_title[100];
uint32_t g_wheel_msg = 0;
pf::Edit g_edit;
uurect g_edit_rect = kEditRectAtStart;
int g_edit_shown = 0;
char g_keyin_text[82];
std::atomic<int> g_keyin_active{0};
std::atomic<int> g_full_screen{1};
uurect g_saved_window_rect = {0, 0, 800, 600};
uurect g_client_rect;
std::atomic<const char*> g_disc_prompt_text{nullptr};
std::atomic<int> g_disc_give_up{0};
std::atomic<int> g_exit_failure{0};
std::atomic<int> g_aborted{0};

// The shell's globals as they are before a run, so that a second run in one process starts
// like the first.
void ResetShell(int (*startup)()) {
  g_startup = startup;
  g_hwnd = nullptr;
  std::strcpy(g_title, kTitleText);
  g_wheel_msg = 0;
  g_edit_rect = kEditRectAtStart;
  g_edit_shown = 0;
  std::memset(g_keyin_text, 0, sizeof g_keyin_text);
  g_keyin_active = 0;
  g_shutdown_done = 0;
  g_full_screen = 1;
  g_saved_window_rect = {0, 0, 800, 600};
  g_client_rect = {};
  g_disc_give_up = 0;
  g_exit_failure = 0;
  g_aborted = 0;
  // What the last run's window took in and its game never read is not this run's input.
  g_uuinput.Reset();
  for (uuevent* ev : {&evRepaint, &evKeyinPainted, &evScreenBaton, &evKeyinEntered,
                      &evDiscDlgClosed, &evInputDlgClosed}) {
    ev->Set();
  }
}

uurect ClientRectOnScreen() {
  pf::WindowRect r = pf::GetClientRectOnScreen(g_hwnd.load());
  return uurect{r.left, r.top, r.right, r.bottom};
}

// A wait of the window thread that still runs what the game thread asks of it meanwhile: the
// game thread may be presenting a frame, and presentation goes through this thread.
bool WaitServingCalls(uuevent& ev, int timeout_ms) {
  if (ev.Poll()) return true;
  uint64_t end = pf::NowMs() + static_cast<uint64_t>(timeout_ms);
  for (;;) {
    pf::ServeWindowCalls();
    if (ev.WaitMs(2)) return true;
    if (pf::NowMs() >= end) return false;
  }
}

// Runs at UM_QUIT and at WM_DESTROY; only the first run releases.
void ShutdownSequence() {
  // The flag goes up before the events are set: a game thread that resets one of them and then
  // finds the flag down is sure to get the signal.
  bool first = g_shutdown_done.exchange(1) == 0;
  g_edit.Destroy();
  g_disc_give_up = 1;
  evKeyinEntered.Set();
  evDiscDlgClosed.Set();
  if (!first) return;
  // A game thread presenting now must not wait for this thread, which waits for it.
  pf::RefuseWindowCalls(g_hwnd.load());
  StopThreads();
  if (g_program && g_program->release) g_program->release();
  g_uutimer.Stop();
  uubmp02_global_release();
  g_uuddraw.Release();
}

void CreateKeyinEdit(pf::Hwnd hwnd) {
  g_edit.Create(hwnd, kIdKeyinEdit, g_edit_rect.left, g_edit_rect.top + 600, kEditWidth,
                kEditHeight);
  g_edit.SetFontFace(FONTNAME.Data());
  g_edit.Show(false);
  g_edit_shown = 0;
}

void OnKeyinShow() {
  if (!g_edit.Exists()) return;
  g_edit.SetText("");
  g_edit.Show(true);
  g_edit.SetFocus();
  g_edit_shown = 1;
  g_edit.Invalidate();
}

void OnKeyinEntered(pf::Hwnd hwnd) {
  g_edit.GetText(g_keyin_text, pf::Edit::kBufferBytes);
  g_edit.Show(false);
  g_keyin_active = 0;
  evKeyinPainted.Set();
  evKeyinEntered.Set();
  g_edit_shown = 0;
  pf::InvalidateWindow(hwnd);
  pf::UpdateWindow(hwnd);
}

void OnPaint() {
  if (g_keyin_active.load() && !g_full_screen.load()) {
    // The game thread repaints the screen under the EDIT, then presentation stops again.
    g_uuddraw.Suspend(0);
    evRepaint.Set();
    WaitServingCalls(evKeyinPainted, kHandshakeWaitMs);
    g_uuddraw.Suspend(1);
    g_edit.Invalidate();
  } else if (g_keyin_active.load()) {
    g_edit.Invalidate();
  } else {
    evRepaint.Set();
  }
}

void OnDebugChar(pf::Hwnd hwnd, int c) {
  switch (c) {
    case 'L':
    case 'l':
      pf::DialogBox(hwnd, kDiscDialog, DiscDlgProc);
      break;
    case 'Q':
    case 'q':
    case 'X':
    case 'x':
      pf::PostMessage(hwnd, UM_QUIT, 0, 0);
      break;
    case 'R':
    case 'r':
      g_uuinputdlg.ShowModal(hwnd, nullptr, 0);
      break;
    case 'T':
    case 't': {
      char name[260] = {};
      // The game thread may be loading.
      if (g_program && g_program->copy_script_name) g_program->copy_script_name(name, sizeof name);
      std::string title = std::string("load : ") + name;
      pf::SetWindowTitle(hwnd, title.c_str());
      break;
    }
    case 'Y':
    case 'y':
      pf::SetWindowTitle(hwnd, g_title);
      break;
    default:
      break;
  }
}

void OnKeyDown(pf::WParam vk) {
  if (const uulogicalkey key = LogicalKeyOf(vk)) {
    g_uuinput.KeyDown(key);
  } else if (vk == pf::kVkF3) {
    g_uuwaitscale.NextMode();
  } else if (vk == pf::kVkF9) {
    g_uuinput.ToggleAutoInput();
  }
}

// Both wheel messages: the whole 32-bit wParam, unless it is 0 or 1.
void PushWheelParam(pf::WParam wparam) {
  const uint32_t value = static_cast<uint32_t>(wparam & 0xFFFFFFFFu);
  if (value > 1) g_uuinput.PushWheel(static_cast<int>(value));
}

// The disc prompt: false when the player gave up or the program is ending.
bool PromptForDisc(const char* text) {
  evDiscDlgClosed.Reset();
  if (IsShuttingDown()) return false;
  g_disc_prompt_text = text;
  if (!pf::PostMessage(g_hwnd.load(), UM_DISCDLG, 0, 0)) return false;
  evDiscDlgClosed.Wait();
  return g_disc_give_up.load() == 0 && !IsShuttingDown();
}

// Up to n tries to open the file, 300 ms apart; true once it opens.
bool TryVoiceFile(const std::string& path, int n) {
  for (int i = 0; i < n; ++i) {
    if (pf::CanOpenForReading(path)) return true;
    if (IsShuttingDown()) return false;
    pf::SleepMs(300);
  }
  return false;
}

}  // namespace

int WinMainWith(int (*startup)()) {
  if (!pf::Init()) return 1;
  ResetShell(startup);
  pf::Hwnd hwnd =
      pf::CreateMainWindow(g_title, WndProc, pf::kWsPopupWindow, pf::kCwUseDefault, 0, 800, 600);
  if (!hwnd) {
    pf::Shutdown();
    return 1;
  }
  pf::ShowWindow(hwnd);
  pf::UpdateWindow(hwnd);
  g_wheel_msg = pf::RegisterWindowMessage("MSWHEEL_ROLLMSG");
  if (g_wheel_msg == 0) {
    pf::MessageBox("RegisterWindowMessag Failed!", "Error", pf::CodePage::kShiftJis, pf::kMbOk);
  }
  int code = pf::RunMessageLoop();
  pf::Shutdown();
  return code != 0 ? code : g_exit_failure.load();
}

pf::LResult WndProc(pf::Hwnd hwnd, uint32_t msg, pf::WParam wparam, pf::LParam lparam) {
  g_hwnd = hwnd;
  switch (msg) {
    case pf::kWmCreate:
      if (g_startup && g_startup() != 0) {
        SetExitFailure();
        PostQuit();
      }
      CreateKeyinEdit(hwnd);
      return 0;
    case pf::kWmDestroy:
      ShutdownSequence();
      pf::PostQuitMessage(0);
      return 0;
    case pf::kWmMove:
      g_client_rect = ClientRectOnScreen();
      g_uuddraw.SetClientRect(g_client_rect);
      return 0;
    case pf::kWmActivate:
      if (g_edit_shown && g_program && g_program->modules_ready && g_program->modules_ready()) {
        g_edit.SetFocus();
      }
      return 0;
    case pf::kWmPaint:
      OnPaint();
      return 0;
    case pf::kWmKeyDown:
      OnKeyDown(wparam);
      return 0;
    case pf::kWmKeyUp:
      if (const uulogicalkey key = LogicalKeyOf(wparam)) g_uuinput.KeyUp(key);
      return 0;
    case pf::kWmSysKeyUp:
      if (wparam != static_cast<pf::WParam>(pf::kVkReturn)) break;
      ToggleScreenMode();
      return 0;
    case pf::kWmChar:
      if (DEBUG01 != 0) OnDebugChar(hwnd, static_cast<int>(wparam));
      return 0;
    case pf::kWmCommand:
      if (pf::LoWord(wparam) != static_cast<uint32_t>(kIdKeyinEdit)) break;
      if (pf::HiWord(wparam) == pf::kEnMaxText) OnKeyinEntered(hwnd);
      return 0;
    case pf::kWmMouseMove:
      g_uuinput.SetMousePos(static_cast<int>(pf::LoWord(static_cast<uintptr_t>(lparam))),
                            static_cast<int>(pf::HiWord(static_cast<uintptr_t>(lparam))));
      return 0;
    case pf::kWmLButtonDown:
    case pf::kWmLButtonUp:
      g_uuinput.PushLButton(msg == pf::kWmLButtonDown ? 1 : 0);
      return 0;
    case pf::kWmRButtonDown:
    case pf::kWmRButtonUp:
      g_uuinput.PushRButton(msg == pf::kWmRButtonDown ? 1 : 0);
      return 0;
    case pf::kWmMButtonDown:
    case pf::kWmMButtonUp:
      g_uuinput.PushMButton(msg == pf::kWmMButtonDown ? 1 : 0);
      return 0;
    case pf::kWmMouseWheel:
      PushWheelParam(wparam);
      return 0;
    case UM_QUIT:
      ShutdownSequence();
      pf::DestroyWindow(hwnd);
      return 0;
    case UM_TOGGLESCREEN:
      if (g_program && g_program->text_entry_open && g_program->text_entry_open()) return 0;
      ToggleScreenMode();
      g_uuinput.PushLButton(0);
      g_uuinput.PushRButton(0);
      g_uuinput.SetMousePos(400, 300);
      return 0;
    case UM_INPUTDLG:
      g_uuinputdlg.ShowModeless(hwnd);
      return 0;
    case UM_KEYINSHOW:
      OnKeyinShow();
      return 0;
    case UM_NOP:
      return 0;
    case UM_DISCDLG:
      pf::DialogBox(hwnd, kDiscDialog, DiscDlgProc);
      evDiscDlgClosed.Set();
      return 0;
    default:
      if (g_wheel_msg != 0 && msg == g_wheel_msg) PushWheelParam(wparam);
      break;
  }
  return pf::DefWindowProc(hwnd, msg, wparam, lparam);
}

int StartEngine() {
  SeedRandom(pf::StartupSeed());
  ReadIniSettings();
  g_uuinput.Init();
  // The switch at the end of start-up turns this over: full screen only on an 800-wide desktop.
  if (pf::GetDesktop().width == 800) g_full_screen = 0;
  if (g_uuddraw.Init(g_hwnd.load(), 0) != 0) {
    ErrorBox(kDisplayInitFailed);
    return 1;
  }
  if (uubmp02_global_init() != 0) return 3;
  return 0;
}

int StartGame(void (*game)()) {
  ToggleScreenMode();
  if (StartThreads(game) != 0 || g_uutimer.Start() != 0) return 1;
  RunGameThread();
  return 0;
}

void RegisterShellProgram(const shellprogram* program) {
  g_program = program;
}

pf::Hwnd MainWindow() {
  return g_hwnd.load();
}

void PostQuit() {
  pf::PostMessage(g_hwnd.load(), UM_QUIT, 0, 0);
}

void SetExitFailure() {
  g_exit_failure = 1;
}

void AbortRun() {
  SetExitFailure();
  PostQuit();
  g_aborted = 1;
}

int IsRunAborted() {
  return g_aborted.load();
}

void PostToggleScreen() {
  pf::PostMessage(g_hwnd.load(), UM_TOGGLESCREEN, 0, 0);
}

void CheckVoiceDisc() {
  std::string path = PATHVOICE.Data() ? PATHVOICE.Data() : "";
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += "voice\\v001001.mpi";
  g_uuddraw.Suspend(1);
  if (!TryVoiceFile(path, 2)) {
    while (PromptForDisc(kDiscInsert) && !TryVoiceFile(path, 7) && PromptForDisc(kDiscUnreadable)) {
    }
  }
  g_uuddraw.Suspend(0);
}

void KeyinStart() {
  evKeyinPainted.Reset();
  ScriptVars().SetString("keyin.word", "");
  std::memset(g_keyin_text, 0, sizeof g_keyin_text);
  evKeyinEntered.Reset();
  // A shutdown that set the event before the reset would otherwise be lost.
  if (IsShuttingDown()) evKeyinEntered.Set();
  pf::PostMessage(g_hwnd.load(), UM_KEYINSHOW, 0, 0);
  g_keyin_active = 1;
  g_uuddraw.Suspend(1);
}

int KeyinIsActive() {
  return g_keyin_active.load();
}

int KeyinPoll() {
  if (!evKeyinEntered.Poll()) return 0;
  if (std::strchr(g_keyin_text, ',') != nullptr) {
    pf::PostMessage(g_hwnd.load(), UM_KEYINSHOW, 0, 0);
    g_keyin_active = 1;
    return 0;
  }
  ScriptVars().SetString("keyin.word", g_keyin_text);
  g_uuddraw.Suspend(0);
  return 1;
}

void KeyinMove(const uupoint& p) {
  // The EDIT belongs to the window thread: the move runs there, as a sent message would.
  pf::RunOnWindowThread(
      g_hwnd.load(),
      [p] {
        int w = g_edit_rect.right - g_edit_rect.left;
        int h = g_edit_rect.bottom - g_edit_rect.top;
        g_edit.Move(p.x, p.y, w, h);
        g_edit_rect = uurect{p.x, p.y, p.x + w, p.y + h};
      },
      kWindowCallWaitMs);
}

const char* KeyinText() {
  return g_keyin_text;
}

void ToggleScreenMode() {
  pf::Hwnd hwnd = g_hwnd.load();
  // Past the time-out the switch goes ahead anyway.
  WaitServingCalls(evScreenBaton, kHandshakeWaitMs);
  if (g_full_screen.load()) {
    g_full_screen = 0;
    pf::SetWindowStyle(hwnd, pf::kWsVisible | pf::kWsCaption | pf::kWsSysMenu);
  } else {
    g_saved_window_rect = g_client_rect;
    g_full_screen = 1;
    pf::SetWindowStyle(hwnd, pf::kWsPopup | pf::kWsVisible);
  }
  g_uuddraw.SwitchMode(g_full_screen.load());
  // The saved place, but the work area's rule that the display kept a moment ago still holds:
  // before the first full screen the saved place is the desktop's corner.
  if (!g_full_screen.load()) {
    g_uuddraw.MoveWindowInWorkArea(g_saved_window_rect.left, g_saved_window_rect.top);
  }
  g_client_rect = ClientRectOnScreen();
  g_uuddraw.SetClientRect(g_client_rect);
  // The repaint the switch causes is asked for before the game thread goes on, so the frame
  // that finds the display switched serves both with one whole picture. Not during text entry,
  // whose repaint waits for a frame, and the game thread waits for the baton.
  if (!g_keyin_active.load()) pf::SettleWindow(hwnd);
  evScreenBaton.Set();
}

int IsFullScreenMode() {
  return g_full_screen.load();
}

intptr_t DiscDlgProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam) {
  if (msg == pf::kWmInitDialog) {
    // Dialog 103 has no control for it: the dialog keeps its own fixed text.
    pf::SetDlgItemText(dlg, kIdDiscPromptText, g_disc_prompt_text.load());
    return 1;
  }
  if (msg != pf::kWmCommand) return 0;
  uint32_t id = pf::LoWord(wparam);
  if (id == 1 || id == 2) {
    g_disc_give_up = 0;
    pf::EndDialog(dlg, id);
  } else if (id == 3) {
    g_disc_give_up = 1;
    pf::EndDialog(dlg, 3);
  }
  return 0;
}

uulogicalkey LogicalKeyOf(pf::WParam vk) {
  switch (vk) {
    case pf::kVkReturn:
    case pf::kVkSpace:
      return kKeyDecide;
    case pf::kVkEscape:
      return kKeyCancel;
    case pf::kVkPrior:
    case pf::kVkUp:
      return kKeyUp;
    case pf::kVkNext:
    case pf::kVkDown:
      return kKeyDown;
    case pf::kVkLeft:
      return kKeyLeft;
    case pf::kVkRight:
      return kKeyRight;
    default:
      return kKeyNone;
  }
}
