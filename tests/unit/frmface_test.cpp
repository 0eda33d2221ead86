// The face windows: the style table, the open and close frames, the cross-fade and the tint
// through the shared overlay, and the "face." words' reports, on small pictures made here.
#include "screens/frmface.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "screens/frmmenubar.h"
#include "script/linenumberstack.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"
#include "tests/unit/report_recorder.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using spritetest::Pixel;

constexpr uint32_t kScreen = 0x404040, kMaskedFrame = 0x2080C0, kShimmer = 0x101010,
                   kGrey = 0xC8C8C8, kWhite = 0xFFFFFF, kBlue = 0x0000FF;

// The frame pictures of both style lists at their sizes, the portrait mask with its top-left
// pixel white, portraits in the face folder, the windows loaded and an 800 x 600 target.
class FaceTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    std::map<std::string, std::function<void()>> own;
    for (int n = 0; n < 3; ++n) {
      const std::string a = "frmface" + std::to_string(n), b = "frmfcb0" + std::to_string(n);
      own[a] = [this, a, n] {
        Write(a, 130, 150, [n](int32_t, int32_t) { return kMaskedFrame + n; });
      };
      own[b] = [this, b] { Write(b, 128, 138, [](int32_t, int32_t) { return kShimmer; }); };
    }
    own["frmfacem"] = [this] { Write("frmfacem", 130, 150, [](int32_t, int32_t) { return 0u; }); };
    WriteSet({}, own);
    Write("frmfcbm", 120, 130, [](int32_t x, int32_t y) { return x + y == 0 ? kWhite : 0u; });
    std::filesystem::create_directories(folder_.root() / "face");
    Portrait("grey", kGrey);
    Portrait("white", kWhite);
    Portrait("blue", kBlue);
    for (char c = 'a'; c <= 'g'; ++c) Portrait(std::string(1, c), 0x010101u * (c - 'a' + 1));
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    ASSERT_EQ(face_.Load(), 0);
    ASSERT_EQ(target_.AddBlankFrame(800, 600), 0);
    target_.Fill(kScreen);
  }
  void TearDown() override {
    face_.Release();
    UiImageTest::TearDown();
  }
  void Portrait(const std::string& name, uint32_t colour) {
    WriteBytes(folder_.root() / "face" / (name + ".bmp"),
               spritetest::BmpFile(120, 130, [colour](int32_t, int32_t) { return colour; }));
  }
  uint32_t PortraitAt(int32_t i, int32_t x = 60, int32_t y = 65) {
    return Pixel(face_.Window(i)->face.frames.ElementAt(0), x, y);
  }
  uint32_t At(int32_t x, int32_t y) { return Pixel(target_.CurrentFrame(), x, y); }
  // The style picture window i's frame shows: list A 0-2, list B 10-12, -1 neither.
  int32_t Borrowed(int32_t i) {
    pf::Surface* s = face_.Window(i)->frame.CurrentFrame()->GetSurface();
    for (int32_t n = 0; n < 3; ++n) {
      if (s == g_frmuiimage.frmface.ElementAt(n)->frames.ElementAt(0)->GetSurface()) return n;
      if (s == g_frmuiimage.frmfcb.ElementAt(n)->frames.ElementAt(0)->GetSurface()) return 10 + n;
    }
    return -1;
  }

  frmface face_;
  uusprite target_;
};

}  // namespace

TEST_F(FaceTest, LoadPlacesTheWindowsAndNeedsThePortraitMask) {
  const int32_t places[5][2] = {{20, 100}, {648, 100}, {20, 360}, {648, 360}, {260, 200}};
  for (int32_t i = 0; i < 5; ++i) {
    facewindow* w = face_.Window(i);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, places[i][0]);
    EXPECT_EQ(w->y, places[i][1]);
    EXPECT_EQ(w->face.GetSize(), (uupoint{120, 130}));
    EXPECT_EQ(w->state, frmface::kClosed);
  }
  EXPECT_EQ(face_.Window(5), nullptr);
  EXPECT_EQ(face_.IsAnyOpen(), 0);

  std::filesystem::remove(folder_.root() / "imgfrm" / "frmfcbm.bmp");
  frmface other;
  testing::internal::CaptureStderr();
  EXPECT_EQ(other.Load(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("frmfcbm"), std::string::npos);
  other.Release();
}

TEST_F(FaceTest, StyleTable) {
  const struct {
    int32_t style, result, picture, shimmer, face_x, face_y;
  } cases[] = {
      {-1, 0, 0, 0, 5, 10}, {0, 0, 0, 0, 5, 10},  {2, 0, 2, 0, 5, 10},  {3, 0, 0, 0, 5, 10},
      {9, 0, 0, 0, 5, 10},  {10, 0, 10, 1, 4, 4}, {12, 0, 12, 1, 4, 4}, {13, 0, 10, 1, 4, 4},
      {19, 0, 10, 1, 4, 4}, {1, 0, 1, 0, 5, 10},  {11, 0, 11, 1, 4, 4}, {INT_MIN, 0, 0, 0, 5, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(face_.SetStyle(0, c.style), c.result) << c.style;
    facewindow* w = face_.Window(0);
    EXPECT_EQ(w->style, c.style);
    EXPECT_EQ(Borrowed(0), c.picture) << c.style;
    EXPECT_EQ(w->frame.blend, c.shimmer) << c.style;
    if (c.shimmer) {
      EXPECT_EQ(w->frame.blend_mode, 3);
      EXPECT_EQ(w->frame.blend_param, 20);
      EXPECT_EQ(w->frame.blend_param2, 100);
      EXPECT_EQ(w->frame.tint, 0u);
    }
    EXPECT_EQ(w->face_x, c.face_x) << c.style;
    EXPECT_EQ(w->face_y, c.face_y) << c.style;
    EXPECT_EQ(w->face.ignore_mask, c.shimmer ? 0 : 1) << c.style;
  }
  // A refused style is stored, but the frame stays as it was.
  EXPECT_EQ(face_.SetStyle(0, 20), 2);
  EXPECT_EQ(face_.Window(0)->style, 20);
  EXPECT_EQ(Borrowed(0), 0);
  EXPECT_EQ(face_.SetStyle(5, 0), 1);
  EXPECT_EQ(face_.SetStyle(-1, 0), 1);

  // Windows of one style show the very same picture.
  face_.SetStyle(1, 12);
  face_.SetStyle(3, 12);
  EXPECT_EQ(face_.Window(1)->frame.CurrentFrame()->GetSurface(),
            face_.Window(3)->frame.CurrentFrame()->GetSurface());
}

// Style 5: the first list-A frame through its mask and the portrait plain at (5, 10); style 12:
// the third list-B frame added at 81 to 100 percent and the portrait through its mask at (4, 4).
TEST_F(FaceTest, DrawsFrameAndPortraitByStyle) {
  ASSERT_EQ(face_.OpenWithFile(0, "grey", 5), 0);
  face_.SetWindowPos(0, 100, 100);
  ASSERT_EQ(face_.OpenWithFile(1, "blue", 12), 0);
  face_.SetWindowPos(1, 400, 100);
  face_.Update(&target_);
  EXPECT_EQ(At(100, 100), kMaskedFrame);
  EXPECT_EQ(At(104, 109), kMaskedFrame);
  EXPECT_EQ(At(105, 110), kGrey);  // the mask's white corner does not count in styles 0-9
  EXPECT_EQ(At(224, 239), kGrey);
  EXPECT_EQ(At(225, 240), kMaskedFrame);
  EXPECT_EQ(At(229, 249), kMaskedFrame);
  EXPECT_EQ(At(230, 250), kScreen);

  const uint32_t added = At(400, 100);
  const uint32_t level = (added & 0xFF) - (kScreen & 0xFF);
  EXPECT_EQ(added, kScreen + level * 0x010101);
  EXPECT_GE(level, 0x10u * 81 / 100);
  EXPECT_LE(level, 0x10u);
  EXPECT_EQ(At(404, 104), added);  // the portrait's masked corner
  EXPECT_EQ(At(405, 104), kBlue);
  EXPECT_EQ(At(523, 233), kBlue);
  EXPECT_EQ(At(524, 234), added);
  EXPECT_EQ(face_.GetRect(1), (uurect{400, 100, 528, 238}));
  EXPECT_EQ(face_.GetRect(7), face_.GetRect(0));
  EXPECT_EQ(face_.GetRect(-1), face_.GetRect(0));
}

// Opening draws two frames in state 2; closing lets two undrawn frames pass in state 3.
TEST_F(FaceTest, OpenAndCloseFrames) {
  face_.SetStyle(0, 5);
  EXPECT_EQ(face_.Open(0), 0);
  EXPECT_EQ(face_.Open(5), 1);
  EXPECT_EQ(face_.IsAnyOpen(), 1);
  EXPECT_EQ(face_.IsAnyVisible(), 1);
  std::vector<int32_t> states;
  for (int i = 0; i < 3; ++i) {
    target_.Fill(kScreen);
    face_.Update(&target_);
    states.push_back(face_.Window(0)->state);
    // Before any portrait was loaded it is black, whatever the window showed before.
    EXPECT_EQ(At(80, 170), 0u) << i;
  }
  EXPECT_EQ(states, (std::vector<int32_t>{2, 1, 1}));

  face_.Close(0);
  face_.Close(9);
  EXPECT_EQ(face_.IsAnyOpen(), 1);
  EXPECT_EQ(face_.IsAnyVisible(), 0);
  states.clear();
  for (int i = 0; i < 3; ++i) {
    target_.Fill(kScreen);
    face_.Update(&target_);
    states.push_back(face_.Window(0)->state);
    EXPECT_EQ(At(80, 170), kScreen) << i;
  }
  EXPECT_EQ(states, (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(face_.IsAnyOpen(), 0);
}

// Every window, closed or not, queues its last places for the two closing frames.
TEST_F(FaceTest, CloseAllQueuesEveryWindowForTwoFrames) {
  for (int32_t i = 0; i < 5; ++i) face_.OpenWithFile(i, "grey", 2 * i);
  face_.Update(&target_);
  face_.Close(4);
  face_.Update(&target_);
  face_.Update(&target_);
  ASSERT_EQ(face_.Window(4)->state, frmface::kClosed);
  face_.CloseAll();
  std::vector<int32_t> queued;
  for (int i = 0; i < 3; ++i) {
    g_frmmenubar.BeginFrame();
    if (face_.IsAnyOpen()) face_.AddOldRects();
    queued.push_back(g_frmmenubar.LiveCount());
    face_.Update(&target_);
  }
  // The default places do not overlap; frame and portrait are one rectangle with the portrait
  // inside.
  EXPECT_EQ(queued, (std::vector<int32_t>{5, 5, 0}));
  g_frmmenubar.BeginFrame();
}

// The overlay is blended in at max(7, level / 4) percent, the level rising by 3 from 0: 34
// blending frames, then the exact picture in the 35th.
TEST_F(FaceTest, CrossFadeTakesThirtyFourFramesAndEndsExact) {
  ASSERT_EQ(face_.OpenWithFile(0, "blue", 0), 0);
  ASSERT_EQ(face_.LoadOverlap(0, "grey"), 0);
  int32_t level = 0;
  uint32_t blue = 0xFF, grey = 0;
  for (int frame = 1; frame <= 34; ++frame) {
    const uint32_t w = std::max(7, level / 4);
    blue = (w * 0xC8 + (100 - w) * blue) / 100;
    grey = (w * 0xC8 + (100 - w) * grey) / 100;
    level += 3;
    face_.Update(&target_);
    ASSERT_EQ(PortraitAt(0), grey << 16 | grey << 8 | blue) << frame;
    ASSERT_EQ(face_.Window(0)->overlay_on, 1);
  }
  EXPECT_NE(PortraitAt(0), kGrey);
  face_.Update(&target_);
  EXPECT_EQ(PortraitAt(0), kGrey);
  EXPECT_EQ(face_.Window(0)->overlay_on, 0);
  EXPECT_EQ(face_.LoadOverlap(5, "grey"), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(face_.LoadOverlap(0, "nosuch"), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("nosuch"), std::string::npos);
}

// One overlay for all windows: a second load redirects a cross-fade that is running.
TEST_F(FaceTest, SecondOverlayLoadRedirectsRunningCrossFade) {
  ASSERT_EQ(face_.OpenWithFile(0, "blue", 0), 0);
  ASSERT_EQ(face_.OpenWithFile(1, "blue", 0), 0);
  ASSERT_EQ(face_.LoadOverlap(0, "grey"), 0);
  for (int i = 0; i < 3; ++i) face_.Update(&target_);
  ASSERT_EQ(face_.LoadColor(1, "white", 0x0000FF, 100), 0);
  EXPECT_EQ(PortraitAt(1), kWhite);
  EXPECT_EQ(face_.Window(0)->overlay_level, 9);
  for (int i = 0; i < 32; ++i) face_.Update(&target_);
  EXPECT_EQ(PortraitAt(0), kWhite);
  EXPECT_EQ(face_.Window(0)->overlay_on, 0);
}

// The colour is a COLORREF, red in its low byte; level 100 shows the picture, 0 the colour.
TEST_F(FaceTest, TintTakesColourAndLevel) {
  const struct {
    uint32_t colour;
    int32_t level;
    uint32_t shown;
  } cases[] = {
      {255, 0, 0xFF0000},        {0xFF0000, 0, 0x0000FF},   {0xFF0000, 50, 0x7F7FFF},
      {0x00FF00, 100, 0xFFFFFF}, {0x00FF00, 250, 0xFFFFFF}, {0x123456, -5, 0x563412},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(face_.LoadColor(2, "white", c.colour, c.level), 0);
    EXPECT_EQ(PortraitAt(2), c.shown) << std::hex << c.colour << " " << std::dec << c.level;
  }
  EXPECT_EQ(face_.LoadColor(5, "white", 0, 0), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(face_.LoadColor(2, "nosuch", 0, 0), 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(PortraitAt(2), 0x563412u);
}

// A refused style or a missing portrait leaves the window closed; portrait, style and place
// survive a close.
TEST_F(FaceTest, FailuresAndWhatSurvivesClose) {
  EXPECT_EQ(face_.OpenWithFile(0, "grey", 20), 2);
  EXPECT_EQ(face_.Window(0)->state, frmface::kClosed);
  testing::internal::CaptureStderr();
  EXPECT_EQ(face_.OpenWithFile(0, "nosuch", 3), 3);
  EXPECT_EQ(face_.LoadFace(0, "nosuch"), 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(face_.Window(0)->state, frmface::kClosed);
  EXPECT_EQ(face_.OpenWithFile(7, "grey", 0), 1);
  EXPECT_EQ(face_.LoadFace(7, "grey"), 1);

  ASSERT_EQ(face_.OpenWithFile(0, "grey", 12), 0);
  face_.Locate(1, 300, 310);
  face_.Close(0);
  for (int i = 0; i < 3; ++i) face_.Update(&target_);
  EXPECT_EQ(face_.Open(0), 0);
  face_.Update(&target_);
  EXPECT_EQ(At(304 + 60, 314 + 65), kGrey);
  EXPECT_EQ(face_.Window(0)->style, 12);
}

TEST_F(FaceTest, LocateTakesOnlyWindowNumbersOneToFive) {
  const struct {
    int32_t n;
    int32_t moved;  // the window moved, -1 none
  } cases[] = {{0, -1}, {6, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MAX, -1}, {1, 0}, {5, 4}};
  for (const auto& c : cases) {
    face_.LocateDefault();
    face_.Locate(c.n, 1, 2);
    for (int32_t i = 0; i < 5; ++i) {
      const bool moved = i == c.moved;
      EXPECT_EQ(face_.Window(i)->x == 1 && face_.Window(i)->y == 2, moved) << c.n << " " << i;
    }
  }
}

namespace {

// The face words run as script lines against the global windows.
class FaceWords : public FaceTest {
 protected:
  void SetUp() override {
    FaceTest::SetUp();
    saved_text_ = TEXT;
    TEXT = 0;
    ASSERT_EQ(g_mytext01.Init(), 0);
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    ASSERT_EQ(g_frmface.Load(), 0);
  }
  void TearDown() override {
    g_frmface.Release();
    g_mytext01.Release();
    g_LineNumberStack.Clear();
    g_myparameter.LoadBuiltins();
    TEXT = saved_text_;
    FaceTest::TearDown();
  }
  // The line's result, after the declarations; its reports' heads into reports.
  int Run(const std::string& line, std::vector<std::string>& reports,
          const std::string& declarations = "") {
    WriteBytes(folder_.root() / "bin" / "s.txt", declarations + line + "\r\nend\r\n");
    EXPECT_EQ(g_mytext01.Load("s.txt"), 0);
    g_mytext01.Jump(declarations.empty() ? 0 : 1);
    recorder_.Take();
    testing::internal::CaptureStderr();
    const int result = g_myscript.ExecLine();
    testing::internal::GetCapturedStderr();
    reports = recorder_.TakeHeads();
    return result;
  }
  static void SetJotai(int32_t s) {
    ASSERT_EQ(g_myparameter.Find("param"), 1);
    g_myparameter.SetInt(s, 17);
  }

  int32_t saved_text_ = 0;
  ReportRecorder recorder_;
};

const std::string kNumber = "box:\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xb8\xb9\xbdX\xbf\xf9\xbb~";
const std::string kWindow = "box:\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xbf\xf9\xbb~";
const std::string kFile = "box:\xc0\xc9\xa6W\xbf\xf9\xbb~";
const std::string kParameter = "box:\xb0\xd1\xbc\xc6\xbf\xf9\xbb~";

}  // namespace

TEST_F(FaceWords, ReportsBoxByBox) {
  const struct {
    const char* line;
    std::vector<std::string> reports;
    int32_t open;  // window 1's state afterwards
  } cases[] = {
      {"face.open 1 grey 5", {}, frmface::kOpening},
      {"face.open 6 grey 0", {kNumber}, frmface::kClosed},
      {"face.open 0 grey 0", {kNumber}, frmface::kClosed},
      {"face.open 1 grey 20", {kWindow}, frmface::kClosed},
      {"face.open 1 nosuch 0", {kFile}, frmface::kClosed},
      {"face.open 9 1", {kNumber, kFile}, frmface::kClosed},
      {"face.open 1 5", {}, frmface::kOpening},
      {"face.open 1 25", {kWindow}, frmface::kOpening},
      {"face.open 1", {}, frmface::kOpening},
      {"face.close 1", {}, frmface::kClosing},
      {"face.close 7", {}, frmface::kClosed},
      {"face.close.all", {}, frmface::kClosing},
      {"face.load 1 nosuch", {}, frmface::kClosed},
      {"face.load 1 grey 25", {kWindow}, frmface::kClosed},
      {"face.load 8 grey 3", {kNumber}, frmface::kClosed},
      {"face.load 8 grey", {}, frmface::kClosed},
      {"face.open.jotai 1 40 a b c d e f g", {kWindow}, frmface::kClosed},
      {"face.open.jotai 6 1 a b c d e f g", {kNumber}, frmface::kClosed},
      {"face.open.jotai 1 1 a b c d e f g", {}, frmface::kOpening},
      {"face.open.jotai 1 1 nosuch", {kFile}, frmface::kOpening},
      {"face.load.jotai 1 a b", {}, frmface::kClosed},
      {"face.load.jotai 6 a b", {kNumber}, frmface::kClosed},
      {"face.overlap.load 9 grey", {}, frmface::kClosed},
      {"face.overlap.load 1 nosuch", {}, frmface::kClosed},
      {"face.color.load 9 grey 255 50", {}, frmface::kClosed},
      {"face.color.load 1 nosuch 255 50", {}, frmface::kClosed},
      {"face.style 0 3", {kNumber}, frmface::kClosed},
      {"face.style 1 20", {kWindow}, frmface::kClosed},
      {"face.style 1 19", {}, frmface::kClosed},
      {"face.locate 0 5 5", {}, frmface::kClosed},
      {"face.locate 6 5 5", {}, frmface::kClosed},
      {"face.locate.default", {}, frmface::kClosed},
      {"face.frobnicate 1", {}, frmface::kClosed},
  };
  for (const auto& c : cases) {
    g_frmface.Window(0)->state = frmface::kClosed;
    std::vector<std::string> reports;
    EXPECT_EQ(Run(c.line, reports), kResultNext) << c.line;
    EXPECT_EQ(reports, c.reports) << c.line;
    EXPECT_EQ(g_frmface.Window(0)->state, c.open) << c.line;
  }
}

// The girl's state picks the portrait: 0 and below the first file, above 7 the seventh, a
// state beyond the files given the report and nothing else.
TEST_F(FaceWords, JotaiPicksThePortraitByTheGirlsState) {
  const struct {
    const char* line;
    int32_t s;
    uint32_t shown;  // 0: unchanged (white)
    std::vector<std::string> reports;
  } cases[] = {
      {"face.load.jotai 2 a b c d e f g", 0, 0x010101, {}},
      {"face.load.jotai 2 a b c d e f g", -4, 0x010101, {}},
      {"face.load.jotai 2 a b c d e f g", 3, 0x030303, {}},
      {"face.load.jotai 2 a b c d e f g", 7, 0x070707, {}},
      {"face.load.jotai 2 a b c d e f g", 8, 0, {kParameter}},
      {"face.load.jotai 2 a b c d e f g", 9, 0, {kParameter}},
      {"face.load.jotai 2 a b c d e f g a b", 9, 0x070707, {}},
      {"face.load.jotai 2 a b c", 4, 0, {kParameter}},
      {"face.open.jotai 2 12 a b c d e f g", 5, 0x050505, {}},
      {"face.open.jotai 2 12 a b c", 4, 0, {kParameter}},
  };
  for (const auto& c : cases) {
    SetJotai(c.s);
    ASSERT_EQ(g_frmface.LoadFace(1, "white"), 0);
    std::vector<std::string> reports;
    EXPECT_EQ(Run(c.line, reports), kResultNext);
    EXPECT_EQ(reports, c.reports) << c.line << " " << c.s;
    const uint32_t shown = Pixel(g_frmface.Window(1)->face.frames.ElementAt(0), 60, 65);
    EXPECT_EQ(shown, c.shown ? c.shown : kWhite) << c.line << " " << c.s;
  }
}

// File names are taken as written, never as string variables; the colour word tints red with
// 255.
TEST_F(FaceWords, FileNamesAsWrittenAndTheColourAsCOLORREF) {
  std::vector<std::string> reports;
  Run("face.load 1 grey", reports, ".grey = \"white\"\r\n");
  ASSERT_EQ(g_myparameter.Find("grey"), 1);
  EXPECT_EQ(Pixel(g_frmface.Window(0)->face.frames.ElementAt(0), 60, 65), kGrey);
  Run("face.color.load 1 white 255 0", reports);
  EXPECT_EQ(Pixel(g_frmface.Window(0)->face.frames.ElementAt(0), 60, 65), 0xFF0000u);
  EXPECT_TRUE(reports.empty());
}
