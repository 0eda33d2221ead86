#include "platform/pf_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/pf_codepage.h"
#include "platform/pf_edit.h"
#include "platform/pf_sync.h"
#include "platform/pf_system.h"
#include "platform/pf_window_internal.h"

namespace pf {

struct WindowImpl {
  SDL_Window* sdl = nullptr;
  uint32_t sdl_id = 0;
  WndProc proc = nullptr;
  uint32_t style = 0;
  std::atomic<bool> dirty{false};
  bool fullscreen = false;
  std::atomic<int> origin_x{0};
  std::atomic<int> origin_y{0};
  std::atomic<LParam> pointer{-1};  // the last mouse event's client point; -1 before any
  std::string title;                // Big5
  Edit* focus = nullptr;
  // Keys pressed while Alt was held: their release is a system key too, whichever of the two
  // keys of a chord (Alt+Enter) is let go first.
  std::bitset<256> system_keys;
  // The picture as last shown, kept in the drawing surface's format: a new or stale drawing
  // surface gets all of it back, whatever part of it the next show brings (only the text
  // entry's field while presentation waits for the entry).
  SDL_Surface* picture = nullptr;
  // The picture's pixels when they are not SDL's own (AllocatePixels), and their size.
  uint8_t* picture_pixels = nullptr;
  size_t picture_bytes = 0;
  // The drawing surface last shown into; a new one (or a stale flag) is cleared black first.
  SDL_Surface* shown_surface = nullptr;
  int shown_w = 0;
  int shown_h = 0;
  std::atomic<bool> surface_stale{true};  // read by presenting threads (PictureCurrent)
};

namespace {

// A function run on the window thread for another thread.
struct Call {
  enum State { kQueued, kRunning, kDone, kRefused };
  const std::function<void()>* fn = nullptr;
  std::function<void()> owned;  // a posted call's function
  uint64_t seq = 0;
  State state = kQueued;  // guarded by WindowState::mu
  Event finished{false};
};

struct WindowState {
  std::mutex mu;  // guards window (for other threads), refusing and calls
  std::unique_ptr<WindowImpl> window;
  bool refusing = true;
  std::deque<std::shared_ptr<Call>> calls;
  uint64_t next_seq = 1;
  std::atomic<std::thread::id> window_thread{};
  std::atomic<bool> quit_posted{false};
  std::atomic<int> quit_code{0};
  std::map<std::string, uint32_t> registered;
  // The loop sleeps in poll on this and the X connection, never in SDL's own wait: that wait
  // pumps SDL several times a turn, and another thread's push wakes it through the X server (a
  // message sent to the window and read back). A push writes here, only while the loop sleeps.
  int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::atomic<bool> sleeping{false};
};

// Never destroyed: an EDIT or a late post may still look at it during static destruction.
WindowState& g = *new WindowState;
Uint32 g_post_event = 0;  // a posted message: code = msg, data1 = wParam, data2 = lParam
// Wakes the loop; data1 holds the number of the call it was pushed for (0: none), and the calls
// up to that number run when it is dispatched, so a call keeps its place among the messages.
Uint32 g_wake_event = 0;

void RegisterUserEvents() {
  if (g_post_event != 0) return;
  Uint32 first = SDL_RegisterEvents(2);
  if (first == static_cast<Uint32>(-1)) return;
  g_post_event = first;
  g_wake_event = first + 1;
}

WindowImpl* Live(Hwnd hwnd) {
  return hwnd != nullptr && g.window.get() == hwnd ? hwnd : nullptr;
}

bool PushWake(uint64_t seq) {
  if (g_wake_event == 0) return false;
  SDL_Event e{};
  e.type = g_wake_event;
  e.user.data1 = reinterpret_cast<void*>(static_cast<uintptr_t>(seq));
  return PushEvent(e);
}

// Numbers the call and queues it with its wake; g.mu held, so the wakes reach the event queue in
// the calls' order.
bool Enqueue(Hwnd hwnd, const std::shared_ptr<Call>& call) {
  if (g.refusing || !Live(hwnd)) return false;
  call->seq = g.next_seq++;
  g.calls.push_back(call);
  if (!PushWake(call->seq)) {
    g.calls.pop_back();
    return false;
  }
  return true;
}

// Runs the queued calls numbered up to seq, oldest first.
void ServeCallsUpTo(uint64_t seq) {
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard<std::mutex> lock(g.mu);
      if (g.calls.empty() || g.calls.front()->seq > seq) return;
      call = g.calls.front();
      g.calls.pop_front();
      call->state = Call::kRunning;
    }
    (*call->fn)();
    {
      std::lock_guard<std::mutex> lock(g.mu);
      call->state = Call::kDone;
    }
    call->finished.Set();
  }
}

void RefuseAll() {
  std::deque<std::shared_ptr<Call>> refused;
  {
    std::lock_guard<std::mutex> lock(g.mu);
    g.refusing = true;
    refused.swap(g.calls);
    for (auto& c : refused) c->state = Call::kRefused;
  }
  for (auto& c : refused) c->finished.Set();
}

// Key messages carry the repeat count 1, the previous key state (bit 30) and the transition
// state (bit 31); bit 29 when Alt is held.
LParam KeyLParam(bool down, bool repeat, bool alt) {
  uint32_t v = 1;
  if (alt) v |= 1u << 29;
  if (repeat || !down) v |= 1u << 30;
  if (!down) v |= 1u << 31;
  return static_cast<LParam>(v);
}

LParam ClientPoint(WindowImpl* w, int x, int y) {
  x = std::clamp(x - w->origin_x.load(), 0, kPictureWidth - 1);
  y = std::clamp(y - w->origin_y.load(), 0, kPictureHeight - 1);
  const LParam point = MakeLParam(x, y);
  w->pointer = point;
  return point;
}

// The window's size as the display has it. SDL takes a full-screen switch as made at once; with
// no window manager on X to carry it out, the window keeps its size.
void RealWindowSize(SDL_Window* sdl, int* width, int* height) {
  SDL_GetWindowSize(sdl, width, height);
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdl, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads the X library itself; its geometry call is taken from there.
  using GetGeometry = int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*,
                              unsigned*, unsigned*);
  static const GetGeometry get_geometry = [] {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
  }();
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (get_geometry && get_geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w,
                                   &h, &border, &depth) != 0) {
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
  }
#endif
}

// Full screen: the picture in the middle of what the window really covers.
void CentrePicture(WindowImpl* w) {
  int width = 0, height = 0;
  RealWindowSize(w->sdl, &width, &height);
  w->origin_x = std::max(0, (width - kPictureWidth) / 2);
  w->origin_y = std::max(0, (height - kPictureHeight) / 2);
}

void DispatchSdlEvent(const SDL_Event& e) {
  WindowImpl* w = g.window.get();
  if (e.type == g_post_event && g_post_event != 0) {
    // Posts to a window that has gone since are dropped, as they are to a destroyed window.
    if (w && e.user.windowID == w->sdl_id) {
      SendMessage(w, static_cast<uint32_t>(e.user.code), reinterpret_cast<WParam>(e.user.data1),
                  reinterpret_cast<LParam>(e.user.data2));
    }
    return;
  }
  if (e.type == g_wake_event && g_wake_event != 0) {
    ServeCallsUpTo(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(e.user.data1)));
    return;
  }
  if (!w) return;
  switch (e.type) {
    case SDL_QUIT:
      SendMessage(w, kWmClose, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          SendMessage(w, kWmClose, 0, 0);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          // A window manager may carry out the full-screen switch after SDL took it as made, and
          // SDL then reports no size change: the expose of the grown window is the news of it.
          if (w->fullscreen && !IsHeadlessVideo()) CentrePicture(w);
          // What the display lost is put back whole by the repaint that follows, even where the
          // picture itself did not change.
          w->surface_stale = true;
          w->dirty = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (w->fullscreen && !IsHeadlessVideo()) CentrePicture(w);
          w->surface_stale = true;
          w->dirty = true;
          break;
        case SDL_WINDOWEVENT_MOVED: {
          WindowRect r = GetClientRectOnScreen(w);
          SendMessage(w, kWmMove, 0, MakeLParam(r.left, r.top));
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SendMessage(w, kWmActivate, kWaActive, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SendMessage(w, kWmActivate, kWaInactive, 0);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = VkFromSdlKey(e.key.keysym.sym);
      if (vk == 0) break;
      bool down = e.type == SDL_KEYDOWN;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (down) {
        w->system_keys[static_cast<size_t>(vk)] = alt;
      } else {
        alt = alt || w->system_keys[static_cast<size_t>(vk)];
        w->system_keys[static_cast<size_t>(vk)] = false;
      }
      LParam lp = KeyLParam(down, e.key.repeat != 0, alt);
      Edit* edit = w->focus;
      if (alt) {
        // System keys reach the window even while the EDIT has the focus (Alt+Enter, Alt+F4).
        SendMessage(w, down ? kWmSysKeyDown : kWmSysKeyUp, static_cast<WParam>(vk), lp);
      } else if (edit && edit->IsVisible()) {
        if (down) edit->OnKeyDown(vk);
      } else {
        SendMessage(w, down ? kWmKeyDown : kWmKeyUp, static_cast<WParam>(vk), lp);
      }
      break;
    }
    case SDL_TEXTINPUT: {
      Edit* edit = w->focus;
      if (edit && edit->IsVisible()) {
        edit->OnTextInput(e.text.text);
      } else {
        // Characters as an ANSI window receives them: Big5 bytes, a lead byte then its trail.
        for (char c : FromUtf8(CodePage::kBig5, e.text.text)) {
          if (!IsWindow(w)) break;
          SendMessage(w, kWmChar, static_cast<uint8_t>(c), 1);
        }
      }
      break;
    }
    case SDL_TEXTEDITING: {
      Edit* edit = w->focus;
      if (edit && edit->IsVisible()) edit->OnComposition(e.edit.text);
      break;
    }
    case SDL_MOUSEMOTION:
      SendMessage(w, kWmMouseMove, 0, ClientPoint(w, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t msg = 0;
      if (e.button.button == SDL_BUTTON_LEFT) msg = down ? kWmLButtonDown : kWmLButtonUp;
      if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? kWmRButtonDown : kWmRButtonUp;
      if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? kWmMButtonDown : kWmMButtonUp;
      if (msg != 0) SendMessage(w, msg, 0, ClientPoint(w, e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      int delta = static_cast<int>(notches * kWheelDelta + (notches < 0 ? -0.5f : 0.5f));
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      if (delta == 0) break;
      delta = std::clamp(delta, -32768, 32767);
      SendMessage(w, kWmMouseWheel, MakeWParam(0, static_cast<uint32_t>(delta)), 0);
      break;
    }
    default:
      break;
  }
}

// Draws the shown EDIT over the picture when it asked to be; true when it did.
bool PaintEdit() {
  WindowImpl* w = g.window.get();
  Edit* edit = w ? w->focus : nullptr;
  if (!edit || !edit->IsVisible() || !edit->IsInvalid()) return false;
  edit->Validate();
  const WindowRect r = edit->Rect();
  ShowOverlay(w, r.left, r.top, r.right - r.left, r.bottom - r.top,
              [edit](Surface& field) { edit->Paint(field); });
  return true;
}

}  // namespace

Hwnd CreateMainWindow(const char* title, WndProc proc, uint32_t style, int x, int y, int width,
                      int height) {
  if (!Init() || !proc) return nullptr;
  RegisterUserEvents();
  if (g.window) return nullptr;  // one window per program
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if ((style & kWsCaption) != kWsCaption) flags |= SDL_WINDOW_BORDERLESS;
  int sx = x == kCwUseDefault ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
  int sy = y == kCwUseDefault ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
  std::string utf8_title = ToUtf8(CodePage::kBig5, title ? title : "");
  SDL_Window* sdl = SDL_CreateWindow(utf8_title.c_str(), sx, sy, width, height, flags);
  if (!sdl) return nullptr;
  auto impl = std::make_unique<WindowImpl>();
  impl->sdl = sdl;
  impl->sdl_id = SDL_GetWindowID(sdl);
  impl->proc = proc;
  impl->style = style;
  impl->title = title ? title : "";
  WindowImpl* w = impl.get();
  {
    std::lock_guard<std::mutex> lock(g.mu);
    g.window = std::move(impl);
    g.refusing = false;
  }
  g.window_thread = std::this_thread::get_id();
  g.quit_posted = false;
  StartInputFeeder(w);
  if (proc(w, kWmCreate, 0, 0) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  return Live(w);
}

bool IsWindow(Hwnd hwnd) {
  return Live(hwnd) != nullptr;
}

void ShowWindow(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  if (!w) return;
  SDL_ShowWindow(w->sdl);
  w->dirty = true;
}

namespace {

// SDL's surface, and its pixels when they are not SDL's own.
void FreeKeptPicture(WindowImpl* w) {
  SDL_FreeSurface(w->picture);
  FreePixels(w->picture_pixels, w->picture_bytes);
  w->picture = nullptr;
  w->picture_pixels = nullptr;
  w->picture_bytes = 0;
}

}  // namespace

bool DestroyWindow(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  if (!w) return false;
  RefuseAll();
  SendMessage(w, kWmDestroy, 0, 0);
  StopInputFeeder();
  if (w->focus) w->focus = nullptr;
  std::unique_ptr<WindowImpl> gone;
  {
    std::lock_guard<std::mutex> lock(g.mu);
    gone = std::move(g.window);
  }
  FreeKeptPicture(gone.get());
  SDL_DestroyWindow(gone->sdl);
  return true;
}

bool PostMessage(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam) {
  std::lock_guard<std::mutex> lock(g.mu);
  if (!Live(hwnd) || g_post_event == 0) return false;
  SDL_Event e{};
  e.type = g_post_event;
  e.user.windowID = hwnd->sdl_id;
  e.user.code = static_cast<Sint32>(msg);
  e.user.data1 = reinterpret_cast<void*>(wparam);
  e.user.data2 = reinterpret_cast<void*>(lparam);
  return PushEvent(e);
}

LResult SendMessage(Hwnd hwnd, uint32_t msg, WParam wparam, LParam lparam) {
  WindowImpl* w = Live(hwnd);
  if (!w) return 0;
  return w->proc(w, msg, wparam, lparam);
}

LResult DefWindowProc(Hwnd hwnd, uint32_t msg, WParam wparam, LParam) {
  WindowImpl* w = Live(hwnd);
  if (!w) return 0;
  if (msg == kWmClose) {
    DestroyWindow(w);
  } else if (msg == kWmSysKeyDown && wparam == static_cast<WParam>(kVkF4)) {
    SendMessage(w, kWmClose, 0, 0);
  } else if (msg == kWmPaint) {
    w->dirty = false;
  }
  return 0;
}

void PostQuitMessage(int code) {
  g.quit_code = code;
  g.quit_posted = true;
  if (!IsWindowThread()) PushWake(0);
}

bool PushEvent(SDL_Event& e) {
  if (SDL_PushEvent(&e) != 1) return false;
  // The loop marks itself sleeping before its last look at the queue: either it sees this event
  // there or the mark is seen here.
  if (g.sleeping.exchange(false)) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(g.wake_fd, &one, sizeof one);
  }
  return true;
}

namespace {

// The X connection's descriptor, -1 without one (headless).
int XConnection(WindowImpl* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (w && SDL_GetWindowWMInfo(w->sdl, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)w;
  return -1;
}

// Sleeps until a push, X traffic or the time-out; true when SDL must pump (X traffic or the
// time-out: SDL's periodic work, such as a focus change it holds back, happens in the pump).
bool SleepForEvents(int x_fd, int timeout_ms) {
  pollfd fds[2] = {{g.wake_fd, POLLIN, 0}, {x_fd, POLLIN, 0}};
  g.sleeping = true;
  int ready = 1;
  if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
    ready = poll(fds, x_fd >= 0 ? 2 : 1, timeout_ms);
  g.sleeping = false;
  if (fds[0].revents != 0) {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(g.wake_fd, &count, sizeof count);
  }
  return ready <= 0 || fds[1].revents != 0 || x_fd < 0;
}

}  // namespace

int RunMessageLoop() {
  // SDL is pumped only when the X connection may hold news: after X traffic, after the loop's own
  // calls (a present's round trip may read events off the connection into Xlib's queue, where
  // poll cannot see them), and on the time-out. A push alone needs no pump: it is queued.
  bool pumped = false;
  for (;;) {
    if (g.quit_posted.exchange(false)) return g.quit_code.load();
    SDL_Event e;
    WindowImpl* w = g.window.get();
    if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      DispatchSdlEvent(e);
      pumped = false;
    } else if (w && w->dirty.exchange(false)) {
      SendMessage(w, kWmPaint, 0, 0);
      pumped = false;
    } else if (!pumped) {
      SDL_PumpEvents();
      pumped = true;
    } else {
      pumped = !SleepForEvents(XConnection(w), 500);
    }
    // The EDIT marks itself changed; whatever changed it, each change is shown before the next
    // event, which might otherwise hide it.
    if (PaintEdit()) pumped = false;
  }
}

uint32_t RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lock(g.mu);
  auto it = g.registered.find(name);
  if (it != g.registered.end()) return it->second;
  uint32_t id = 0xC000u + static_cast<uint32_t>(g.registered.size());
  g.registered.emplace(name, id);
  return id;
}

void InvalidateWindow(Hwnd hwnd) {
  if (WindowImpl* w = Live(hwnd)) w->dirty = true;
}

void UpdateWindow(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  if (w && w->dirty.exchange(false)) SendMessage(w, kWmPaint, 0, 0);
}

void SettleWindow(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  if (!w || !IsWindowThread()) return;
  SDL_PumpEvents();
  // Only the news that merely marks the window is taken out of turn; the rest (a close above
  // all) goes back to wait until the handler that made the change has returned.
  std::vector<SDL_Event> later;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
    const uint8_t what = e.window.event;
    if (what == SDL_WINDOWEVENT_SHOWN || what == SDL_WINDOWEVENT_EXPOSED ||
        what == SDL_WINDOWEVENT_SIZE_CHANGED) {
      DispatchSdlEvent(e);
    } else {
      later.push_back(e);
    }
  }
  for (SDL_Event& l : later) SDL_PeepEvents(&l, 1, SDL_ADDEVENT, 0, 0);
  UpdateWindow(hwnd);
}

void SetWindowStyle(Hwnd hwnd, uint32_t style) {
  WindowImpl* w = Live(hwnd);
  if (!w) return;
  w->style = style;
  SDL_SetWindowBordered(w->sdl, (style & kWsCaption) == kWsCaption ? SDL_TRUE : SDL_FALSE);
}

uint32_t GetWindowStyle(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  return w ? w->style : 0;
}

void MoveWindowTo(Hwnd hwnd, int x, int y) {
  WindowImpl* w = Live(hwnd);
  if (!w || w->fullscreen) return;
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(w->sdl, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  SDL_SetWindowPosition(w->sdl, x + left, y + top);
}

void SetClientSize(Hwnd hwnd, int width, int height) {
  WindowImpl* w = Live(hwnd);
  if (!w || w->fullscreen) return;
  SDL_SetWindowSize(w->sdl, width, height);
  w->surface_stale = true;
}

WindowRect GetClientRectOnScreen(Hwnd hwnd) {
  WindowRect r;
  WindowImpl* w = Live(hwnd);
  if (!w) return r;
  if (w->fullscreen) {
    SDL_Rect bounds{0, 0, 0, 0};
    int display = SDL_GetWindowDisplayIndex(w->sdl);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) bounds = SDL_Rect{0, 0, 0, 0};
    r.left = bounds.x + w->origin_x.load();
    r.top = bounds.y + w->origin_y.load();
    r.right = r.left + kPictureWidth;
    r.bottom = r.top + kPictureHeight;
    return r;
  }
  int x = 0, y = 0, cw = 0, ch = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &cw, &ch);
  r.left = x;
  r.top = y;
  r.right = x + cw;
  r.bottom = y + ch;
  return r;
}

namespace {

// The frame around the client area: left, top (title bar included), right and bottom.
void FrameSizes(WindowImpl* w, int* left, int* top, int* right, int* bottom) {
  *left = *top = *right = *bottom = 0;
  if (!w || w->fullscreen) return;
  if (SDL_GetWindowBordersSize(w->sdl, top, left, bottom, right) != 0) {
    *left = *top = *right = *bottom = 0;
  }
}

}  // namespace

WindowRect GetWindowRect(Hwnd hwnd) {
  WindowRect r = GetClientRectOnScreen(hwnd);
  int left = 0, top = 0, right = 0, bottom = 0;
  FrameSizes(Live(hwnd), &left, &top, &right, &bottom);
  return WindowRect{r.left - left, r.top - top, r.right + right, r.bottom + bottom};
}

int GetSystemMetrics(int index) {
  int left = 0, top = 0, right = 0, bottom = 0;
  FrameSizes(g.window.get(), &left, &top, &right, &bottom);
  switch (index) {
    case kSmCxDlgFrame:
      return left;
    case kSmCyDlgFrame:
      return bottom;
    case kSmCyCaption:
      return top - bottom;
    default:
      return 0;
  }
}

void SetTopmost(Hwnd hwnd, bool on) {
  if (WindowImpl* w = Live(hwnd)) SDL_SetWindowAlwaysOnTop(w->sdl, on ? SDL_TRUE : SDL_FALSE);
}

bool SetFullscreen(Hwnd hwnd, bool on) {
  WindowImpl* w = Live(hwnd);
  if (!w) return false;
  w->surface_stale = true;
  if (!on) {
    if (w->fullscreen && SDL_SetWindowFullscreen(w->sdl, 0) != 0 && !IsHeadlessVideo()) {
      return false;
    }
    w->fullscreen = false;
    w->origin_x = 0;
    w->origin_y = 0;
    SDL_SetWindowSize(w->sdl, kPictureWidth, kPictureHeight);
    // The frame asked for while full screen, which SDL leaves alone until now.
    SetWindowStyle(w, w->style);
    return true;
  }
  int ox = 0, oy = 0;
  if (IsHeadlessVideo()) {
    // No display to switch: the virtual desktop decides where the picture would sit.
    Desktop d = GetDesktop();
    ox = std::max(0, (d.width - kPictureWidth) / 2);
    oy = std::max(0, (d.height - kPictureHeight) / 2);
    SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    int display = std::max(0, SDL_GetWindowDisplayIndex(w->sdl));
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, kPictureWidth, kPictureHeight, 0, nullptr};
    SDL_DisplayMode got;
    bool exact = SDL_GetClosestDisplayMode(display, &want, &got) != nullptr &&
                 got.w == kPictureWidth && got.h == kPictureHeight &&
                 SDL_SetWindowDisplayMode(w->sdl, &got) == 0 &&
                 SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN) == 0;
    if (!exact && SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      return false;
    }
  }
  w->fullscreen = true;
  w->origin_x = ox;
  w->origin_y = oy;
  // The window's own size, not the desktop's; a window manager's resize comes back as a size
  // change, which centres again.
  if (!IsHeadlessVideo()) CentrePicture(w);
  return true;
}

bool IsFullscreen(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  return w && w->fullscreen;
}

void GetPictureOrigin(Hwnd hwnd, int* x, int* y) {
  WindowImpl* w = Live(hwnd);
  if (x) *x = w ? w->origin_x.load() : 0;
  if (y) *y = w ? w->origin_y.load() : 0;
}

void SetWindowTitle(Hwnd hwnd, const char* text) {
  WindowImpl* w = Live(hwnd);
  if (!w) return;
  w->title = text ? text : "";
  SDL_SetWindowTitle(w->sdl, ToUtf8(CodePage::kBig5, w->title).c_str());
}

std::string GetWindowTitle(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  return w ? w->title : std::string();
}

namespace {

Uint32 SdlFormatOf(const PixelFormat& f) {
  switch (f.bits) {
    case 8:
      return SDL_PIXELFORMAT_INDEX8;
    case 16:
      return SDL_MasksToPixelFormatEnum(16, f.r_mask, f.g_mask, f.b_mask, 0);
    case 24:
      return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
    case 32:
      return SDL_PIXELFORMAT_RGB888;  // bytes blue, green, red, unused
    default:
      return SDL_PIXELFORMAT_UNKNOWN;
  }
}

// The kept picture in the screen's format, converted when the format changed; null when it
// cannot be made.
SDL_Surface* KeptPicture(WindowImpl* w, const SDL_Surface* screen) {
  if (w->picture && w->picture->format->format == screen->format->format) return w->picture;
  SDL_Surface* made = nullptr;
  uint8_t* pixels = nullptr;
  size_t bytes = 0;
  if (w->picture) {
    made = SDL_ConvertSurface(w->picture, screen->format, 0);
  } else {
    // A black picture in memory whose first fill costs few page faults.
    const int pitch = kPictureWidth * screen->format->BytesPerPixel;
    bytes = static_cast<size_t>(pitch) * kPictureHeight;
    pixels = AllocatePixels(bytes, true);
    made = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, kPictureWidth, kPictureHeight,
                                                       screen->format->BitsPerPixel, pitch,
                                                       screen->format->format)
                  : nullptr;
    if (!made) FreePixels(pixels, bytes);
  }
  if (!made) return nullptr;
  // An indexed screen's colours, so that the copy to it maps nothing.
  if (screen->format->palette) SDL_SetSurfacePalette(made, screen->format->palette);
  SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
  FreeKeptPicture(w);
  w->picture = made;
  w->picture_pixels = pixels;
  w->picture_bytes = bytes;
  return made;
}

// Copies the from rectangle of one surface to (x, y) of another, cut to both; *to becomes the
// rectangle written. Between surfaces of one format (the window's kept picture and its screen
// on a true-colour display) it copies rows as they are, which is what SDL's blit does there,
// only faster; else SDL's blit converts. False when the blit fails.
bool CopyPixels(SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, SDL_Rect* to) {
  if (src->format->format != dst->format->format || src->format->palette || dst->format->palette ||
      SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst)) {
    SDL_Rect cut = from;
    return SDL_BlitSurface(src, &cut, dst, to) == 0;
  }
  // Cut to the source, then to the destination, as SDL's blit does.
  int sx = from.x, sy = from.y, w = from.w, h = from.h, dx = to->x, dy = to->y;
  if (sx < 0) {
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  w = std::min(w, src->w - sx);
  h = std::min(h, src->h - sy);
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  w = std::min(w, dst->w - dx);
  h = std::min(h, dst->h - dy);
  if (w <= 0 || h <= 0) {
    *to = SDL_Rect{dx, dy, 0, 0};
    return true;
  }
  const int bpp = src->format->BytesPerPixel;
  const auto* s = static_cast<const uint8_t*>(src->pixels) + static_cast<size_t>(sy) * src->pitch +
                  static_cast<size_t>(sx) * bpp;
  auto* d = static_cast<uint8_t*>(dst->pixels) + static_cast<size_t>(dy) * dst->pitch +
            static_cast<size_t>(dx) * bpp;
  for (int row = 0; row < h; ++row) {
    std::memcpy(d + static_cast<size_t>(row) * dst->pitch,
                s + static_cast<size_t>(row) * src->pitch, static_cast<size_t>(w) * bpp);
  }
  *to = SDL_Rect{dx, dy, w, h};
  return true;
}

}  // namespace

bool ShowPicture(Hwnd hwnd, const SurfaceDesc& pixels, const Palette& palette, const Rect& src,
                 int x, int y, bool unchanged, const Rect* part) {
  WindowImpl* w = Live(hwnd);
  if (!w || !IsWindowThread() || !pixels.bits) return false;
  Uint32 format = SdlFormatOf(pixels.format);
  if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
  // Without a display no one sees the window's surface: what a headless run shows is kept apart
  // (GetShownPicture, VELL02_CAPTURE), so copying the picture there would only cost time.
  if (IsHeadlessVideo()) {
    w->surface_stale = false;
    return true;
  }
  // The window's surface may have another format than the picture: the blit converts.
  SDL_Surface* screen = SDL_GetWindowSurface(w->sdl);
  if (!screen) return false;
  const bool fresh = w->surface_stale || screen != w->shown_surface || screen->w != w->shown_w ||
                     screen->h != w->shown_h;
  // A still screen costs no conversion or upload; exposes come back as repaints, which redraw.
  if (unchanged && !fresh) return true;
  SDL_Surface* kept = KeptPicture(w, screen);
  if (!kept) return false;
  bool ok = true;
  SDL_Rect at{0, 0, 0, 0};  // what changed of the picture
  if (!unchanged) {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(pixels.bits, pixels.width, pixels.height,
                                                          pixels.format.bits, pixels.pitch, format);
    if (!pic) return false;
    if (pixels.format.bits == 8 && pic->format->palette) {
      SDL_Color colours[256];
      for (int i = 0; i < 256; ++i) {
        colours[i] = SDL_Color{palette[i].red, palette[i].green, palette[i].blue, 255};
      }
      SDL_SetPaletteColors(pic->format->palette, colours, 0, 256);
    }
    SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_NONE);
    // Only the changed part is taken, unless the picture was not kept before.
    const Rect only = part && !fresh ? Intersect(*part, src) : src;
    if (!only.Empty()) {
      SDL_Rect from{only.left, only.top, only.right - only.left, only.bottom - only.top};
      at = SDL_Rect{x + only.left - src.left, y + only.top - src.top, from.w, from.h};
      ok = CopyPixels(pic, from, kept, &at);  // at: cut to the picture
    }
    SDL_FreeSurface(pic);
  }
  // Same format: the copy to the screen is a plain one.
  const int ox = w->origin_x.load(), oy = w->origin_y.load();
  if (fresh) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_Rect to{ox, oy, kPictureWidth, kPictureHeight};
    CopyPixels(kept, SDL_Rect{0, 0, kPictureWidth, kPictureHeight}, screen, &to);
    SDL_UpdateWindowSurface(w->sdl);
  } else if (ok && at.w > 0 && at.h > 0) {
    SDL_Rect to{at.x + ox, at.y + oy, at.w, at.h};
    CopyPixels(kept, at, screen, &to);
    if (to.w > 0 && to.h > 0) SDL_UpdateWindowSurfaceRects(w->sdl, &to, 1);
  }
  w->shown_surface = screen;
  w->shown_w = screen->w;
  w->shown_h = screen->h;
  w->surface_stale = false;
  return ok;
}

bool PictureCurrent(Hwnd hwnd) {
  std::lock_guard<std::mutex> lock(g.mu);
  WindowImpl* w = Live(hwnd);
  return w && !w->surface_stale.load();
}

bool RunOnWindowThread(Hwnd hwnd, const std::function<void()>& fn, int timeout_ms) {
  if (IsWindowThread()) {
    if (!IsWindow(hwnd)) return false;
    fn();
    return true;
  }
  auto call = std::make_shared<Call>();
  call->fn = &fn;
  {
    std::lock_guard<std::mutex> lock(g.mu);
    if (!Enqueue(hwnd, call)) return false;
  }
  if (!call->finished.Wait(timeout_ms)) {
    std::lock_guard<std::mutex> lock(g.mu);
    auto it = std::find(g.calls.begin(), g.calls.end(), call);
    if (it != g.calls.end()) {  // never started: it will not run now
      g.calls.erase(it);
      return false;
    }
    // Started: fn may use the caller's data, so its end must be awaited.
  } else {
    std::lock_guard<std::mutex> lock(g.mu);
    return call->state == Call::kDone;
  }
  call->finished.Wait(kInfinite);
  std::lock_guard<std::mutex> lock(g.mu);
  return call->state == Call::kDone;
}

bool PostWindowCall(Hwnd hwnd, std::function<void()> fn) {
  auto call = std::make_shared<Call>();
  call->owned = std::move(fn);
  call->fn = &call->owned;
  std::lock_guard<std::mutex> lock(g.mu);
  return Enqueue(hwnd, call);
}

void RefuseWindowCalls(Hwnd hwnd) {
  if (Live(hwnd)) RefuseAll();
}

void ServeWindowCalls() {
  if (IsWindowThread()) ServeCallsUpTo(UINT64_MAX);
}

bool IsWindowThread() {
  return g.window_thread.load() == std::this_thread::get_id();
}

Hwnd MainWindow() {
  std::lock_guard<std::mutex> lock(g.mu);
  return g.window.get();
}

SDL_Window* SdlWindowOf(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  return w ? w->sdl : nullptr;
}

void SetFocusEdit(Hwnd hwnd, Edit* edit) {
  if (WindowImpl* w = Live(hwnd)) w->focus = edit;
}

Edit* FocusEdit(Hwnd hwnd) {
  WindowImpl* w = Live(hwnd);
  return w ? w->focus : nullptr;
}

void ForgetEdit(Edit* edit) {
  WindowImpl* w = g.window.get();
  if (w && w->focus == edit) w->focus = nullptr;
}

bool GetCursorClientPos(Hwnd hwnd, int* x, int* y) {
  std::lock_guard<std::mutex> lock(g.mu);
  WindowImpl* w = Live(hwnd);
  const LParam point = w ? w->pointer.load() : -1;
  if (point < 0) return false;
  *x = static_cast<int>(LoWord(static_cast<uintptr_t>(point)));
  *y = static_cast<int>(HiWord(static_cast<uintptr_t>(point)));
  return true;
}

bool WindowInputTarget(Hwnd hwnd, uint32_t* id, int* origin_x, int* origin_y) {
  std::lock_guard<std::mutex> lock(g.mu);
  WindowImpl* w = Live(hwnd);
  if (!w) return false;
  *id = w->sdl_id;
  *origin_x = w->origin_x.load();
  *origin_y = w->origin_y.load();
  return true;
}

namespace {

struct KeyPair {
  int vk;
  SDL_Keycode key;
};

constexpr KeyPair kKeys[] = {
    {kVkBack, SDLK_BACKSPACE},  {kVkTab, SDLK_TAB},       {kVkReturn, SDLK_RETURN},
    {kVkReturn, SDLK_KP_ENTER}, {kVkShift, SDLK_LSHIFT},  {kVkShift, SDLK_RSHIFT},
    {kVkControl, SDLK_LCTRL},   {kVkControl, SDLK_RCTRL}, {kVkMenu, SDLK_LALT},
    {kVkMenu, SDLK_RALT},       {kVkEscape, SDLK_ESCAPE}, {kVkSpace, SDLK_SPACE},
    {kVkPrior, SDLK_PAGEUP},    {kVkNext, SDLK_PAGEDOWN}, {kVkEnd, SDLK_END},
    {kVkHome, SDLK_HOME},       {kVkLeft, SDLK_LEFT},     {kVkUp, SDLK_UP},
    {kVkRight, SDLK_RIGHT},     {kVkDown, SDLK_DOWN},     {kVkInsert, SDLK_INSERT},
    {kVkDelete, SDLK_DELETE},
};

}  // namespace

int VkFromSdlKey(int32_t key) {
  for (const KeyPair& p : kKeys) {
    if (p.key == key) return p.vk;
  }
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + (key - SDLK_F1);
  return 0;
}

int32_t SdlKeyFromVk(int vk) {
  for (const KeyPair& p : kKeys) {
    if (p.vk == vk) return p.key;
  }
  if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
  if (vk >= kVkF1 && vk <= kVkF12) return SDLK_F1 + (vk - kVkF1);
  return 0;
}

}  // namespace pf
