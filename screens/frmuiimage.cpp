#include "screens/frmuiimage.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/mypath.h"
#include "engine/reportboxes.h"
#include "engine/uububffer.h"
#include "platform/pf_gdi.h"
#include "platform/pf_surface.h"

frmuiimage g_frmuiimage;

namespace {

// What a row makes of its picture.
enum class Kind {
  kFrame,      // a frame of the sprite, with the row's mask when it names one
  kMask,       // a mask of the sprite, without a frame
  kBlank,      // a frame of cut.w x cut.h made in memory, from no file
  kSheet,      // a cell set cut from the sheet
  kMaskSheet,  // a cell set whose cells are the sheet's masks
  kMemoryDc,   // a memory-DC bitmap in the window's format
};

// Where a row's picture goes. A list gets a new element, appended before the picture loads, so
// one that fails stays in the list.
using Target = std::variant<uusprite*, uulimitlist<uusprite>*, frmuicellset*,
                            uulimitlist<frmuicellset>*, uubmp02*>;

// A sheet's cells: their size, how many, the columns and rows of the layout, and the step from
// one cell's origin to the next.
struct Cut {
  int32_t w = 0, h = 0, count = 0, columns = 0, rows = 0, step_x = 0, step_y = 0;
};

struct Blend {
  int32_t mode = 0, param = 0, param2 = 0;
};

// One picture of the table, made by the functions below it.
struct Row {
  // What Load returns when this row fails; 0 lets it fail without stopping the load.
  int failure = 0;
  Kind kind = Kind::kFrame;
  // The base name under imgfrm, without the extension.
  std::string file = {};
  Target target = {};
  // kFrame: the mask picture loaded with the frame.
  const char* mask = nullptr;
  // kSheet and kMaskSheet; kBlank takes only w and h.
  Cut cut = {};
  // kSheet: cell k takes this set's mask k.
  frmuicellset* masks_from = nullptr;
  // kBlank: filled black; otherwise its first user draws every pixel.
  bool black = false;
  // Set on the row's sprite once its picture is in.
  std::optional<Blend> blend = {};

  Row& Mask(const char* name) {
    mask = name;
    return *this;
  }
  Row& MasksFrom(frmuicellset* set) {
    masks_from = set;
    return *this;
  }
  Row& Black() {
    black = true;
    return *this;
  }
  Row& Blended(const Blend& b) {
    blend = b;
    return *this;
  }
};

Row Frame(int failure, std::string file, Target target) {
  return {.failure = failure, .kind = Kind::kFrame, .file = std::move(file), .target = target};
}
Row MaskOnly(int failure, std::string file, Target target) {
  return {.failure = failure, .kind = Kind::kMask, .file = std::move(file), .target = target};
}
Row Blank(int failure, Target target, int32_t w, int32_t h) {
  return {.failure = failure, .kind = Kind::kBlank, .target = target, .cut = {w, h}};
}
Row Sheet(int failure, std::string file, Target target, const Cut& cut) {
  return {.failure = failure,
          .kind = Kind::kSheet,
          .file = std::move(file),
          .target = target,
          .cut = cut};
}
Row MaskSheet(int failure, std::string file, Target target, const Cut& cut) {
  Row row = Sheet(failure, std::move(file), target, cut);
  row.kind = Kind::kMaskSheet;
  return row;
}
Row MemoryDc(int failure, std::string file, uubmp02* bmp) {
  return {.failure = failure, .kind = Kind::kMemoryDc, .file = std::move(file), .target = bmp};
}

const char* Path(const std::string& name) {
  return g_mypath.ImgFrm(name.c_str());
}

// The base name with its number zero-padded to digits.
std::string Numbered(const std::string& base, int32_t n, int32_t digits) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%0*d", base.c_str(), static_cast<int>(digits),
                static_cast<int>(n));
  return name;
}

// Every picture, in the order they load.
std::vector<Row> Table(frmuiimage& u) {
  constexpr Cut kIcons{47, 47, 18, 3, 6, 47, 47};
  constexpr Blend kSaveList{0, 10, 100};
  std::vector<Row> t;
  auto add = [&t](std::initializer_list<Row> rows) { t.insert(t.end(), rows); };
  // One row per number, the number zero-padded to digits after the row's base name.
  auto series = [&t](Row row, std::initializer_list<int32_t> numbers, int32_t digits) {
    const std::string base = row.file;
    for (int32_t n : numbers) {
      row.file = Numbered(base, n, digits);
      t.push_back(row);
    }
  };

  add({Frame(1, "stgauge1", &u.stgauge1), Frame(1, "btgauge1", &u.btgauge1),
       Blank(1, &u.gauge118, 118, 17).Black()});
  for (const char* name : {"stniku1", "stchino1", "stseisn1", "stph1", "stgoi1", "stsyak1",
                           "stdotok1", "stkanju1", "sthiro1", "stsync1", "stkv1"}) {
    add({Frame(2, name, &u.labels)});
  }
  add({Frame(3, "stbar1", &u.stbar1), Frame(3, "stbar2", &u.stbar2),
       Frame(3, "stbar2m", &u.stbar2m)});
  add({Frame(4, "btbar1", &u.btbar1), Frame(4, "btbar2", &u.btbar2),
       Frame(4, "btbar2m", &u.btbar2m)});
  add({Frame(5, "btbas1", &u.btbas1), Frame(5, "btbas2", &u.btbas2),
       Frame(5, "btbas2m", &u.btbas2m)});
  add({Frame(6, "stsuji1", &u.stsuji1)});
  add({Frame(7, "scbase01", &u.scbase01).Mask("scbasm01")});
  add({Frame(8, "scbase02", &u.scbase02).Mask("scbasm02")});
  add({Frame(9, "star1", &u.star12).Mask("star1m")});
  add({Frame(10, "star2", &u.star12).Mask("star2m")});
  add({Frame(21, "star3", &u.star3), Frame(22, "star3b", &u.star3)});
  add({Frame(23, "star4", &u.star4), Frame(24, "star5", &u.star5)});
  add({Frame(25, "star6a", &u.star6), Frame(26, "star6b", &u.star6)});
  add({Frame(27, "star6c", &u.star6), Frame(28, "star6d", &u.star6)});

  add({MaskSheet(11, "scicoa0m", &u.scicoa0m, kIcons)});
  series(Sheet(12, "scicoa", &u.scicoa, kIcons).MasksFrom(&u.scicoa0m), {1, 2, 3}, 2);
  series(Sheet(13, "scicob", &u.scicob, {87, 35, 18, 3, 6, 87, 35}), {1, 2, 3}, 2);
  series(Sheet(14, "scday", &u.scday, {52, 29, 31, 6, 6, 52, 29}), {1, 2}, 2);
  // Month glyphs sit at the origins of the day sheet's grid.
  series(Sheet(15, "scmon", &u.scmon, {18, 23, 12, 6, 2, 52, 29}), {1, 2}, 2);
  add({Sheet(16, "scikoy1", &u.scikoy1, {52, 29, 3, 1, 3, 52, 29}).Blended({4, 30, 100})});
  add({Frame(17, "scicont1", &u.scicont1).Blended({4, 20, 100})});

  series(Frame(30, "frmldsj", &u.frmldsj123).Blended(kSaveList), {1, 2, 3}, 1);
  series(Frame(31, "frmldsj", &u.frmldsj789).Blended(kSaveList), {7, 8, 9}, 1);
  series(Sheet(32, "frmldsj", &u.frmldsj456, {31, 34, 31, 4, 1, 31, 34}).Blended(kSaveList),
         {4, 5, 6}, 1);
  add({Frame(33, "frmldcs1", &u.frmldcs1).Blended(kSaveList)});
  add({Frame(34, "frmldcs2", &u.frmldcs2).Blended(kSaveList)});
  add({Frame(35, "frmldcs3", &u.frmldcs3).Blended(kSaveList)});
  series(Frame(36, "frmldrt", &u.frmldrt), {1, 2, 3}, 1);

  add({Sheet(37, "btmrvmk", &u.btmrvmk, {35, 34, 18, 18, 1, 35, 34})});
  add({Frame(38, "btmrvnm", &u.btmrvnm)});
  series(Frame(40, "frmface", &u.frmface).Mask("frmfacem"), {0, 1, 2}, 1);
  series(Frame(41, "frmfcb0", &u.frmfcb), {0, 1, 2}, 1);
  add({Blank(0, &u.face_overlay, 120, 130)});

  add({Frame(42, "clnd1sj1", &u.clnd1sj1), Frame(43, "clnd1sj2", &u.clnd1sj2)});
  add({Sheet(44, "clnd1wek", &u.clnd1wek, {31, 37, 7, 7, 1, 31, 37})});
  add({MaskOnly(45, "alb1msk", &u.alb1msk)});

  add({Sheet(46, "it00", &u.it00, {29, 29, 19, 19, 1, 29, 29})});
  // 91 cells in 6 columns of 15 rows: the cutting rule takes the last from a sixteenth row.
  add({Sheet(47, "ig000", &u.ig000, {92, 18, 91, 6, 15, 92, 18})});
  // An item's picture and its name plate load one after the other.
  for (int32_t n = 1; n <= 91; ++n) {
    add({Frame(48, Numbered("ic", n, 3), &u.ic), Frame(49, Numbered("is", n, 3), &u.is)});
  }
  add({Frame(50, "itsul", &u.itsul), Frame(51, "itsum", &u.itsum), Frame(52, "itsus", &u.itsus)});
  add({Sheet(53, "itsmj1", &u.itsmj1, {61, 13, 9, 1, 9, 61, 13})});
  add({Frame(54, "itshoji", &u.itshoji)});

  add({Frame(55, "btem01", &u.btem01).Blended({1, 10, 100})});
  add({MemoryDc(56, "heart1", &u.heart1), MemoryDc(57, "heart1m", &u.heart1m)});
  return t;
}

// The target itself, or a new element appended to the target list; null when the row's target
// holds something else.
template <class T>
T* Into(const Target& target) {
  if (T* const* one = std::get_if<T*>(&target)) return *one;
  if (uulimitlist<T>* const* list = std::get_if<uulimitlist<T>*>(&target)) {
    return (*list)->AddNew();
  }
  return nullptr;
}

void SetBlend(uusprite& s, const Blend& b) {
  s.blend = 1;
  s.blend_mode = b.mode;
  s.blend_param = b.param;
  s.blend_param2 = b.param2;
  s.tint = 0;
}

// The window's device context as the reference of a memory-DC bitmap: only its format counts.
int LoadHiSpeed(uubmp02& bmp, const char* file) {
  if (bmp.Open(file) != 0) return 1;
  std::unique_ptr<pf::Dc> window_dc = pf::Dc::CreateReference(pf::DisplayFormat());
  uububffer copy;
  if (bmp.SetHiSpeedBMP(window_dc.get(), copy) != 0) {
    bmp.Close();
    return 1;
  }
  return 0;
}

// A sprite's picture: 0 when it is in.
int LoadSprite(uusprite& s, const Row& row) {
  switch (row.kind) {
    case Kind::kFrame: {
      const std::string file = Path(row.file);
      if (!row.mask) return s.AddFrame(file.c_str());
      const std::string mask = Path(row.mask);
      return s.AddFrameAndMask(file.c_str(), mask.c_str());
    }
    case Kind::kMask:
      return s.AddMask(Path(row.file));
    case Kind::kBlank:
      if (s.AddBlankFrame(row.cut.w, row.cut.h) != 0) return 1;
      if (row.black) s.Clear();
      return 0;
    default:
      return 1;
  }
}

// A cell set's sheet: 0 when it is cut.
int LoadCells(frmuicellset& set, const Row& row) {
  const Cut& c = row.cut;
  if (row.kind == Kind::kMaskSheet) {
    return set.CreateMaskSet(Path(row.file), c.w, c.h, c.count, c.columns, c.rows, c.step_x,
                             c.step_y);
  }
  if (set.Create(Path(row.file), c.w, c.h, c.count, c.columns, c.rows, c.step_x, c.step_y) != 0) {
    return 1;
  }
  if (row.masks_from) {
    for (int32_t k = 0; k < c.count; ++k) {
      if (set.sprite.AddMaskFrom(&row.masks_from->sprite, k) != 0) return 1;
    }
  }
  return 0;
}

// 0 when the row's picture is in, its blend set.
int LoadRow(const Row& row) {
  uusprite* blended = nullptr;
  switch (row.kind) {
    case Kind::kFrame:
    case Kind::kMask:
    case Kind::kBlank: {
      uusprite* s = Into<uusprite>(row.target);
      if (!s || LoadSprite(*s, row) != 0) return 1;
      blended = s;
      break;
    }
    case Kind::kSheet:
    case Kind::kMaskSheet: {
      frmuicellset* set = Into<frmuicellset>(row.target);
      if (!set || LoadCells(*set, row) != 0) return 1;
      blended = &set->sprite;
      break;
    }
    case Kind::kMemoryDc: {
      uubmp02* const* bmp = std::get_if<uubmp02*>(&row.target);
      return bmp && LoadHiSpeed(**bmp, Path(row.file)) == 0 ? 0 : 1;
    }
  }
  if (row.blend && blended) SetBlend(*blended, *row.blend);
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
  for (const Row& row : Table(*this)) {
    if (LoadRow(row) != 0 && row.failure != 0) return row.failure;
  }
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
