// The order in which each pass of a frame visits the screens: input goes to the modal screens,
// rectangles are queued and cut, and the screens draw bottom to top. A screen added to or moved
// in a pass shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/mygameloop.h"

namespace {

std::vector<std::string> g_visits;

void Record(const char* pass, const char* screen) {
  g_visits.push_back(std::string(pass) + " " + screen);
}

// The screens one pass considers, in order, with every screen closed.
std::vector<std::string> Visits(const char* pass, void (mygameloop::*run)()) {
  g_visits.clear();
  mygameloop::SetPassTrace(Record);
  (g_mygameloop.*run)();
  mygameloop::SetPassTrace(nullptr);
  std::vector<std::string> out;
  const std::string prefix = std::string(pass) + " ";
  for (const std::string& v : g_visits) {
    EXPECT_EQ(v.rfind(prefix, 0), 0u) << v;
    out.push_back(v.substr(prefix.size()));
  }
  return out;
}

using Names = std::vector<std::string>;

TEST(GameLoopPasses, EachPassVisitsTheScreensInItsOrder) {
  EXPECT_EQ(Visits("RouteInput", &mygameloop::RouteInput),
            Names({"frmalbum", "frmschedule", "frmsaveload", "frmtitle", "frmcommand", "frmitem01",
                   "frmshopbotton", "frmselect", "frmkanapad01"}));
  EXPECT_EQ(Visits("AddOldRects", &mygameloop::AddOldRects),
            Names({"frmevent1",      "frmevent2",          "frmevent1e",       "frmevent3",
                   "frmbattle",      "frmstatus",          "frmmes01",         "frmface",
                   "frmselect",      "frmschedule",        "frmsaveload",      "frmgirl",
                   "frmeffect_snow", "frmeffect_fireball", "frmeffect_nebula", "frmeffect_matsuri",
                   "frmkeyin01",     "frmkanapad01",       "frmcommand",       "frmshopbotton",
                   "frmcalendar",    "frmtitle",           "frmitem01",        "frmalbum",
                   "frmvisual",      "frmstaffroll"}));
  EXPECT_EQ(Visits("CutOpaqueAreas", &mygameloop::CutOpaqueAreas),
            Names({"frmbattle", "frmmes01", "frmselect", "frmschedule", "frmsaveload",
                   "frmshopbotton", "frmalbum", "frmvisual", "frmstaffroll"}));
  EXPECT_EQ(Visits("UpdateDrawAll", &mygameloop::UpdateDrawAll),
            Names({"frmalbum",           "frmvisual",        "frmstaffroll", "frmeffect_matsuri",
                   "frmbattle",          "frmgirl",          "frmschedule",  "frmsaveload",
                   "frmevent3",          "frmevent2",        "frmevent1",    "frmtitle",
                   "frmcommand",         "frmcalendar",      "frmitem01",    "frmeffect_snow",
                   "frmeffect_fireball", "frmeffect_nebula", "frmface",      "frmkeyin01",
                   "frmstatus",          "frmshopbotton",    "frmmes01",     "frmkanapad01",
                   "frmselect",          "frmevent1e"}));
}

}  // namespace
