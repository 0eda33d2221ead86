// DirectDraw's screen side: the display object with its cooperative level and display mode, the
// primary surface (full screen: a flipping pair; window: the desktop seen through a clipper) and
// the off-screen plain surfaces. Showing a picture goes through the window thread: the caller
// waits until it is on screen. Headless runs keep every shown picture for tests; VELL02_CAPTURE
// writes each one to a file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pf_surface.h"
#include "platform/pf_window.h"

namespace pf {

// Result codes, with DirectDraw's values.
inline constexpr int32_t kDdErrGeneric = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kDdErrOutOfMemory = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t kDdErrInvalidCaps = static_cast<int32_t>(0x88760064u);
inline constexpr int32_t kDdErrInvalidMode = static_cast<int32_t>(0x88760078u);
inline constexpr int32_t kDdErrNoCooperativeLevelSet = static_cast<int32_t>(0x887600D4u);
inline constexpr int32_t kDdErrNoExclusiveMode = static_cast<int32_t>(0x887600E1u);
inline constexpr int32_t kDdErrNoFlipHw = static_cast<int32_t>(0x887600E6u);
inline constexpr int32_t kDdErrSurfaceLost = static_cast<int32_t>(0x887601C2u);
inline constexpr int32_t kDdErrWasStillDrawing = static_cast<int32_t>(0x8876021Cu);

// Cooperative levels.
inline constexpr uint32_t kDdsclFullscreen = 0x0001;
inline constexpr uint32_t kDdsclAllowReboot = 0x0002;
inline constexpr uint32_t kDdsclNormal = 0x0008;
inline constexpr uint32_t kDdsclExclusive = 0x0010;

// Surface capabilities.
inline constexpr uint32_t kDdsCapsBackBuffer = 0x00000004;
inline constexpr uint32_t kDdsCapsComplex = 0x00000008;
inline constexpr uint32_t kDdsCapsFlip = 0x00000010;
inline constexpr uint32_t kDdsCapsOffscreenPlain = 0x00000040;
inline constexpr uint32_t kDdsCapsPrimarySurface = 0x00000200;
inline constexpr uint32_t kDdsCapsSystemMemory = 0x00000800;
inline constexpr uint32_t kDdsCaps3dDevice = 0x00002000;
inline constexpr uint32_t kDdsCapsVideoMemory = 0x00004000;

// Keeps presentation inside one window.
class Clipper {
 public:
  int32_t SetHWnd(Hwnd hwnd);
  Hwnd GetHWnd() const { return hwnd_; }

 private:
  Hwnd hwnd_ = nullptr;
};

// The primary surface. Full screen: the visible buffer of a pair whose other half is the
// attached back buffer. Window mode: the desktop, of which only the clipper's window is drawn.
class PrimarySurface {
 public:
  ~PrimarySurface();
  PrimarySurface(const PrimarySurface&) = delete;
  PrimarySurface& operator=(const PrimarySurface&) = delete;

  // The back buffer of the flipping pair; null for a primary without one.
  Surface* GetAttachedSurface();
  // The visible buffer of the pair (null in window mode).
  Surface* GetFrontBuffer() { return front_.get(); }
  // Exchanges the pair's pixels, so the back buffer holds the frame before last, and shows the
  // new front. kDdErrNoFlipHw for a primary without a back buffer.
  int32_t Flip();
  int32_t SetClipper(Clipper* clipper);
  // Window mode: shows src_rect of src at dst (screen coordinates) inside the clipper's window;
  // no stretching: the copy keeps src_rect's size, cut to dst.
  int32_t Blt(const Rect& dst, Surface& src, const Rect& src_rect);
  // Surfaces here are never lost.
  bool IsLost() const { return false; }
  int32_t Restore() { return kDdOk; }

 private:
  friend class DirectDraw;
  PrimarySurface() = default;

  Hwnd hwnd_ = nullptr;
  std::unique_ptr<Surface> front_;
  std::unique_ptr<Surface> back_;
  Clipper* clipper_ = nullptr;
  // What the last flip changed of the picture (the whole of it before the first).
  Rect flipped_{0, 0, kPictureWidth, kPictureHeight};
  bool shown_once_ = false;
};

class DirectDraw {
 public:
  // DirectDrawCreate: null when there is no display.
  static std::unique_ptr<DirectDraw> Create();
  ~DirectDraw();
  DirectDraw(const DirectDraw&) = delete;
  DirectDraw& operator=(const DirectDraw&) = delete;

  // kDdsclNormal, or kDdsclExclusive with kDdsclFullscreen (kDdsclAllowReboot allowed).
  int32_t SetCooperativeLevel(Hwnd hwnd, uint32_t flags);
  // Exclusive level only. The depth cannot change: it must be the desktop's.
  int32_t SetDisplayMode(int32_t width, int32_t height, int32_t bits);
  int32_t RestoreDisplayMode();
  // Exclusive level: a flipping pair (back_buffers 1) of the display mode's size. Normal level:
  // the desktop (back_buffers 0).
  int32_t CreatePrimarySurface(int32_t back_buffers, std::unique_ptr<PrimarySurface>* out);
  // An off-screen plain surface in the display's format. caps must hold kDdsCapsOffscreenPlain
  // and at most one of system and video memory. for_overwrite: the pixels start undefined, for
  // a caller that writes every one at once.
  int32_t CreateSurface(int32_t width, int32_t height, uint32_t caps, std::unique_ptr<Surface>* out,
                        bool for_overwrite = false) const;
  // What CreateSurface would answer, counted as a call of it, without making the surface: with
  // kDdOk, *format is the one the surface would have (Surface::CreateForOverwrite makes it).
  int32_t CheckSurface(int32_t width, int32_t height, uint32_t caps, PixelFormat* format) const;
  int32_t CreateClipper(std::unique_ptr<Clipper>* out);
  // The window's own controls are drawn over the picture in every mode: nothing to flip.
  int32_t FlipToGDISurface() { return kDdOk; }

 private:
  DirectDraw() = default;

  Hwnd hwnd_ = nullptr;
  uint32_t level_ = 0;
  int32_t mode_w_ = 0;
  int32_t mode_h_ = 0;
};

// The last picture shown, 800 x 600 as 0x00RRGGBB, kept in headless runs and while capturing;
// returns its number (pictures are counted from 1; 0 when none was kept).
uint64_t GetShownPicture(std::vector<uint32_t>* rgb);

// Tests: the next call of the named operation fails ("DirectDrawCreate", "SetCooperativeLevel",
// "SetDisplayMode", "CreatePrimarySurface", "GetAttachedSurface", "CreateSurface",
// "CreateClipper", "SetHWnd", "SetClipper"); null clears it.
void FailNextDisplayCall(const char* name);

}  // namespace pf
