// The program's entry and its window thread: start-up, the window procedure, the handshakes with
// the game thread, the switch between window and full screen, and the shutdown sequence.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/uuevent.h"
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

// Runs the program; returns its exit status.
int WinMain();
// WinMain with another start-up step in place of StartUp (tests drive the shell with their own
// game thread this way).
int WinMainWith(int (*startup)());
pf::LResult WndProc(pf::Hwnd hwnd, uint32_t msg, pf::WParam wparam, pf::LParam lparam);
// 0 when ready, else the number of the failed step (1, 3 or 4).
int StartUp();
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

// The logical key (uulogicalkey) of a virtual key, or 0.
int LogicalKeyOf(pf::WParam vk);
