// The display: the one 800x600 screen, in a window or full screen, presented once a frame; the
// off-screen surfaces of every picture, fills and copies, and colours as pixels.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/uuevent.h"
#include "engine/uurect.h"
#include "platform/pf_ddraw.h"
#include "platform/pf_surface.h"
#include "platform/pf_window.h"

class uuddraw {
 public:
  static constexpr int WindowVramWidth = 800;
  static constexpr int WindowVramHeight = 600;
  static constexpr uurect WindowVramRect = {0, 0, 800, 600};

  // Creates the display for the window in the given mode (1 full screen); 0, or 1 after an
  // error box.
  int Init(pf::Hwnd window, int full_screen);
  void Release();
  // Re-creates the display for the given mode; 0 or 1. Success sets the display-ready event.
  int SwitchMode(int full_screen);
  // Shows the back surface; nothing while suspended or not ready.
  void Present();
  // A stamp of what the back surface holds, 0 without one: its change stamp
  // (pf::Surface::LastChange), but in full screen, where a flip exchanges the pair's pixels and
  // so their stamps move on, the stamp that its pixels had when a frame last drew on them, while
  // nothing drew on them since. Equal stamps are equal pixels.
  uint64_t BackStamp();
  // 1 stops presentation so that controls drawn by the window (the text-entry EDIT) show; 0
  // resumes it.
  void Suspend(int flag);
  int IsReady();
  // 1 in full-screen page-flip mode.
  int IsFullScreen() const { return full_screen_.load(); }
  // Takes the display-ready event: 1 once after each successful mode switch (and at first).
  int PollReady();

  // An off-screen plain surface in the display's format; null when it cannot be made. caps,
  // when not 0, replaces the capabilities the flags give.
  std::unique_ptr<pf::Surface> CreateSurface02(int32_t width, int32_t height, int system_memory,
                                               int video_memory = 0, int device3d = 0,
                                               uint32_t caps = 0);
  // A system-memory surface whose pixels start undefined, for a picture copied in at once.
  std::unique_ptr<pf::Surface> CreatePictureSurface(int32_t width, int32_t height);
  // Whether CreatePictureSurface would make that surface (counted as a call of it), without
  // making it: the format it would have, for pf::Surface::CreateForOverwrite later.
  bool CheckPictureSurface(int32_t width, int32_t height, pf::PixelFormat* format) const;
  // Fast copies, with the source's colour key when keyed; DirectDraw's result.
  int32_t BltFast(pf::Surface* dst, int32_t x, int32_t y, pf::Surface* src, const uurect& src_rect,
                  int keyed);
  int32_t BltFastBack(const uupoint& p, pf::Surface* src, const uurect& src_rect, int keyed);
  // Colour fills with a 0x00RRGGBB colour (0 is pixel 0 in every format).
  int32_t FillBack(const uurect& rect, uint32_t colour);
  int32_t Fill(pf::Surface* surface, const uurect& rect, uint32_t colour);

  // The colour as a pixel of the surface's format.
  uint32_t ColorToSurfacePixel(pf::Surface* surface, uint32_t colour);
  // The surface's source colour key, converted by the desktop's depth.
  int32_t SetColorKey(pf::Surface* surface, uint32_t colour);
  // The first system palette entry equal to the colour (red in bits 16-23), or -1.
  int GetPaletteIndex(uint32_t colour);
  // The colour as a pixel of the masks; also stored in *target when given.
  static uint32_t ConvertColor(uint32_t colour, uint32_t red_mask, uint32_t green_mask,
                               uint32_t blue_mask, uint32_t* target);

  // The window's client area in screen coordinates, kept up to date by the shell.
  void SetClientRect(const uurect& rect);
  // Window mode: moves the window's top-left corner (frame included) to (x, y), or down and
  // right as far as keeps it not left of or above the desktop's work area.
  void MoveWindowInWorkArea(int x, int y);

 private:
  // Held by every call that touches the screen surfaces, so a mode switch never releases what
  // a blit or a presentation is using. The window thread goes first, and serves the game
  // thread's presentation calls while it waits.
  class DisplayLock {
   public:
    void lock();
    void unlock();

   private:
    std::mutex mu_;
    std::condition_variable cv_;
    bool held_ = false;
    int window_waiting_ = 0;
  };
  using Lock = std::unique_lock<DisplayLock>;
  // The messages of a failed start or switch; shown once the display lock is let go, so an
  // error box never waits on a game thread that waits on the display.
  struct Failures {
    const char* text[2] = {nullptr, nullptr};
    int n = 0;
    void Add(const char* t) {
      if (n < 2) text[n++] = t;
    }
  };

  Lock LockDisplay();
  // The colour as a pixel of the given depth; 16 bits through the format's masks.
  uint32_t PixelAtDepth(int bits, const pf::PixelFormat& f, uint32_t colour);
  int CreateMode(Failures& failures);
  int CreateSurface01(Failures& failures);
  // The back surface, made now when the window mode's is still to make; display lock held.
  pf::Surface* Back();
  void ReleaseScreen();
  void PlaceWindow();
  static void Report(const Failures& failures);

  pf::Hwnd hWndDD = nullptr;
  uurect client_rect_;  // guarded by rect_mu_
  std::atomic<int> ready_{0};
  std::atomic<int> full_screen_{0};
  std::atomic<int> suspended_{0};
  std::unique_ptr<pf::Palette> palette_;  // guarded by palette_mu_
  std::unique_ptr<pf::DirectDraw> lpDirectDraw2;
  std::unique_ptr<pf::PrimarySurface> lpDDSPrimary;
  std::unique_ptr<pf::PrimarySurface> lpDDSFront;
  pf::Surface* lpDDSBack = nullptr;  // the primary's back buffer, or window_back_
  std::unique_ptr<pf::Surface> window_back_;
  // The window mode's back surface is checked when the mode is made and made at its first use:
  // start-up makes the window mode and switches at once, to full screen on an 800-wide desktop
  // and to a window again on a wider one, so the screen surfaces are made once, for the mode
  // the switch leaves.
  bool window_back_pending_ = false;
  pf::PixelFormat window_back_format_;
  std::unique_ptr<pf::Clipper> lpDDClipper;
  // Full screen: the stamps each buffer of the pair got from the last flip, and the stamps of
  // the pixels they then held (0: not known); display lock held.
  struct FlipStamps {
    uint64_t back_after = 0, front_after = 0;
    uint64_t back_holds = 0, front_holds = 0;
  } flip_stamps_;
  uint64_t BackStampLocked();

  uuevent ready_event_;
  DisplayLock display_lock_;
  std::mutex rect_mu_;
  std::mutex palette_mu_;
};

extern uuddraw g_uuddraw;

// The desktop's bits per pixel.
int GetScreenDepth();
// Releases the object when there is one; returns null for the caller's pointer.
template <typename T>
std::unique_ptr<T> ReleaseSurface(std::unique_ptr<T> object) {
  object.reset();
  return nullptr;
}
