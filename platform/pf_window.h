// The program's one window and its message queue, with the semantics of Win32 USER that the
// shell relies on: messages and virtual keys carry their Win32 numbers, the window procedure runs
// on the window thread (the thread that created the window), and any thread may post.
//
// SDL events become messages: keys (auto-repeat as repeated key-downs; with Alt held, system
// keys), characters, mouse moves and buttons in client coordinates, the wheel (forward positive,
// the delta in the high word of wParam), paint on expose, move, activate and close.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pf {

struct WindowImpl;
// The window; null when there is none. Compared, never dereferenced, outside the window thread.
using Hwnd = WindowImpl*;
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;
using WndProc = LResult (*)(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam);

// Messages.
inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmMove = 0x0003;
inline constexpr uint32_t kWmActivate = 0x0006;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;
inline constexpr uint32_t kWmKeyDown = 0x0100;
inline constexpr uint32_t kWmKeyUp = 0x0101;
inline constexpr uint32_t kWmChar = 0x0102;
inline constexpr uint32_t kWmSysKeyDown = 0x0104;
inline constexpr uint32_t kWmSysKeyUp = 0x0105;
inline constexpr uint32_t kWmInitDialog = 0x0110;
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmMouseMove = 0x0200;
inline constexpr uint32_t kWmLButtonDown = 0x0201;
inline constexpr uint32_t kWmLButtonUp = 0x0202;
inline constexpr uint32_t kWmRButtonDown = 0x0204;
inline constexpr uint32_t kWmRButtonUp = 0x0205;
inline constexpr uint32_t kWmMButtonDown = 0x0207;
inline constexpr uint32_t kWmMButtonUp = 0x0208;
inline constexpr uint32_t kWmMouseWheel = 0x020A;
inline constexpr uint32_t kWmUser = 0x0400;

// WM_ACTIVATE's wParam.
inline constexpr WParam kWaInactive = 0;
inline constexpr WParam kWaActive = 1;
// One notch of the wheel.
inline constexpr int kWheelDelta = 120;
// The EDIT control's notification that ends an entry.
inline constexpr uint32_t kEnMaxText = 0x0501;

// Virtual keys.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;  // Alt
inline constexpr int kVkEscape = 27;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkPrior = 33;
inline constexpr int kVkNext = 34;
inline constexpr int kVkEnd = 35;
inline constexpr int kVkHome = 36;
inline constexpr int kVkLeft = 37;
inline constexpr int kVkUp = 38;
inline constexpr int kVkRight = 39;
inline constexpr int kVkDown = 40;
inline constexpr int kVkInsert = 45;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF3 = 114;
inline constexpr int kVkF4 = 115;
inline constexpr int kVkF9 = 120;
inline constexpr int kVkF12 = 123;

// Window styles: the captioned window and the popup are the two the program switches between.
inline constexpr uint32_t kWsPopup = 0x80000000u;
inline constexpr uint32_t kWsVisible = 0x10000000u;
inline constexpr uint32_t kWsCaption = 0x00C00000u;
inline constexpr uint32_t kWsBorder = 0x00800000u;
inline constexpr uint32_t kWsSysMenu = 0x00080000u;
inline constexpr uint32_t kWsPopupWindow = kWsPopup | kWsBorder | kWsSysMenu;
inline constexpr int kCwUseDefault = INT32_MIN;

constexpr uint32_t LoWord(uintptr_t v) {
  return static_cast<uint32_t>(v & 0xFFFF);
}
constexpr uint32_t HiWord(uintptr_t v) {
  return static_cast<uint32_t>((v >> 16) & 0xFFFF);
}
constexpr WParam MakeWParam(uint32_t lo, uint32_t hi) {
  return static_cast<WParam>((lo & 0xFFFF) | (hi & 0xFFFF) << 16);
}
constexpr LParam MakeLParam(int lo, int hi) {
  return static_cast<LParam>((static_cast<uint32_t>(lo) & 0xFFFF) |
                             (static_cast<uint32_t>(hi) & 0xFFFF) << 16);
}

// Right and bottom exclusive, in screen coordinates unless said otherwise.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The size of the picture the program draws; in full screen it is centred on black when the
// display cannot show exactly this size.
inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

// Creates the window hidden, with a client area of width x height, then calls proc with
// kWmCreate before it returns (start-up runs inside). x may be kCwUseDefault. Null when the
// window cannot be made or proc returned -1. Starts the scripted input of VELL02_INPUT, whose
// ticks count from here.
Hwnd CreateMainWindow(const char* title, WndProc proc, uint32_t style, int x, int y, int width,
                      int height);
bool IsWindow(Hwnd hwnd);
void ShowWindow(Hwnd hwnd);
// Sends kWmDestroy, then the window is gone: later posts to it fail and its events are dropped.
bool DestroyWindow(Hwnd hwnd);

// Any thread: queues the message for the window procedure. False when there is no such window.
bool PostMessage(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam);
// Window thread: calls the window procedure now.
LResult SendMessage(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam);
// What the system does with a message the procedure does not handle: kWmClose destroys the
// window, Alt+F4 closes it.
LResult DefWindowProc(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam);
// Ends RunMessageLoop with the code once the current message is handled.
void PostQuitMessage(int code);
// Dispatches messages until kWmQuit; returns its code. Idles without spinning.
int RunMessageLoop();
// An identifier above 0xC000 for the name, the same for the same name.
uint32_t RegisterWindowMessage(const char* name);

// Paint: an invalid window gets kWmPaint when its queue is empty, or at once by UpdateWindow.
void InvalidateWindow(Hwnd hwnd);
void UpdateWindow(Hwnd hwnd);
// Window thread, right after a change of the window's mode: takes the size and exposure news
// that the change queued and paints at once if it left the window invalid, so the repaint the
// change asks for comes with the change instead of at some later idle moment.
void SettleWindow(Hwnd hwnd);

// kWsCaption gives the window its frame and title bar; without it the window is bare.
void SetWindowStyle(Hwnd hwnd, uint32_t style);
uint32_t GetWindowStyle(Hwnd hwnd);
// Moves the window's outer top-left corner (frame included) to (x, y); the size stays.
void MoveWindowTo(Hwnd hwnd, int x, int y);
// Sizes the window so that its client area is width x height.
void SetClientSize(Hwnd hwnd, int width, int height);
// The client area in screen coordinates (the picture's place in full screen).
WindowRect GetClientRectOnScreen(Hwnd hwnd);
// Window thread: the whole window, frame and title bar included, in screen coordinates.
WindowRect GetWindowRect(Hwnd hwnd);
// Window thread: the frame of a captioned window, as the program's window has it now (0 where
// it has none).
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxDlgFrame = 7;
inline constexpr int kSmCyDlgFrame = 8;
int GetSystemMetrics(int index);
// Whether the window stays above the others.
void SetTopmost(Hwnd hwnd, bool on);
// Full screen at 800x600 where the display can show it, else the desktop's size with the picture
// centred; false when the switch failed (the window keeps its mode).
bool SetFullscreen(Hwnd hwnd, bool on);
bool IsFullscreen(Hwnd hwnd);
// Where the picture's top-left lies inside the window: (0, 0) except in centred full screen.
void GetPictureOrigin(Hwnd hwnd, int* x, int* y);
// Any thread: where the pointer was at the window's last mouse event, in client coordinates (what
// GetCursorPos and ScreenToClient give together); false when there is no window or no mouse event
// has come yet. Taken from the events, so pushed test events move it too.
bool GetCursorClientPos(Hwnd hwnd, int* x, int* y);
// Title text in the system's Big5.
void SetWindowTitle(Hwnd hwnd, const char* text);
std::string GetWindowTitle(Hwnd hwnd);

// Any thread: runs fn on the window thread and waits for it to return. False at once when there
// is no window, the window thread refuses calls (shutdown) or fn cannot be queued; false when fn
// has not started within timeout_ms (it then never runs). Once fn has started, waits for its end.
// On the window thread itself fn runs at once.
bool RunOnWindowThread(Hwnd hwnd, const std::function<void()>& fn, int timeout_ms);
// Window thread: from now on calls fail at once, and the queued ones fail too.
void RefuseWindowCalls(Hwnd hwnd);
// Window thread: runs the calls queued now; for waits that must not hold up presentation.
void ServeWindowCalls();
bool IsWindowThread();

}  // namespace pf
