// The title menu: its start-up, the selection by keys and pointer, the confirm and its 21-frame
// blink, the fade in and the flash at closing, on small pictures made here.
#include "screens/frmtitle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

// Left edges of the four buttons. With pictures 120 wide the first covers x 17 to 136, and the gap
// up to 241 belongs to no button.
constexpr int32_t kButtonX[] = {17, 242, 442, 664};
constexpr int32_t kButtonY = 310;

class TitleTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    Write("tit02", 432, 175, [](int32_t, int32_t) { return 0x802040u; });
    Write("tit02b", 432, 175, [](int32_t, int32_t) { return 0x202020u; });
    // Load wants three pictures for each button, states a, b and c. All three get the same shade,
    // so the tests tell states apart through ButtonState, not by pixels.
    for (int n = 1; n <= 4; ++n) {
      for (char s : std::string("abc")) {
        Write(Name(n, s), 120, 48, [n](int32_t, int32_t) { return 0x101010u * n; });
      }
    }
    ASSERT_EQ(title_.Load(), 0);
  }
  void TearDown() override {
    title_.Release();
    // The parameters are global, so a title.number set by one test is reset before the next.
    g_myparameter.LoadBuiltins();
    UiImageTest::TearDown();
  }
  static std::string Name(int n, char state) {
    return "tibt0" + std::to_string(n) + std::string(1, state);
  }
  static uupoint OnButton(int32_t i) { return {kButtonX[i] + 60, kButtonY + 24}; }
  static int32_t Number() {
    // GetInt is given no name, so Find has to run first to pick the parameter it reads.
    EXPECT_EQ(g_myparameter.Find("title.number"), 1);
    return g_myparameter.GetInt(0);
  }
  // Opened and run until shown, selecting.
  void Shown() {
    title_.Open();
    // Sixteen updates are the fewest that end the opening; after fifteen the state is still
    // kOpening.
    for (int i = 0; i < 16; ++i) title_.Update();
    ASSERT_EQ(title_.GetState(), frmtitle::kShown);
    title_.Select();
  }
  // One frame: input, update, then the frame loop's confirm; its result.
  int Frame(const uupoint& mouse, uulogicalkey key = kKeyNone, int pressed = 0) {
    title_.Input(mouse, key);
    title_.Update();
    return title_.IsSelecting() ? title_.Confirm(pressed) : -1;
  }
  std::vector<int32_t> States() {
    std::vector<int32_t> s;
    for (int32_t i = 0; i < 4; ++i) s.push_back(title_.ButtonState(i));
    return s;
  }

  frmtitle title_;
  const uupoint away_{400, 50};
};

TEST_F(TitleTest, LoadFailsByWhichPictureIsMissing) {
  const struct {
    std::string missing;
    int result;
  } cases[] = {{"tit02", 1}, {"tit02b", 1}, {"tibt01a", 2}, {"tibt03b", 2}, {"tibt04c", 2}};
  for (const auto& c : cases) {
    const auto file = folder_.root() / "imgfrm" / (c.missing + ".bmp");
    const auto aside = folder_.root() / "imgfrm" / "aside";
    // Moved aside and put back after the load, so each case lacks exactly one picture.
    std::filesystem::rename(file, aside);
    frmtitle t;
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.Load(), c.result) << c.missing;
    testing::internal::GetCapturedStderr();
    t.Release();
    std::filesystem::rename(aside, file);
  }
}

TEST_F(TitleTest, KeysMoveWithinTheRowAndDecideNeedsASelection) {
  Shown();
  EXPECT_EQ(Frame(away_, kKeyNone, 1), 0) << "decide with nothing selected";
  EXPECT_EQ(title_.IsConfirmed(), 0);
  // From no selection, left takes the first button; at either end the key stays put instead of
  // wrapping round.
  const struct {
    uulogicalkey key;
    int32_t index;
  } steps[] = {{kKeyLeft, 0},  {kKeyLeft, 0},  {kKeyRight, 1}, {kKeyRight, 2},
               {kKeyRight, 3}, {kKeyRight, 3}, {kKeyLeft, 2}};
  for (const auto& s : steps) {
    Frame(away_, s.key);
    EXPECT_EQ(title_.GetIndex(), s.index);
  }
  // The pointer away from the buttons keeps a key's choice; on a button it takes over.
  Frame(away_);
  EXPECT_EQ(title_.GetIndex(), 2);
  EXPECT_EQ(title_.IsKeyMode(), 1);
  Frame(OnButton(0));
  EXPECT_EQ(title_.GetIndex(), 0);
  EXPECT_EQ(title_.IsKeyMode(), 0);
  Frame(away_);
  EXPECT_EQ(title_.GetIndex(), -1) << "off the buttons, a pointer's choice goes";
  Frame(away_, kKeyRight);
  EXPECT_EQ(title_.GetIndex(), 0) << "right from none takes the first";
}

TEST_F(TitleTest, PointerFollowsTheButtonsEdges) {
  Shown();
  // Left and top edges count as inside, right and bottom ones do not: 17 + 120 = 137 and 310 + 48
  // = 358 are already off the button.
  const struct {
    uupoint p;
    int32_t index;
  } cases[] = {{{17, 310}, 0},   {{136, 357}, 0},  {{137, 330}, -1}, {{16, 330}, -1},
               {{242, 309}, -1}, {{300, 358}, -1}, {{783, 330}, 3},  {{784, 330}, -1}};
  for (const auto& c : cases) {
    Frame(c.p);
    EXPECT_EQ(title_.GetIndex(), c.index) << c.p.x << "," << c.p.y;
  }
}

TEST_F(TitleTest, NoInputUntilSelecting) {
  title_.Open();
  title_.Input(OnButton(1), kKeyNone);
  title_.Input(away_, kKeyRight);
  EXPECT_EQ(title_.GetIndex(), -1);
  EXPECT_EQ(title_.IsSelecting(), 0);
  // Selecting does not wait for the opening to end.
  title_.Select();
  EXPECT_EQ(title_.IsSelecting(), 1);
  // Input moves the selection at once, with no Update between.
  title_.Input(OnButton(1), kKeyNone);
  EXPECT_EQ(title_.GetIndex(), 1);
}

TEST_F(TitleTest, TheChoiceBlinksTwentyOneFramesAndStaysUntilTheNextOpen) {
  Shown();
  Frame(away_, kKeyRight);
  Frame(away_, kKeyRight);
  EXPECT_EQ(States(), (std::vector<int32_t>{0, 1, 0, 0}));
  ASSERT_EQ(g_myparameter.Find("title.number"), 1);
  // Cleared first, so the 2 read below can only come from the confirm. It is the index plus one:
  // two presses of right reach index 1.
  g_myparameter.SetInt(0, 0);
  EXPECT_EQ(Frame(away_, kKeyNone, 1), 0);
  EXPECT_EQ(Number(), 2) << "set when the blink starts";
  EXPECT_EQ(title_.GetBlink(), 20);
  std::vector<int32_t> shown;
  int frames = 0, result = 0;
  // The limit of 40 ends the loop if the blink never finishes. The pointer on button 3 and the
  // held decide must neither move the choice nor start the blink again.
  while (result != 1 && frames < 40) {
    result = Frame(OnButton(3), kKeyNone, 1);
    shown.push_back(title_.ButtonState(1));
    ++frames;
  }
  EXPECT_EQ(frames, 21);
  // Four frames normal, four pressed, from the frame after the choice.
  const std::vector<int32_t> blink = {0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0,
                                      0, 2, 2, 2, 2, 0, 0, 0, 0, 0};
  // Five runs of four make 20 frames; the last, in which Confirm returns 1, shows the normal state
  // too.
  EXPECT_EQ(shown, blink);
  EXPECT_EQ(title_.IsSelecting(), 0);
  // The choice holds: the pointer on another button changes nothing now.
  Frame(OnButton(3));
  EXPECT_EQ(title_.GetIndex(), 1);
  // The index still names the chosen button, but its picture is back to normal.
  EXPECT_EQ(States(), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Number(), 2);
  title_.Open();
  EXPECT_EQ(title_.GetIndex(), -1);
}

TEST_F(TitleTest, FadesInOverTwentyFiveFramesAndFlashesOut) {
  title_.Open();
  std::vector<int32_t> alphas;
  for (int i = 0; i < 30; ++i) {
    // Read before the update, so entry i is the alpha after i updates, rising by 4 each: 16 give
    // 64 and 25 give 100. The state turns to kShown after 16, while the fade is still running.
    alphas.push_back(title_.GetAlpha());
    title_.Update();
    if (i == 15) {
      EXPECT_EQ(title_.GetState(), frmtitle::kShown);
    }
    if (i == 14) {
      EXPECT_EQ(title_.GetState(), frmtitle::kOpening);
    }
  }
  EXPECT_EQ(alphas[0], 0);
  EXPECT_EQ(alphas[16], 64) << "the buttons show from here";
  EXPECT_EQ(alphas[24], 96);
  EXPECT_EQ(alphas[25], 100);
  EXPECT_EQ(alphas[29], 100);
  EXPECT_EQ(title_.IsVisible(), 1);
  title_.Close();
  EXPECT_EQ(title_.GetAlpha(), 100);
  // Closing hides the menu at once, yet it stays open for the flash: alpha reaches 0 after 25
  // updates and IsOpen drops only after 3 more, so Update must go on being called.
  EXPECT_EQ(title_.IsVisible(), 0);
  EXPECT_EQ(title_.IsOpen(), 1);
  for (int i = 0; i < 25; ++i) title_.Update();
  EXPECT_EQ(title_.GetAlpha(), 0);
  EXPECT_EQ(title_.IsOpen(), 1);
  title_.Update();
  title_.Update();
  EXPECT_EQ(title_.IsOpen(), 1);
  title_.Update();
  EXPECT_EQ(title_.IsOpen(), 0) << "28 frames";
}

}  // namespace
