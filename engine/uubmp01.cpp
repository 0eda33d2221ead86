#include "engine/uubmp01.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "engine/errorbox.h"
#include "engine/uuddraw.h"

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
  return WorkBuffer().create(kWorkBufferSize) == 0 ? 0 : 1;
}

void uubmp01::ReleaseWorkBuffer() {
  SetPending(0);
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
uubmp01::~uubmp01() = default;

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
  packed_.reset();
  owned_surface_.reset();
  lpDDSurface = nullptr;
  flagSurface = 0;
}

void uubmp01::AdoptSurface(std::unique_ptr<pf::Surface> surface) {
  ReleaseSurface();
  owned_surface_ = std::move(surface);
  lpDDSurface = owned_surface_.get();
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
  // Each stored row's pixels, the bottom row first, as runs of one colour: count - 1, blue,
  // green, red.
  std::vector<uint8_t> runs;
};

bool uubmp01::PutOffSurface(const uint8_t* bits, const pf::PixelFormat& format) {
  if (!flagHeader || !bits || bmih.width <= 0 || bmih.height <= 0) return false;
  const int32_t w = bmih.width, h = bmih.height;
  const size_t stride = DibStride();
  const size_t budget = static_cast<size_t>(w) * static_cast<size_t>(h) * (format.bits / 8) / 8;
  // Packed into a buffer of the largest size that pays, then kept at its own size.
  thread_local std::vector<uint8_t> scratch;
  if (scratch.size() < budget) scratch.resize(budget);
  size_t n = 0;
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* p = bits + static_cast<size_t>(r) * stride;
    const uint8_t* const end = p + 3 * static_cast<size_t>(w);
    while (p < end) {
      const uint8_t b = p[0], g = p[1], red = p[2];
      const uint8_t* const stop = std::min(end, p + 3 * 256);
      const uint8_t* q = p + 3;
      while (q < stop && q[0] == b && q[1] == g && q[2] == red) q += 3;
      if (n + 4 > budget) return false;
      scratch[n] = static_cast<uint8_t>((q - p) / 3 - 1);
      scratch[n + 1] = b;
      scratch[n + 2] = g;
      scratch[n + 3] = red;
      n += 4;
      p = q;
    }
  }
  ReleaseSurface();
  auto packed = std::make_unique<Packed>();
  packed->format = format;
  packed->runs.assign(scratch.begin(), scratch.begin() + static_cast<ptrdiff_t>(n));
  if (format.bits != 32) gdiHeader = bmih;
  packed_ = std::move(packed);
  return true;
}

void uubmp01::Unpack() {
  const std::unique_ptr<Packed> packed = std::move(packed_);
  const int32_t w = bmih.width, h = bmih.height;
  std::unique_ptr<pf::Surface> surface = pf::Surface::CreateForOverwrite(w, h, packed->format);
  if (!surface) {
    TraceLog(kSurfaceFailed);
    flagSurface = 0;
    return;
  }
  AdoptSurface(std::move(surface));
  flagSurface = 1;
  const uint8_t* run = packed->runs.data();
  if (packed->format.bits == 32) {
    // As a picture is copied in: blue, green, red and a zero byte, the bottom row last.
    pf::SurfaceDesc d;
    if (lpDDSurface->Lock(&d) == pf::kDdOk) {
      for (int32_t r = 0; r < h; ++r) {
        uint8_t* out = d.bits + static_cast<size_t>(h - 1 - r) * d.pitch;
        for (int32_t x = 0; x < w; run += 4) {
          const uint32_t pixel = uint32_t{run[1]} | uint32_t{run[2]} << 8 | uint32_t{run[3]} << 16;
          for (int32_t k = 0; k <= run[0]; ++k, ++x, out += 4) std::memcpy(out, &pixel, 4);
        }
      }
      lpDDSurface->Unlock();
    }
  } else {
    // Other depths take the DIB through a device context, as the picture's own load does.
    const size_t stride = DibStride();
    std::vector<uint8_t> dib(DibBytes());
    for (int32_t r = 0; r < h; ++r) {
      uint8_t* out = dib.data() + static_cast<size_t>(r) * stride;
      for (int32_t x = 0; x < w; run += 4) {
        for (int32_t k = 0; k <= run[0]; ++k, ++x, out += 3) std::memcpy(out, run + 1, 3);
      }
    }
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
