/*
 * Keeps five portrait windows, each drawn as a style frame with a face picture on top. The opening
 * calls set a state and a repair countdown, and Update moves opening windows to shown and closing
 * ones to closed while it draws. AddOldRects and AddNewRects hand the windows' rectangles to the
 * menu bar's table, the latter after Update because it reads where the sprites were just drawn.
 * Cross-fades and tints go through one overlay picture shared by all windows.
 */
#include "screens/frmface.h"

#include <algorithm>

#include "engine/mypath.h"
#include "engine/uurepairframes.h"
#include "engine/wrap32.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

frmface g_frmface;

namespace {

constexpr uupoint kDefaultPlaces[frmface::kWindows] = {
    {20, 100}, {648, 100}, {20, 360}, {648, 360}, {260, 200}};

// Styles 10 to 19 shimmer: additive at 100 - (D mod 20) percent, drawn anew each frame.
constexpr int32_t kShimmerMode = 3, kShimmerParam = 20, kShimmerParam2 = 100;

// Both bitmaps' common part from the top-left corner.
uupoint Common(uubmp02* a, uubmp02* b) {
  return {std::min(a->Size().x, b->Size().x), std::min(a->Size().y, b->Size().y)};
}

}  // namespace

void frmface::AddWindows() {
  // The windows are appended, so Release has to come between two loads.
  for (int32_t i = 0; i < kWindows; ++i) windows_.AddNew();
}

int frmface::Load() {
  AddWindows();
  int failed = 0;
  windows_.ForEach([&failed](facewindow* w) {
    // ForEach visits every window regardless, so the flag makes the remaining ones skip their work
    // after a failure.
    if (failed) return;
    // The 1 x 1 frame and mask are only placeholders: ApplyFrame points the sprite at a shared
    // style picture.
    if (w->frame.AddBlankFrameAndMask(1, 1) != 0 ||
        w->face.AddBlankFrame(kFaceWidth, kFaceHeight) != 0 ||
        w->face.AddMask(g_mypath.ImgFrm("frmfcbm")) != 0) {
      failed = 1;
    }
  });
  if (failed) return 1;
  LocateDefault();
  return 0;
}

void frmface::Release() {
  windows_.DeleteAll();
}

int frmface::Open(int32_t i) {
  facewindow* w = Window(i);
  if (!w) return 1;
  // An opening window is already drawn by the next Update; the countdown only decides when it
  // counts as shown.
  w->state = kOpening;
  StartRepairFrames(w->countdown);
  return 0;
}

void frmface::ApplyFrame(facewindow& w) {
  const int32_t style = std::max(w.style, int32_t{0});
  const bool shimmer = style >= 10;
  // The last digit picks the picture, and digits above 2 fall back to 0. Style 12 takes entry 2 of
  // frmfcb, style 7 entry 0 of frmface, and a negative style counts as 0.
  const int32_t entry = style % 10 <= 2 ? style % 10 : 0;
  uulimitlist<uusprite>& pictures = shimmer ? g_frmuiimage.frmfcb : g_frmuiimage.frmface;
  // Borrowed, never copied: every window of a style shows the same picture.
  w.frame.SetCurrentFrom(pictures.ElementAt(entry), 0);
  w.frame.blend = shimmer ? 1 : 0;
  w.frame.blend_mode = kShimmerMode;
  w.frame.blend_param = kShimmerParam;
  w.frame.blend_param2 = kShimmerParam2;
  w.frame.tint = 0;
  w.face_x = shimmer ? 4 : 5;
  w.face_y = shimmer ? 4 : 10;
  w.face.ignore_mask = shimmer ? 0 : 1;
}

int frmface::SetStyle(int32_t i, int32_t style) {
  facewindow* w = Window(i);
  if (!w) return 1;
  w->style = style;
  // Style 25, for example, is stored but returns 2 here, and the window keeps the frame it had.
  if (style > 19) return 2;
  ApplyFrame(*w);
  return 0;
}

int frmface::OpenWithFile(int32_t i, const char* file, int32_t style) {
  facewindow* w = Window(i);
  if (!w) return 1;
  const int failed = SetStyle(i, style);
  if (failed) return failed;
  // The window is opened only after the portrait has loaded, so a failure here does not change its
  // state.
  if (w->face.LoadFrame(g_mypath.Face(file), 0) != 0) return 3;
  // A cross-fade still running would go on blending the old overlay into the new portrait.
  w->overlay_on = 0;
  return Open(i);
}

int frmface::LoadFace(int32_t i, const char* file) {
  facewindow* w = Window(i);
  if (!w) return 1;
  if (w->face.LoadFrame(g_mypath.Face(file), 0) != 0) return 2;
  w->overlay_on = 0;
  return 0;
}

int frmface::LoadOverlap(int32_t i, const char* file) {
  facewindow* w = Window(i);
  if (!w) return 1;
  // CrossFadeStep reads the overlay anew each frame, so a load here also changes the target of any
  // other window that is still fading.
  if (g_frmuiimage.face_overlay.LoadFrame(g_mypath.Face(file), 0) != 0) return 2;
  w->overlay_on = 1;
  w->overlay_level = 0;
  return 0;
}

int frmface::LoadColor(int32_t i, const char* file, uint32_t colour, int32_t level) {
  facewindow* w = Window(i);
  if (!w) return 1;
  uusprite& overlay = g_frmuiimage.face_overlay;
  if (overlay.LoadFrame(g_mypath.Face(file), 0) != 0) return 2;
  uubmp02* portrait = w->face.frames.ElementAt(0);
  uubmp02* picture = overlay.frames.ElementAt(0);
  if (portrait && picture) {
    const uupoint size = Common(portrait, picture);
    // The overlay is only a source here: the result is written into the portrait, so the overlay
    // can be reloaded afterwards without changing it.
    portrait->TintBlt(picture, colour, level, 0, 0, 0, 0, size.x, size.y);
  }
  w->overlay_on = 0;
  return 0;
}

void frmface::Close(int32_t i) {
  facewindow* w = Window(i);
  if (!w) return;
  w->state = kClosing;
  StartRepairFrames(w->countdown);
}

void frmface::CloseAll() {
  windows_.ForEach([](facewindow* w) {
    w->state = kClosing;
    StartRepairFrames(w->countdown);
  });
}

void frmface::Locate(int32_t n, int32_t x, int32_t y) {
  if (n < 1 || n > kWindows) return;
  // Script window 1 is index 0, and window 5 is index 4.
  SetWindowPos(n - 1, x, y);
}

void frmface::LocateDefault() {
  for (int32_t i = 0; i < kWindows; ++i) SetWindowPos(i, kDefaultPlaces[i].x, kDefaultPlaces[i].y);
}

void frmface::SetWindowPos(int32_t i, int32_t x, int32_t y) {
  facewindow* w = Window(i);
  if (!w) return;
  // Only the numbers change here; the sprites move at the next Update.
  w->x = x;
  w->y = y;
}

int frmface::IsAnyOpen() {
  int any = 0;
  // A closing window still counts as open here, while IsAnyVisible leaves it out.
  windows_.ForEach([&any](facewindow* w) { any |= w->state != kClosed ? 1 : 0; });
  return any;
}

int frmface::IsAnyVisible() {
  int any = 0;
  windows_.ForEach(
      [&any](facewindow* w) { any |= w->state == kOpening || w->state == kShown ? 1 : 0; });
  return any;
}

uurect frmface::GetRect(int32_t i) {
  facewindow* w = Window(i);
  if (!w) w = Window(0);
  return w ? w->frame.GetDirtyRect() : uurect{};
}

void frmface::AddOldRects() {
  windows_.ForEach([](facewindow* w) {
    if (w->state == kClosed) return;
    // Closing windows queue their rectangles too, although Update no longer draws them, so their
    // old places are covered during the countdown.
    g_frmmenubar.InsertRectToTable(w->frame.GetDirtyRect());
    g_frmmenubar.InsertRectToTable(w->face.GetDirtyRect());
  });
}

namespace {

// One frame of the cross-fade to the overlay: blends of at least 7 percent while the level is
// below 100, then the overlay exactly.
void CrossFadeStep(facewindow& w) {
  uubmp02* portrait = w.face.frames.ElementAt(0);
  uubmp02* picture = g_frmuiimage.face_overlay.frames.ElementAt(0);
  if (!portrait || !picture) {
    w.overlay_on = 0;
    return;
  }
  const uupoint size = Common(portrait, picture);
  if (w.overlay_level < 100) {
    // The levels 0, 3, 6 up to 99 give 34 blends, with weight 7 up to level 30, 8 at level 33 and
    // 24 at level 99. They add up in the portrait itself, and the next frame, at level 102, makes
    // the exact copy.
    const int32_t weight = std::max(int32_t{7}, w.overlay_level / 4);
    portrait->EffectBlt(picture, 0, 0, 0, 0, size.x, size.y, 8, weight, 0, 0);
    w.overlay_level += 3;
  } else {
    portrait->BltFastFrom(picture, 0, 0, 0, 0, size.x, size.y);
    w.overlay_on = 0;
  }
}

}  // namespace

void frmface::Update(uusprite* target) {
  windows_.ForEach([target](facewindow* w) {
    if (w->state == kClosed) return;
    if (w->state == kClosing) {
      if (CountDownFrame(w->countdown)) w->state = kClosed;
      return;
    }
    if (w->state == kOpening && CountDownFrame(w->countdown)) w->state = kShown;
    // The blend comes before the drawing, so each step shows in the same frame.
    if (w->overlay_on) CrossFadeStep(*w);
    w->frame.SetPosition(w->x, w->y);
    w->frame.DrawAuto(target);
    // The sum is formed in 64 bits because positions near the 32-bit limit would overflow in
    // int32_t. The face is drawn after the frame so that it lies on top.
    w->face.SetPosition(Wrap32(int64_t{w->x} + w->face_x), Wrap32(int64_t{w->y} + w->face_y));
    w->face.DrawAuto(target);
  });
}

void frmface::AddNewRects() {
  windows_.ForEach([](facewindow* w) {
    if (w->state == kClosed) return;
    g_frmmenubar.InsertRectToTable(w->frame.drawn);
    g_frmmenubar.InsertRectToTable(w->face.drawn);
  });
}
