/*
 * Paints the room and compares it pixel by pixel with a picture composed from an expected list of
 * items. A run goes Load, Make, a look at the current frame, then Release. The table test covers
 * which pictures are painted, in what order, and the error numbers; the other two cover variables
 * that change after Load and a base picture that disappears between two Makes. The variables live
 * in the global g_myparameter, so the table test resets them before each case.
 */
#include "game/frmroom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/unit/room_fixture.h"

namespace {

using roomtest::kBase;
using roomtest::RoomTest;

using Items = std::vector<std::tuple<std::string, int, int>>;

// The items every room gets: the five fixed ones in their order, around the default bed.
const Items kFixedBeforeBed = {{"rm1kg5", 36, 263},
                               {"rm1kg1", 80, 298},
                               {"rm1kg2", 392, 307},
                               {"rm1kg3", 491, 293},
                               {"rm1kg4", 722, 288}};

// Keeps the order of the parts and of the items in them. That order is the drawing order, so where
// two pictures overlap, the later one must come later in the list.
Items Join(std::initializer_list<Items> parts) {
  Items all;
  for (const Items& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The capture belongs to the whole process and googletest allows one at a time, so fn must not
// call Stderr itself. A result has to leave fn through a captured reference.
std::string Stderr(const std::function<void()>& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

// Each set of variables against the pictures it must paint, in drawing order, and the result.
TEST_F(RoomTest, MakePaintsTheChosenFurnitureInOrder) {
  // A null missing means that no picture is removed and nothing may reach stderr. After an error,
  // drawn holds what was painted before the stop, not an empty room.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> vars;
    const char* missing;
    int result;
    Items drawn;
  } cases[] = {
      {"no variable set: the fixed items and bed 00",
       {},
       nullptr,
       0,
       Join({kFixedBeforeBed, {{"rm1bd00", 88, 329}}})},
      {"Carpet 4 is out of range: no carpet, no error",
       {{"room.Carpet", 4}, {"room.Bed", 4}},
       nullptr,
       0,
       kFixedBeforeBed},
      {"HachiueHana 1 is picture 2, TurushiShokubutu 1 picture 1",
       {{"room.HachiueHana", 1}, {"room.TurushiShokubutu", 1}},
       nullptr,
       0,
       Join({{{"rm1kg5", 36, 263}, {"rm1hna2", 32, 297}},
             {kFixedBeforeBed.begin() + 1, kFixedBeforeBed.end()},
             {{"rm1bd00", 88, 329}, {"rm1hna1", 41, 118}}})},
      {"everything, the wall over the curtain",
       {{"room.Carpet", 2},
        {"room.Curtain", 3},
        {"room.Kabe", 1},
        {"room.HachiueHana", 1},
        {"room.Bed", 3},
        {"room.Kuma", 1},
        {"room.TurushiShokubutu", 1},
        {"room.Kaiga", 1}},
       nullptr,
       0,
       Join({{{"rm1kp2", 0, 394}, {"rm1kt03", 143, 180}, {"rm1kb01", 0, 0}, {"rm1kg5", 36, 263}},
             {{"rm1hna2", 32, 297}},
             {kFixedBeforeBed.begin() + 1, kFixedBeforeBed.end()},
             {{"rm1bd03", 88, 329},
              {"rm1kma1", 499, 293},
              {"rm1hna1", 41, 118},
              {"rm1e1", 567, 195}}})},
      {"a missing curtain stops after the carpet with 3",
       {{"room.Carpet", 1}, {"room.Curtain", 1}, {"room.Kabe", 1}},
       "rm1kt01",
       3,
       {{"rm1kp1", 0, 394}}},
      {"a missing wall mask is error 2", {{"room.Kabe", 2}}, "rm1kb02m", 2, {}},
      {"a missing bed is error 10", {}, "rm1bd00", 10, kFixedBeforeBed},
  };
  for (const Case& c : cases) {
    // Written afresh for each case, since an earlier one may have removed a picture.
    WritePictures();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    for (const auto& [name, v] : c.vars) SetRoom(name, v);
    // Removed before Load, which must still return 0: the missing picture is reported by Make.
    if (c.missing) Remove(c.missing);
    frmroom room;
    ASSERT_EQ(room.Load(), 0);
    int result = -1;
    const std::string boxes = Stderr([&] { result = room.Make(); });
    EXPECT_EQ(result, c.result) << c.what;
    if (c.missing) {
      EXPECT_NE(boxes.find(std::string(c.missing) + ".bmp"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(boxes, "") << c.what;
    }
    // Compared inside EXPECT_TRUE so that a mismatch prints the case's name and not two lists of
    // pixels.
    EXPECT_TRUE(Pixels(room.GetPicture()->CurrentFrame()->GetSurface()) == Compose(kBase, c.drawn))
        << c.what;
    room.Release();
  }
}

TEST_F(RoomTest, MakeReadsTheVariablesEveryTime) {
  frmroom room;
  EXPECT_EQ(room.Bed, 1);
  EXPECT_EQ(room.Kaiga, 1);
  ASSERT_EQ(room.Load(), 0);
  // Set after Load, so the values checked below can only come from Make's own reading. The fields
  // began at 1 and must end as 2 and 7.
  SetRoom("room.Bed", 2);
  SetRoom("room.Kaiga", 7);
  ASSERT_EQ(room.Make(), 0);
  EXPECT_EQ(std::vector<int32_t>({room.Bed, room.TurushiShokubutu, room.HachiueHana, room.Kabe,
                                  room.Kuma, room.Carpet, room.Curtain, room.Kaiga}),
            std::vector<int32_t>({2, 0, 0, 0, 0, 0, 0, 7}));
  room.Release();
}

// A failed base picture leaves the room black, never without its surface, and is error 1.
TEST_F(RoomTest, AMissingBasePictureLeavesTheRoomBlack) {
  frmroom room;
  ASSERT_EQ(room.Load(), 0);
  // This first Make fills the frame, so the black pixels expected later show that the failed one
  // cleared the old picture.
  ASSERT_EQ(room.Make(), 0);
  Remove("mainbg");
  int result = -1;
  const std::string boxes = Stderr([&] { result = room.Make(); });
  EXPECT_EQ(result, 1);
  EXPECT_NE(boxes.find("mainbg.bmp"), std::string::npos);
  uubmp02* frame = room.GetPicture()->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetSurface(), nullptr);
  EXPECT_EQ(frame->Size(), (uupoint{800, 600}));
  EXPECT_TRUE(Pixels(frame->GetSurface()) == std::vector<uint32_t>(800 * 600, 0));
  room.Release();
}
