// The picture behind every sprite and text line: a 24-bit DIB that waits in the shared work
// buffer until it is taken over as a GDI bitmap in a memory device context (here) or as a
// surface (uubmp02, which adds no fields). Only one DIB may wait at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/uububffer.h"
#include "engine/uurect.h"
#include "platform/pf_gdi.h"
#include "platform/pf_surface.h"

class uubmp01 {
 public:
  uubmp01();
  ~uubmp01();
  uubmp01(const uubmp01&) = delete;
  uubmp01& operator=(const uubmp01&) = delete;

  // The GDI bitmap, in hdc's format, selected into a memory DC compatible with hdc; made from
  // the waiting DIB, which is then taken over.
  void SetHiSpeedBMP(pf::Dc* hdc);
  // The same, made from a copy of the picture in buffer, which is released before returning;
  // afterwards only the memory DC has the pixels. 0; 1 no picture, 2 no pixels, 4 no memory.
  int SetHiSpeedBMP(pf::Dc* hdc, uububffer& buffer);

  // The memory bitmap when there is one (StretchDraw then copies it unstretched), else the DIB.
  void Draw(pf::Dc* hdc, int32_t x, int32_t y);
  void StretchDraw(pf::Dc* hdc, int32_t x, int32_t y, int32_t w, int32_t h);
  // On the memory bitmap, when there is one.
  void FillBlack();
  void FillWhite();
  void FillBlackRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void FillWhiteRect(int32_t x, int32_t y, int32_t w, int32_t h);
  // The memory bitmap (or its w x h part at (sx, sy)) onto target's surface: 0, or 1 refused
  // (this bitmap has a surface of its own or no memory DC, target has no surface).
  int DrawToSurface(uubmp01* target, int32_t x, int32_t y);
  int DrawRectToSurface(uubmp01* target, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t dx,
                        int32_t dy);
  // w x h from (0, 0) of other's memory bitmap to (x, y) of this one.
  void BltFromBmp(uubmp01* other, int32_t x, int32_t y, int32_t w, int32_t h);

  // The surface; one put off at load (uubmp02::CreateDirectXsurface) is made now.
  pf::Surface* GetSurface() { return DDSurface(); }
  // Whether there is a surface, made or put off.
  bool HasSurface() const { return lpDDSurface != nullptr || packed_ != nullptr; }
  pf::Dc* GetMemoryDc() const { return hMemDC; }

  // The work buffer every load and blank goes through. It only grows, and may move when it
  // does: hold no pointer into it across a load.
  static uububffer& WorkBuffer();
  // 1 while a DIB waits to be taken over.
  static int IsPending();
  // Once a frame, on the game thread: surfaces made from a packed picture that no draw has used
  // for some hundreds of frames, and that hold that picture still, are packed again and made
  // anew, the same, at their next use. A screen left behind gives back its pictures' memory.
  static void GiveBackUnused();

 protected:
  static int InitWorkBuffer();
  static void ReleaseWorkBuffer();
  // Makes the work buffer n bytes; the old one stays when that fails.
  static int GrowWorkBuffer(int32_t n);
  static void SetPending(int pending);
  // Before a load writes into the work buffer: a picture kept as it was read there is copied
  // out.
  static void SaveFromWorkBuffer();

  // The DIB's pixels in the work buffer, bounded by the buffer (null when they no longer fit
  // or there are none), and their byte count.
  const uint8_t* lpDIBBits() const;
  size_t DibStride() const;
  size_t DibBytes() const;
  pf::Surface* DDSurface() {
    last_use_ = FrameNow();
    if (packed_) Unpack();
    return lpDDSurface;
  }
  // Puts the making of the surface off until it is first needed, keeping the DIB at bits (this
  // bitmap's size, in the work buffer) packed instead (runs of one colour, painted stretches as
  // they are): when that is clearly smaller than the surface in format. On a 32-bit display a
  // picture of one colour keeps that colour, and a DIB that packs poorly stays as it lies in the
  // work buffer until the next load copies it out. Many pictures are loaded for screens a story
  // opens late or never. False when it does not pay; then nothing is kept.
  bool PutOffSurface(const uint8_t* bits, const pf::PixelFormat& format);
  // An alias's handles are only forgotten; a surface put off is dropped.
  void ReleaseSurface();
  void AdoptSurface(std::unique_ptr<pf::Surface> surface);
  void ReleaseMemoryDc();
  // Every field of other, owning nothing.
  void AliasOf(const uubmp01& other);
  // Another bitmap holds this one's surface: it is never given back.
  void KeepSurface();

  int32_t flagSurface = 0;
  int32_t flagColorKey = 0;
  uint32_t colorKey = 0;  // 0x00RRGGBB
  // Own copies from the start, so that a later load never changes this bitmap's size.
  pf::BitmapFileHeader bmfh;
  pf::BitmapInfoHeader bmih;
  int32_t flagHeader = 0;
  // Where the pixels start in the work buffer; an offset, so that growing the buffer leaves
  // nothing dangling. -1: none.
  int64_t dibOffset = -1;
  pf::BitmapInfoHeader gdiHeader;
  pf::Bitmap* hBitmap = nullptr;
  uint32_t rop = pf::kSrcCopy;
  uurect clip;
  int32_t flagClip = 0;
  int32_t flagMemDC = 0;
  pf::Dc* hMemDC = nullptr;
  pf::BitmapRecord bitmapRecord;
  int32_t flagShared = 0;
  pf::Surface* lpDDSurface = nullptr;

 private:
  void DrawDib(pf::Dc* hdc, int32_t x, int32_t y, int32_t w, int32_t h, bool stretch);
  void DrawBits(pf::Dc* hdc, const uint8_t* bits, int32_t x, int32_t y, int32_t w, int32_t h,
                bool stretch);
  // Makes the surface that was put off; traced, and none, when it cannot be made.
  void Unpack();
  void MakeMemoryDc(pf::Dc* hdc, const uint8_t* bits, size_t size);
  static uint32_t FrameNow();
  void Enlist();
  void Delist();
  // Packs the surface made from the packed picture back into it; false when it stays.
  bool GiveBack();
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t raster);

  // What this bitmap owns; an alias owns nothing.
  std::unique_ptr<pf::Dc> owned_mem_dc_;
  std::unique_ptr<pf::Bitmap> owned_bitmap_;
  std::unique_ptr<pf::Surface> owned_surface_;
  struct Packed;
  std::unique_ptr<Packed> packed_;
  // The frame of the last use of the surface.
  uint32_t last_use_ = 0;
  bool shared_ = false;
  // Listed while the surface may be given back.
  bool listed_ = false;
  uubmp01* older_ = nullptr;
  uubmp01* newer_ = nullptr;
};
