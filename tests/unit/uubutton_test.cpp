// Buttons, animated pictures and the list operations the screens share.
#include "engine/uubutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uuanimpic.h"
#include "engine/uulimitlist.h"
#include "tests/unit/sprite_fixture.h"

namespace {

using namespace spritetest;

// Gives each test its own 200 x 100 screen to draw on, since the framework builds a new fixture
// object per test.
class ButtonTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    ASSERT_EQ(screen_.AddBlankFrame(200, 100), 0);
  }
  // Seven 10 x 10 buttons 20 apart along the top.
  void SevenButtons(uulimitlist<uubutton>& list) {
    // Button i covers x from 20 * i to 20 * i + 9 and y from 0 to 9, leaving gaps of 10 between
    // neighbours. A failed ASSERT here leaves only this helper, not the calling test.
    const std::string file = Solid("b", kRed, 10, 10);
    for (int32_t i = 0; i < 7; ++i) {
      uubutton* b = list.AddNewButton();
      ASSERT_EQ(b->state, 0);
      ASSERT_EQ(b->sprite.AddFrame(file.c_str()), 0);
      b->sprite.SetPosition(20 * i, 0);
    }
  }

  uusprite screen_;
};

}  // namespace

TEST_F(ButtonTest, HitTestsTakeHalfOpenRectanglesWithinTheLimit) {
  uulimitlist<uubutton> buttons;
  SevenButtons(buttons);
  // A limit of 3 admits indices 0 to 2, so x = 85, inside button 4, misses while x = 45 hits
  // button 2. Zero admits none; negative limits and 9, more than the seven buttons, admit all of
  // them. Right and bottom edges are outside: x = 9 hits button 0, x = 10 does not.
  struct Case {
    int32_t limit;
    uupoint p;
    int32_t hit;
  } cases[] = {
      {-1, {0, 0}, 0},   {-1, {9, 9}, 0},  {-1, {10, 5}, -1}, {-1, {5, 10}, -1},
      {-1, {-1, 5}, -1}, {-1, {80, 0}, 4}, {-1, {129, 9}, 6}, {3, {85, 5}, -1},
      {3, {45, 5}, 2},   {0, {5, 5}, -1},  {-2, {125, 5}, 6}, {9, {125, 5}, 6},
  };
  for (const Case& c : cases) {
    buttons.SetLimit(c.limit);
    EXPECT_EQ(buttons.HitTestButtons(c.p), c.hit)
        << "limit " << c.limit << " at " << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(buttons.Limit(), 9) << "the walk counts down a copy";
}

TEST_F(ButtonTest, OverlappingPicturesHitTheFirstInListOrder) {
  uulimitlist<uusprite> sprites;
  uulimitlist<uuanimpic> pics;
  for (int i = 0; i < 2; ++i) {
    uusprite* s = sprites.AddNew();
    uusprite* a = pics.AddNewAnimPic();
    // AddNewAnimPic returns the sprite inside the new element, not the element, which is why one
    // loop can set up both kinds of list.
    EXPECT_EQ(a, &pics.Last()->sprite);
    for (uusprite* one : {s, a}) {
      ASSERT_EQ(one->AddFrame(Solid("s", kRed, 20, 20).c_str()), 0);
      // The pictures cover x from 0 to 19 and from 10 to 29, so x = 15 lies in both, x = 25 only
      // in the second and x = 30 in neither.
      one->SetPosition(10 * i, 0);
    }
  }
  // The second is drawn last, on top; the first still wins.
  sprites.Top()->Draw(&screen_);
  sprites.Last()->Draw(&screen_);
  EXPECT_EQ(sprites.HitTestSprites(uupoint{15, 5}), 0);
  EXPECT_EQ(sprites.HitTestSprites(uupoint{25, 5}), 1);
  EXPECT_EQ(pics.HitTestAnimPics(uupoint{15, 5}), 0);
  EXPECT_EQ(pics.HitTestAnimPics(uupoint{30, 5}), -1);
  // Centred pictures hit where they are drawn.
  sprites.Top()->center = 1;
  // A 20 x 20 picture centred on 0,0 starts at -10,-10, a point outside it before centring.
  EXPECT_EQ(sprites.HitTestSprites(uupoint{-10, -10}), 0);
}

TEST_F(ButtonTest, DrawAllButtonsDrawsUpToTheLimit) {
  uulimitlist<uubutton> buttons;
  SevenButtons(buttons);
  buttons.SetLimit(3);
  buttons.DrawAllButtons(&screen_);
  std::vector<int> drawn;
  for (int32_t i = 0; i < buttons.Count(); ++i) {
    // A sprite's drawn rectangle still equals an empty uurect if it was never drawn, so this
    // records which buttons the call reached.
    drawn.push_back(buttons.ElementAt(i)->sprite.drawn == uurect{} ? 0 : 1);
  }
  EXPECT_EQ(drawn, (std::vector<int>{1, 1, 1, 0, 0, 0, 0}));
  // x = 45 is inside button 2, the last within the limit; x = 65 is inside button 3, the first
  // beyond it.
  EXPECT_EQ(Pixel(screen_.CurrentFrame(), 45, 5), kRed);
  EXPECT_NE(Pixel(screen_.CurrentFrame(), 65, 5), kRed);
}

// The state picks the frame on every draw, although each draw's animation tick moves it on.
TEST_F(ButtonTest, AButtonShowsItsStatesFrame) {
  uulist<uubutton> list;
  uubutton* b = list.AddNewButton();
  // The order of adding matters, because the state is used as a frame index: 0 is red, 1 green, 2
  // blue.
  for (const auto& [name, colour] : {std::pair{"n", kRed}, {"h", kGreen}, {"p", kBlue}}) {
    ASSERT_EQ(b->sprite.AddFrame(Solid(name, colour, 4, 4).c_str()), 0);
  }
  // State 1 comes twice running to show that the first draw does not carry over into the second.
  // State 5 has no frame of its own among the three and shows the last, blue.
  struct Case {
    int32_t state;
    uint32_t colour;
  } cases[] = {{1, kGreen}, {1, kGreen}, {0, kRed}, {5, kBlue}, {2, kBlue}};
  for (const Case& c : cases) {
    b->state = c.state;
    b->Draw(&screen_);
    EXPECT_EQ(Pixel(screen_.CurrentFrame(), 0, 0), c.colour) << c.state;
  }
}

TEST_F(ButtonTest, AnAnimatedPictureIsDrawnAsItsRepeatAndDoneSay) {
  // A repeat of -1 draws without end and stays -1. A positive repeat drops by one per drawn call,
  // so 2 gives two draws and ends at 0. Zero and -3 draw nothing, and a set done stops drawing
  // without touching repeat.
  struct Case {
    int32_t repeat, done;
    std::vector<int> drawn;  // of four calls
    int32_t repeat_after;
  } cases[] = {
      {-1, 0, {1, 1, 1, 1}, -1}, {2, 0, {1, 1, 0, 0}, 0}, {0, 0, {0, 0, 0, 0}, 0},
      {-3, 0, {0, 0, 0, 0}, -3}, {2, 1, {0, 0, 0, 0}, 2}, {-1, 1, {0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeat);
    uulist<uuanimpic> pics;
    uusprite* s = pics.AddNewAnimPic();
    uuanimpic* pic = pics.Last();
    EXPECT_EQ((std::vector<int32_t>{pic->frame, pic->repeat, pic->done}),
              (std::vector<int32_t>{0, -1, 0}));
    ASSERT_EQ(s->AddFrame(Solid("a", kRed, 4, 4).c_str()), 0);
    ASSERT_EQ(s->AddFrame(Solid("b", kGreen, 4, 4).c_str()), 0);
    // Picks the green frame, which must show on every drawn call, so drawing may not move the
    // picture on to another frame.
    pic->frame = 1;
    pic->repeat = c.repeat;
    pic->done = c.done;
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) {
      // Both the rectangle and the screen are reset before each call; otherwise a skipped draw
      // would look like the one before it.
      s->drawn = uurect{};
      screen_.Fill(0);
      pic->Draw(&screen_);
      drawn.push_back(s->drawn == uurect{} ? 0 : 1);
      if (drawn.back()) {
        EXPECT_EQ(Pixel(screen_.CurrentFrame(), 0, 0), kGreen);
      }
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(pic->repeat, c.repeat_after);
    EXPECT_EQ(pics.DeleteAllAnimPics(), 0);
    EXPECT_EQ(pics.Count(), 0);
  }
  uulist<uuanimpic> borrowed;
  // A list that does not own its elements refuses to delete them and returns 1, even when empty.
  borrowed.SetNotOwner(1);
  EXPECT_EQ(borrowed.DeleteAllAnimPics(), 1);
}

TEST_F(ButtonTest, MoveAllSpritesStopsEveryMotionAtTheOffset) {
  uulist<uusprite> list;
  list.AddNew()->MoveLinear(0, 0, 50, 50, 10);
  list.AddNew()->MoveCircle(0, 0, 5, 5, 8);
  // The third sprite was never set moving, so it shows that the offset also reaches sprites that
  // are already still.
  list.AddNew();
  list.MoveAllSprites(uupoint{7, -3});
  for (int32_t i = 0; i < list.Count(); ++i) {
    const uusprite* s = list.ElementAt(i);
    EXPECT_EQ((std::vector<int32_t>{s->motion, s->dx, s->dy}),
              (std::vector<int32_t>{uusprite::kStill, 7, -3}));
  }
}
