#include "game/frmschedulebutton.h"

#include "engine/wrap32.h"
#include "game/frmcalendar.h"
#include "platform/pf_surface.h"
#include "screens/frmmenubar.h"
#include "screens/frmuiimage.h"

namespace {

int g_composing = 1;

// Where the icon and the label sit on the base.
constexpr int32_t kIconX = 11, kIconY = 9, kLabelX = 70, kLabelY = 15;

uupoint Shifted(const uupoint& at, int32_t x, int32_t y) {
  return uupoint{Wrap32(int64_t{at.x} + x), Wrap32(int64_t{at.y} + y)};
}

// Whether every pixel of r (inside the mask) shows the source whole in a masked blend: a mask
// pixel of 0, on the 16- and 32-bit surfaces the blends treat so.
bool ShowsSourceWhole(pf::Surface* mask, const uurect& r) {
  pf::SurfaceDesc d;
  if (mask->LockToRead(&d) != pf::kDdOk) return false;
  bool whole = d.bits != nullptr && (d.format.bits == 16 || d.format.bits == 32) && r.left >= 0 &&
               r.top >= 0 && r.right <= d.width && r.bottom <= d.height;
  for (int32_t y = r.top; whole && y < r.bottom; ++y) {
    const uint8_t* row = d.bits + static_cast<ptrdiff_t>(y) * d.pitch;
    for (int32_t x = r.left; whole && x < r.right; ++x) {
      whole = d.format.bits == 16 ? reinterpret_cast<const uint16_t*>(row)[x] == 0
                                  : reinterpret_cast<const uint32_t*>(row)[x] == 0;
    }
  }
  mask->Unlock();
  return whole;
}

}  // namespace

void frmschedulebutton::SetComposing(int on) {
  g_composing = on != 0 ? 1 : 0;
}

int frmschedulebutton::Load() {
  return sprite.AddFrameFrom(&g_frmuiimage.scbase02, 0) != 0 ? 1 : 0;
}

void frmschedulebutton::Release() {
  sprite.Release();
  picture_.Release();
  made_ = {};
  refused_ = {};
  failed_ = 0;
  composed_ = 0;
}

void frmschedulebutton::CutOpaqueArea() {
  uurect r = sprite.GetMotionRect();
  // The base's rounded ends and its shadow below are not opaque.
  r.Inset(28, 12, 0, 14);
  g_frmmenubar.CutRectFromTable(r, frmmenubar::kPainted);
}

bool frmschedulebutton::Describe(Made* made) {
  // Only a plain masked draw of the one base frame at its draw point is replaced.
  if (sprite.blend || sprite.ignore_mask || sprite.center || sprite.frame_index != 0 ||
      sprite.frames.Count() != 1 || sprite.masks.Count() != 1 || variant < kNormal ||
      variant > kBlink) {
    return false;
  }
  frmuiimage& ui = g_frmuiimage;
  frmuicellset* icons = ui.scicoa.ElementAt(variant);
  frmuicellset* labels = ui.scicob.ElementAt(variant);
  if (!icons || !labels || icons->sprite.blend || labels->sprite.blend) return false;
  // The drawn pictures: a sheet with masks draws the command's cell through its own mask.
  uubmp02* bmps[6] = {
      sprite.frames.ElementAt(0),
      sprite.masks.ElementAt(0),
      icons->sprite.frames.ElementAt(command),
      icons->sprite.masks.IsEmpty() ? nullptr : icons->sprite.masks.ElementAt(command),
      labels->sprite.frames.ElementAt(command),
      picture_.frames.ElementAt(0)};
  if (!icons->sprite.masks.IsEmpty() && !icons->sprite.ignore_mask && !bmps[3]) return false;
  if (!labels->sprite.masks.IsEmpty() && !labels->sprite.ignore_mask) return false;
  *made = Made{};
  made->command = command;
  made->variant = variant;
  for (int i = 0; i < 6; ++i) {
    pf::Surface* s = bmps[i] ? bmps[i]->GetSurface() : nullptr;
    if (!s) {
      // Only the picture itself may be missing: it is made next.
      if (i != 5 && i != 3) return false;
      made->stamps[i] = 0;
      made->keys[i] = 0;
      continue;
    }
    made->stamps[i] = s->LastChange();
    made->keys[i] = 0;
    if (s->GetColorKey(&made->keys[i])) made->keyed |= 1u << i;
  }
  return true;
}

uubmp02* frmschedulebutton::Composed() {
  composed_ = 0;
  if (!g_composing || failed_) return nullptr;
  Made now;
  if (!Describe(&now)) return nullptr;
  if (now == made_ && now.stamps[5] != 0) {
    composed_ = 1;
    return picture_.frames.ElementAt(0);
  }
  // Refused for these very pictures already: not measured again each frame.
  if (now == refused_) return nullptr;
  uubmp02* base = sprite.frames.ElementAt(0);
  const uupoint size = base->Size();
  frmuiimage& ui = g_frmuiimage;
  const uupoint icon = ui.scicoa.ElementAt(variant)->sprite.frames.ElementAt(command)->Size();
  const uupoint label = ui.scicob.ElementAt(variant)->sprite.frames.ElementAt(command)->Size();
  // A keyed base would copy with holes; the icon and the label must not reach a pixel whose
  // final value depends on what lies under the button.
  uint32_t key = 0;
  pf::Surface* mask = sprite.masks.ElementAt(0)->GetSurface();
  if (base->GetSurface()->GetColorKey(&key) ||
      !ShowsSourceWhole(mask, uurect{kIconX, kIconY, kIconX + icon.x, kIconY + icon.y}) ||
      !ShowsSourceWhole(mask, uurect{kLabelX, kLabelY, kLabelX + label.x, kLabelY + label.y})) {
    refused_ = now;
    return nullptr;
  }
  if (picture_.frames.IsEmpty() || picture_.GetSize() != size) {
    picture_.Release();
    if (picture_.AddBlankFrame(size.x, size.y) != 0) {
      failed_ = 1;
      picture_.Release();
      return nullptr;
    }
  }
  picture_.SelectFrame(0);
  picture_.frames.ElementAt(0)->BltFastFrom(base, 0, 0, 0, 0, size.x, size.y);
  DrawParts(&picture_, uupoint{0, 0});
  if (!Describe(&made_)) return nullptr;
  composed_ = 1;
  return picture_.frames.ElementAt(0);
}

void frmschedulebutton::DrawParts(uusprite* target, const uupoint& at) {
  frmuiimage& ui = g_frmuiimage;
  if (frmuicellset* icons = ui.scicoa.ElementAt(variant)) {
    DrawFrameAt(&icons->sprite, command, target, Shifted(at, kIconX, kIconY));
  }
  if (frmuicellset* labels = ui.scicob.ElementAt(variant)) {
    DrawFrameAt(&labels->sprite, command, target, Shifted(at, kLabelX, kLabelY));
  }
}

void frmschedulebutton::Draw(uusprite* target) {
  if (uubmp02* picture = Composed()) {
    sprite.DrawMaskedWith(picture, target);
    return;
  }
  sprite.DrawAuto(target);
  if (variant < kNormal || variant > kBlink) return;
  DrawParts(target, sprite.GetDrawPoint());
}
