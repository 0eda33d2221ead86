// The game's modules start in one fixed order, a failed start naming its module by a number of
// its own, and are released in the same order. The first two load on a cleared screen, the rest
// under the loading picture, shown twice before the item board. A module moved in the start-up
// or given another number shows here.
#include <gtest/gtest.h>

#include <iterator>

#include "script/mygameloop.h"

namespace {

TEST(GameModules, StartAndReleaseInOneOrderEachWithItsErrorNumber) {
  constexpr loadscreen kCleared = loadscreen::kCleared;
  constexpr loadscreen kPicture = loadscreen::kPicture;
  // Error 0: nothing to load, only released.
  const struct {
    const char* name;
    int error;
    loadscreen shows;
  } kOrder[] = {
      {"frmroom", 27, kCleared},
      {"frmmenubar", 1, kCleared},
      {"frmbattle", 2, kPicture},
      {"frmmes01", 3, kPicture},
      {"frmselect", 4, kPicture},
      {"frmstatus", 5, kPicture},
      {"myscript", 6, kPicture},
      {"frmsaveload", 7, kPicture},
      {"frmschedule", 8, kPicture},
      {"frmgirl", 9, kPicture},
      {"frmeffect_snow", 10, kPicture},
      {"frmeffect_fireball", 11, kPicture},
      {"frmeffect_nebula", 12, kPicture},
      {"frmeffect_matsuri", 13, kPicture},
      {"frmevent1", 14, kPicture},
      {"frmevent2", 15, kPicture},
      {"frmevent1e", 16, kPicture},
      {"frmevent3", 162, kPicture},
      {"frmface", 18, kPicture},
      {"frmkeyin01", 19, kPicture},
      {"frmkanapad01", 29, kPicture},
      {"frmcommand", 20, kPicture},
      {"frmcalendar", 21, kPicture},
      {"frmtitle", 22, kPicture},
      {"frmalbum", 23, kPicture},
      {"frmvisual", 0, kPicture},
      {"frmitem01", 25, loadscreen::kPictureTwice},
      {"frmshopbotton", 26, kPicture},
      {"vvsound", 28, kPicture},
      {"frmstaffroll", 30, kPicture},
  };
  const auto modules = GameModules();
  ASSERT_EQ(modules.size(), std::size(kOrder));
  for (size_t i = 0; i < modules.size(); ++i) {
    const gamemodule& m = modules[i];
    EXPECT_STREQ(m.name, kOrder[i].name) << i;
    EXPECT_NE(m.release, nullptr) << m.name;
    EXPECT_EQ(m.load != nullptr, kOrder[i].error != 0) << m.name;
    if (!m.load) continue;
    EXPECT_EQ(m.error, kOrder[i].error) << m.name;
    EXPECT_EQ(m.shows, kOrder[i].shows) << m.name;
  }
}

}  // namespace
