#include "engine/uubmp01.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/errorbox.h"
#include "engine/uuddraw.h"
#include "engine/uukernel.h"

namespace {

constexpr int32_t kWorkBufferSize = 3000000;

// uubmp01::SetHiSpeedBMP lpDIBBitsがNULL
constexpr char kHiSpeedNoBits[] = "uubmp01::SetHiSpeedBMP lpDIBBits\x82\xaaNULL";
// メモリー不足のためビットマップが作成不能
constexpr char kNoMemory[] =
    "\x83\x81\x83\x82\x83\x8a\x81[\x95s\x91\xab\x82\xcc\x82\xbd\x82\xdf\x83r\x83"
    "b\x83g\x83}\x83"
    "b\x83v\x82\xaa\x8d\xec\x90\xac\x95s\x94\\";
// CreateSurface02( Size().x, Size().y, FALSE )はエラー
constexpr char kSurfaceFailed[] =
    "CreateSurface02( Size().x, Size().y, FALSE )\x82\xcd\x83G\x83\x89\x81[";

// Bitmaps are used by one thread at a time; the atomics only make the hand-over from the
// window thread's start-up to the game thread plain.
std::unique_ptr<uububffer>& Work() {
  static std::unique_ptr<uububffer> work = std::make_unique<uububffer>();
  return work;
}
std::atomic<int> g_pending{0};
// The bitmap whose picture, kept as read, still lies in the work buffer: the next load copies it
// out first.
uubmp01* g_in_work = nullptr;

}  // namespace

// --- the work buffer and the pending DIB

uububffer& uubmp01::WorkBuffer() {
  return *Work();
}

int uubmp01::IsPending() {
  return g_pending.load();
}

void uubmp01::SetPending(int pending) {
  g_pending = pending;
}

int uubmp01::InitWorkBuffer() {
  SetPending(0);
  SaveFromWorkBuffer();
  return WorkBuffer().create(kWorkBufferSize) == 0 ? 0 : 1;
}

void uubmp01::ReleaseWorkBuffer() {
  SetPending(0);
  SaveFromWorkBuffer();
  WorkBuffer().Release();
}

int uubmp01::GrowWorkBuffer(int32_t n) {
  auto grown = std::make_unique<uububffer>();
  if (grown->create(n) != 0) return 1;
  Work() = std::move(grown);
  return 0;
}

// --- fields

uubmp01::uubmp01() = default;
uubmp01::~uubmp01() {
  Delist();
  if (g_in_work == this) g_in_work = nullptr;
}

size_t uubmp01::DibStride() const {
  return flagHeader ? pf::DibStride(bmih.width, 24) : 0;
}

size_t uubmp01::DibBytes() const {
  return flagHeader && bmih.height > 0 ? DibStride() * static_cast<size_t>(bmih.height) : 0;
}

const uint8_t* uubmp01::lpDIBBits() const {
  const uububffer& work = WorkBuffer();
  if (dibOffset < 0 || !work.Data() || DibBytes() == 0) return nullptr;
  if (static_cast<uint64_t>(dibOffset) + DibBytes() > static_cast<uint64_t>(work.Size())) {
    return nullptr;
  }
  return work.Data() + dibOffset;
}

void uubmp01::ReleaseSurface() {
  Delist();
  shared_ = false;
  if (g_in_work == this) g_in_work = nullptr;
  packed_.reset();
  owned_surface_.reset();
  lpDDSurface = nullptr;
  flagSurface = 0;
}

void uubmp01::AdoptSurface(std::unique_ptr<pf::Surface> surface) {
  ReleaseSurface();
  owned_surface_ = std::move(surface);
  lpDDSurface = owned_surface_.get();
  // Only a 32-bit surface packs back to the very pixels it holds.
  if (lpDDSurface && lpDDSurface->GetDesc().format.bits == 32) Enlist();
}

void uubmp01::ReleaseMemoryDc() {
  owned_mem_dc_.reset();
  owned_bitmap_.reset();
  hMemDC = nullptr;
  hBitmap = nullptr;
  flagMemDC = 0;
}

void uubmp01::AliasOf(const uubmp01& o) {
  flagSurface = o.flagSurface;
  flagColorKey = o.flagColorKey;
  colorKey = o.colorKey;
  bmfh = o.bmfh;
  bmih = o.bmih;
  flagHeader = o.flagHeader;
  dibOffset = o.dibOffset;
  gdiHeader = o.gdiHeader;
  hBitmap = o.hBitmap;
  rop = o.rop;
  clip = o.clip;
  flagClip = o.flagClip;
  flagMemDC = o.flagMemDC;
  hMemDC = o.hMemDC;
  bitmapRecord = o.bitmapRecord;
  lpDDSurface = o.lpDDSurface;
  flagShared = 1;
}

// --- GDI side

void uubmp01::MakeMemoryDc(pf::Dc* hdc, const uint8_t* bits, size_t size) {
  gdiHeader = bmih;
  if (!hdc) return;
  std::unique_ptr<pf::Bitmap> bitmap = pf::Bitmap::CreateDIBitmap(*hdc, gdiHeader, bits, size);
  std::unique_ptr<pf::Dc> dc = pf::Dc::CreateCompatible(*hdc);
  if (!bitmap || !dc || !dc->SelectBitmap(bitmap.get())) return;
  ReleaseMemoryDc();
  bitmapRecord = bitmap->GetObject();
  owned_bitmap_ = std::move(bitmap);
  owned_mem_dc_ = std::move(dc);
  hBitmap = owned_bitmap_.get();
  hMemDC = owned_mem_dc_.get();
  flagMemDC = 1;
}

void uubmp01::SetHiSpeedBMP(pf::Dc* hdc) {
  if (!flagHeader) return;
  const uint8_t* bits = lpDIBBits();
  if (!bits) {
    ErrorBox(kHiSpeedNoBits);
    return;
  }
  MakeMemoryDc(hdc, bits, DibBytes());
  SetPending(0);
}

int uubmp01::SetHiSpeedBMP(pf::Dc* hdc, uububffer& buffer) {
  if (!flagHeader) return 1;
  if (!lpDIBBits()) {
    ErrorBox(kHiSpeedNoBits);
    return 2;
  }
  // The picture as it lies in the work buffer, headers included.
  const uint64_t extent = static_cast<uint64_t>(dibOffset) + DibBytes();
  if (extent + 10 > INT32_MAX || buffer.create(static_cast<int32_t>(extent + 10)) != 0) {
    ErrorBox(kNoMemory);
    return 4;
  }
  buffer.Copy(WorkBuffer());
  MakeMemoryDc(hdc, buffer.Data() + dibOffset, DibBytes());
  SetPending(0);
  buffer.Release();
  // The copy is gone: from now on only the memory DC holds the pixels.
  dibOffset = -1;
  return 0;
}

void uubmp01::DrawDib(pf::Dc* hdc, int32_t x, int32_t y, int32_t w, int32_t h, bool stretch) {
  if (!hdc || !flagHeader) return;
  if (flagMemDC && hMemDC) {
    pf::BitBlt(*hdc, x, y, bitmapRecord.width, bitmapRecord.height, *hMemDC, 0, 0, rop);
    return;
  }
  const uint8_t* bits = lpDIBBits();
  if (!bits) return;
  DrawBits(hdc, bits, x, y, w, h, stretch);
}

void uubmp01::DrawBits(pf::Dc* hdc, const uint8_t* bits, int32_t x, int32_t y, int32_t w, int32_t h,
                       bool stretch) {
  gdiHeader = bmih;
  std::unique_ptr<pf::Bitmap> bitmap =
      pf::Bitmap::CreateDIBitmap(*hdc, gdiHeader, bits, DibBytes());
  std::unique_ptr<pf::Dc> dc = pf::Dc::CreateCompatible(*hdc);
  if (!bitmap || !dc || !dc->SelectBitmap(bitmap.get())) return;
  const pf::BitmapRecord record = bitmap->GetObject();
  if (stretch) {
    pf::StretchBlt(*hdc, x, y, w, h, *dc, 0, 0, record.width, record.height, rop);
  } else {
    pf::BitBlt(*hdc, x, y, record.width, record.height, *dc, 0, 0, rop);
  }
}

void uubmp01::Draw(pf::Dc* hdc, int32_t x, int32_t y) {
  DrawDib(hdc, x, y, 0, 0, false);
}

void uubmp01::StretchDraw(pf::Dc* hdc, int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawDib(hdc, x, y, w, h, true);
}

void uubmp01::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t raster) {
  if (flagMemDC && hMemDC) pf::PatBlt(*hMemDC, x, y, w, h, raster);
}

void uubmp01::FillBlack() {
  Fill(0, 0, bmih.width, bmih.height, pf::kBlackness);
}

void uubmp01::FillWhite() {
  Fill(0, 0, bmih.width, bmih.height, pf::kWhiteness);
}

void uubmp01::FillBlackRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  Fill(x, y, w, h, pf::kBlackness);
}

void uubmp01::FillWhiteRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  Fill(x, y, w, h, pf::kWhiteness);
}

int uubmp01::DrawToSurface(uubmp01* target, int32_t x, int32_t y) {
  return DrawRectToSurface(target, 0, 0, bitmapRecord.width, bitmapRecord.height, x, y);
}

int uubmp01::DrawRectToSurface(uubmp01* target, int32_t sx, int32_t sy, int32_t w, int32_t h,
                               int32_t dx, int32_t dy) {
  if (!target || !flagHeader || !target->HasSurface() || flagSurface || !flagMemDC || !hMemDC ||
      !target->DDSurface()) {
    return 1;
  }
  std::unique_ptr<pf::Dc> dc = pf::Dc::ForSurface(*target->DDSurface());
  if (!dc) return 1;
  pf::BitBlt(*dc, dx, dy, w, h, *hMemDC, sx, sy, rop);
  return 0;
}

void uubmp01::BltFromBmp(uubmp01* other, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!other || !flagMemDC || !hMemDC || !other->flagMemDC || !other->hMemDC) return;
  pf::BitBlt(*hMemDC, x, y, w, h, *other->hMemDC, 0, 0, rop);
}

// --- surfaces put off

struct uubmp01::Packed {
  pf::PixelFormat format;
  // Each stored row's pixels, the bottom row first, as blue, green, red triples behind a count
  // byte c: below 128 one colour c + 1 times, from 128 on c - 127 colours one after the other.
  // Flat colour shrinks to runs; painted art stays as its three bytes a pixel.
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes;
  size_t size = 0;
  // Or, where packing would save little, the DIB as it was read: at dibOffset in the work buffer
  // until the next load, which copies its rows into kept first.
  bool as_read = false;
  struct Kept {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    Kept() = default;
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { pf::FreeKept(bytes, size); }
  } kept;
  // Or a picture of one colour (0x00RRGGBB), a blank, which needs no pixels kept at all.
  bool uniform = false;
  uint32_t colour = 0;
};

namespace {

constexpr int kMaxRun = 128;
// Surfaces made from a packed picture are looked over every this many frames, and given back
// when no draw has used them for the second count: about 10 s at the usual pace, so a picture
// shown now and then stays made while the pictures of a screen left behind go.
constexpr uint32_t kLookEvery = 32;
constexpr uint32_t kUnusedFrames = 320;

// Counts the frames for the last use of each surface; the game thread counts, any reads.
std::atomic<uint32_t> g_frame{0};
// The bitmaps whose surface was made from their packed picture and still holds it.
uubmp01* g_made = nullptr;

// Packs one row of w pixels of P bytes (blue, green, red first) at p into out at n, within
// budget; false when it does not fit.
template <int P>
bool PackRow(const uint8_t* p, int32_t w, uint8_t* out, size_t budget, size_t& n) {
  const uint8_t* const end = p + P * static_cast<size_t>(w);
  const uint8_t* literal = nullptr;  // the first pixel of the literal being gathered
  auto same = [](const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
  };
  auto flush = [&](const uint8_t* upto) {
    while (literal && literal < upto) {
      const size_t k = std::min<size_t>(static_cast<size_t>(upto - literal) / P, kMaxRun);
      if (n + 1 + 3 * k > budget) return false;
      out[n] = static_cast<uint8_t>(127 + k);
      if constexpr (P == 3) {
        std::memcpy(out + n + 1, literal, 3 * k);
      } else {
        uint8_t* o = out + n + 1;
        for (size_t i = 0; i < k; ++i, o += 3) std::memcpy(o, literal + P * i, 3);
      }
      n += 1 + 3 * k;
      literal += P * k;
    }
    literal = nullptr;
    return true;
  };
  if constexpr (P == 4) {
    // Packed as three bytes, a pixel whose fourth byte is not zero would come back changed.
    for (const uint8_t* q = p + 3; q < end; q += 4) {
      if (*q != 0) return false;
    }
  }
  while (p < end) {
    const uint8_t* const stop = std::min(end, p + P * kMaxRun);
    const uint8_t* q = p + P;
    while (q < stop && same(q, p)) q += P;
    // Two equal pixels cost as much as a run as inside a literal; three start a run.
    if (q - p < 3 * P) {
      if (!literal) literal = p;
      p = q;
      continue;
    }
    if (!flush(p)) return false;
    if (n + 4 > budget) return false;
    out[n] = static_cast<uint8_t>((q - p) / P - 1);
    std::memcpy(out + n + 1, p, 3);
    n += 4;
    p = q;
  }
  return flush(end);
}

// Kept when clearly smaller than the surface: on a 32-bit display painted art too (three bytes a
// pixel for four), on the others only flat colour, so that painted art gives up early.
size_t PackBudget(int32_t w, int32_t h, const pf::PixelFormat& format) {
  const size_t surface = static_cast<size_t>(w) * static_cast<size_t>(h) * (format.bits / 8);
  return format.bits == 32 ? surface / 8 * 7 : surface / 8;
}

// h rows of w pixels of P bytes, stored row r at row(r), packed into bytes that fit the budget;
// false, keeping nothing, when they do not.
template <int P, class Row>
bool PackRows(int32_t w, int32_t h, Row row, size_t budget,
              std::unique_ptr<uint8_t[], void (*)(void*)>* out, size_t* size) {
  // Packed straight into a buffer of the largest size that pays: the pages it does not reach are
  // never touched. A small result moves to a block of its own size, a large one is cut down.
  auto* buffer = static_cast<uint8_t*>(std::malloc(std::max<size_t>(budget, 1)));
  if (!buffer) return false;
  size_t n = 0;
  for (int32_t r = 0; r < h; ++r) {
    if (!PackRow<P>(row(r), w, buffer, budget, n)) {
      std::free(buffer);
      return false;
    }
  }
  constexpr size_t kSmall = 64 * 1024;
  uint8_t* kept = nullptr;
  if (n <= kSmall) {
    kept = static_cast<uint8_t*>(std::malloc(n));
    if (kept) {
      std::memcpy(kept, buffer, n);
      std::free(buffer);
    }
  } else {
    kept = static_cast<uint8_t*>(std::realloc(buffer, n));
  }
  if (!kept) kept = buffer;
  out->reset(kept);
  *size = n;
  return true;
}

// Whether h rows of w pixels, row r at bits + r * stride, pack into at most seven eighths of
// their bytes, judged from rows spread over them: painted art does not, and packing it would be
// a pass over every pixel that gains next to nothing.
bool PacksWell(const uint8_t* bits, size_t stride, int32_t w, int32_t h) {
  constexpr int32_t kSampleRows = 16;
  const int32_t rows = std::min(h, kSampleRows);
  // The most a row packs into: literals of 128 pixels behind a count byte.
  const size_t budget = 3 * static_cast<size_t>(w) + static_cast<size_t>(w) / kMaxRun + 1;
  std::vector<uint8_t> scratch(budget);
  size_t packed = 0;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t r = static_cast<int32_t>((2 * int64_t{i} + 1) * h / (2 * rows));
    size_t n = 0;
    if (!PackRow<3>(bits + static_cast<size_t>(r) * stride, w, scratch.data(), budget, n)) {
      return false;
    }
    packed += n;
  }
  return 8 * packed <= 7 * 3 * static_cast<size_t>(w) * static_cast<size_t>(rows);
}

// Whether every pixel of h rows of w pixels, row r at bits + r * stride, has one colour, and
// which (0x00RRGGBB). Blanks are; a painted row gives itself away within its first pixels.
bool OneColour(const uint8_t* bits, size_t stride, int32_t w, int32_t h, uint32_t* colour) {
  const size_t row = 3 * static_cast<size_t>(w);
  // A row is one colour when it equals itself moved on by a pixel.
  if (std::memcmp(bits, bits + 3, row - 3) != 0) return false;
  for (int32_t r = 1; r < h; ++r) {
    if (std::memcmp(bits + static_cast<size_t>(r) * stride, bits, row) != 0) return false;
  }
  *colour = uint32_t{bits[2]} << 16 | uint32_t{bits[1]} << 8 | bits[0];
  return true;
}

}  // namespace

bool uubmp01::PutOffSurface(const uint8_t* bits, const pf::PixelFormat& format) {
  if (!flagHeader || !bits || bmih.width <= 0 || bmih.height <= 0) return false;
  const int32_t w = bmih.width, h = bmih.height;
  const size_t stride = DibStride();
  // On a 32-bit display a picture of one colour keeps only that colour, and art that packs poorly
  // is kept as it was read instead: the load then makes no pass over its pixels. A picture drawn
  // before the next load is never copied at all.
  uint32_t colour = 0;
  const bool uniform = format.bits == 32 && OneColour(bits, stride, w, h, &colour);
  if (uniform || (format.bits == 32 && !PacksWell(bits, stride, w, h))) {
    ReleaseSurface();
    auto packed = std::make_unique<Packed>();
    packed->format = format;
    packed->uniform = uniform;
    packed->colour = colour;
    packed->as_read = !uniform;
    packed_ = std::move(packed);
    if (packed_->as_read) g_in_work = this;
    return true;
  }
  std::unique_ptr<uint8_t[], void (*)(void*)> bytes(nullptr, std::free);
  size_t size = 0;
  if (!PackRows<3>(
          w, h, [&](int32_t r) { return bits + static_cast<size_t>(r) * stride; },
          PackBudget(w, h, format), &bytes, &size)) {
    return false;
  }
  ReleaseSurface();
  auto packed = std::make_unique<Packed>();
  packed->format = format;
  packed->bytes.reset(bytes.release());
  packed->size = size;
  if (format.bits != 32) gdiHeader = bmih;
  packed_ = std::move(packed);
  return true;
}

void uubmp01::SaveFromWorkBuffer() {
  uubmp01* const holder = g_in_work;
  g_in_work = nullptr;
  if (!holder || !holder->packed_) return;
  const uint8_t* bits = holder->lpDIBBits();
  const size_t n = holder->DibBytes();
  // Among the other pictures kept so, on large pages: a boot that keeps many pays a page fault
  // per 2 MB of them, not per 4 KB.
  uint8_t* copy = bits ? pf::AllocateKept(n) : nullptr;
  if (!copy) {
    // No room for the copy: the surface is made now, from the picture where it lies.
    holder->Unpack();
    return;
  }
  std::memcpy(copy, bits, n);
  holder->packed_->kept.bytes = copy;
  holder->packed_->kept.size = n;
}

void uubmp01::Unpack() {
  const bool in_work = g_in_work == this;
  if (in_work) g_in_work = nullptr;
  const std::unique_ptr<Packed> packed = std::move(packed_);
  const int32_t w = bmih.width, h = bmih.height;
  // A black picture is all zero bytes, as memory handed over cleared is: no page of it is written
  // before something is drawn there.
  std::unique_ptr<pf::Surface> surface =
      packed->uniform && packed->colour == 0
          ? pf::Surface::Create(w, h, packed->format)
          : pf::Surface::CreateForOverwrite(w, h, packed->format);
  if (!surface) {
    TraceLog(kSurfaceFailed);
    flagSurface = 0;
    return;
  }
  AdoptSurface(std::move(surface));
  flagSurface = 1;
  if (packed->as_read || packed->uniform) {
    pf::SurfaceDesc d;
    if (lpDDSurface->Lock(&d) == pf::kDdOk) {
      if (packed->uniform) {
        if (packed->colour != 0) uukernel::Fill(d, packed->colour);
      } else {
        // As a surface made at once: the DIB's rows, the bottom one last.
        const uint8_t* bits = in_work ? lpDIBBits() : packed->kept.bytes;
        if (bits && (in_work || packed->kept.size == DibBytes())) {
          uukernel::MoveImage(d, bits, static_cast<int32_t>(DibStride()), h, 0, 0, 0, 0, w, h);
        }
      }
      lpDDSurface->Unlock();
    }
    if (flagColorKey) g_uuddraw.SetColorKey(lpDDSurface, colorKey);
    return;
  }
  const uint8_t* in = packed->bytes.get();
  const uint8_t* const in_end = in + packed->size;
  // One row's pixels as pixel bytes of the given size (4: a zero fourth byte).
  auto row = [&](uint8_t* out, int bytes) {
    for (int32_t x = 0; x < w && in < in_end;) {
      const int c = *in++;
      const int k = std::min(c < kMaxRun ? c + 1 : c - 127, w - x);
      if (c < kMaxRun) {
        uint8_t pixel[4] = {in[0], in[1], in[2], 0};
        for (int i = 0; i < k; ++i, out += bytes) std::memcpy(out, pixel, bytes);
        in += 3;
      } else if (bytes == 3) {
        std::memcpy(out, in, 3 * static_cast<size_t>(k));
        out += 3 * k;
        in += 3 * k;
      } else {
        for (int i = 0; i < k; ++i, out += 4, in += 3) {
          out[0] = in[0];
          out[1] = in[1];
          out[2] = in[2];
          out[3] = 0;
        }
      }
      x += k;
    }
  };
  if (packed->format.bits == 32) {
    // As a picture is copied in: blue, green, red and a zero byte, the bottom row last.
    pf::SurfaceDesc d;
    if (lpDDSurface->Lock(&d) == pf::kDdOk) {
      for (int32_t r = 0; r < h; ++r) row(d.bits + static_cast<size_t>(h - 1 - r) * d.pitch, 4);
      lpDDSurface->Unlock();
    }
  } else {
    // Other depths take the DIB through a device context, as the picture's own load does.
    const size_t stride = DibStride();
    std::vector<uint8_t> dib(DibBytes());
    for (int32_t r = 0; r < h; ++r) row(dib.data() + static_cast<size_t>(r) * stride, 3);
    std::unique_ptr<pf::Dc> dc = pf::Dc::ForSurface(*lpDDSurface);
    if (!dc) {
      ReleaseSurface();
      TraceLog(kSurfaceFailed);
      return;
    }
    DrawBits(dc.get(), dib.data(), 0, 0, 0, 0, false);
  }
  if (flagColorKey) g_uuddraw.SetColorKey(lpDDSurface, colorKey);
}

// --- surfaces given back

uint32_t uubmp01::FrameNow() {
  return g_frame.load(std::memory_order_relaxed);
}

void uubmp01::Enlist() {
  if (listed_) return;
  listed_ = true;
  newer_ = g_made;
  older_ = nullptr;
  if (g_made) g_made->older_ = this;
  g_made = this;
}

void uubmp01::Delist() {
  if (!listed_) return;
  listed_ = false;
  if (older_) older_->newer_ = newer_;
  if (newer_) newer_->older_ = older_;
  if (g_made == this) g_made = newer_;
  older_ = newer_ = nullptr;
}

void uubmp01::KeepSurface() {
  shared_ = true;
  Delist();
}

bool uubmp01::GiveBack() {
  pf::Surface* s = owned_surface_.get();
  // In use, or watched by a frame that may still read it, it stays for now.
  if (!s || s->InUse() || s->GetWatcher()) return false;
  const int32_t w = bmih.width, h = bmih.height;
  pf::SurfaceDesc d;
  if (s->LockToRead(&d) != pf::kDdOk) return false;
  std::unique_ptr<uint8_t[], void (*)(void*)> bytes(nullptr, std::free);
  size_t size = 0;
  const bool fits =
      d.format.bits == 32 && d.width == w && d.height == h &&
      PackRows<4>(
          w, h, [&](int32_t r) { return d.bits + static_cast<size_t>(h - 1 - r) * d.pitch; },
          PackBudget(w, h, d.format), &bytes, &size);
  s->Unlock();
  // A surface that does not pack is not tried again.
  Delist();
  if (!fits) return false;
  auto packed = std::make_unique<Packed>();
  packed->format = d.format;
  packed->bytes.reset(bytes.release());
  packed->size = size;
  owned_surface_.reset();
  lpDDSurface = nullptr;
  packed_ = std::move(packed);
  return true;
}

void uubmp01::GiveBackUnused() {
  const uint32_t now = g_frame.fetch_add(1, std::memory_order_relaxed) + 1;
  if (now % kLookEvery != 0) return;
  for (uubmp01* b = g_made; b;) {
    uubmp01* const next = b->newer_;
    if (now - b->last_use_ >= kUnusedFrames) b->GiveBack();
    b = next;
  }
}
