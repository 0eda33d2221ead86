#include "platform/pf_ddraw.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/pf_gdi.h"
#include "platform/pf_system.h"
#include "platform/pf_window_internal.h"

namespace pf {

namespace {

// A game thread waits this long for the window thread to take a picture; a window thread held
// up elsewhere (a modal box) costs the game that much a frame, never more.
constexpr int kShowWaitMs = 2000;

std::mutex g_fail_mu;
std::string g_fail_next;

bool Fails(const char* name) {
  std::lock_guard<std::mutex> lock(g_fail_mu);
  if (g_fail_next.empty() || g_fail_next != name) return false;
  g_fail_next.clear();
  return true;
}

// Zero-filled pixel memory of a screen's worth, which the first fill takes in large pages.
class PixelBlock {
 public:
  ~PixelBlock() { FreePixels(bytes_, size_); }
  bool empty() const { return size_ == 0; }
  // n zero bytes; empty when they cannot be had.
  void assign(size_t n) {
    FreePixels(bytes_, size_);
    bytes_ = AllocatePixels(n, true);
    size_ = bytes_ ? n : 0;
  }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  uint8_t* data() { return bytes_; }
  size_t size() const { return size_; }

 private:
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

// What was shown last, in the pixels' own format (converted only when asked for), for tests
// and the capture files.
struct ShownPictures {
  std::mutex mu;
  PixelFormat format;
  Palette palette{};
  PixelBlock pixels;  // kPictureWidth x kPictureHeight, packed rows
  uint64_t count = 0;
};
ShownPictures& g_shown = *new ShownPictures;

bool Keeping() {
  return IsHeadlessVideo() || !CaptureFolder().empty();
}

// Caller holds g_shown.mu.
std::vector<uint32_t> ShownRgb() {
  std::vector<uint32_t> rgb(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0);
  const int bytes = g_shown.format.bits / 8;
  if (g_shown.pixels.empty() || bytes == 0) return rgb;
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] =
        PixelToRgb(g_shown.format, g_shown.palette, LoadPixel(&g_shown.pixels[i * bytes], bytes));
  }
  return rgb;
}

std::string CapturePath(const std::string& dir, uint64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "/%06llu.bmp", static_cast<unsigned long long>(number));
  return dir + name;
}

// Writes the kept picture. Caller holds g_shown.mu; the file buffer is kept between calls, since
// a capture of every frame must not allocate and clear megabytes each time.
void WriteCaptureFile(const std::string& dir, uint64_t number) {
  constexpr int32_t w = kPictureWidth, h = kPictureHeight;
  const size_t stride = DibStride(w, 24);
  const size_t size = kBitmapFileHeaderSize + kBitmapInfoHeaderSize + stride * h;
  // Every byte is written below. A whole large page: the first capture fills it with one page
  // fault instead of some 350.
  constexpr size_t kLargePage = size_t{2} << 20;
  static PixelBlock file;
  if (file.size() < size) file.assign((size + kLargePage - 1) / kLargePage * kLargePage);
  if (file.empty()) {
    std::fprintf(stderr, "vell02: no memory for a capture\n");
    return;
  }
  BitmapFileHeader fh;
  fh.type = 0x4D42;
  fh.size = static_cast<uint32_t>(size);
  fh.off_bits = static_cast<uint32_t>(kBitmapFileHeaderSize + kBitmapInfoHeaderSize);
  BitmapInfoHeader ih;
  ih.size = static_cast<uint32_t>(kBitmapInfoHeaderSize);
  ih.width = w;
  ih.height = h;
  ih.planes = 1;
  ih.bit_count = 24;
  ih.compression = kBiRgb;
  ih.size_image = static_cast<uint32_t>(stride * h);
  WriteBitmapFileHeader(fh, file.data());
  WriteBitmapInfoHeader(ih, file.data() + kBitmapFileHeaderSize);
  uint8_t* bits = file.data() + fh.off_bits;
  const int bytes = g_shown.format.bits / 8;
  const bool none = g_shown.pixels.empty() || bytes == 0;
  // An 8-bit picture's colours, each looked up once.
  std::array<uint32_t, 256> colours{};
  if (!none && bytes == 1) {
    for (uint32_t i = 0; i < 256; ++i) colours[i] = PixelToRgb(g_shown.format, g_shown.palette, i);
  }
  auto put = [](uint8_t* out, uint32_t c) {
    out[0] = static_cast<uint8_t>(c);
    out[1] = static_cast<uint8_t>(c >> 8);
    out[2] = static_cast<uint8_t>(c >> 16);
  };
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = bits + stride * static_cast<size_t>(h - 1 - y);  // bottom-up
    std::memset(row + static_cast<size_t>(w) * 3, 0, stride - static_cast<size_t>(w) * 3);
    if (none) {
      std::memset(row, 0, static_cast<size_t>(w) * 3);
      continue;
    }
    const uint8_t* from = &g_shown.pixels[static_cast<size_t>(y) * w * bytes];
    switch (g_shown.format.bits) {
      case 24:  // held as blue, green, red already
        std::memcpy(row, from, static_cast<size_t>(w) * 3);
        break;
      case 32:
        for (int32_t x = 0; x < w; ++x) std::memcpy(row + x * 3, from + x * 4, 3);
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x) put(row + x * 3, colours[from[x]]);
        break;
      default:
        for (int32_t x = 0; x < w; ++x) {
          put(row + x * 3,
              PixelToRgb(g_shown.format, g_shown.palette, LoadPixel(from + x * bytes, bytes)));
        }
        break;
    }
  }
  const std::string path = CapturePath(dir, number);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(file.data(), 1, size, f) == size;
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "vell02: cannot write %s\n", path.c_str());
}

// Records the src rectangle of locked pixels as shown at (x, y) of the picture; of it only the
// part (inside src) changed since the last call, when part is given: the rest is kept already.
// unchanged: the same pixels as the last call, already kept.
void KeepShown(const SurfaceDesc& d, const Palette& palette, const Rect& src, int x, int y,
               bool unchanged, const Rect* part = nullptr) {
  if (!Keeping()) return;
  constexpr int32_t w = kPictureWidth, h = kPictureHeight;
  const int bytes = d.format.bits / 8;
  std::lock_guard<std::mutex> lock(g_shown.mu);
  if (unchanged && !g_shown.pixels.empty() && g_shown.format == d.format) {
    ++g_shown.count;
    const std::string& dir = CaptureFolder();
    // A repeated frame is a link to the one before: capturing a still screen stays cheap.
    if (!dir.empty() && ::link(CapturePath(dir, g_shown.count - 1).c_str(),
                               CapturePath(dir, g_shown.count).c_str()) != 0) {
      WriteCaptureFile(dir, g_shown.count);
    }
    return;
  }
  Rect from = src;
  if (g_shown.pixels.empty() || !(g_shown.format == d.format)) {
    g_shown.format = d.format;
    g_shown.pixels.assign(static_cast<size_t>(w) * h * bytes);
    if (g_shown.pixels.empty()) return;
  } else if (part) {
    from = Intersect(*part, src);
    x += from.left - src.left;
    y += from.top - src.top;
  }
  g_shown.palette = palette;
  CopySpan c;
  if (ClipCopy(from.left, from.top, int64_t{from.right} - from.left,
               int64_t{from.bottom} - from.top, d.width, d.height, x, y, w, h, &c)) {
    for (int32_t row = 0; row < c.h; ++row) {
      std::memcpy(
          &g_shown.pixels[(static_cast<size_t>(c.dy + row) * w + c.dx) * bytes],
          d.bits + static_cast<size_t>(c.sy + row) * d.pitch + static_cast<size_t>(c.sx) * bytes,
          static_cast<size_t>(c.w) * bytes);
    }
  }
  ++g_shown.count;
  const std::string& dir = CaptureFolder();
  if (!dir.empty()) WriteCaptureFile(dir, g_shown.count);
}

// The format of the kept picture; 32 bits before any.
PixelFormat KeptFormat() {
  std::lock_guard<std::mutex> lock(g_shown.mu);
  return g_shown.pixels.empty() ? Format32() : g_shown.format;
}

// Where the last Show put which surface, so that the next one of the same can convert and copy
// only what changed, and nothing on a still screen. Reset when anything else was drawn over it.
struct LastShow {
  Hwnd hwnd = nullptr;
  const Surface* surface = nullptr;
  Rect src{};
  int x = 0, y = 0;  // as asked
  bool on_screen = false;
  int px = 0, py = 0;  // in the picture
  bool SamePlace(const LastShow& o) const {
    return hwnd == o.hwnd && surface == o.surface && src.left == o.src.left &&
           src.top == o.src.top && src.right == o.src.right && src.bottom == o.src.bottom &&
           x == o.x && y == o.y && on_screen == o.on_screen;
  }
};
std::mutex g_last_mu;
LastShow g_last_show;  // guarded by g_last_mu

void ForgetLastShow() {
  std::lock_guard<std::mutex> lock(g_last_mu);
  g_last_show = LastShow{};
}

// Shows and keeps the src rectangle of a surface at (x, y) of the picture, or at (x, y) of the
// screen when on_screen, on the window thread. changed: the part of src that differs from what
// the last Show of this surface in this place put up; the rest is left as it is.
int32_t Show(Hwnd hwnd, Surface& surface, const Rect& src, int x, int y, bool on_screen,
             const Rect& changed) {
  LastShow now{hwnd, &surface, src, x, y, on_screen, x, y};
  const Rect part = Intersect(changed, src);
  if (part.Empty() && (IsHeadlessVideo() || PictureCurrent(hwnd))) {
    // Unchanged content in the same place as the last Show: the window would have nothing to
    // do (headless it has no screen at all), so it is only counted, here, without waking the
    // window thread.
    std::unique_lock<std::mutex> lock(g_last_mu);
    if (now.SamePlace(g_last_show)) {
      lock.unlock();
      SurfaceDesc d;
      const int32_t result = surface.LockToRead(&d);
      if (result != kDdOk) return result;
      KeepShown(d, surface.GetPalette(), src, x, y, true);
      surface.Unlock();
      return kDdOk;
    }
  }
  int32_t result = kDdErrGeneric;
  bool ran = RunOnWindowThread(
      hwnd,
      [&] {
        if (on_screen) {
          const WindowRect client = GetClientRectOnScreen(hwnd);
          now.px -= client.left;
          now.py -= client.top;
        }
        SurfaceDesc d;
        result = surface.LockToRead(&d);
        if (result != kDdOk) return;
        bool same;
        {
          std::lock_guard<std::mutex> lock(g_last_mu);
          same = now.SamePlace(g_last_show) && now.px == g_last_show.px && now.py == g_last_show.py;
        }
        const bool unchanged = same && part.Empty();
        const Rect* only = same ? &part : nullptr;
        const bool shown =
            ShowPicture(hwnd, d, surface.GetPalette(), src, now.px, now.py, unchanged, only);
        KeepShown(d, surface.GetPalette(), src, now.px, now.py, unchanged, only);
        {
          std::lock_guard<std::mutex> lock(g_last_mu);
          g_last_show = shown ? now : LastShow{};
        }
        surface.Unlock();
      },
      kShowWaitMs);
  if (!ran) ForgetLastShow();
  return ran ? result : kDdErrGeneric;
}

}  // namespace

bool ShowOverlay(Hwnd hwnd, int x, int y, int w, int h, const std::function<void(Surface&)>& draw) {
  if (!IsWindowThread() || w <= 0 || h <= 0) return false;
  // In the kept picture's own format, so that keeping it copies the pixels as they are.
  std::unique_ptr<Surface> s = Surface::Create(w, h, KeptFormat());
  if (!s) return false;
  draw(*s);
  SurfaceDesc d;
  if (s->LockToRead(&d) != kDdOk) return false;
  const Rect src{0, 0, w, h};
  const bool shown = ShowPicture(hwnd, d, s->GetPalette(), src, x, y);
  KeepShown(d, s->GetPalette(), src, x, y, false);
  s->Unlock();
  // The screen changed behind the last Show's back.
  ForgetLastShow();
  return shown;
}

int32_t Clipper::SetHWnd(Hwnd hwnd) {
  if (Fails("SetHWnd") || (hwnd != nullptr && !IsWindow(hwnd))) return kDdErrInvalidParams;
  hwnd_ = hwnd;
  return kDdOk;
}

PrimarySurface::~PrimarySurface() = default;

Surface* PrimarySurface::GetAttachedSurface() {
  if (Fails("GetAttachedSurface")) return nullptr;
  return back_.get();
}

int32_t PrimarySurface::Flip() {
  if (!front_ || !back_) return kDdErrNoFlipHw;
  // The new front differs from the shown one (the new back) at most where the back was drawn
  // on since the last flip, or where the last flip changed the picture; comparing there finds
  // what really changed, which on a still screen is nothing, at no cost.
  const Rect drawn = back_->TakeWritten();
  const Rect stray = front_->TakeWritten();  // drawn on the shown buffer: never shown as it is
  int32_t r = front_->SwapPixels(*back_);
  if (r != kDdOk) {
    shown_once_ = false;  // what was taken above is lost: the next flip shows everything
    return r;
  }
  front_->TakeWritten();
  back_->TakeWritten();
  // The first flip of a new pair shows it whole, whatever the screen held before.
  const Rect changed = shown_once_
                           ? Union(front_->DiffersFrom(*back_, Union(drawn, flipped_)), stray)
                           : Rect{0, 0, kPictureWidth, kPictureHeight};
  flipped_ = changed;
  shown_once_ = true;
  return Show(hwnd_, *front_, Rect{0, 0, kPictureWidth, kPictureHeight}, 0, 0, false, changed);
}

int32_t PrimarySurface::SetClipper(Clipper* clipper) {
  if (Fails("SetClipper")) return kDdErrInvalidParams;
  clipper_ = clipper;
  return kDdOk;
}

int32_t PrimarySurface::Blt(const Rect& dst, Surface& src, const Rect& src_rect) {
  if (front_) return kDdErrInvalidParams;  // a flipping pair is shown by Flip
  Hwnd hwnd = clipper_ ? clipper_->GetHWnd() : hwnd_;
  // No stretching: src_rect's size, cut to dst.
  const Rect from{src_rect.left, src_rect.top,
                  src_rect.left + std::min(src_rect.right - src_rect.left, dst.right - dst.left),
                  src_rect.top + std::min(src_rect.bottom - src_rect.top, dst.bottom - dst.top)};
  if (from.right <= from.left || from.bottom <= from.top) return kDdOk;
  return Show(hwnd, src, from, dst.left, dst.top, true, src.TakeWritten());
}

std::unique_ptr<DirectDraw> DirectDraw::Create() {
  if (Fails("DirectDrawCreate") || !Init()) return nullptr;
  return std::unique_ptr<DirectDraw>(new DirectDraw());
}

DirectDraw::~DirectDraw() = default;

int32_t DirectDraw::SetCooperativeLevel(Hwnd hwnd, uint32_t flags) {
  if (Fails("SetCooperativeLevel")) return kDdErrInvalidParams;
  const bool exclusive = (flags & kDdsclExclusive) != 0;
  const bool full = (flags & kDdsclFullscreen) != 0;
  const bool normal = (flags & kDdsclNormal) != 0;
  if (exclusive != full || normal == exclusive) return kDdErrInvalidParams;
  // As DirectDraw has it, the normal level needs no window; exclusive mode does.
  if (!(normal && hwnd == nullptr) && !IsWindow(hwnd)) return kDdErrInvalidParams;
  hwnd_ = hwnd;
  level_ = flags;
  return kDdOk;
}

int32_t DirectDraw::SetDisplayMode(int32_t width, int32_t height, int32_t bits) {
  if (Fails("SetDisplayMode")) return kDdErrGeneric;
  if ((level_ & kDdsclExclusive) == 0) return kDdErrNoExclusiveMode;
  if (width != kPictureWidth || height != kPictureHeight || bits != GetDesktop().depth ||
      DisplayFormat().bits == 0) {
    return kDdErrInvalidMode;
  }
  if (!SetFullscreen(hwnd_, true)) return kDdErrGeneric;
  mode_w_ = width;
  mode_h_ = height;
  return kDdOk;
}

int32_t DirectDraw::RestoreDisplayMode() {
  if (IsFullscreen(hwnd_)) SetFullscreen(hwnd_, false);
  mode_w_ = mode_h_ = 0;
  return kDdOk;
}

int32_t DirectDraw::CreatePrimarySurface(int32_t back_buffers,
                                         std::unique_ptr<PrimarySurface>* out) {
  if (!out) return kDdErrInvalidParams;
  out->reset();
  if (Fails("CreatePrimarySurface")) return kDdErrOutOfMemory;
  if (level_ == 0) return kDdErrNoCooperativeLevelSet;
  const bool exclusive = (level_ & kDdsclExclusive) != 0;
  if (back_buffers != (exclusive ? 1 : 0)) return kDdErrInvalidCaps;
  std::unique_ptr<PrimarySurface> p(new PrimarySurface());
  p->hwnd_ = hwnd_;
  if (exclusive) {
    if (mode_w_ == 0) return kDdErrNoExclusiveMode;
    const PixelFormat f = DisplayFormat();
    p->front_ = Surface::Create(mode_w_, mode_h_, f);
    p->back_ = Surface::Create(mode_w_, mode_h_, f);
    if (!p->front_ || !p->back_) return kDdErrOutOfMemory;
  }
  *out = std::move(p);
  return kDdOk;
}

int32_t DirectDraw::CheckSurface(int32_t width, int32_t height, uint32_t caps,
                                 PixelFormat* format) const {
  if (Fails("CreateSurface")) return kDdErrOutOfMemory;
  if ((caps & kDdsCapsOffscreenPlain) == 0 ||
      (caps & (kDdsCapsPrimarySurface | kDdsCapsFlip | kDdsCapsBackBuffer)) != 0 ||
      ((caps & kDdsCapsSystemMemory) && (caps & kDdsCapsVideoMemory))) {
    return kDdErrInvalidCaps;
  }
  const PixelFormat f = DisplayFormat();
  if (!Surface::Fits(width, height, f)) return kDdErrInvalidParams;
  if (format) *format = f;
  return kDdOk;
}

int32_t DirectDraw::CreateSurface(int32_t width, int32_t height, uint32_t caps,
                                  std::unique_ptr<Surface>* out, bool for_overwrite) const {
  if (!out) return kDdErrInvalidParams;
  out->reset();
  PixelFormat f;
  const int32_t checked = CheckSurface(width, height, caps, &f);
  if (checked != kDdOk) return checked;
  *out = for_overwrite ? Surface::CreateForOverwrite(width, height, f)
                       : Surface::Create(width, height, f);
  return *out ? kDdOk : kDdErrInvalidParams;
}

int32_t DirectDraw::CreateClipper(std::unique_ptr<Clipper>* out) {
  if (!out) return kDdErrInvalidParams;
  out->reset();
  if (Fails("CreateClipper")) return kDdErrOutOfMemory;
  *out = std::make_unique<Clipper>();
  return kDdOk;
}

uint64_t GetShownPicture(std::vector<uint32_t>* rgb) {
  std::lock_guard<std::mutex> lock(g_shown.mu);
  if (rgb) *rgb = ShownRgb();
  return g_shown.count;
}

void FailNextDisplayCall(const char* name) {
  std::lock_guard<std::mutex> lock(g_fail_mu);
  g_fail_next = name ? name : "";
}

}  // namespace pf
