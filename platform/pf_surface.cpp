#include "platform/pf_surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/pf_gdi.h"
#include "platform/pf_system.h"

namespace pf {

namespace {

constexpr int32_t kMaxSide = 16384;

bool ContiguousMask(uint32_t m) {
  if (m == 0) return false;
  uint32_t low = m >> std::countr_zero(m);
  return (low & (low + 1)) == 0;
}

// One channel of 8 bits as n bits, keeping the top bits.
uint32_t Narrow(uint32_t c8, int n) {
  return n <= 8 ? c8 >> (8 - n) : c8 << (n - 8);
}

uint32_t Widen(uint32_t v, int n) {
  if (n >= 8) return v >> (n - 8);
  uint32_t r = 0;
  int filled = 0;
  while (filled < 8) {
    r = (r << n) | v;
    filled += n;
  }
  return r >> (filled - 8);
}

Palette MakeSystemPalette() {
  static constexpr uint8_t kStatic[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  Palette p{};
  for (int i = 0; i < 20; ++i) {
    PaletteEntry& e = p[i < 10 ? i : 236 + i];
    e.red = kStatic[i][0];
    e.green = kStatic[i][1];
    e.blue = kStatic[i][2];
  }
  // Every colour appears once, so the first-match lookup finds the static white and black that
  // WHITENESS and BLACKNESS write.
  auto present = [&](int r, int g, int b) {
    for (int i = 0; i < 256; ++i) {
      if ((i < 10 || i >= 246) && p[i].red == r && p[i].green == g && p[i].blue == b) return true;
    }
    return false;
  };
  int next = 10;
  auto add = [&](int r, int g, int b) {
    if (next >= 246 || present(r, g, b)) return;
    for (int i = 10; i < next; ++i) {
      if (p[i].red == r && p[i].green == g && p[i].blue == b) return;
    }
    p[next].red = static_cast<uint8_t>(r);
    p[next].green = static_cast<uint8_t>(g);
    p[next].blue = static_cast<uint8_t>(b);
    ++next;
  };
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) add(r * 51, g * 51, b * 51);
    }
  }
  for (int v = 8; v < 256; v += 8) add(v, v, v);
  return p;
}

void BlitRows(uint8_t* d, int32_t dpitch, const uint8_t* s, int32_t spitch, size_t row_bytes,
              int32_t h, bool bottom_up) {
  if (bottom_up) {
    for (int32_t y = h - 1; y >= 0; --y) {
      std::memmove(d + static_cast<ptrdiff_t>(y) * dpitch, s + static_cast<ptrdiff_t>(y) * spitch,
                   row_bytes);
    }
  } else {
    for (int32_t y = 0; y < h; ++y) {
      std::memmove(d + static_cast<ptrdiff_t>(y) * dpitch, s + static_cast<ptrdiff_t>(y) * spitch,
                   row_bytes);
    }
  }
}

// GCC's cheap vectoriser at -O2 leaves the keyed rows scalar (four times slower); clang
// vectorises them as they are.
#if defined(__GNUC__) && !defined(__clang__)
#define PF_VECTORISE __attribute__((optimize("vect-cost-model=dynamic")))
#else
#define PF_VECTORISE
#endif

// One row of a keyed copy. A select instead of a branch, on rows that cannot overlap, lets the
// compiler vectorise it.
template <typename T>
PF_VECTORISE void KeyedRow(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w, T key,
                           T cmp_mask) {
  for (int32_t x = 0; x < w; ++x) {
    T v, old;
    std::memcpy(&v, s + x * sizeof(T), sizeof(T));
    std::memcpy(&old, d + x * sizeof(T), sizeof(T));
    const T out = static_cast<T>(v & cmp_mask) == key ? old : v;
    std::memcpy(d + x * sizeof(T), &out, sizeof(T));
  }
}

void KeyedRow24(uint8_t* __restrict d, const uint8_t* __restrict s, int32_t w, uint32_t key) {
  for (int32_t x = 0; x < w; ++x) {
    const uint32_t v = LoadPixel(s + x * 3, 3);
    if (v != key) StorePixel(d + x * 3, 3, v);
  }
}

void KeyedRows(int bytes, uint8_t* d, int32_t dpitch, const uint8_t* s, int32_t spitch, int32_t w,
               int32_t h, uint32_t key) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* dr = d + static_cast<ptrdiff_t>(y) * dpitch;
    const uint8_t* sr = s + static_cast<ptrdiff_t>(y) * spitch;
    switch (bytes) {
      case 1:
        KeyedRow<uint8_t>(dr, sr, w, static_cast<uint8_t>(key), 0xFF);
        break;
      case 2:
        KeyedRow<uint16_t>(dr, sr, w, static_cast<uint16_t>(key), 0xFFFF);
        break;
      case 3:
        KeyedRow24(dr, sr, w, key & 0xFFFFFF);
        break;
      default:
        // 32 bits: the key compares the colour bits only.
        KeyedRow<uint32_t>(dr, sr, w, key & 0xFFFFFF, 0xFFFFFF);
        break;
    }
  }
}

}  // namespace

PixelFormat Format8() {
  return {8, 0, 0, 0};
}
PixelFormat Format565() {
  return {16, 0xF800, 0x07E0, 0x001F};
}
PixelFormat Format555() {
  return {16, 0x7C00, 0x03E0, 0x001F};
}
PixelFormat Format24() {
  return {24, 0xFF0000, 0x00FF00, 0x0000FF};
}
PixelFormat Format32() {
  return {32, 0xFF0000, 0x00FF00, 0x0000FF};
}

bool IsValidFormat(const PixelFormat& f) {
  switch (f.bits) {
    case 8:
      return f.r_mask == 0 && f.g_mask == 0 && f.b_mask == 0;
    case 16:
      return ContiguousMask(f.r_mask) && ContiguousMask(f.g_mask) && ContiguousMask(f.b_mask) &&
             (f.r_mask & f.g_mask) == 0 && (f.r_mask & f.b_mask) == 0 &&
             (f.g_mask & f.b_mask) == 0 && ((f.r_mask | f.g_mask | f.b_mask) >> 16) == 0;
    case 24:
      return f == Format24();
    case 32:
      return f == Format32();
    default:
      return false;
  }
}

PixelFormat FormatForDepth(int depth, bool rgb555) {
  switch (depth) {
    case 8:
      return Format8();
    case 16:
      return rgb555 ? Format555() : Format565();
    case 24:
      return Format24();
    case 32:
      return Format32();
    default:
      return {};
  }
}

PixelFormat DisplayFormat() {
  Desktop d = GetDesktop();
  return FormatForDepth(d.depth, d.rgb555);
}

namespace {

Palette& CurrentSystemPalette() {
  static Palette palette = MakeSystemPalette();
  return palette;
}

}  // namespace

const Palette& SystemPalette() {
  return CurrentSystemPalette();
}

void SetSystemPalette(const Palette& palette) {
  CurrentSystemPalette() = palette;
}

void ResetSystemPalette() {
  CurrentSystemPalette() = MakeSystemPalette();
}

uint32_t RgbToPixel(const PixelFormat& f, const Palette& palette, uint32_t rgb) {
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  switch (f.bits) {
    case 8:
      for (uint32_t i = 0; i < 256; ++i) {
        if (palette[i].red == r && palette[i].green == g && palette[i].blue == b) return i;
      }
      return 0;
    case 16: {
      uint32_t pixel = 0;
      const uint32_t masks[3] = {f.r_mask, f.g_mask, f.b_mask};
      const uint32_t chans[3] = {r, g, b};
      for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0) continue;
        pixel |=
            (Narrow(chans[i], std::popcount(masks[i])) << std::countr_zero(masks[i])) & masks[i];
      }
      return pixel;
    }
    case 24:
    case 32:
      return rgb & 0xFFFFFF;
    default:
      return 0;
  }
}

uint32_t PixelToRgb(const PixelFormat& f, const Palette& palette, uint32_t pixel) {
  switch (f.bits) {
    case 8: {
      const PaletteEntry& e = palette[pixel & 0xFF];
      return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
    }
    case 16: {
      uint32_t rgb = 0;
      const uint32_t masks[3] = {f.r_mask, f.g_mask, f.b_mask};
      for (int i = 0; i < 3; ++i) {
        if (masks[i] == 0) continue;
        uint32_t v = (pixel & masks[i]) >> std::countr_zero(masks[i]);
        rgb |= Widen(v, std::popcount(masks[i])) << (16 - 8 * i);
      }
      return rgb;
    }
    case 24:
    case 32:
      return pixel & 0xFFFFFF;
    default:
      return 0;
  }
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.Empty() ? Rect{} : r;
}

bool ClipCopy(int64_t sx, int64_t sy, int64_t w, int64_t h, int32_t src_w, int32_t src_h,
              int64_t dx, int64_t dy, int32_t dst_w, int32_t dst_h, CopySpan* out) {
  // Callers pass 32-bit values; 64 bits keep every sum below exact.
  if (sx < 0) dx -= sx, w += sx, sx = 0;
  if (sy < 0) dy -= sy, h += sy, sy = 0;
  w = std::min<int64_t>(w, src_w - sx);
  h = std::min<int64_t>(h, src_h - sy);
  if (dx < 0) sx -= dx, w += dx, dx = 0;
  if (dy < 0) sy -= dy, h += dy, dy = 0;
  w = std::min<int64_t>(w, dst_w - dx);
  h = std::min<int64_t>(h, dst_h - dy);
  if (w <= 0 || h <= 0) return false;
  *out = {static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(dx),
          static_cast<int32_t>(dy), static_cast<int32_t>(w),  static_cast<int32_t>(h)};
  return true;
}

std::unique_ptr<Surface> Surface::Create(int32_t width, int32_t height, const PixelFormat& format,
                                         int32_t pitch) {
  return Make(width, height, format, pitch, true);
}

std::unique_ptr<Surface> Surface::CreateForOverwrite(int32_t width, int32_t height,
                                                     const PixelFormat& format) {
  return Make(width, height, format, 0, false);
}

bool Surface::Fits(int32_t width, int32_t height, const PixelFormat& format) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         IsValidFormat(format);
}

namespace {
std::atomic<uint64_t> g_made{0};

constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kPage = 4096;
// From here up a buffer is mapped on its own (the allocator maps such blocks on their own too).
constexpr size_t kMappedFrom = size_t{1} << 20;

size_t RoundUp(size_t n, size_t unit) {
  return (n + unit - 1) / unit * unit;
}

// What a mapped buffer of bytes takes: whole large pages when they add at most an eighth (an
// 800 x 600 picture of 32 bits fills 97% of one), else whole pages, the large pages it holds
// in full taking large pages all the same.
size_t MappedSize(size_t bytes) {
  const size_t large = RoundUp(bytes, kLargePage);
  return large - bytes <= bytes / 8 ? large : RoundUp(bytes, kPage);
}

}  // namespace

uint8_t* AllocatePixels(size_t bytes, bool cleared) {
  if (bytes < kMappedFrom) {
    return static_cast<uint8_t*>(cleared ? std::calloc(bytes, 1) : std::malloc(bytes));
  }
  const size_t size = MappedSize(bytes);
  // Mapped a large page more, so that a large-page boundary lies inside; the rest is unmapped.
  if (size > SIZE_MAX - kLargePage) return nullptr;
  void* map =
      mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  auto* const start = static_cast<uint8_t*>(map);
  const size_t head =
      RoundUp(reinterpret_cast<uintptr_t>(start), kLargePage) - reinterpret_cast<uintptr_t>(start);
  if (head > 0) munmap(start, head);
  if (kLargePage - head > 0) munmap(start + head + size, kLargePage - head);
  uint8_t* const p = start + head;
  // Advice only: without large pages the buffer works the same.
  madvise(p, size, MADV_HUGEPAGE);
  return p;
}

void FreePixels(uint8_t* p, size_t bytes) {
  if (!p) return;
  if (bytes < kMappedFrom) {
    std::free(p);
  } else {
    munmap(p, MappedSize(bytes));
  }
}

namespace {

// A large page of kept blocks: handed out from the front, given back when no block lives in it.
struct KeptRegion {
  uint8_t* base = nullptr;
  size_t used = 0;
  size_t blocks = 0;
};

std::mutex g_kept_mu;
// Never destroyed: pictures held by objects that outlive the others at exit still free here.
std::vector<KeptRegion>& g_kept = *new std::vector<KeptRegion>;
// The region blocks are handed out from; the others only wait for their blocks to go.
uint8_t* g_kept_current = nullptr;

constexpr size_t kKeptAlign = 64;

}  // namespace

namespace {

// Gives the pages [from, to) of the region at base back. The region stops asking for a large
// page first: the system would otherwise fill the holes again to collapse it into one.
void GiveBackKept(uint8_t* base, uintptr_t from, uintptr_t to) {
  if (from >= to) return;
  madvise(base, kLargePage, MADV_NOHUGEPAGE);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace

uint8_t* AllocateKept(size_t bytes) {
  if (bytes == 0 || bytes > kLargePage) return AllocatePixels(std::max<size_t>(bytes, 1), false);
  const size_t n = RoundUp(bytes, kKeptAlign);
  std::lock_guard<std::mutex> lock(g_kept_mu);
  auto current = std::find_if(g_kept.begin(), g_kept.end(),
                              [](const KeptRegion& r) { return r.base == g_kept_current; });
  if (current == g_kept.end() || kLargePage - current->used < n) {
    if (current != g_kept.end()) {
      // Moving on: the room the region did not hand out goes back, so that what is kept costs
      // its own size and not whole large pages.
      const uintptr_t from =
          RoundUp(reinterpret_cast<uintptr_t>(current->base + current->used), kPage);
      const uintptr_t to = reinterpret_cast<uintptr_t>(current->base) + kLargePage;
      GiveBackKept(current->base, from, to);
      current->used = kLargePage;
    }
    uint8_t* base = AllocatePixels(kLargePage, false);
    if (!base) return nullptr;
    g_kept.push_back(KeptRegion{base, 0, 0});
    current = g_kept.end() - 1;
    g_kept_current = base;
  }
  uint8_t* const p = current->base + current->used;
  current->used += n;
  ++current->blocks;
  return p;
}

void FreeKept(uint8_t* p, size_t bytes) {
  if (!p) return;
  if (bytes == 0 || bytes > kLargePage) {
    FreePixels(p, std::max<size_t>(bytes, 1));
    return;
  }
  const size_t n = RoundUp(bytes, kKeptAlign);
  std::lock_guard<std::mutex> lock(g_kept_mu);
  auto it = std::find_if(g_kept.begin(), g_kept.end(), [p](const KeptRegion& r) {
    return p >= r.base && p < r.base + kLargePage;
  });
  if (it == g_kept.end()) return;
  const size_t offset = static_cast<size_t>(p - it->base);
  if (--it->blocks == 0) {
    if (it->base == g_kept_current) {
      it->used = 0;  // kept, pages and all, for the next block
    } else {
      FreePixels(it->base, kLargePage);
      g_kept.erase(it);
    }
  } else if (offset + n == it->used) {
    it->used = offset;  // the last block's room is handed out again, its pages still in place
  } else {
    // The whole pages only this block covered go back now; the room stays unused.
    const uintptr_t from = RoundUp(reinterpret_cast<uintptr_t>(p), kPage);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) / kPage * kPage;
    GiveBackKept(it->base, from, to);
  }
}

size_t KeptRegions() {
  std::lock_guard<std::mutex> lock(g_kept_mu);
  return g_kept.size();
}

uint64_t Surface::MadeCount() {
  return g_made.load(std::memory_order_relaxed);
}

std::unique_ptr<Surface> Surface::Make(int32_t width, int32_t height, const PixelFormat& format,
                                       int32_t pitch, bool cleared) {
  if (!Fits(width, height, format)) return nullptr;
  const int32_t row = width * (format.bits / 8);
  if (pitch == 0) {
    pitch = (row + 15) / 16 * 16 + 16;
  } else if (pitch < row || pitch % 4 != 0 || pitch > 8 * kMaxSide) {
    return nullptr;
  }
  std::unique_ptr<Surface> s(new Surface());
  s->width_ = width;
  s->height_ = height;
  s->pitch_ = pitch;
  s->format_ = format;
  const size_t bytes = static_cast<size_t>(pitch) * height;
  s->bits_ = std::unique_ptr<uint8_t[], FreeBits>(AllocatePixels(bytes, cleared), FreeBits{bytes});
  if (!s->bits_) return nullptr;
  g_made.fetch_add(1, std::memory_order_relaxed);
  if (!cleared) {
    // The padding past each row is nobody's to fill; it reads as zero as on any other surface.
    for (int32_t y = 0; y < height; ++y) std::memset(s->Row(y) + row, 0, pitch - row);
  }
  s->Touch();
  return s;
}

void Surface::FreeBits::operator()(uint8_t* p) const {
  FreePixels(p, bytes);
}

Surface::~Surface() {
  if (SurfaceWatcher* w = GetWatcher()) w->Ending(*this);
  if (dc_) dc_->surface_ = nullptr;
}

SurfaceDesc Surface::GetDesc() const {
  SurfaceDesc d;
  d.width = width_;
  d.height = height_;
  d.pitch = pitch_;
  d.format = format_;
  return d;
}

namespace {
std::atomic<uint64_t> g_change_clock{0};
}  // namespace

void Surface::Touch(const Rect* area) {
  changed_.store(g_change_clock.fetch_add(1, std::memory_order_relaxed) + 1,
                 std::memory_order_release);
  std::lock_guard<std::mutex> lock(written_mu_);
  written_ = Union(written_, area ? *area : Rect{0, 0, width_, height_});
}

Rect Surface::TakeWritten() {
  std::lock_guard<std::mutex> lock(written_mu_);
  const Rect r = written_;
  written_ = Rect{};
  return r;
}

namespace {

// A flip compares every row where something was drawn: a difference is looked for a word at a
// time, not a byte at a time. Words are read in memory order, so the lowest-addressed differing
// byte is the one found first whatever the machine's byte order.
uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The lowest byte in bytes [0, n) where p and q differ; n when none does.
size_t FirstDifference(const uint8_t* p, const uint8_t* q, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t x = Word(p + i) ^ Word(q + i);
    if (x == 0) continue;
    const int skip =
        std::endian::native == std::endian::little ? std::countr_zero(x) : std::countl_zero(x);
    return i + static_cast<size_t>(skip / 8);
  }
  while (i < n && p[i] == q[i]) ++i;
  return i;
}

// One past the highest byte in bytes [from, n) where p and q differ; from when none does.
size_t LastDifferenceEnd(const uint8_t* p, const uint8_t* q, size_t from, size_t n) {
  size_t i = n;
  for (; i >= from + 8; i -= 8) {
    const uint64_t x = Word(p + i - 8) ^ Word(q + i - 8);
    if (x == 0) continue;
    const int skip =
        std::endian::native == std::endian::little ? std::countl_zero(x) : std::countr_zero(x);
    return i - static_cast<size_t>(skip / 8);
  }
  while (i > from && p[i - 1] == q[i - 1]) --i;
  return i;
}

}  // namespace

Rect Surface::DiffersFrom(Surface& other, const Rect& area) {
  const Rect a = Intersect(area, Rect{0, 0, width_, height_});
  if (a.Empty()) return Rect{};
  if (other.width_ != width_ || other.height_ != height_ || other.pitch_ != pitch_ ||
      !(other.format_ == format_) || &other == this) {
    return a;
  }
  Notify(false);
  other.Notify(false);
  if (!Acquire(kBlitting, false)) return a;
  if (!other.Acquire(kBlitting, false)) {
    Release();
    return a;
  }
  const int bpp = BytesPerPixel();
  const size_t from = static_cast<size_t>(a.left) * bpp;
  const size_t bytes = static_cast<size_t>(a.right - a.left) * bpp;
  Rect box{a.right, a.bottom, a.left, a.top};  // inside out until a difference widens it
  for (int32_t y = a.top; y < a.bottom; ++y) {
    const uint8_t* p = Row(y) + from;
    const uint8_t* q = other.Row(y) + from;
    if (std::memcmp(p, q, bytes) == 0) continue;
    // Only the bytes outside the columns found so far can widen the box.
    const size_t left_of =
        std::min(static_cast<size_t>(std::max(box.left - a.left, 0)) * bpp, bytes);
    const size_t right_of =
        std::min(static_cast<size_t>(std::max(box.right - a.left, 0)) * bpp, bytes);
    const size_t first = FirstDifference(p, q, left_of);
    if (first < left_of) box.left = a.left + static_cast<int32_t>(first / bpp);
    const size_t last = LastDifferenceEnd(p, q, right_of, bytes);
    if (last > right_of) box.right = a.left + static_cast<int32_t>((last - 1) / bpp) + 1;
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
  }
  other.Release();
  Release();
  return box.Empty() ? Rect{} : box;
}

bool Surface::Acquire(int32_t how, bool writes) {
  int32_t idle = kIdle;
  if (!state_.compare_exchange_strong(idle, how, std::memory_order_acquire)) return false;
  if (writes) Touch();
  return true;
}

int32_t Surface::Lock(SurfaceDesc* desc) {
  if (!desc) return kDdErrInvalidParams;
  Notify(true);
  if (!Acquire(kLocked)) return kDdErrSurfaceBusy;
  *desc = GetDesc();
  desc->bits = bits_.get();
  return kDdOk;
}

int32_t Surface::LockToRead(SurfaceDesc* desc) {
  if (!desc) return kDdErrInvalidParams;
  Notify(false);
  if (!Acquire(kLocked, false)) return kDdErrSurfaceBusy;
  *desc = GetDesc();
  desc->bits = bits_.get();
  return kDdOk;
}

int32_t Surface::Unlock() {
  int32_t locked = kLocked;
  if (!state_.compare_exchange_strong(locked, kIdle, std::memory_order_release)) {
    return kDdErrNotLocked;
  }
  return kDdOk;
}

int32_t Surface::BltFast(int32_t x, int32_t y, Surface& src, const Rect& src_rect, bool keyed) {
  if (!(src.format_ == format_)) return kDdErrInvalidParams;
  const bool same = &src == this;
  Notify(true);
  if (!same) src.Notify(false);
  if (!Acquire(kBlitting, false)) return kDdErrSurfaceBusy;
  if (!same && !src.Acquire(kBlitting, false)) {
    Release();
    return kDdErrSurfaceBusy;
  }
  CopySpan c;
  if (!ClipCopy(src_rect.left, src_rect.top, int64_t{src_rect.right} - src_rect.left,
                int64_t{src_rect.bottom} - src_rect.top, src.width_, src.height_, x, y, width_,
                height_, &c)) {
    const Rect none;
    Touch(&none);
    if (!same) src.Release();
    Release();
    return kDdOk;
  }
  const Rect drawn{c.dx, c.dy, c.dx + c.w, c.dy + c.h};
  Touch(&drawn);
  const int bpp = BytesPerPixel();
  uint8_t* d = Row(c.dy) + static_cast<size_t>(c.dx) * bpp;
  const uint8_t* s = src.Row(c.sy) + static_cast<size_t>(c.sx) * bpp;
  const int32_t iw = c.w, ih = c.h;
  if (!keyed || !src.has_key_) {
    BlitRows(d, pitch_, s, src.pitch_, static_cast<size_t>(iw) * bpp, ih, same && c.dy > c.sy);
  } else {
    int32_t spitch = src.pitch_;
    std::vector<uint8_t> copy;
    if (same) {
      // Keyed copies within one surface read from a snapshot so overlap cannot feed back.
      spitch = iw * bpp;
      copy.resize(static_cast<size_t>(spitch) * ih);
      BlitRows(copy.data(), spitch, s, src.pitch_, static_cast<size_t>(spitch), ih, false);
      s = copy.data();
    }
    KeyedRows(bpp, d, pitch_, s, spitch, iw, ih, src.key_);
  }
  if (!same) src.Release();
  Release();
  return kDdOk;
}

int32_t Surface::BltFastChanges(int32_t x, int32_t y, Surface& src, const Rect& src_rect) {
  if (&src == this) return BltFast(x, y, src, src_rect, false);
  if (!(src.format_ == format_)) return kDdErrInvalidParams;
  Notify(true);
  src.Notify(false);
  if (!Acquire(kBlitting, false)) return kDdErrSurfaceBusy;
  if (!src.Acquire(kBlitting, false)) {
    Release();
    return kDdErrSurfaceBusy;
  }
  CopySpan c;
  if (ClipCopy(src_rect.left, src_rect.top, int64_t{src_rect.right} - src_rect.left,
               int64_t{src_rect.bottom} - src_rect.top, src.width_, src.height_, x, y, width_,
               height_, &c)) {
    const size_t from = static_cast<size_t>(c.dx) * BytesPerPixel();
    const size_t bytes = static_cast<size_t>(c.w) * BytesPerPixel();
    const size_t src_from = static_cast<size_t>(c.sx) * BytesPerPixel();
    int32_t first = c.h, last = -1;
    for (int32_t row = 0; row < c.h; ++row) {
      uint8_t* d = Row(c.dy + row) + from;
      const uint8_t* s = src.Row(c.sy + row) + src_from;
      if (std::memcmp(d, s, bytes) == 0) continue;
      std::memcpy(d, s, bytes);
      first = std::min(first, row);
      last = row;
    }
    if (last >= 0) {
      const Rect changed{c.dx, c.dy + first, c.dx + c.w, c.dy + last + 1};
      Touch(&changed);
    }
  }
  src.Release();
  Release();
  return kDdOk;
}

void Surface::FillUnchecked(const Rect& r, uint32_t pixel) {
  const int bpp = BytesPerPixel();
  const int32_t w = r.right - r.left;
  const size_t row_bytes = static_cast<size_t>(w) * bpp;
  uint8_t* first = Row(r.top) + static_cast<size_t>(r.left) * bpp;
  if (bpp == 1) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      std::memset(Row(y) + r.left, static_cast<uint8_t>(pixel), row_bytes);
    }
    return;
  }
  for (int32_t x = 0; x < w; ++x) StorePixel(first + static_cast<size_t>(x) * bpp, bpp, pixel);
  for (int32_t y = r.top + 1; y < r.bottom; ++y) {
    std::memcpy(Row(y) + static_cast<size_t>(r.left) * bpp, first, row_bytes);
  }
}

int32_t Surface::Fill(const Rect* rect, uint32_t pixel) {
  Rect r{0, 0, width_, height_};
  if (rect) {
    r.left = std::max(rect->left, 0);
    r.top = std::max(rect->top, 0);
    r.right = std::min(rect->right, width_);
    r.bottom = std::min(rect->bottom, height_);
  }
  Notify(true);
  if (!Acquire(kBlitting, false)) return kDdErrSurfaceBusy;
  Touch(&r);
  if (r.right > r.left && r.bottom > r.top) FillUnchecked(r, pixel);
  Release();
  return kDdOk;
}

int32_t Surface::SwapPixels(Surface& other) {
  if (&other == this) return kDdOk;
  if (other.width_ != width_ || other.height_ != height_ || other.pitch_ != pitch_ ||
      !(other.format_ == format_)) {
    return kDdErrInvalidParams;
  }
  Notify(true);
  other.Notify(true);
  if (!Acquire(kBlitting)) return kDdErrSurfaceBusy;
  if (!other.Acquire(kBlitting)) {
    Release();
    return kDdErrSurfaceBusy;
  }
  bits_.swap(other.bits_);
  other.Release();
  Release();
  return kDdOk;
}

void Surface::SetColorKey(uint32_t pixel) {
  Notify(true);
  has_key_ = true;
  key_ = pixel;
}

void Surface::ClearColorKey() {
  Notify(true);
  has_key_ = false;
  key_ = 0;
}

bool Surface::GetColorKey(uint32_t* pixel) const {
  if (has_key_ && pixel) *pixel = key_;
  return has_key_;
}

void Surface::SetPalette(const Palette& palette) {
  if (format_.bits != 8) return;
  Notify(true);
  palette_ = std::make_unique<Palette>(palette);
  Touch();
}

const Palette& Surface::GetPalette() const {
  return palette_ ? *palette_ : SystemPalette();
}

}  // namespace pf
