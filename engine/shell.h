// The engine's shell on the window thread: the window and its procedure, the engine's start-up,
// the handshakes with the game thread, the switch between window and full screen, and the
// shutdown sequence. The program's own start-up (what the game loads, the game thread's job) is
// in app/startup.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/uuevent.h"
#include "engine/uulogicalkey.h"
#include "engine/uurect.h"
#include "platform/pf_dialog.h"
#include "platform/pf_window.h"

// Private window messages.
inline constexpr uint32_t UM_QUIT = pf::kWmUser + 5;  // 1029
inline constexpr uint32_t UM_TOGGLESCREEN = pf::kWmUser + 6;
inline constexpr uint32_t UM_INPUTDLG = pf::kWmUser + 7;
inline constexpr uint32_t UM_KEYINSHOW = pf::kWmUser + 8;
inline constexpr uint32_t UM_NOP = pf::kWmUser + 9;
inline constexpr uint32_t UM_DISCDLG = pf::kWmUser + 10;  // 1034

// Resources.
inline constexpr int kIdsTitle = 103;
inline constexpr int kIdsClassName = 109;
inline constexpr int kIdIcon = 107;
inline constexpr int kIdCursor = 141;
inline constexpr int kIdDiscDialog = 103;
inline constexpr int kIdInputDialog = 136;
inline constexpr int kIdKeyinEdit = 302;
inline constexpr int kIdDiscPromptText = 1005;
inline constexpr char kTitleText[] = "Quillmere";

// The handshake events (auto-reset, created signalled).
extern uuevent evRepaint;        // window -> game: repaint the whole screen
extern uuevent evKeyinPainted;   // game -> window: repainted during text entry
extern uuevent evScreenBaton;    // the token that keeps a mode switch between two frames
extern uuevent evKeyinEntered;   // window -> game: the EDIT reported its text
extern uuevent evDiscDlgClosed;  // window -> game: the disc prompt was answered
extern uuevent evInputDlgClosed;

// Runs the window with startup as the step at its creation (0 when ready, else the failed step's
// number); returns the exit status. The program passes its own start-up; tests drive the shell
// with their own game thread this way.
int WinMainWith(int (*startup)());
pf::LResult WndProc(pf::Hwnd hwnd, uint32_t msg, pf::WParam wparam, pf::LParam lparam);
// The engine's part of start-up: the random seed, the settings, the input, the display and the
// bitmaps' shared state. 0, or the failed step (1 the display, 3 the bitmaps).
int StartEngine();
// The end of start-up: the switch to the starting screen mode, the workers (game is the game
// worker's job), the timer, and the game's first run. 0, or 1 when a worker or the timer failed.
int StartGame(void (*game)());

// What the window asks of the program above the engine. The program registers it once, before
// the shell runs; a member left null answers 0 or does nothing.
struct shellprogram {
  // At shutdown, once the workers have stopped: releases what the program's start-up loaded.
  void (*release)();
  // 1 while the game's modules are loaded: the text-entry EDIT may then take the focus back.
  int (*modules_ready)();
  // 1 while the text-entry screen is open: the menu bar's screen switch is refused then.
  int (*text_entry_open)();
  // The script file being run, for the debug title.
  void (*copy_script_name)(char* out, int32_t size);
};
// Null: none.
void RegisterShellProgram(const shellprogram* program);
// The main window (null before it exists).
pf::Hwnd MainWindow();

// Any thread.
void PostQuit();
// Set once the window is gone. Read once per script line, so inline.
extern std::atomic<int> g_shutdown_done;
inline int IsShuttingDown() {
  return g_shutdown_done.load();
}
// The program will end with status 1 (start-up failed, or an error box was answered Abort).
void SetExitFailure();
// An error box answered Abort: status 1, the quit posted, and the script loop stops before its
// next line. Any thread; it holds until the shell runs again.
void AbortRun();
int IsRunAborted();
void PostToggleScreen();

// Game thread: waits until the voice data can be opened or the player gives up.
void CheckVoiceDisc();
// Game thread: the text-entry handshake.
void KeyinStart();
int KeyinIsActive();
// 1 when a text was taken (it is then in "keyin.word" and KeyinText).
int KeyinPoll();
void KeyinMove(const uupoint& p);
// The text the EDIT last reported (Big5, at most 79 bytes).
const char* KeyinText();

// Window thread.
void ToggleScreenMode();
// 1 in full screen, 0 in a window.
int IsFullScreenMode();
intptr_t DiscDlgProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam lparam);

// The logical key of a virtual key, or kKeyNone: the one place a number becomes a key.
uulogicalkey LogicalKeyOf(pf::WParam vk);
