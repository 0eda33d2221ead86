// The display object of every screen: frames (each a bitmap), masks parallel to them, the
// animation steps that pick the frame of each draw, a base position with a motion offset, a
// clip rectangle, a blend setting and where the last draws landed. Game thread only.
#pragma once

#include <cstdint>

#include "engine/uubmp02.h"
#include "engine/uulist.h"
#include "engine/uumotion.h"
#include "engine/uurect.h"

// One animation step. duration 0 and 1 both end the step on every tick.
struct uuanimstep {
  int32_t frame = 0;
  int32_t duration = 0;
  int32_t ticks = 0;
  // 1 next step; 2 go by target; 3 loop by target; 4 hold; any other: back to step 0.
  int32_t type = 0;
  // Types 2 and 3: -1 next step, -2 stay, -3 hold, n >= 0 step n.
  int32_t target = 0;
  int32_t loops = 0;   // type 3: passes before moving on
  int32_t passes = 0;  // type 3: passes counted
};

class uusprite {
 public:
  // Motion kinds; kind 5 does not exist.
  enum : int32_t {
    kStill = 0,
    kOrbit = 1,
    kLine = 2,
    kEaseOut = 3,
    kEaseIn = 4,
    kEaseInOut = 6,
    kShake = 7,
    kBounce = 8,
    kSway = 9,
  };

  uusprite();
  ~uusprite() = default;
  uusprite(const uusprite&) = delete;
  uusprite& operator=(const uusprite&) = delete;

  // Empties the owning lists and puts the drawn rect, position, motion, frame index and the
  // animating and centre flags back to 0; blend, clip, ring and screen rect stay.
  void Release();

  // Loaders: 0, or 1 when the picture cannot be loaded (its bitmap then stays in the list
  // without a picture). The combined ones give 2 when the mask half fails.
  int AddFrame(const char* file);
  int AddFrameKeyed(const char* file, uint32_t colour);
  int AddFrameAndMask(const char* file, const char* mask_file);
  // Into frame n, appending frames without a picture until it exists; 1 also for n < 0.
  int LoadFrame(const char* file, int32_t n);
  int AddBlankFrame(int32_t w, int32_t h);
  int AddMask(const char* file);
  int LoadMask(const char* file, int32_t n);
  int AddBlankMask(int32_t w, int32_t h);
  int AddBlankFrameAndMask(int32_t w, int32_t h);
  // Aliases of another sprite's bitmaps, which must outlive this sprite's use of them.
  // AddFrameFrom also takes the source's mask n when it has one.
  int AddFrameFrom(uusprite* src, int32_t n);
  int AddMaskFrom(uusprite* src, int32_t n);
  // The current frame (and mask, when the source has mask n) become aliases.
  int SetCurrentFrom(uusprite* src, int32_t n);

  // Fills of the current frame or mask; nothing when there is none.
  void Clear();
  void Fill(uint32_t colour);
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
  void ClearWithMask();
  void FillMaskRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
  // Keys every frame; masks are never keyed.
  void SetColorKey(uint32_t colour);
  // The key is the first frame's bottom-left pixel, read from its picture, so only right
  // after that picture was loaded.
  void SetColorKeyFromCorner();
  // Null clears the clip.
  void SetClip(const uurect* rect);
  void ClearClip();

  // The frame index; n >= 0 also moves the frame and mask cursors.
  void SelectFrame(int32_t n);
  // n steps from table rows {frame, duration, type, target, loop count}; 0.
  int SetAnimation(const int32_t (*table)[5], int32_t n);
  // The durations of the first five steps, skipping each 0.
  void SetStepDurations(int32_t d1, int32_t d2, int32_t d3, int32_t d4, int32_t d5);
  // One animation tick; every draw ends with one.
  void Animate();

  void SetPosition(int32_t x, int32_t y);
  // Stops any motion at this offset.
  void SetOffset(int32_t dx, int32_t dy);
  // The motions: each selects its kind and sets its record; an n (or period) of 0 also steps
  // it at once.
  void MoveCircle(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t period);
  void MoveLinear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void MoveEaseOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void MoveEaseIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void MoveEaseInOut(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t n);
  void MoveRandom(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t drift_x,
                  int32_t drift_y, int32_t min_duration, int32_t duration_range);
  // One motion step into the offset; every draw runs one.
  void UpdateMotion();
  // The offset the next UpdateMotion will produce; a sway whose path is over picks its next.
  uupoint GetMotionPoint();
  int IsMotionDone() const;
  // Jumps a finite motion to its end; the offset follows at the next UpdateMotion.
  void FinishMotion();

  // The draws. Each selects the frame by the frame index and, when this sprite, the target
  // (and for the masked ones the mask) are all there, steps the motion, blits into the
  // target's current frame and ends with an animation tick; otherwise it does nothing at all.
  // Whole-picture draws record where the picture landed; part draws record nothing.
  void Draw(uusprite* target);
  void DrawMasked(uusprite* target);
  // Within the clip of the target's current frame.
  void DrawMaskedClipped(uusprite* target);
  // DrawMasked with picture in place of the current frame's pixels; the current frame's own
  // when picture is null or not of its size.
  void DrawMaskedWith(uubmp02* picture, uusprite* target);
  // With the blend mode, its parameters and the tint colour.
  void DrawBlend(uusprite* target);
  // colour is 0x00BBGGRR; level 100 shows the picture, 0 the plain colour.
  void DrawTint(uusprite* target, uint32_t colour, int32_t level);
  void DrawMaskedBright(uusprite* target, int32_t percent);
  // Straight onto the display's back surface, within this frame's clip.
  void DrawToScreen();
  // Part r of the picture: where it lies in the whole picture, at the picture's top-left + p,
  // or at p itself.
  void DrawPartAt(uusprite* target, const uurect& r);
  void DrawPartOffset(uusprite* target, const uurect& r, const uupoint& p);
  void DrawPart(uusprite* target, const uurect& r, const uupoint& p);
  void DrawMaskedPart(uusprite* target, const uurect& r, const uupoint& p);
  void DrawBlendPart(uusprite* target, const uurect& r, const uupoint& p);
  // mask_sprite's current frame serves as the mask.
  void DrawMaskedBy(uusprite* mask_sprite, uusprite* target, int32_t dx, int32_t dy, int32_t sx,
                    int32_t sy, int32_t mx, int32_t my, int32_t w, int32_t h);
  // Rect r of this sprite's current mask onto other's current mask at p.
  void CopyMaskPart(uusprite* other, const uurect& r, const uupoint& p);
  // Blended, plain (no masks, or masks ignored) or masked, by the sprite's flags.
  void DrawAuto(uusprite* target);
  // Blended, masked when there are masks (the ignore flag does not count here), or plain.
  void DrawPartAuto(uusprite* target, const uurect& r, const uupoint& p);

  // Position + offset.
  uupoint GetDrawPoint() const;
  // The current frame's size; 0 x 0 without one.
  uupoint GetSize() const;
  // Where the current frame lies at the current offset; empty without a current frame.
  uurect GetRect() const;
  // Where the next draw will land, without stepping the motion.
  uurect GetMotionRect();
  // What to repair for this sprite: the latest drawn rect, and in full screen, where the
  // surface drawn next still shows the frame before last, its union with the previous one.
  uurect GetDirtyRect() const;

  uubmp02* CurrentFrame() const { return frames.Current(); }
  uubmp02* CurrentMask() const { return masks.Current(); }
  uuanimstep* CurrentStep() const { return steps.Current(); }

  uurect drawn;          // the last draw into a sprite
  uurect screen;         // the last DrawToScreen
  uulist<uurect> ring;   // the last three drawn rects; the cursor marks the latest
  int32_t x = 0, y = 0;  // base position
  int32_t motion = kStill;
  int32_t dx = 0, dy = 0;  // motion offset: the draw point is position + offset
  uuorbit orbit;
  uuline line;
  uusinmove ease_out;
  uusinmove ease_in;
  uuhalfsin ease_in_out;
  uushake shake;
  uubounce bounce;
  uusway sway;
  uurect clip;
  int32_t clip_flag = 0;
  int32_t animating = 0;
  int32_t frame_index = 0;
  int32_t center = 0;
  int32_t blend = 0;
  int32_t blend_mode = 3;
  int32_t blend_param = 100;
  int32_t blend_param2 = 0;
  uint32_t tint = 0;  // 0x00BBGGRR, as the tint effect reads it
  int32_t ignore_mask = 0;
  uulist<uuanimstep> steps;
  uulist<uubmp02> frames;
  uulist<uubmp02> masks;  // mask i belongs to frame i; may be empty

 private:
  int AddLoaded(uulist<uubmp02>& list, const char* file, int32_t w, int32_t h, int32_t type,
                const uint32_t* key);
  int LoadInto(uulist<uubmp02>& list, const char* file, int32_t n);
  void AddDefaultStep();
  void ApplyClip(uubmp02* bmp) const;
  static void MakeSurfaces(uulist<uubmp02>& list);
  // The picture rectangle of a w x h frame at the current offset.
  uurect PictureRect(const uupoint& size) const;
  // Frame selection and the checks every draw starts with; the source frame, or none when the
  // draw does nothing.
  uubmp02* BeginDraw(uusprite* target, bool masked);
  void Record(uurect& where);
};
