#include "screens/frmuiimage.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/mypath.h"
#include "engine/reportboxes.h"
#include "engine/uububffer.h"
#include "platform/pf_gdi.h"
#include "platform/pf_surface.h"

frmuiimage g_frmuiimage;

namespace {

// The picture's path from its base name and, when digits > 0, its number zero-padded to them.
const char* Path(const char* base, int32_t n = 0, int32_t digits = 0) {
  if (digits <= 0) return g_mypath.ImgFrm(base);
  char name[64];
  std::snprintf(name, sizeof name, "%s%0*d", base, static_cast<int>(digits), static_cast<int>(n));
  return g_mypath.ImgFrm(name);
}

void SetBlend(uusprite& s, int32_t mode, int32_t param, int32_t param2) {
  s.blend = 1;
  s.blend_mode = mode;
  s.blend_param = param;
  s.blend_param2 = param2;
  s.tint = 0;
}

// The window's device context as the reference of a memory-DC bitmap: only its format counts.
int LoadHiSpeed(uubmp02& bmp, const char* name) {
  if (bmp.Open(Path(name)) != 0) return 1;
  std::unique_ptr<pf::Dc> window_dc = pf::Dc::CreateReference(pf::DisplayFormat());
  uububffer copy;
  if (bmp.SetHiSpeedBMP(window_dc.get(), copy) != 0) {
    bmp.Close();
    return 1;
  }
  return 0;
}

}  // namespace

uuanimstep frmuiimage::NewCellStep(int32_t frame, int32_t duration, int32_t type, int32_t target,
                                   int32_t loops) {
  uuanimstep step;
  step.frame = frame;
  step.duration = duration;
  step.ticks = 0;
  step.type = type;
  step.target = target;
  step.loops = loops;
  step.passes = 0;
  return step;
}

int frmuiimage::Load() {
  const int failed = LoadAll();
  if (failed == 0) loaded_ = 1;
  return failed;
}

int frmuiimage::LoadAll() {
  auto single = [](uusprite& s, const char* name) { return s.AddFrame(Path(name)) != 0; };
  auto masked = [](uusprite& s, const char* name, const char* mask) {
    return s.AddFrameAndMask(Path(name), Path(mask)) != 0;
  };
  // A numbered series of sprites, each appended to its list before its picture loads.
  auto sprites = [](uulimitlist<uusprite>& list, const char* base, const int32_t* numbers,
                    int32_t digits) {
    for (int32_t i = 0; i < 3; ++i) {
      if (list.AddNew()->AddFrame(Path(base, numbers[i], digits)) != 0) return true;
    }
    return false;
  };
  static constexpr int32_t k123[] = {1, 2, 3}, k789[] = {7, 8, 9}, k456[] = {4, 5, 6},
                           k012[] = {0, 1, 2};

  if (single(stgauge1, "stgauge1") || single(btgauge1, "btgauge1")) return 1;
  if (gauge118.AddBlankFrame(118, 17) != 0) return 1;
  gauge118.Clear();

  static constexpr const char* kLabels[] = {"stniku1", "stchino1", "stseisn1", "stph1",
                                            "stgoi1",  "stsyak1",  "stdotok1", "stkanju1",
                                            "sthiro1", "stsync1",  "stkv1"};
  for (const char* name : kLabels) {
    if (single(*labels.AddNew(), name)) return 2;
  }
  if (single(stbar1, "stbar1") || single(stbar2, "stbar2") || single(stbar2m, "stbar2m")) return 3;
  if (single(btbar1, "btbar1") || single(btbar2, "btbar2") || single(btbar2m, "btbar2m")) return 4;
  if (single(btbas1, "btbas1") || single(btbas2, "btbas2") || single(btbas2m, "btbas2m")) return 5;
  if (single(stsuji1, "stsuji1")) return 6;
  if (masked(scbase01, "scbase01", "scbasm01")) return 7;
  if (masked(scbase02, "scbase02", "scbasm02")) return 8;
  if (masked(star12, "star1", "star1m")) return 9;
  if (masked(star12, "star2", "star2m")) return 10;
  if (single(star3, "star3")) return 21;
  if (single(star3, "star3b")) return 22;
  if (single(star4, "star4")) return 23;
  if (single(star5, "star5")) return 24;
  static constexpr const char* kStar6[] = {"star6a", "star6b", "star6c", "star6d"};
  for (int32_t i = 0; i < 4; ++i) {
    if (single(star6, kStar6[i])) return 25 + i;
  }

  if (scicoa0m.CreateMaskSet(Path("scicoa0m"), 47, 47, 18, 3, 6, 47, 47) != 0) return 11;
  for (int32_t n : k123) {
    frmuicellset* set = scicoa.AddNew();
    if (set->Create(Path("scicoa", n, 2), 47, 47, 18, 3, 6, 47, 47) != 0) return 12;
    for (int32_t k = 0; k < 18; ++k) {
      if (set->sprite.AddMaskFrom(&scicoa0m.sprite, k) != 0) return 12;
    }
  }
  for (int32_t n : k123) {
    if (scicob.AddNew()->Create(Path("scicob", n, 2), 87, 35, 18, 3, 6, 87, 35) != 0) return 13;
  }
  for (int32_t n : {1, 2}) {
    if (scday.AddNew()->Create(Path("scday", n, 2), 52, 29, 31, 6, 6, 52, 29) != 0) return 14;
  }
  for (int32_t n : {1, 2}) {
    // Month glyphs sit at the origins of the day sheet's grid.
    if (scmon.AddNew()->Create(Path("scmon", n, 2), 18, 23, 12, 6, 2, 52, 29) != 0) return 15;
  }
  if (scikoy1.Create(Path("scikoy1"), 52, 29, 3, 1, 3, 52, 29) != 0) return 16;
  SetBlend(scikoy1.sprite, 4, 30, 100);
  if (single(scicont1, "scicont1")) return 17;
  SetBlend(scicont1, 4, 20, 100);

  if (sprites(frmldsj123, "frmldsj", k123, 1)) return 30;
  if (sprites(frmldsj789, "frmldsj", k789, 1)) return 31;
  for (uusprite* s = frmldsj123.Top(); s; s = frmldsj123.Next()) SetBlend(*s, 0, 10, 100);
  for (uusprite* s = frmldsj789.Top(); s; s = frmldsj789.Next()) SetBlend(*s, 0, 10, 100);
  for (int32_t n : k456) {
    frmuicellset* set = frmldsj456.AddNew();
    if (set->Create(Path("frmldsj", n, 1), 31, 34, 31, 4, 1, 31, 34) != 0) return 32;
    SetBlend(set->sprite, 0, 10, 100);
  }
  if (single(frmldcs1, "frmldcs1")) return 33;
  SetBlend(frmldcs1, 0, 10, 100);
  if (single(frmldcs2, "frmldcs2")) return 34;
  SetBlend(frmldcs2, 0, 10, 100);
  if (single(frmldcs3, "frmldcs3")) return 35;
  SetBlend(frmldcs3, 0, 10, 100);
  if (sprites(frmldrt, "frmldrt", k123, 1)) return 36;

  if (btmrvmk.Create(Path("btmrvmk"), 35, 34, 18, 18, 1, 35, 34) != 0) return 37;
  if (single(btmrvnm, "btmrvnm")) return 38;

  for (int32_t n : k012) {
    const std::string face = Path("frmface", n, 1);
    if (frmface.AddNew()->AddFrameAndMask(face.c_str(), Path("frmfacem")) != 0) return 40;
  }
  if (sprites(frmfcb, "frmfcb0", k012, 1)) return 41;
  face_overlay.AddBlankFrame(120, 130);

  if (single(clnd1sj1, "clnd1sj1")) return 42;
  if (single(clnd1sj2, "clnd1sj2")) return 43;
  if (clnd1wek.Create(Path("clnd1wek"), 31, 37, 7, 7, 1, 31, 37) != 0) return 44;
  if (alb1msk.AddMask(Path("alb1msk")) != 0) return 45;

  if (it00.Create(Path("it00"), 29, 29, 19, 19, 1, 29, 29) != 0) return 46;
  // 91 cells in 6 columns of 15 rows: the cutting rule takes the last from a sixteenth row.
  if (ig000.Create(Path("ig000"), 92, 18, 91, 6, 15, 92, 18) != 0) return 47;
  for (int32_t n = 1; n <= 91; ++n) {
    if (ic.AddNew()->AddFrame(Path("ic", n, 3)) != 0) return 48;
    if (is.AddNew()->AddFrame(Path("is", n, 3)) != 0) return 49;
  }
  if (single(itsul, "itsul")) return 50;
  if (single(itsum, "itsum")) return 51;
  if (single(itsus, "itsus")) return 52;
  if (itsmj1.Create(Path("itsmj1"), 61, 13, 9, 1, 9, 61, 13) != 0) return 53;
  if (single(itshoji, "itshoji")) return 54;

  if (single(btem01, "btem01")) return 55;
  SetBlend(btem01, 1, 10, 100);
  if (LoadHiSpeed(heart1, "heart1") != 0) return 56;
  if (LoadHiSpeed(heart1m, "heart1m") != 0) return 57;
  return 0;
}

void frmuiimage::Release() {
  loaded_ = 0;
  for (uusprite* s :
       {&stgauge1, &btgauge1,        &gauge118,       &stbar1,          &stbar2,         &stbar2m,
        &btbar1,   &btbar2,          &btbar2m,        &btbas1,          &btbas2,         &btbas2m,
        &stsuji1,  &scbase01,        &scbase02,       &scicoa0m.sprite, &scikoy1.sprite, &scicont1,
        &star12,   &star3,           &star4,          &star5,           &star6,          &frmldcs1,
        &frmldcs2, &frmldcs3,        &btmrvmk.sprite, &btmrvnm,         &face_overlay,   &clnd1sj1,
        &clnd1sj2, &clnd1wek.sprite, &alb1msk,        &it00.sprite,     &ig000.sprite,   &itsul,
        &itsum,    &itsus,           &itsmj1.sprite,  &itshoji,         &btem01}) {
    s->Release();
  }
  // The lists' elements go with their pictures.
  for (uulimitlist<uusprite>* list :
       {&labels, &frmldsj123, &frmldsj789, &frmldrt, &frmface, &frmfcb, &ic, &is}) {
    list->DeleteAll();
  }
  for (uulimitlist<frmuicellset>* list : {&scicoa, &scicob, &scday, &scmon, &frmldsj456}) {
    list->DeleteAll();
  }
  heart1.Close();
  heart1m.Close();
}

int frmuiimage::CheckLoaded() {
  if (loaded_) return 0;
  if (!resource_told_) {
    resource_told_ = 1;
    ReportResource();
  }
  return 1;
}
