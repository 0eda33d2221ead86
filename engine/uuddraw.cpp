/*
 * Owns the DirectDraw object and the screen surfaces, shows the back buffer and converts colours
 * to surface pixels. Init and SwitchMode both build the screen through CreateMode, either as a
 * flipping primary with an attached back buffer or as a front surface with a clipper and a
 * separate back surface. Drawing goes to Back(), and Present flips it or stretches it into the
 * window. The display lock covers the screen surfaces and is not recursive, so a method that holds
 * it must not call one that takes it. The client rectangle and the palette have their own mutexes.
 */
#include "engine/uuddraw.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "engine/errorbox.h"
#include "platform/pf_system.h"

uuddraw g_uuddraw;

namespace {

#define CANNOT_RUN "\x82\xaa\x8e\xc0\x8ds\x82\xc5\x82\xab\x82\xc8\x82\xa2"  // が実行できない
constexpr char kDirectDrawCreate[] = "DirectDrawCreate" CANNOT_RUN;
constexpr char kSetCooperativeLevel[] = "SetCooperativeLevel" CANNOT_RUN;
constexpr char kSetDisplayMode[] = "SetDisplayMode" CANNOT_RUN;
constexpr char kCreateSurface01[] = "CreateSurface01()" CANNOT_RUN;
constexpr char kCreatePrimary[] = "CreateSurface( &ddsd, &lpDDSPrimary, NULL )" CANNOT_RUN;
constexpr char kGetAttachedSurface[] = "GetAttachedSurface( &ddscaps, &lpDDSBack )" CANNOT_RUN;
constexpr char kCreateFront[] = "CreateSurface( &ddsd, &lpDDSFrontOld, NULL )" CANNOT_RUN;
constexpr char kCreateBack[] =
    "CreateSurface02( WindowVramWidth(), WindowVramHeight(), FALSE )" CANNOT_RUN;
constexpr char kCreateClipper[] = "CreateClipper( 0, &lpDDClipper, NULL )" CANNOT_RUN;
constexpr char kClipperSetHWnd[] = "lpDDClipper->SetHWnd( 0, hWndDD )" CANNOT_RUN;
constexpr char kFrontSetClipper[] = "SetHWnd( 0, hWndDD )" CANNOT_RUN;
#undef CANNOT_RUN

pf::Rect ToRect(const uurect& r) {
  return pf::Rect{r.left, r.top, r.right, r.bottom};
}

// The channel's 8 bits as n bits: the top bits when narrower, zeros below when wider.
uint32_t ChannelBits(uint32_t c8, int n) {
  if (n <= 0) return 0;
  // Five bits turn 0xFF into 0xFF >> 3 = 31; ten bits turn it into 0xFF << 2 = 0x3FC.
  return n <= 8 ? c8 >> (8 - n) : c8 << std::min(n - 8, 24);
}

struct MaskShift {
  uint32_t low_mask = 0;  // the mask moved down to bit 0
  int shift = 0;
  int bits = 0;  // consecutive ones from the lowest
};

// Mask 0x07E0 gives shift 5, low_mask 0x3F and 6 bits. A zero mask returns early, because
// countr_zero would give 32 and shifting a 32-bit value by that much is undefined.
MaskShift GetMaskShifts(uint32_t mask) {
  MaskShift m;
  if (mask == 0) return m;
  m.shift = std::countr_zero(mask);
  m.low_mask = mask >> m.shift;
  m.bits = std::countr_one(m.low_mask);
  return m;
}

}  // namespace

int GetScreenDepth() {
  return pf::GetDesktop().depth;
}

// Other threads sleep until the lock is free and no window thread is waiting, so the window thread
// goes first. The window thread never just sleeps: the holder may itself be waiting for a window
// call that only this thread can serve, and a plain wait would then block both.
void uuddraw::DisplayLock::lock() {
  std::unique_lock<std::mutex> l(mu_);
  if (!pf::IsWindowThread()) {
    cv_.wait(l, [this] { return !held_ && window_waiting_ == 0; });
    held_ = true;
    return;
  }
  // A presenting game thread holds the lock until this thread has shown its picture.
  ++window_waiting_;
  while (held_) {
    // The mutex is dropped while calls are served, since the holder needs it in unlock() to clear
    // held_.
    l.unlock();
    pf::ServeWindowCalls();
    l.lock();
    // The short timeout matters because unlock() is what signals cv_; a window call that arrives
    // meanwhile is picked up on the next turn of the loop.
    cv_.wait_for(l, std::chrono::microseconds(500), [this] { return !held_; });
  }
  --window_waiting_;
  held_ = true;
}

void uuddraw::DisplayLock::unlock() {
  {
    std::lock_guard<std::mutex> l(mu_);
    held_ = false;
  }
  // Waiters have different conditions, so all are woken: a single wake could go to a thread that
  // must still give way to the window thread.
  cv_.notify_all();
}

// The lock is held for as long as the returned object lives; callers that show messages end its
// scope first.
uuddraw::Lock uuddraw::LockDisplay() {
  return Lock(display_lock_);
}

// Called after the display lock has been dropped, so an open message box does not keep other
// threads from the display. This is why failures are collected instead of shown where they happen.
void uuddraw::Report(const Failures& failures) {
  for (int i = 0; i < failures.n; ++i) ErrorBox(failures.text[i]);
}

int uuddraw::Init(pf::Hwnd window, int full_screen) {
  Failures failures;
  int result = 1;
  {
    Lock lock = LockDisplay();
    // Surfaces go before the DirectDraw object that made them, and the display mode is restored
    // while that object still exists.
    ReleaseScreen();
    if (lpDirectDraw2) lpDirectDraw2->RestoreDisplayMode();
    lpDirectDraw2.reset();
    hWndDD = window;
    full_screen_ = full_screen != 0 ? 1 : 0;
    suspended_ = 0;
    {
      std::lock_guard<std::mutex> rect_lock(rect_mu_);
      const pf::WindowRect r = pf::GetClientRectOnScreen(window);
      client_rect_ = uurect{r.left, r.top, r.right, r.bottom};
    }
    lpDirectDraw2 = pf::DirectDraw::Create();
    if (!lpDirectDraw2) {
      failures.Add(kDirectDrawCreate);
    } else if (CreateMode(failures) == 0) {
      ready_ = 1;
      result = 0;
    }
  }
  Report(failures);
  return result;
}

// Cooperative level, display mode or window placement, and the screen surfaces.
int uuddraw::CreateMode(Failures& failures) {
  const bool full = full_screen_.load() != 0;
  const uint32_t level =
      full ? pf::kDdsclExclusive | pf::kDdsclFullscreen | pf::kDdsclAllowReboot : pf::kDdsclNormal;
  // The cooperative level has to be set before the display mode, which DirectDraw changes only for
  // an exclusive owner. Each failure path restores the mode, so a failed attempt does not leave
  // the desktop at 800 x 600.
  if (lpDirectDraw2->SetCooperativeLevel(hWndDD, level) != pf::kDdOk) {
    lpDirectDraw2->RestoreDisplayMode();
    failures.Add(kSetCooperativeLevel);
    return 1;
  }
  if (full) {
    // The desktop's present colour depth is kept; only the resolution is asked for.
    if (lpDirectDraw2->SetDisplayMode(WindowVramWidth, WindowVramHeight, GetScreenDepth()) !=
        pf::kDdOk) {
      lpDirectDraw2->RestoreDisplayMode();
      failures.Add(kSetDisplayMode);
      return 1;
    }
  } else {
    PlaceWindow();
  }
  // CreateSurface01 has already added the message for the step that failed, so the user sees that
  // one first and then this one.
  if (CreateSurface01(failures) != 0) {
    lpDirectDraw2->RestoreDisplayMode();
    failures.Add(kCreateSurface01);
    return 1;
  }
  return 0;
}

// A client area of 800 x 600, not above other windows, and not left of or above the work area.
void uuddraw::PlaceWindow() {
  pf::SetClientSize(hWndDD, WindowVramWidth, WindowVramHeight);
  pf::SetTopmost(hWndDD, false);
  const pf::WindowRect r = pf::GetWindowRect(hWndDD);
  const pf::Desktop d = pf::GetDesktop();
  if (r.left < d.work_left || r.top < d.work_top) MoveWindowInWorkArea(r.left, r.top);
}

void uuddraw::MoveWindowInWorkArea(int x, int y) {
  const pf::Desktop d = pf::GetDesktop();
  // Only the left and top edges are held: x = -20 with a work area from 0 moves to 0, while a
  // window hanging over the right or bottom edge stays as it is.
  pf::MoveWindowTo(hWndDD, std::max(x, d.work_left), std::max(y, d.work_top));
}

int uuddraw::CreateSurface01(Failures& failures) {
  if (full_screen_.load()) {
    if (lpDirectDraw2->CreatePrimarySurface(1, &lpDDSPrimary) != pf::kDdOk) {
      failures.Add(kCreatePrimary);
      return 1;
    }
    // The attached buffer belongs to the primary, so lpDDSBack is only a borrowed pointer here.
    lpDDSBack = lpDDSPrimary->GetAttachedSurface();
    if (!lpDDSBack) {
      failures.Add(kGetAttachedSurface);
      return 1;
    }
    return 0;
  }
  if (lpDirectDraw2->CreatePrimarySurface(0, &lpDDSFront) != pf::kDdOk) {
    failures.Add(kCreateFront);
    return 1;
  }
  // What CreateSurface02(WindowVramWidth, WindowVramHeight, 1) would make; Back() makes it.
  if (!lpDirectDraw2 ||
      lpDirectDraw2->CheckSurface(WindowVramWidth, WindowVramHeight,
                                  pf::kDdsCapsOffscreenPlain | pf::kDdsCapsSystemMemory,
                                  &window_back_format_) != pf::kDdOk) {
    failures.Add(kCreateBack);
    return 1;
  }
  // Set only after CheckSurface has filled window_back_format_, which Back() needs to make the
  // surface later.
  window_back_pending_ = true;
  if (lpDirectDraw2->CreateClipper(&lpDDClipper) != pf::kDdOk) {
    failures.Add(kCreateClipper);
    return 1;
  }
  if (lpDDClipper->SetHWnd(hWndDD) != pf::kDdOk) {
    failures.Add(kClipperSetHWnd);
    return 1;
  }
  if (lpDDSFront->SetClipper(lpDDClipper.get()) != pf::kDdOk) {
    failures.Add(kFrontSetClipper);
    return 1;
  }
  return 0;
}

// Returns the surface to draw on, making the windowed one on first use; call it with the display
// lock held. The pending flag is cleared before the attempt, so a failed creation is not repeated
// and later calls return null until the screen is built again. Callers must therefore test the
// result or pass it to something that accepts null.
pf::Surface* uuddraw::Back() {
  if (window_back_pending_) {
    window_back_pending_ = false;
    window_back_ = pf::Surface::Create(WindowVramWidth, WindowVramHeight, window_back_format_);
    lpDDSBack = window_back_.get();
  }
  return lpDDSBack;
}

// Front, back, clipper and primary (the primary's back buffer goes with it).
void uuddraw::ReleaseScreen() {
  // The stamps describe surfaces about to disappear; kept, they could be matched against the new
  // ones.
  flip_stamps_ = FlipStamps{};
  window_back_pending_ = false;
  // lpDDSBack owns nothing, so it is cleared before window_back_ or the primary it points into is
  // released.
  lpDDSBack = nullptr;
  lpDDSFront = ReleaseSurface(std::move(lpDDSFront));
  window_back_ = ReleaseSurface(std::move(window_back_));
  lpDDClipper = ReleaseSurface(std::move(lpDDClipper));
  lpDDSPrimary = ReleaseSurface(std::move(lpDDSPrimary));
}

void uuddraw::Release() {
  Lock lock = LockDisplay();
  ready_ = 0;
  ReleaseScreen();
  if (lpDirectDraw2) lpDirectDraw2->RestoreDisplayMode();
  lpDirectDraw2 = ReleaseSurface(std::move(lpDirectDraw2));
  // Taken inside the display lock, the same order as when FillBack reaches GetPaletteIndex.
  // Dropping the palette makes the next lookup read the system's again.
  std::lock_guard<std::mutex> palette_lock(palette_mu_);
  palette_.reset();
}

// Keeps the DirectDraw object and rebuilds only the screen surfaces. ready_ is 0 during the change
// and stays 0 if it fails, so Present then does nothing.
int uuddraw::SwitchMode(int full_screen) {
  Failures failures;
  int result = 1;
  {
    Lock lock = LockDisplay();
    ready_ = 0;
    const bool was_full = full_screen_.load() != 0;
    ReleaseScreen();
    // Only a full-screen mode has changed the desktop, so leaving a window restores nothing.
    if (lpDirectDraw2 && was_full) lpDirectDraw2->RestoreDisplayMode();
    full_screen_ = full_screen != 0 ? 1 : 0;
    if (lpDirectDraw2 && CreateMode(failures) == 0) {
      ready_ = 1;
      ready_event_.Set();
      result = 0;
    }
  }
  Report(failures);
  return result;
}

void uuddraw::Present() {
  Lock lock = LockDisplay();
  if (suspended_.load() || !ready_.load() || !Back()) return;
  if (!full_screen_.load()) {
    uurect client;
    {
      // The rectangle is copied so that rect_mu_ is not held during the blit, which stretches the
      // 800 x 600 picture to the client area.
      std::lock_guard<std::mutex> rect_lock(rect_mu_);
      client = client_rect_;
    }
    if (lpDDSFront) lpDDSFront->Blt(ToRect(client), *lpDDSBack, ToRect(WindowVramRect));
    return;
  }
  if (!lpDDSPrimary) return;
  pf::Surface* front = lpDDSPrimary->GetFrontBuffer();
  // What each buffer will hold after the exchange: the front's pixels only while nothing drew
  // on them as they were shown.
  const uint64_t drawn = BackStampLocked();
  // A stamp of 0 means the content is unknown.
  const uint64_t shown =
      front && front->LastChange() == flip_stamps_.front_after ? flip_stamps_.front_holds : 0;
  // Only a flip that reports the previous one still drawing is tried again. After a lost surface
  // the primary is restored and the call ends, so the picture appears at a later Present.
  for (;;) {
    const int32_t r = lpDDSPrimary->Flip();
    if (r == pf::kDdOk) {
      // LastChange is read after the flip, to tell later whether anything has drawn since. If the
      // back held stamp 7 and the front 5, then front_holds becomes 7 and back_holds 5, and
      // BackStamp answers 5 until a draw moves the back's LastChange away from back_after.
      flip_stamps_.back_after = lpDDSBack->LastChange();
      flip_stamps_.front_after = front ? front->LastChange() : 0;
      flip_stamps_.back_holds = shown;
      flip_stamps_.front_holds = drawn;
      return;
    }
    flip_stamps_ = FlipStamps{};
    if (r == pf::kDdErrSurfaceLost && lpDDSPrimary->Restore() != pf::kDdOk) return;
    if (r != pf::kDdErrWasStillDrawing) return;
  }
}

uint64_t uuddraw::BackStamp() {
  Lock lock = LockDisplay();
  return BackStampLocked();
}

// For callers that already hold the display lock, such as Present; 0 without a back buffer. Equal
// stamps mean equal content, even when a flip has brought an older picture round again.
uint64_t uuddraw::BackStampLocked() {
  if (!Back()) return 0;
  const uint64_t now = lpDDSBack->LastChange();
  if (!full_screen_.load() || !lpDDSPrimary) return now;
  return now == flip_stamps_.back_after && flip_stamps_.back_holds != 0 ? flip_stamps_.back_holds
                                                                        : now;
}

void uuddraw::Suspend(int flag) {
  Lock lock = LockDisplay();
  suspended_ = flag;
  // Done for either value of flag: DirectDraw then shows the surface GDI draws on, so windows and
  // dialogs are visible over a full-screen mode.
  if (lpDirectDraw2) lpDirectDraw2->FlipToGDISurface();
}

int uuddraw::IsReady() {
  return ready_.load();
}

int uuddraw::PollReady() {
  return ready_event_.Poll() ? 1 : 0;
}

std::unique_ptr<pf::Surface> uuddraw::CreateSurface02(int32_t width, int32_t height,
                                                      int system_memory, int video_memory,
                                                      int device3d, uint32_t caps) {
  if (!lpDirectDraw2) return nullptr;
  uint32_t c = pf::kDdsCapsOffscreenPlain;
  if (system_memory) c |= pf::kDdsCapsSystemMemory;
  if (video_memory) c |= pf::kDdsCapsVideoMemory;
  if (device3d) c |= pf::kDdsCaps3dDevice;
  // A nonzero caps replaces everything the three switches built up instead of adding to it.
  if (caps != 0) c = caps;
  std::unique_ptr<pf::Surface> surface;
  if (lpDirectDraw2->CreateSurface(width, height, c, &surface) != pf::kDdOk) return nullptr;
  return surface;
}

std::unique_ptr<pf::Surface> uuddraw::CreatePictureSurface(int32_t width, int32_t height) {
  if (!lpDirectDraw2) return nullptr;
  std::unique_ptr<pf::Surface> surface;
  if (lpDirectDraw2->CreateSurface(width, height,
                                   pf::kDdsCapsOffscreenPlain | pf::kDdsCapsSystemMemory, &surface,
                                   true) != pf::kDdOk) {
    return nullptr;
  }
  return surface;
}

// Tests the same size and capabilities CreatePictureSurface asks for, without making a surface;
// keep the two in step.
bool uuddraw::CheckPictureSurface(int32_t width, int32_t height, pf::PixelFormat* format) const {
  return lpDirectDraw2 && lpDirectDraw2->CheckSurface(
                              width, height, pf::kDdsCapsOffscreenPlain | pf::kDdsCapsSystemMemory,
                              format) == pf::kDdOk;
}

int32_t uuddraw::BltFast(pf::Surface* dst, int32_t x, int32_t y, pf::Surface* src,
                         const uurect& src_rect, int keyed) {
  // Callers rely on this null test: BltFastBack passes on Back() unchecked.
  if (!dst || !src) return pf::kDdErrInvalidParams;
  return dst->BltFast(x, y, *src, ToRect(src_rect), keyed != 0);
}

int32_t uuddraw::BltFastBack(const uupoint& p, pf::Surface* src, const uurect& src_rect,
                             int keyed) {
  Lock lock = LockDisplay();
  // The screens copy their whole dirty area each frame, mostly unchanged: only what differs is
  // written, so only that is shown.
  if (!keyed && Back() && src) return lpDDSBack->BltFastChanges(p.x, p.y, *src, ToRect(src_rect));
  return BltFast(Back(), p.x, p.y, src, src_rect, keyed);
}

int32_t uuddraw::FillBack(const uurect& rect, uint32_t colour) {
  Lock lock = LockDisplay();
  return Fill(Back(), rect, colour);
}

int32_t uuddraw::Fill(pf::Surface* surface, const uurect& rect, uint32_t colour) {
  if (!surface) return pf::kDdErrInvalidParams;
  // Black is pixel 0 without a conversion; on an 8-bit surface that means palette entry 0, with no
  // search.
  const uint32_t pixel = colour == 0 ? 0 : ColorToSurfacePixel(surface, colour);
  const pf::Rect r = ToRect(rect);
  return surface->Fill(&r, pixel);
}

// 8 bits need an exact palette match and fall back to entry 0; 16 bits follow the surface's masks,
// so 5-5-5 and 5-6-5 both work; 24 and 32 bits take 0x00RRGGBB as it is.
uint32_t uuddraw::PixelAtDepth(int bits, const pf::PixelFormat& f, uint32_t colour) {
  switch (bits) {
    case 8: {
      const int index = GetPaletteIndex(colour);
      return index < 0 ? 0 : static_cast<uint32_t>(index);
    }
    case 16:
      return ConvertColor(colour, f.r_mask, f.g_mask, f.b_mask, nullptr);
    case 24:
    case 32:
      return colour;
    default:
      return 0;
  }
}

uint32_t uuddraw::ColorToSurfacePixel(pf::Surface* surface, uint32_t colour) {
  if (!surface) return 0;
  const pf::PixelFormat f = surface->GetDesc().format;
  return PixelAtDepth(f.bits, f, colour);
}

int32_t uuddraw::SetColorKey(pf::Surface* surface, uint32_t colour) {
  if (!surface) return pf::kDdErrInvalidParams;
  surface->SetColorKey(PixelAtDepth(GetScreenDepth(), surface->GetDesc().format, colour));
  return pf::kDdOk;
}

int uuddraw::GetPaletteIndex(uint32_t colour) {
  std::lock_guard<std::mutex> lock(palette_mu_);
  // The palette is read once and kept until Release; the mutex keeps two threads from both filling
  // it.
  if (!palette_) palette_ = std::make_unique<pf::Palette>(pf::SystemPalette());
  const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  for (int i = 0; i < 256; ++i) {
    const pf::PaletteEntry& e = (*palette_)[i];
    if (e.red == r && e.green == g && e.blue == b) return i;
  }
  return -1;
}

uint32_t uuddraw::ConvertColor(uint32_t colour, uint32_t red_mask, uint32_t green_mask,
                               uint32_t blue_mask, uint32_t* target) {
  // Each channel is taken as its own byte first: a mask wider than 8 bits then neither shifts
  // by a negative count nor picks up the neighbouring channel's bits.
  const uint32_t masks[3] = {red_mask, green_mask, blue_mask};
  uint32_t pixel = 0;
  // With 5-6-5 masks 0xFF8040 becomes 31 << 11 | 32 << 5 | 8 = 0xFC08.
  for (int i = 0; i < 3; ++i) {
    const MaskShift m = GetMaskShifts(masks[i]);
    const uint32_t c8 = (colour >> (16 - 8 * i)) & 0xFF;
    pixel |= (ChannelBits(c8, m.bits) & m.low_mask) << m.shift;
  }
  if (target) *target = pixel;
  return pixel;
}

// Takes only rect_mu_, so the rectangle can be updated while another thread holds the display
// lock.
void uuddraw::SetClientRect(const uurect& rect) {
  std::lock_guard<std::mutex> lock(rect_mu_);
  client_rect_ = rect;
}
