/*
 * Paints the room by stamping furniture pictures one over another onto a single surface. Make
 * copies the script variables into the public fields, loads the base picture into frame 0, then
 * walks a table whose entries point at those fields and passes each to DrawItem. Load has to come
 * first, because it creates the frame that Make paints on. A scene object registered during static
 * initialisation forwards the menu bar's calls to g_frmroom and g_frmgirl.
 */
#include "game/frmroom.h"

#include <cstring>

#include "engine/mypath.h"
#include "engine/scriptvars.h"
#include "engine/uustring.h"
#include "game/frmgirl.h"
#include "screens/frmmenubar.h"

frmroom g_frmroom;

namespace {

// The room and the girl in the menu bar's background, its restores and its fades.
class roomscene final : public menubarscene {
 public:
  int MakeRoom() override { return g_frmroom.Make(); }
  uusprite* Background() override { return g_frmroom.GetPicture(); }
  int GirlShown() override { return g_frmgirl.IsShown(); }
  void GirlRedraw() override { g_frmgirl.Redraw(); }
  void GirlUpdate(uusprite* target) override { g_frmgirl.Update(target); }
  void GirlRestoreIdle(const uurect& rect, uusprite* target) override {
    g_frmgirl.RestoreIdle(rect, target);
  }
  void GirlDrawOnto(uusprite* target, int32_t percent) override {
    g_frmgirl.DrawOnto(target, percent);
  }
};

roomscene g_roomscene;
// Before main, so the menu bar finds them however the program starts.
[[maybe_unused]] const bool g_registered = (RegisterMenuBarScene(&g_roomscene), true);

}  // namespace

namespace {

// A variable that is not set reads as 0. That leaves out a piece whose range starts at 1, while
// Bed accepts 0 and still gets a picture.
int32_t ReadVariable(const char* name) {
  return ScriptVars().GetInt(name, 0);
}

}  // namespace

int frmroom::Load() {
  return picture_.AddBlankFrame(800, 600) != 0 ? 1 : 0;
}

void frmroom::Release() {
  picture_.Release();
}

int frmroom::Make() {
  Bed = ReadVariable("room.Bed");
  TurushiShokubutu = ReadVariable("room.TurushiShokubutu");
  HachiueHana = ReadVariable("room.HachiueHana");
  Kabe = ReadVariable("room.Kabe");
  Kuma = ReadVariable("room.Kuma");
  Carpet = ReadVariable("room.Carpet");
  Curtain = ReadVariable("room.Curtain");
  Kaiga = ReadVariable("room.Kaiga");

  if (picture_.LoadFrame(g_mypath.ImgFrm("mainbg"), 0) != 0) {
    // The previous room would show through as a stale picture: black says what happened.
    picture_.SelectFrame(0);
    picture_.Clear();
    return 1;
  }
  struct Item {
    const int32_t* value;
    int32_t min, max;
    const char* base;
    int32_t digits, x, y, add;
    int error;
  };
  // Pieces that no variable chooses still need a value pointer, so they point at constants inside
  // their own one-value range.
  static constexpr int32_t kFixed[] = {1, 2, 3, 4, 5};
  const Item items[] = {
      {&Carpet, 1, 3, "rm1kp", 1, 0, 394, 0, 1},
      {&Curtain, 1, 3, "rm1kt", 2, 143, 180, 0, 3},
      {&Kabe, 1, 3, "rm1kb", 2, 0, 0, 0, 2},
      {&kFixed[4], 5, 5, "rm1kg", 1, 36, 263, 0, 4},
      {&HachiueHana, 1, 1, "rm1hna", 1, 32, 297, 1, 5},
      {&kFixed[0], 1, 1, "rm1kg", 1, 80, 298, 0, 6},
      {&kFixed[1], 2, 2, "rm1kg", 1, 392, 307, 0, 7},
      {&kFixed[2], 3, 3, "rm1kg", 1, 491, 293, 0, 8},
      {&kFixed[3], 4, 4, "rm1kg", 1, 722, 288, 0, 9},
      {&Bed, 0, 3, "rm1bd", 2, 88, 329, 0, 10},
      {&Kuma, 1, 1, "rm1kma", 1, 499, 293, 0, 11},
      {&TurushiShokubutu, 1, 1, "rm1hna", 1, 41, 118, 0, 12},
      {&Kaiga, 1, 1, "rm1e", 1, 567, 195, 0, 13},
  };
  // Table order is painting order, so later pieces cover earlier ones. The error numbers do not
  // follow it: Curtain gives 3 before Kabe gives 2.
  for (const Item& item : items) {
    if (DrawItem(*item.value, item.min, item.max, item.base, item.digits, item.x, item.y,
                 item.add) != 0) {
      return item.error;
    }
  }
  return 0;
}

int frmroom::DrawItem(int32_t value, int32_t min, int32_t max, const char* base, int32_t digits,
                      int32_t x, int32_t y, int32_t add) {
  uusprite item;
  // The add lets two variables share one picture series: HachiueHana at 1 with add 1 takes number
  // 2 of rm1hna, TurushiShokubutu at 1 with add 0 takes number 1. A value out of range leaves the
  // sprite without a frame.
  if (min <= value && value <= max) {
    uustring name(static_cast<int32_t>(std::strlen(base)), base);
    // The two paths live in different slots of the path ring.
    const char* file = g_mypath.ImgFrm(name.AppendNumber(value + add, digits, nullptr));
    const char* mask = g_mypath.ImgFrm(name.AppendNumber(value + add, digits, "m"));
    if (item.AddFrameAndMask(file, mask) != 0) return 1;
  }
  item.SetPosition(x, y);
  item.DrawAuto(&picture_);
  return 0;
}
