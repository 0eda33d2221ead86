// Pixel surfaces with DirectDraw's semantics: a description (size, pitch, pixel format), lock and
// unlock of the whole surface, fast blits with an optional source colour key, colour fills and
// the palette of 8-bit surfaces. Surfaces live in ordinary memory and are never lost.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace pf {

// DirectDraw's result codes, with DirectDraw's values so that traced codes read the same.
inline constexpr int32_t kDdOk = 0;
inline constexpr int32_t kDdErrInvalidParams = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t kDdErrSurfaceBusy = static_cast<int32_t>(0x887601AEu);
inline constexpr int32_t kDdErrNotLocked = static_cast<int32_t>(0x88760248u);

// A rectangle as Win32 has it: left and top inside, right and bottom outside.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
// The smallest rectangle holding both (an empty one adds nothing), and the common part.
Rect Union(const Rect& a, const Rect& b);
Rect Intersect(const Rect& a, const Rect& b);

// 8 bits: palette indices, no masks. 16 bits: any three disjoint contiguous masks (5-6-5,
// 5-5-5). 24 bits: bytes blue, green, red. 32 bits: bytes blue, green, red, unused.
struct PixelFormat {
  int32_t bits = 0;
  uint32_t r_mask = 0;
  uint32_t g_mask = 0;
  uint32_t b_mask = 0;
  bool operator==(const PixelFormat&) const = default;
};

PixelFormat Format8();
PixelFormat Format565();
PixelFormat Format555();
PixelFormat Format24();
PixelFormat Format32();
bool IsValidFormat(const PixelFormat& f);

// Memory for pixels, zero-filled when cleared. A buffer of a screen's worth or more is mapped on
// its own at a large-page boundary and asks for large pages, rounded up to whole ones when that
// adds little: its first fill then costs the system a page fault or two instead of hundreds.
// Free with the size it was allocated with.
uint8_t* AllocatePixels(size_t bytes, bool cleared);
void FreePixels(uint8_t* p, size_t bytes);
// Memory, not cleared, for pictures kept as they were read until their first use. Blocks of up
// to a large page lie one after another in a region of one large page until it is full, so that
// keeping many pictures costs the system a page fault per region instead of one per 4 KB; a
// larger block is mapped as AllocatePixels maps it. A region gives back the room it did not hand
// out when the next one starts, a freed block its whole pages at once, and a full region goes
// with its last block (the one being filled stays). Free with the size it was allocated with;
// from any thread.
uint8_t* AllocateKept(size_t bytes);
void FreeKept(uint8_t* p, size_t bytes);
// The regions mapped for kept blocks; a diagnostic figure.
size_t KeptRegions();
// The format of a display of the given depth; bits is 0 for a depth the system cannot use.
PixelFormat FormatForDepth(int depth, bool rgb555);
// The virtual desktop's format: every screen, back and off-screen surface takes it.
PixelFormat DisplayFormat();

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
};
using Palette = std::array<PaletteEntry, 256>;

// The palette of an 8-bit display: the twenty static colours at 0-9 and 246-255 (black first,
// pure green at 250, white last) around a colour cube and a grey ramp.
const Palette& SystemPalette();
// Replaces the system palette, as another program realizing its own palette does on an 8-bit
// desktop: surfaces without a palette of their own show and take colours by the new one from
// then on. For tests; call while nothing draws. Reset puts the default back.
void SetSystemPalette(const Palette& palette);
void ResetSystemPalette();

// A 0x00RRGGBB colour as a pixel. 16 bits keep the top bits of each channel (truncation, no
// rounding); 8 bits take the first palette entry equal to the colour, or 0.
uint32_t RgbToPixel(const PixelFormat& f, const Palette& palette, uint32_t rgb);
// A pixel as 0x00RRGGBB; narrow 16-bit channels are widened by repeating their bits.
uint32_t PixelToRgb(const PixelFormat& f, const Palette& palette, uint32_t pixel);

// Reading and writing one pixel of locked memory; bytes is 1, 2, 3 or 4.
inline uint32_t LoadPixel(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 1:
      return p[0];
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3:
      return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

inline void StorePixel(uint8_t* p, int bytes, uint32_t v) {
  switch (bytes) {
    case 1:
      p[0] = static_cast<uint8_t>(v);
      break;
    case 2: {
      uint16_t w = static_cast<uint16_t>(v);
      std::memcpy(p, &w, 2);
      break;
    }
    case 3:
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      break;
    default:
      std::memcpy(p, &v, 4);
      break;
  }
}

struct SurfaceDesc {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;  // bytes from one row to the next; may exceed width x bytes per pixel
  PixelFormat format;
  uint8_t* bits = nullptr;  // top-left pixel; set by Lock only
};

// A w x h copy from (sx, sy) of a src_w x src_h source to (dx, dy) of a dst_w x dst_h
// destination, clipped first to the source (a cut moves the destination with it), then to the
// destination (a cut moves the source). False when nothing remains.
struct CopySpan {
  int32_t sx = 0;
  int32_t sy = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t w = 0;
  int32_t h = 0;
};
bool ClipCopy(int64_t sx, int64_t sy, int64_t w, int64_t h, int32_t src_w, int32_t src_h,
              int64_t dx, int64_t dy, int32_t dst_w, int32_t dst_h, CopySpan* out);

class Dc;
struct SurfacePixels;
class Surface;

// Told before a watched surface is used, on the thread that uses it: changes is true when the
// use may change its pixels, key or palette (a write lock, a blit or fill into it, a device
// context, a swap), false when it only reads them.
class SurfaceWatcher {
 public:
  virtual void BeforeUse(Surface& surface, bool changes) = 0;
  // The surface is about to go; its pixels can still be read.
  virtual void Ending(Surface& surface) = 0;

 protected:
  ~SurfaceWatcher() = default;
};

class Surface {
 public:
  // pitch 0 picks the default, which is wider than a row so that code assuming packed rows
  // fails in tests; an explicit pitch must hold a row and be a multiple of 4. Null when the
  // size, pitch or format cannot be used.
  static std::unique_ptr<Surface> Create(int32_t width, int32_t height, const PixelFormat& format,
                                         int32_t pitch = 0);
  // As Create, with the pixels left as they come, for a caller that writes every one at once:
  // clearing megabytes of pictures only to copy over them was most of start-up.
  static std::unique_ptr<Surface> CreateForOverwrite(int32_t width, int32_t height,
                                                     const PixelFormat& format);
  // Whether Create would take this size and format (it may still run out of memory).
  static bool Fits(int32_t width, int32_t height, const PixelFormat& format);
  // How many surfaces the process has made so far: for tests of what is allocated when.
  static uint64_t MadeCount();
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  SurfaceDesc GetDesc() const;  // bits stays null

  // Locks the whole surface. kDdErrSurfaceBusy while it is locked, has a device context out or
  // takes part in a blit on another thread.
  int32_t Lock(SurfaceDesc* desc);
  // Lock for a caller that only reads the pixels: it does not count as a change.
  int32_t LockToRead(SurfaceDesc* desc);
  int32_t Unlock();  // kDdErrNotLocked when not locked by Lock
  // A process-wide stamp of the last time the pixels or palette may have changed (any lock,
  // blit, fill, swap or device context on the surface); never repeats across surfaces.
  uint64_t LastChange() const { return changed_.load(std::memory_order_acquire); }

  // Copies src_rect of src to (x, y), clipped to both surfaces (a cut at the source's edge
  // moves the destination with it). keyed skips source pixels equal to src's colour key (in
  // 32 bits the key compares the colour bits only); a source without a key copies everything.
  // The formats must be equal. src may be this surface.
  int32_t BltFast(int32_t x, int32_t y, Surface& src, const Rect& src_rect, bool keyed);
  // An unkeyed BltFast from another surface that writes, and counts as a change, only the rows
  // that differ: a picture copied again as it is leaves this surface unchanged, so a still
  // screen drawn anew each frame has nothing to show.
  int32_t BltFastChanges(int32_t x, int32_t y, Surface& src, const Rect& src_rect);
  // Fills the rectangle (the whole surface when null), clipped, with a pixel value.
  int32_t Fill(const Rect* rect, uint32_t pixel);

  // The source colour key as a pixel value (one value: low = high).
  void SetColorKey(uint32_t pixel);
  void ClearColorKey();
  bool GetColorKey(uint32_t* pixel) const;

  // Exchanges the pixels of two surfaces of one size, pitch and format, as a page flip does;
  // kDdErrSurfaceBusy while either is in use.
  int32_t SwapPixels(Surface& other);

  // The union of the areas written since the last call (empty when none), so that showing the
  // surface can leave the rest alone: a lock, a device context, a swap or a palette counts as
  // the whole surface.
  Rect TakeWritten();
  // The smallest rectangle within area holding every pixel where this surface and other (one
  // size, pitch and format) differ; empty when they agree there. The whole area while either
  // is in use.
  Rect DiffersFrom(Surface& other, const Rect& area);

  // 8-bit surfaces start with the system palette.
  void SetPalette(const Palette& palette);
  const Palette& GetPalette() const;

  // One watcher at a time (null: none); it must stop watching before it goes.
  void SetWatcher(SurfaceWatcher* watcher) { watcher_.store(watcher, std::memory_order_release); }
  SurfaceWatcher* GetWatcher() const { return watcher_.load(std::memory_order_acquire); }
  // Locked, with a device context out, or in a blit: a use now would be refused.
  bool InUse() const { return state_.load(std::memory_order_acquire) != kIdle; }

 private:
  friend class Dc;
  friend class Bitmap;
  friend struct SurfacePixels;
  enum : int32_t { kIdle = 0, kLocked, kDcOut, kBlitting };

  Surface() = default;
  static std::unique_ptr<Surface> Make(int32_t width, int32_t height, const PixelFormat& format,
                                       int32_t pitch, bool cleared);
  bool Acquire(int32_t how, bool writes = true);
  void Notify(bool changes) {
    if (SurfaceWatcher* w = GetWatcher()) w->BeforeUse(*this, changes);
  }
  // A new change stamp, and area (null: the whole surface) added to what was written.
  void Touch(const Rect* area = nullptr);
  void Release() { state_.store(kIdle, std::memory_order_release); }
  uint8_t* Row(int32_t y) { return bits_.get() + static_cast<size_t>(y) * pitch_; }
  int BytesPerPixel() const { return format_.bits / 8; }
  void FillUnchecked(const Rect& clipped, uint32_t pixel);

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t pitch_ = 0;
  PixelFormat format_;
  // From AllocatePixels: a large cleared surface then takes the system's zero pages instead of a
  // pass of its own over every byte.
  struct FreeBits {
    FreeBits() : bytes(0) {}
    explicit FreeBits(size_t n) : bytes(n) {}
    void operator()(uint8_t* p) const;
    size_t bytes;
  };
  std::unique_ptr<uint8_t[], FreeBits> bits_;
  std::unique_ptr<Palette> palette_;  // null: the system palette
  bool has_key_ = false;
  uint32_t key_ = 0;
  std::atomic<int32_t> state_{kIdle};
  std::atomic<uint64_t> changed_{0};
  std::mutex written_mu_;
  Rect written_{};    // guarded by written_mu_
  Dc* dc_ = nullptr;  // the device context on this surface, while one is out
  std::atomic<SurfaceWatcher*> watcher_{nullptr};
};

}  // namespace pf
