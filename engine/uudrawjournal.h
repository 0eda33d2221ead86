// The record of one frame's draws into the back buffer, so that a frame draws only where its
// image can differ from the last one's. The draws are held back to the frame's end and compared
// with the last frame's, place by place in the order (same kind, place and parameters, sources
// unchanged since). Where a draw differs, or a blending draw lies over pixels that no draw or
// painted area of the frame fixes, every draw of the frame is made, cut to those areas; a pixel
// elsewhere gets the same draws as last frame over a value they do not depend on, so it keeps
// what it holds. Any other use of the back buffer within the frame draws everything held back
// and then itself, so the pixels are always those the draws would have made. A frame whose
// draws all matched leaves the back buffer as it was. Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/uurect.h"
#include "platform/pf_surface.h"

// One draw into a surface, with everything its pixels depend on.
struct uudrawop {
  enum : int32_t { kCopy = 0, kMasked = 1, kMaskedBright = 2, kEffect = 3 };
  int32_t kind = kCopy;
  pf::Surface* dst = nullptr;
  pf::Surface* src = nullptr;
  pf::Surface* mask = nullptr;  // the masked kinds only
  // The sources' change stamps when the draw was asked for; they never repeat, so equal stamps
  // are equal pixels.
  uint64_t src_stamp = 0;
  uint64_t mask_stamp = 0;
  int32_t keyed = 0;  // kCopy: the source's colour key applies
  uint32_t key = 0;
  int32_t dx = 0, dy = 0, sx = 0, sy = 0, mx = 0, my = 0, w = 0, h = 0;
  int32_t p = 0;                                                    // kMaskedBright: the brightness
  int32_t mode = 0, param = 0, param2 = 0, colour = 0, random = 0;  // kEffect
  int32_t white = -1;  // the palette index of white on 8-bit surfaces
  // False for a draw whose pixels vary from call to call (the flickering effects).
  bool repeatable = true;

  // The same draw: everything but the surfaces' addresses, which the stamps stand for.
  bool SameAs(const uudrawop& o) const;
  // The same draw but perhaps over another rectangle: every pixel that both rectangles hold
  // comes out the same.
  bool SameMappingAs(const uudrawop& o) const;
  // Whether the draw replaces every pixel of its rectangle, whatever was under it.
  bool Opaque() const;
  // The draw cut to r; false when nothing of it is left.
  bool CutTo(const uurect& r, uudrawop* out) const;
  uurect Dest() const { return uurect{dx, dy, dx + w, dy + h}; }
};

class uudrawjournal : public pf::SurfaceWatcher {
 public:
  using Apply = void (*)(const uudrawop& op);

  // apply draws one op's pixels.
  explicit uudrawjournal(Apply apply) : apply_(apply) {}
  ~uudrawjournal();
  uudrawjournal(const uudrawjournal&) = delete;
  uudrawjournal& operator=(const uudrawjournal&) = delete;

  // The journal whose frame is drawing into s, or null.
  static uudrawjournal* For(const pf::Surface* s);

  // Starts a frame of draws into target (null: none). A change to target since the last frame
  // ended, from anything else, means the last frame's draws no longer say what it holds.
  void BeginFrame(pf::Surface* target);
  // Draws what is held back unless the frame matched the last one draw for draw; then the
  // target already holds the frame's image. Draws after this go straight through.
  void EndFrame();
  // 1 when the last frame ended drawing nothing: its image is the one before it.
  int WasStill() const { return still_; }
  // Where the last frame's image may differ from the one before it (empty when still); null
  // when that is not known and it may differ anywhere.
  const std::vector<uurect>* LastDamage() const { return damage_known_ ? &damage_ : nullptr; }
  // r is painted whole by a draw of this frame (a screen's opaque area, left out of the
  // restore): whatever its pixels held before, the frame gives them the same values.
  void AddPainted(const uurect& r);
  // Off: every draw goes straight through and no frame is ever still (for comparisons).
  void SetEnabled(int on);

  // A draw into the frame's target: held back or drawn.
  void Submit(const uudrawop& op);
  // Draws everything held back; the rest of the frame draws straight through.
  void Flush();
  void BeforeUse(pf::Surface& surface, bool changes) override;
  void Ending(pf::Surface& surface) override;

  // --- read back, for tests
  int32_t HeldBack() const { return static_cast<int32_t>(held_); }
  int32_t FrameDraws() const { return static_cast<int32_t>(current_.size()); }

 private:
  // Whether op may be held back: its surfaces are free.
  bool Holdable(const uudrawop& op) const;
  // Whether this frame repeats a still frame draw for draw over the same opaque areas: then
  // nothing FindDamage weighs differs from when it found no damage, and it need not run.
  bool RepeatsStillFrame() const;
  // Where this frame's image may differ from the last one's, as disjoint rectangles in
  // damage_; false when they would be too many pieces to be worth it.
  bool FindDamage();
  // Adds r less what damage_ holds already; false past the piece limit.
  bool AddDamage(const uurect& r);
  // Draws every held-back draw cut to the damage.
  void Replay();
  void Pin(pf::Surface* s);
  void Unpin();
  void Run(const uudrawop& op);
  void Unwatch();

  Apply apply_;
  pf::Surface* target_ = nullptr;
  bool in_frame_ = false;
  bool watching_ = false;
  bool holding_ = false;
  bool running_ = false;
  // Whether the frame's image is its draws' alone: nothing else changed the target.
  bool current_clean_ = true;
  bool last_clean_ = false;
  int still_ = 0;
  bool damage_known_ = false;
  int enabled_ = 1;
  uint64_t end_stamp_ = 0;
  size_t held_ = 0;
  std::vector<uudrawop> last_;
  std::vector<uudrawop> current_;
  std::vector<uurect> opaque_;  // this frame's opaque draws and painted areas, and the last's
  std::vector<uurect> last_opaque_;
  std::vector<uurect> painted_;  // and the painted areas alone, this frame's and the last's
  std::vector<uurect> last_painted_;
  std::vector<uurect> damage_;
  std::vector<pf::Surface*> pinned_;
};
