#include "engine/uubmp02.h"

#include <algorithm>
#include <cstring>

#include "engine/errorbox.h"
#include "engine/myrandom.h"
#include "engine/uuddraw.h"
#include "engine/uudrawjournal.h"
#include "engine/uufile.h"
#include "engine/uuini.h"
#include "engine/uukernel.h"
#include "engine/uulibfile.h"

namespace {

// ワークバッファが設定されていません uubmp02_global_init()を実行してください
constexpr char kNoWorkBuffer[] =
    "\x83\x8f\x81[\x83N\x83o\x83"
    "b\x83t\x83@\x82\xaa\x90\xdd\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1 "
    "uubmp02_global_init()\x82\xf0\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2";
// DirectXに展開されないうちに次のビットマップを読み込もうとしました。
// 読み込み直後にCreateDirectXsurfaceを実行してください。
constexpr char kAlreadyPending[] =
    "DirectX\x82\xc9\x93W\x8aJ\x82\xb3\x82\xea\x82\xc8\x82\xa2\x82\xa4\x82\xbf\x82\xc9\x8e\x9f"
    "\x82\xcc\x83r\x83"
    "b\x83g\x83}\x83"
    "b\x83v\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xe0\x82\xa4\x82\xc6\x82\xb5\x82\xdc\x82\xb5\x82"
    "\xbd\x81"
    "B\n"
    "\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\xbc\x8c\xe3\x82\xc9"
    "CreateDirectXsurface\x82\xf0\x8e\xc0\x8ds\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B";
// ファイルが見つからない
constexpr char kNotFound[] =
    "\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe7\x82\xc8\x82\xa2";
// メモリー不足のためビットマップが作成不能
constexpr char kNoMemory[] =
    "\x83\x81\x83\x82\x83\x8a\x81[\x95s\x91\xab\x82\xcc\x82\xbd\x82\xdf\x83r\x83"
    "b\x83g\x83}\x83"
    "b\x83v\x82\xaa\x8d\xec\x90\xac\x95s\x94\\";
// uubmp02::GetPoint lpDIBBitsがNULL
constexpr char kGetPointNoBits[] = "uubmp02::GetPoint lpDIBBits\x82\xaaNULL";
// uubmp02::MoveImage lpDIBBitsがNULL
constexpr char kMoveImageNoBits[] = "uubmp02::MoveImage lpDIBBits\x82\xaaNULL";
// CreateSurface02( Size().x, Size().y, FALSE )はエラー
constexpr char kSurfaceFailed[] =
    "CreateSurface02( Size().x, Size().y, FALSE )\x82\xcd\x83G\x83\x89\x81[";
// lpDDSurface->Lockできない1
constexpr char kLockFailed1[] =
    "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2"
    "1";
// lpDDSurface->Lockできない2
constexpr char kLockFailed2[] =
    "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2"
    "2";
// lpDDSurface->Lockできない3
constexpr char kLockFailed3[] =
    "lpDDSurface->Lock\x82\xc5\x82\xab\x82\xc8\x82\xa2"
    "3";

constexpr uint16_t kBm = 0x4D42;
constexpr int32_t kBlankPixels = 58;

// The headers of bytes[0, n) when they describe a picture this system shows, with every pixel
// row inside those n bytes.
bool ReadPicture(const uint8_t* bytes, size_t n, pf::BitmapFileHeader* fh,
                 pf::BitmapInfoHeader* ih) {
  if (!bytes || n < pf::kBitmapFileHeaderSize + pf::kBitmapInfoHeaderSize) return false;
  pf::ReadBitmapFileHeader(bytes, n, fh);
  pf::ReadBitmapInfoHeader(bytes + pf::kBitmapFileHeaderSize, n - pf::kBitmapFileHeaderSize, ih);
  if (fh->type != kBm || ih->size < pf::kBitmapInfoHeaderSize || ih->bit_count != 24 ||
      ih->compression != pf::kBiRgb || ih->width <= 0 || ih->height <= 0) {
    return false;
  }
  // At most 2^31 rows of at most 6.5e9 bytes and a 32-bit offset: no overflow in 64 bits.
  const uint64_t end = uint64_t{fh->off_bits} +
                       uint64_t{pf::DibStride(ih->width, 24)} * static_cast<uint64_t>(ih->height);
  return end <= n;
}

}  // namespace

int uubmp02_global_init() {
  return uubmp02::InitWorkBuffer();
}

int uubmp02_global_release() {
  uubmp02::ReleaseWorkBuffer();
  return 0;
}

int uubmp02::RefuseLoad() {
  if (!WorkBuffer().Data()) {
    ErrorBox(kNoWorkBuffer);
    return 2;
  }
  if (IsPending()) {
    ErrorBox(kAlreadyPending);
    return 2;
  }
  SaveFromWorkBuffer();
  return 0;
}

int uubmp02::ReadLoose(const char* name, size_t* bytes) {
  // One open for the size and the bytes: the name is looked up, letter case and all, once.
  uufile file;
  pf::File& handle = file.Handle();
  if (!name || !handle.Open(name, pf::File::Mode::kRead)) return 1;
  const int64_t size = handle.Size();
  if (size < 0 || size > INT32_MAX) return 1;
  if (size > WorkBuffer().Size() && GrowWorkBuffer(static_cast<int32_t>(size)) != 0) return 1;
  uububffer& work = WorkBuffer();
  const int64_t got = handle.Read(work.Data(), static_cast<size_t>(work.Size()));
  if (got < 0) return 1;
  *bytes = static_cast<size_t>(got);
  return 0;
}

int uubmp02::Open(const char* name) {
  if (int refused = RefuseLoad()) return refused;
  size_t bytes = 0;
  int failed;
  if (EVENTBMP == 1) {
    uulibfile lib;
    failed = lib.Load(name, WorkBuffer());
    bytes = static_cast<size_t>(WorkBuffer().Size());
  } else {
    failed = ReadLoose(name, &bytes);
  }
  pf::BitmapFileHeader fh;
  pf::BitmapInfoHeader ih;
  if (failed != 0 || !ReadPicture(WorkBuffer().Data(), bytes, &fh, &ih)) {
    ErrorBox2(kNotFound, name);
    // The old picture stays whole, so a failed reload never leaves a frame without a surface.
    return 1;
  }
  ReleaseSurface();
  bmfh = fh;
  bmih = ih;
  flagHeader = 1;
  dibOffset = fh.off_bits;
  SetPending(1);
  return 0;
}

int uubmp02::CreateBlank(int32_t w, int32_t h, int32_t type) {
  if (int refused = RefuseLoad()) return refused;
  ReleaseSurface();
  ReleaseMemoryDc();
  flagHeader = 0;
  dibOffset = -1;
  uububffer& work = WorkBuffer();
  const size_t stride = pf::DibStride(w, 24);
  const uint64_t image = stride * static_cast<uint64_t>(std::max(h, 0));
  if (w <= 0 || h <= 0 || image + 68 > static_cast<uint64_t>(work.Size())) {
    ErrorBox(kNoMemory);
    return 4;
  }
  pf::BitmapFileHeader fh;
  fh.type = kBm;
  fh.size = static_cast<uint32_t>(image + kBlankPixels);
  fh.off_bits = kBlankPixels;
  pf::BitmapInfoHeader ih;
  ih.size = pf::kBitmapInfoHeaderSize;
  ih.width = w;
  ih.height = h;
  ih.planes = 1;
  ih.bit_count = 24;
  ih.compression = pf::kBiRgb;
  ih.x_pels_per_meter = 10;
  ih.y_pels_per_meter = 10;
  pf::WriteBitmapFileHeader(fh, work.Data());
  pf::WriteBitmapInfoHeader(ih, work.Data() + pf::kBitmapFileHeaderSize);

  uint8_t* pixels = work.Data() + kBlankPixels;
  const size_t row = static_cast<size_t>(w) * 3;
  switch (type) {
    case 1:
    case 2:
      // The filler bytes at the row ends keep what they held.
      for (int32_t r = 0; r < h; ++r) std::memset(pixels + r * stride, type == 1 ? 0 : 255, row);
      break;
    case 0: {
      // Written as if the rows had no filler: a pattern that shows a wrong stride at a glance.
      uint8_t* p = pixels;
      uint32_t k = 0;
      for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c, ++k, p += 3) {
          p[0] = static_cast<uint8_t>(34 + 4 * static_cast<uint32_t>(r));
          p[1] = static_cast<uint8_t>(17 + k);
          p[2] = static_cast<uint8_t>(3 * static_cast<uint32_t>(r));
        }
      }
      break;
    }
    default:
      // Black, which every blend treats as nothing drawn, rather than an earlier picture.
      std::memset(pixels, 0, static_cast<size_t>(image));
      break;
  }
  bmfh = fh;
  bmih = ih;
  flagHeader = 1;
  dibOffset = kBlankPixels;
  SetPending(1);
  return 0;
}

int uubmp02::MakeSurface(bool copy_pixels) {
  ReleaseSurface();
  const uupoint size = Size();
  // A picture copied in covers the whole surface, so it need not be cleared first (where the
  // copy goes through a memory DC or a raster operation other than a copy, it is).
  const bool covered = copy_pixels && lpDIBBits() != nullptr &&
                       (GetScreenDepth() == 32 || (rop == pf::kSrcCopy && !flagMemDC));
  // Such a surface can wait for its first use, unless its colours depend on a palette that may
  // change by then. Whether it can be made is settled now, as if it were.
  pf::PixelFormat format;
  if (covered && GetScreenDepth() != 8) {
    if (!g_uuddraw.CheckPictureSurface(size.x, size.y, &format)) {
      TraceLog(kSurfaceFailed);
      return 1;
    }
    if (PutOffSurface(lpDIBBits(), format)) {
      flagSurface = 1;
      SetPending(0);
      return 0;
    }
  }
  std::unique_ptr<pf::Surface> surface = covered ? g_uuddraw.CreatePictureSurface(size.x, size.y)
                                                 : g_uuddraw.CreateSurface02(size.x, size.y, 1);
  if (!surface) {
    TraceLog(kSurfaceFailed);
    return 1;
  }
  AdoptSurface(std::move(surface));
  if (copy_pixels) {
    if (GetScreenDepth() == 32) {
      MoveImage(0, 0, 0, 0, size.x, size.y);
    } else {
      std::unique_ptr<pf::Dc> dc = pf::Dc::ForSurface(*DDSurface());
      if (!dc) {
        ReleaseSurface();
        return 1;
      }
      Draw(dc.get(), 0, 0);
    }
  }
  flagSurface = 1;
  if (flagColorKey) g_uuddraw.SetColorKey(lpDDSurface, colorKey);
  SetPending(0);
  return 0;
}

int uubmp02::CreateDirectXsurface() {
  return MakeSurface(true);
}

int uubmp02::CreateEmptySurface() {
  return MakeSurface(false);
}

int uubmp02::Share(uubmp02* other) {
  if (!other) return 1;
  if (!other->flagSurface || !other->DDSurface()) return 2;
  if (other == this) return 0;
  other->KeepSurface();
  // Aliases are made of fresh bitmaps; anything this one still owns would otherwise leak.
  ReleaseSurface();
  ReleaseMemoryDc();
  AliasOf(*other);
  return 0;
}

uupoint uubmp02::Size() const {
  if (!flagHeader) return uupoint{0, 0};
  return uupoint{bmih.width, bmih.height};
}

uint32_t uubmp02::GetPoint(int32_t x, int32_t y) const {
  if (!flagHeader) return 0;
  const uint8_t* bits = lpDIBBits();
  if (!bits) {
    ErrorBox(kGetPointNoBits);
    return 0;
  }
  if (x < 0 || y < 0 || x >= bmih.width || y >= bmih.height) return 0;
  const uint8_t* p = bits + static_cast<size_t>(y) * DibStride() + static_cast<size_t>(x) * 3;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

void uubmp02::SetColorKey(uint32_t colour) {
  colorKey = colour;
  flagColorKey = 1;
  // A surface put off takes the key when it is made.
  if (flagSurface && lpDDSurface) g_uuddraw.SetColorKey(lpDDSurface, colour);
}

void uubmp02::Close() {
  ReleaseSurface();
  ReleaseMemoryDc();
  dibOffset = -1;
  flagShared = 0;
  SetPending(0);
}

// --- surface blits

void uubmp02::SetClip(const uurect& rect) {
  // The screen is always 800 x 600, so a clip set while the display switches modes holds.
  clip.Intersect(rect, uuddraw::WindowVramRect);
  flagClip = 1;
}

void uubmp02::ClearClip() {
  clip = uurect{};
  flagClip = 0;
}

void uubmp02::Put(int32_t x, int32_t y) {
  if (!HasSurface() || !g_uuddraw.IsReady() || !DDSurface()) return;
  const uupoint size = Size();
  int32_t sx = 0, sy = 0, w = size.x, h = size.y;
  if (uurect::ClipBlitSrc(sx, sy, w, h, x, y, flagClip ? clip : uuddraw::WindowVramRect)) return;
  g_uuddraw.BltFastBack(uupoint{x, y}, lpDDSurface, uurect{sx, sy, sx + w, sy + h}, flagColorKey);
}

void uubmp02::MoveImage(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h) {
  if (!DDSurface() || !flagHeader) return;
  const uint8_t* bits = lpDIBBits();
  if (!bits) {
    ErrorBox(kMoveImageNoBits);
    return;
  }
  pf::SurfaceDesc d;
  const int32_t locked = lpDDSurface->Lock(&d);
  if (locked != pf::kDdOk) {
    TraceLog(kLockFailed1, {locked});
    return;
  }
  if (d.format.bits == 32) {
    // Column j of the span goes from DIB column sx + j to surface column dx + j; row i from
    // DIB row sy + i to surface row dib_h - 1 - dy - i. Keep both inside their pictures.
    const int64_t dib_w = bmih.width, dib_h = bmih.height;
    const int64_t j0 = std::max<int64_t>({0, -int64_t{sx}, -int64_t{dx}});
    const int64_t j1 = std::min<int64_t>({w, dib_w - sx, int64_t{d.width} - dx});
    const int64_t i0 = std::max<int64_t>({0, -int64_t{sy}, dib_h - dy - d.height});
    const int64_t i1 = std::min<int64_t>({h, dib_h - sy, dib_h - dy});
    if (j0 < j1 && i0 < i1) {
      uukernel::MoveImage(d, bits, static_cast<int32_t>(DibStride()), bmih.height,
                          static_cast<int32_t>(sx + j0), static_cast<int32_t>(sy + i0),
                          static_cast<int32_t>(dx + j0), static_cast<int32_t>(dy + i0),
                          static_cast<int32_t>(j1 - j0), static_cast<int32_t>(i1 - i0));
    }
  }
  lpDDSurface->Unlock();
}

namespace {

uurect Bounds(pf::Surface* s) {
  const pf::SurfaceDesc d = s->GetDesc();
  return uurect{0, 0, d.width, d.height};
}

// The locks of one locked-surface operation, taken in order (step 1 the destination, 2 and 3
// the sources) and let go in reverse. A source that is already held here is read through the
// lock it has: a surface cannot be locked twice.
class SurfaceLocks {
 public:
  SurfaceLocks() = default;
  SurfaceLocks(const SurfaceLocks&) = delete;
  SurfaceLocks& operator=(const SurfaceLocks&) = delete;
  ~SurfaceLocks() {
    for (int i = n_ - 1; i >= 0; --i) held_[i]->Unlock();
  }

  // False, traced, when the lock fails. share_dst lets a source use the destination's lock.
  bool Take(pf::Surface* s, int step, pf::SurfaceDesc* out, bool share_dst = false) {
    for (int i = share_dst ? 0 : 1; i < n_; ++i) {
      if (held_[i] == s) {
        *out = desc_[i];
        return true;
      }
    }
    // Sources are only read: a read leaves their change stamp alone, so a picture drawn each
    // frame still counts as the same picture.
    const int32_t result = step == 1 ? s->Lock(out) : s->LockToRead(out);
    if (result != pf::kDdOk) {
      static constexpr const char* kTexts[] = {kLockFailed1, kLockFailed2, kLockFailed3};
      TraceLog(kTexts[step - 1], {result});
      return false;
    }
    held_[n_] = s;
    desc_[n_++] = *out;
    return true;
  }

 private:
  pf::Surface* held_[3] = {};
  pf::SurfaceDesc desc_[3];
  int n_ = 0;
};

bool SameFormat(const pf::SurfaceDesc& a, const pf::SurfaceDesc& b) {
  return a.format == b.format;
}

// The palette index of white on 8-bit surfaces, -1 when there is none.
int32_t WhiteIndex(const pf::SurfaceDesc& d) {
  return d.format.bits == 8 ? g_uuddraw.GetPaletteIndex(0xFFFFFF) : -1;
}

}  // namespace

void uubmp02::BltFastFrom(uubmp02* src, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w,
                          int32_t h) {
  if (!DDSurface() || !src || !src->DDSurface()) return;
  if (!lpDIBBits()) {
    ErrorBox(kMoveImageNoBits);
    return;
  }
  if (uurect::ClipBlitBoth(Bounds(src->lpDDSurface), sx, sy, w, h, dx, dy, Bounds(lpDDSurface)))
    return;
  uudrawop op;
  op.kind = uudrawop::kCopy;
  op.dst = lpDDSurface;
  op.src = src->lpDDSurface;
  op.keyed = src->flagColorKey != 0 && op.src->GetColorKey(&op.key) ? 1 : 0;
  op.dx = dx, op.dy = dy, op.sx = sx, op.sy = sy, op.w = w, op.h = h;
  Submit(op);
}

void uubmp02::Submit(uudrawop& op) {
  op.src_stamp = op.src ? op.src->LastChange() : 0;
  op.mask_stamp = op.mask ? op.mask->LastChange() : 0;
  if (uudrawjournal* journal = uudrawjournal::For(op.dst)) {
    journal->Submit(op);
  } else {
    ApplyOp(op);
  }
}

void uubmp02::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (!DDSurface()) return;
  if (!lpDIBBits()) {
    ErrorBox(kMoveImageNoBits);
    return;
  }
  if (uurect::ClipBlitDst(w, h, x, y, Bounds(lpDDSurface))) return;
  g_uuddraw.Fill(lpDDSurface, uurect{x, y, x + w, y + h}, colour);
}

void uubmp02::Fill(uint32_t colour) {
  if (!DDSurface()) return;
  SurfaceLocks locks;
  pf::SurfaceDesc d;
  if (!locks.Take(lpDDSurface, 1, &d)) return;
  // One colour rule with the display's: 8 bits look the colour up with red in bits 16-23.
  uukernel::Fill(d, g_uuddraw.ColorToSurfacePixel(lpDDSurface, colour));
}

void uubmp02::CrossFade(uubmp02* a, uubmp02* b, int32_t p, int32_t x, int32_t y, int32_t w,
                        int32_t h) {
  if (!DDSurface() || !a || !a->DDSurface() || !b || !b->DDSurface()) return;
  // One rectangle in all three: it must lie inside each of them.
  for (pf::Surface* s : {a->lpDDSurface, b->lpDDSurface, lpDDSurface}) {
    if (uurect::ClipBlitDst(w, h, x, y, Bounds(s))) return;
  }
  SurfaceLocks locks;
  pf::SurfaceDesc d, da, db;
  if (!locks.Take(lpDDSurface, 1, &d) || !locks.Take(a->lpDDSurface, 2, &da, true) ||
      !locks.Take(b->lpDDSurface, 3, &db, true)) {
    return;
  }
  if (!SameFormat(d, da) || !SameFormat(d, db)) return;
  uukernel::CrossFade(d, da, db, p, x, y, w, h);
}

namespace {

// Clips a masked blend: the source and the mask against their surfaces, then the destination
// against its own, every position moving with every cut. True when nothing remains.
bool ClipMasked(pf::Surface* dst, pf::Surface* src, pf::Surface* mask, int32_t& dx, int32_t& dy,
                int32_t& sx, int32_t& sy, int32_t& mx, int32_t& my, int32_t& w, int32_t& h) {
  return uurect::ClipBlit(dx, dy, mx, my, w, h, sx, sy, Bounds(src)) ||
         uurect::ClipBlit(dx, dy, sx, sy, w, h, mx, my, Bounds(mask)) ||
         uurect::ClipBlit(sx, sy, mx, my, w, h, dx, dy, Bounds(dst));
}

}  // namespace

void uubmp02::MaskedBlit(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx,
                         int32_t sy, int32_t mx, int32_t my, int32_t w, int32_t h, bool bright,
                         int32_t p) {
  if (!DDSurface() || !src || !src->DDSurface() || !mask || !mask->DDSurface()) return;
  if (ClipMasked(lpDDSurface, src->lpDDSurface, mask->lpDDSurface, dx, dy, sx, sy, mx, my, w, h))
    return;
  uudrawop op;
  op.kind = bright ? uudrawop::kMaskedBright : uudrawop::kMasked;
  op.dst = lpDDSurface;
  op.src = src->lpDDSurface;
  op.mask = mask->lpDDSurface;
  op.dx = dx, op.dy = dy, op.sx = sx, op.sy = sy, op.mx = mx, op.my = my, op.w = w, op.h = h;
  op.p = bright ? p : 0;
  op.white = WhiteIndex(lpDDSurface->GetDesc());
  Submit(op);
}

void uubmp02::ApplyOp(const uudrawop& op) {
  if (op.kind == uudrawop::kCopy) {
    g_uuddraw.BltFast(op.dst, op.dx, op.dy, op.src,
                      uurect{op.sx, op.sy, op.sx + op.w, op.sy + op.h}, op.keyed);
    return;
  }
  SurfaceLocks locks;
  pf::SurfaceDesc d, ds, dm;
  if (!locks.Take(op.dst, 1, &d) || !locks.Take(op.src, 2, &ds)) return;
  if (!SameFormat(d, ds)) return;
  if (op.kind == uudrawop::kEffect) {
    uukernel::EffectBlt(d, op.dx, op.dy, ds, op.sx, op.sy, op.w, op.h, op.mode, op.param, op.param2,
                        op.colour, op.random, op.white);
    return;
  }
  if (!locks.Take(op.mask, 3, &dm) || !SameFormat(d, dm)) return;
  if (op.kind == uudrawop::kMaskedBright) {
    uukernel::MaskBlendBright(d, op.dx, op.dy, ds, op.sx, op.sy, dm, op.mx, op.my, op.w, op.h, op.p,
                              op.white);
  } else {
    uukernel::MaskBlend(d, op.dx, op.dy, ds, op.sx, op.sy, dm, op.mx, op.my, op.w, op.h, op.white);
  }
}

void uubmp02::MaskBlend(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                        int32_t mx, int32_t my, int32_t w, int32_t h) {
  MaskedBlit(src, mask, dx, dy, sx, sy, mx, my, w, h, false, 0);
}

void uubmp02::MaskBlendClip(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx,
                            int32_t sy, int32_t w, int32_t h) {
  if (flagClip && uurect::ClipBlitSrc(sx, sy, w, h, dx, dy, clip)) return;
  MaskBlend(src, mask, dx, dy, sx, sy, sx, sy, w, h);
}

void uubmp02::MaskBlendBright(uubmp02* src, uubmp02* mask, int32_t p, int32_t dx, int32_t dy,
                              int32_t sx, int32_t sy, int32_t mx, int32_t my, int32_t w,
                              int32_t h) {
  MaskedBlit(src, mask, dx, dy, sx, sy, mx, my, w, h, true, p);
}

void uubmp02::TintBlt(uubmp02* src, uint32_t colour, int32_t level, int32_t dx, int32_t dy,
                      int32_t sx, int32_t sy, int32_t w, int32_t h) {
  EffectBlt(src, dx, dy, sx, sy, w, h, 9, level, 0, static_cast<int32_t>(colour));
}

void uubmp02::EffectBlt(uubmp02* src, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                        int32_t h, int32_t mode, int32_t param, int32_t param2, int32_t colour) {
  if (!flagHeader || !src || !DDSurface() || !src->DDSurface()) return;
  if (uurect::ClipBlitBoth(Bounds(src->lpDDSurface), sx, sy, w, h, dx, dy, Bounds(lpDDSurface)))
    return;
  uudrawop op;
  op.kind = uudrawop::kEffect;
  op.dst = lpDDSurface;
  op.src = src->lpDDSurface;
  op.dx = dx, op.dy = dy, op.sx = sx, op.sy = sy, op.w = w, op.h = h;
  op.mode = mode, op.param = param, op.param2 = param2, op.colour = colour;
  // One draw for the whole rectangle: the flicker changes from call to call, not within one.
  op.repeatable = mode != 3 && mode != 4;
  op.random = op.repeatable ? 0 : Random();
  op.white = WhiteIndex(lpDDSurface->GetDesc());
  Submit(op);
}
