/*
 * Checks how file paths are built from a resource's kind, its name and the configured base
 * folders. Settings go into global variables first, then a mypath method joins folder, name and
 * extension and returns a pointer into one of its own three slots. The slots are used in turn, so
 * a result holds until three more have been asked for. A last test covers the backslash that is
 * added to a folder name.
 */
#include "engine/mypath.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/uuini.h"

namespace {

// The defaults stand for no configuration at all, so a case names just what it changes, and
// Apply({}) clears everything.
struct PathSettings {
  int32_t text = 0;
  const char* pathtext = "";
  const char* pathlibread = "";
  const char* pathvoice = "";
};

// The settings globals that the paths read, put back to their defaults afterwards.
class Paths : public ::testing::Test {
 protected:
  // The settings are globals that outlive the test, so they are cleared here even when a check has
  // failed.
  ~Paths() override { Apply({}); }

  // The two _SET flags are derived from the text lengths and must change together with the texts;
  // a flag left over from the case before would pick the wrong base folder.
  static void Apply(const PathSettings& s) {
    TEXT = s.text;
    PATHTEXT.Set(s.pathtext);
    PATHLIBREAD.Set(s.pathlibread);
    PATHLIBREAD_SET = PATHLIBREAD.GetLength() >= 1;
    PATHVOICE.Set(s.pathvoice);
    PATHVOICE_SET = PATHVOICE.GetLength() >= 1;
  }
};

TEST_F(Paths, EveryResourceKindFollowsItsRule) {
  struct Case {
    PathSettings settings;
    std::function<const char*(mypath&)> make;
    std::string want;
  };
  mypath p;
  // TEXT decides whether scripts use their base: with 0, "E:" is ignored and the result is
  // "samp1.txt"; with 1 it is "E:\..\exec\samp1.txt", and an empty base then leaves
  // "..\exec\samp1.txt".
  const PathSettings none;
  const PathSettings bases{1, "E:", "D:\\data", "V"};
  // The same folders, already ending in a backslash: the expected paths are equal to those for
  // bases, so no backslash may be doubled.
  const PathSettings bases_with_backslash{1, "E:\\", "D:\\data\\", "V\\"};
  // For Sound, kind 3 goes to music, 2 and 4 to se, and the other numbers tried go to voice. The
  // last row fills a slot: the folder part takes 10 of 515 bytes, which leaves 505 for the name
  // and none for the extension.
  const Case cases[] = {
      {none, [](mypath& m) { return m.ImgFrm("frmbar1"); }, "..\\imgfrm\\frmbar1.bmp"},
      {none, [](mypath& m) { return m.Girl("g01"); }, "..\\girl\\g01.bmp"},
      {none, [](mypath& m) { return m.Event("ev1"); }, "..\\event\\ev1.bmp"},
      {none, [](mypath& m) { return m.Face("f1"); }, "..\\face\\f1.bmp"},
      {none, [](mypath& m) { return m.Voice("0001"); }, "..\\voice\\0001.mpi"},
      {none, [](mypath& m) { return m.Script("samp1"); }, "samp1.txt"},
      {{0, "E:", "", ""}, [](mypath& m) { return m.Script("samp1"); }, "samp1.txt"},
      {{1, "", "", ""}, [](mypath& m) { return m.Script("samp1"); }, "..\\exec\\samp1.txt"},
      {bases, [](mypath& m) { return m.Script("samp1"); }, "E:\\..\\exec\\samp1.txt"},
      {bases, [](mypath& m) { return m.ImgFrm("frmbar1"); }, "D:\\data\\imgfrm\\frmbar1.bmp"},
      {bases, [](mypath& m) { return m.Girl("g01"); }, "D:\\data\\girl\\g01.bmp"},
      {bases, [](mypath& m) { return m.Event("ev1"); }, "D:\\data\\event\\ev1.bmp"},
      {bases, [](mypath& m) { return m.Face("f1"); }, "D:\\data\\face\\f1.bmp"},
      {bases, [](mypath& m) { return m.Voice("0001"); }, "V\\voice\\0001.mpi"},
      {bases_with_backslash, [](mypath& m) { return m.Script("samp1"); },
       "E:\\..\\exec\\samp1.txt"},
      {bases_with_backslash, [](mypath& m) { return m.ImgFrm("frmbar1"); },
       "D:\\data\\imgfrm\\frmbar1.bmp"},
      {bases_with_backslash, [](mypath& m) { return m.Voice("0001"); }, "V\\voice\\0001.mpi"},
      // Sound effects and music never move behind a base folder.
      {bases, [](mypath& m) { return m.Se("se01"); }, "..\\se\\se01.wav"},
      {bases, [](mypath& m) { return m.Music("m01"); }, "..\\music\\m01.wav"},
      {bases, [](mypath& m) { return m.Sound(1, "a"); }, "V\\voice\\a.mpi"},
      {bases, [](mypath& m) { return m.Sound(2, "a"); }, "..\\se\\a.wav"},
      {bases, [](mypath& m) { return m.Sound(3, "a"); }, "..\\music\\a.wav"},
      {bases, [](mypath& m) { return m.Sound(4, "a"); }, "..\\se\\a.wav"},
      {none, [](mypath& m) { return m.Sound(7, "a"); }, "..\\voice\\a.mpi"},
      {none, [](mypath& m) { return m.Sound(0, "a"); }, "..\\voice\\a.mpi"},
      {none, [](mypath& m) { return m.Join("..\\x\\", "n", ".y"); }, "..\\x\\n.y"},
      {none, [](mypath& m) { return m.JoinDir("", "dir", "n", ".y"); }, "dir\\n.y"},
      {none, [](mypath& m) { return m.JoinDir("b", "dir\\", "n", ""); }, "b\\dir\\n"},
      {none, [](mypath& m) { return m.ImgFrm(std::string(600, 'n').c_str()); },
       "..\\imgfrm\\" + std::string(515 - 10, 'n')},
  };
  // One mypath serves all rows, so a slot that still holds an earlier, longer path must not leave
  // any of it in a later result.
  for (const Case& c : cases) {
    Apply(c.settings);
    const char* made = c.make(p);
    SCOPED_TRACE(c.want);
    EXPECT_EQ(std::string(made), c.want);
  }
}

TEST_F(Paths, ThreeResultsStayValidAtOnce) {
  mypath p;
  const char* first = p.ImgFrm("a");
  const char* second = p.Script("b");
  const char* third = p.Se("c");
  EXPECT_STREQ(first, "..\\imgfrm\\a.bmp");
  EXPECT_STREQ(second, "b.txt");
  EXPECT_STREQ(third, "..\\se\\c.wav");
  const char* fourth = p.ImgFrm("d");
  // This compares the addresses, while EXPECT_STREQ compares the texts: the fourth call must reuse
  // the first slot and leave the other two alone.
  EXPECT_EQ(fourth, first) << "the fourth result takes the first one's slot";
  EXPECT_STREQ(first, "..\\imgfrm\\d.bmp");
  EXPECT_STREQ(second, "b.txt");
  EXPECT_STREQ(third, "..\\se\\c.wav");
  // The call itself moves the ring on, so the second slot is now the one to be written next.
  EXPECT_EQ(p.NextSlot().Data(), second) << "NextSlot is a step of the same ring";
}

TEST(PathBackslash, OnlyTheLastByteDecides) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"a", "a\\"}, {"a\\", "a\\"}, {"a/", "a/\\"}, {"D:", "D:\\"}};
  for (const auto& [in, want] : cases) {
    uustring s(in, 4);
    mypath::AddBackslash(s);
    EXPECT_STREQ(s.Data(), want) << in;
  }
  uustring full(1, "a");
  // The text is cut to "abcd" here, so there is no room left for a backslash; it must be left out
  // without replacing the "d".
  full.Append("bcdef");
  mypath::AddBackslash(full);
  EXPECT_STREQ(full.Data(), "abcd") << "a full text stays as it is";
}

}  // namespace
