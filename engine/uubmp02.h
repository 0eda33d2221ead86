// Bitmaps with a surface: loading and making the DIB, taking it over as an off-screen surface in
// the display's format, and the blits between surfaces. The class every picture is held in.
//
// Pictures are 24-bit uncompressed Windows bitmaps stored bottom-up. A file that is not one
// (signature, info header of at least 40 bytes, 24 bits, BI_RGB, width above 0, height above 0,
// every pixel row within the bytes read) is refused as a missing picture; a top-down file
// (negative height) is refused too, since every reader of the pixels counts rows from the bottom.
#pragma once

#include <cstdint>

#include "engine/uubmp01.h"
#include "engine/uurect.h"

struct uudrawop;

class uubmp02 : public uubmp01 {
 public:
  // Reads a picture file, or with EVENTBMP = 1 an archive entry, into the work buffer, which
  // grows to hold it; the surface of a picture already held goes only when the new one is read.
  // 0; 1 missing or not a picture (reported; the old picture stays); 2 refused (no work buffer,
  // or a DIB is already waiting).
  int Open(const char* name);
  // A blank w x h DIB: type 1 black, 2 white, 0 a diagnostic gradient, any other black. 0;
  // 2 refused as in Open; 4 larger than the work buffer allows, or not at least 1 x 1.
  int CreateBlank(int32_t w, int32_t h, int32_t type);
  // The surface, in the display's format, of the waiting DIB with its pixels (or, Empty, with
  // undefined content); the DIB is taken over. 0, or 1 (the DIB keeps waiting when the
  // surface cannot be made).
  int CreateDirectXsurface();
  int CreateEmptySurface();
  // Makes this bitmap an alias of other's surface and handles, which must outlive it. 0; 1
  // no other; 2 other has no surface.
  int Share(uubmp02* other);

  // Width and height; 0 x 0 without a picture.
  uupoint Size() const;
  // The DIB's pixel at column x of stored row y (0: the bottom row) as 0x00RRGGBB; 0 outside
  // the picture or without one. The pixels are the work buffer's: the next load replaces them.
  uint32_t GetPoint(int32_t x, int32_t y) const;
  // 0x00RRGGBB; applied to the surface now or when it is made.
  void SetColorKey(uint32_t colour);
  // Releases the surface and the memory DC (an alias's are only forgotten) and abandons a
  // waiting DIB, whichever bitmap loaded it.
  void Close();

  // The clip rectangle for Put: rect within the 800 x 600 screen.
  void SetClip(const uurect& rect);
  void ClearClip();
  // The whole surface onto the display's back buffer at (x, y), keyed when the key is set,
  // within the clip rectangle (or the screen). Nothing while the display is not ready.
  void Put(int32_t x, int32_t y);
  // DIB pixels into a 32-bit surface: w x h from (sx, sy), rows counted from the bottom, so
  // that (0, 0, 0, 0, width, height) arrives upright; cut to the DIB and the surface.
  void MoveImage(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h);

  // Copies and blends between surfaces, each cut to what lies inside every surface taking part;
  // nothing without the surfaces. The blends lock their surfaces for the call (a failed lock is
  // traced and draws nothing); only the cross-fade may read this bitmap itself. Weights are
  // percentages (outside 0..100 as the nearest end); masks are grey, black showing the source.
  void BltFastFrom(uubmp02* src, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w,
                   int32_t h);
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
  void Fill(uint32_t colour);
  void CrossFade(uubmp02* a, uubmp02* b, int32_t p, int32_t x, int32_t y, int32_t w, int32_t h);
  void MaskBlend(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                 int32_t mx, int32_t my, int32_t w, int32_t h);
  // Within the clip rectangle when one is set; the mask is read at the source's position.
  void MaskBlendClip(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                     int32_t w, int32_t h);
  void MaskBlendBright(uubmp02* src, uubmp02* mask, int32_t p, int32_t dx, int32_t dy, int32_t sx,
                       int32_t sy, int32_t mx, int32_t my, int32_t w, int32_t h);
  // colour is 0x00BBGGRR; level 100 shows the source, 0 the plain colour.
  void TintBlt(uubmp02* src, uint32_t colour, int32_t level, int32_t dx, int32_t dy, int32_t sx,
               int32_t sy, int32_t w, int32_t h);
  // The w x h pixels at (sx, sy) of src drawn at (dx, dy) with effect mode 0 to 9 (any other
  // as 0); the flickering modes 3 and 4 take one draw of the random generator per call.
  void EffectBlt(uubmp02* src, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h,
                 int32_t mode, int32_t param, int32_t param2, int32_t colour);

  // The pixels of one draw between surfaces, as the blits above ask for them.
  static void ApplyOp(const uudrawop& op);

 private:
  friend int uubmp02_global_init();
  friend int uubmp02_global_release();
  int MakeSurface(bool copy_pixels);
  // The masked blends' clipping and locking; bright with its percentage p.
  void MaskedBlit(uubmp02* src, uubmp02* mask, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                  int32_t mx, int32_t my, int32_t w, int32_t h, bool bright, int32_t p);
  int ReadLoose(const char* name, size_t* bytes);
  // The two refusals of every load: 0 to go on (the work buffer then free to write), else 2
  // after the message.
  static int RefuseLoad();
  // Draws op now, or hands it to the journal of a frame drawing into its destination.
  static void Submit(uudrawop& op);
};

// The 3,000,000-byte work buffer: 0, or 1 when it cannot be allocated.
int uubmp02_global_init();
// Frees the work buffer; 0.
int uubmp02_global_release();
