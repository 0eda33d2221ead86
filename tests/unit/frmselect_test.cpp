// The choice window: its start-up, the layout by item count and length, the selection by keys
// and pointer, and the hit test at the lines' edges and where two lines overlap.
#include "screens/frmselect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/uiimage_fixture.h"

namespace {

class SelectTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    Write("frmslct", 280, 48, [](int32_t, int32_t y) { return y < 4 ? 0x00FF00u : 0x203060u; });
    Write("frmslcc1", 57, 32, [](int32_t, int32_t) { return 0x4070F0u; });
    Write("frmslcm1", 57, 32, [](int32_t, int32_t) { return 0u; });
    ASSERT_EQ(select_.Load(), 0);
  }
  void TearDown() override {
    select_.Release();
    UiImageTest::TearDown();
  }
  void Items(const std::vector<std::string>& items) {
    select_.Clear();
    for (const std::string& s : items) select_.AddItem(s.c_str());
    select_.RenderItems();
  }

  frmselect select_;
};

TEST_F(SelectTest, LoadNeedsItsThreePictures) {
  select_.Release();
  EXPECT_EQ(select_.GetState(), 0);
  for (const char* missing : {"frmslct", "frmslcc1", "frmslcm1"}) {
    const auto file = folder_.root() / "imgfrm" / (std::string(missing) + ".bmp");
    const auto aside = folder_.root() / "imgfrm" / "aside";
    std::filesystem::rename(file, aside);
    frmselect s;
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Load(), 1) << missing;
    testing::internal::GetCapturedStderr();
    s.Release();
    std::filesystem::rename(aside, file);
  }
  ASSERT_EQ(select_.Load(), 0);
  EXPECT_EQ(select_.Position().x, 400);
  EXPECT_EQ(select_.Position().y, 270);
  EXPECT_EQ(select_.GetCount(), 0);
  EXPECT_EQ(select_.GetIndex(), -1);
  // The frame's right part is what is left of the picture beside the corner and the centre.
  EXPECT_EQ(select_.Frame().PieceSize(uuframe::kTopRight).x, 280 - 159);
  EXPECT_EQ(select_.Frame().PieceSize(uuframe::kBottomRight).y, 48 - 32);
  EXPECT_EQ(select_.Line(0)->Sprite().GetSize().x, 644);
  EXPECT_EQ(select_.Line(0)->Sprite().GetSize().y, 33);
}

TEST_F(SelectTest, LayoutFollowsTheItems) {
  const std::string k40(40, 'a');
  const struct {
    std::vector<std::string> items;
    int32_t count, cols, rows, bar_cols, longest;
  } cases[] = {
      {{"one", "two", "eleven byte"}, 3, 0, 6, 9, 11},
      {{std::string(12, 'b')}, 1, 1, 2, 9, 12},
      {{k40}, 1, 31, 2, 37, 40},
      {{k40 + "z"}, 1, 31, 2, 37, 40},  // cut at 40 bytes
      {std::vector<std::string>(14, "x"), 14, 0, 26, 9, 1},
      {std::vector<std::string>(15, "y"), 14, 0, 26, 9, 1},  // the 15th is ignored
  };
  for (const auto& c : cases) {
    Items(c.items);
    SCOPED_TRACE(c.items.front());
    EXPECT_EQ(select_.GetCount(), c.count);
    EXPECT_EQ(select_.Frame().cols, c.cols);
    EXPECT_EQ(select_.Frame().rows, c.rows);
    EXPECT_EQ(select_.Bar().cols, c.bar_cols);
    EXPECT_EQ(select_.Bar().rows, 1);
    EXPECT_EQ(select_.LineLimit(), c.count);
    size_t longest = 0;
    for (int32_t i = 0; i < frmselect::kItems; ++i) {
      longest = std::max(longest, std::string(select_.Item(i)).size());
    }
    EXPECT_EQ(static_cast<int32_t>(longest), c.longest);
  }
  // A new "select" starts from empty items: a short list after a long one lays out short.
  Items({"a", "b"});
  EXPECT_EQ(select_.Frame().cols, 0);
  EXPECT_STREQ(select_.Item(2), "");
}

TEST_F(SelectTest, KeysAndPointerSelect) {
  Items({"one", "two", "three"});
  select_.Locate(100, 50);
  const uupoint off{0, 0};         // over no line
  const uupoint second{120, 110};  // over line 1 only
  const struct {
    int32_t from;
    int key_mode;
    uulogicalkey vertical;
    uupoint mouse;
    int32_t selected;
    int key_mode_after;
  } cases[] = {
      {-1, 0, kKeyDown, off, 0, 1},    // down from none: the first
      {-1, 0, kKeyUp, off, 0, 1},      // up from none: the first too
      {0, 1, kKeyUp, off, 0, 1},       // up on the first stays
      {2, 1, kKeyDown, off, 2, 1},     // down on the last stays
      {1, 1, kKeyDown, second, 2, 1},  // a key wins over the pointer in its frame
      {2, 1, kKeyNone, off, 2, 1},     // key mode: a pointer over nothing changes nothing
      {2, 1, kKeyNone, second, 1, 0},  // key mode: a pointer over a line takes it and ends key mode
      {1, 0, kKeyNone, off, -1, 0},    // pointer mode: off the lines deselects
      {-1, 0, kKeyNone, second, 1, 0},  // pointer mode: the line under the pointer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.vertical << " " << c.mouse.y);
    select_.SetSelected(c.from);
    // Key mode is entered by a key, left by the pointer over a line.
    if (c.key_mode) {
      select_.Input(off, kKeyUp);
    } else {
      select_.Input(second, kKeyNone);
    }
    select_.SetSelected(c.from);
    select_.Input(c.mouse, c.vertical);
    EXPECT_EQ(select_.GetIndex(), c.selected);
    EXPECT_EQ(select_.IsKeyMode(), c.key_mode_after);
  }
  select_.Open();
  EXPECT_EQ(select_.GetIndex(), -1);
  EXPECT_EQ(select_.GetState(), 1);
}

TEST_F(SelectTest, HitTestCoversEachLinesWholePicture) {
  Items({"a", "b", "c"});
  select_.Locate(100, 50);
  // Line i's picture: x 116 to 759, y 72 + 29 i to 104 + 29 i; neighbours overlap by 4 rows.
  const struct {
    int32_t x, y, line;
  } cases[] = {
      {116, 72, 0},  {115, 72, -1}, {759, 72, 0},  {760, 72, -1}, {116, 71, -1}, {400, 101, 0},
      {400, 104, 0}, {400, 105, 1}, {400, 133, 1}, {400, 134, 2}, {400, 162, 2}, {400, 163, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(select_.HitTest({c.x, c.y}), c.line) << c.x << "," << c.y;
  }
  // Lines beyond the items are never hit.
  Items({"a"});
  EXPECT_EQ(select_.HitTest({400, 110}), -1);
  // A window placed at the integers' end is hit where its lines lie, and nowhere else.
  select_.Locate(INT32_MAX - 100, INT32_MAX - 100);
  EXPECT_EQ(select_.HitTest({INT32_MAX - 84, INT32_MAX - 78}), 0);
  EXPECT_EQ(select_.HitTest({400, 110}), -1);
}

TEST_F(SelectTest, CloseCountsDownTwoFrames) {
  Items({"a"});
  select_.Open();
  select_.Close();
  EXPECT_EQ(select_.GetState(), 3);
  select_.Update();
  EXPECT_EQ(select_.GetState(), 3);
  select_.Update();
  EXPECT_EQ(select_.GetState(), 0);
}

}  // namespace
