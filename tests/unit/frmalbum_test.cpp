#include "game/frmalbum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/uuini.h"
#include "game/frmroom.h"
#include "screens/frmmenubar.h"
#include "script/mycalculate.h"
#include "script/myparameter.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

using spritetest::BmpFile;

constexpr const char* kSection = "[Quillmere for windows98]\r\n";
constexpr uupoint kAway = {790, 590};
constexpr uupoint kUpButton = {600, 430};
constexpr uupoint kDownButton = {600, 480};
constexpr uupoint kReturnButton = {680, 430};

int32_t M(uint32_t low) {
  return frmalbum::MakeWord(low);
}

// Every preview the loaders were asked for, in order.
std::vector<std::string> g_reads;

// Pretends every preview was read: the logic of choosing needs no pictures.
int PretendOpen(uubmp02*, const char* path) {
  g_reads.push_back(path);
  return 0;
}

int CountingOpen(uubmp02* bmp, const char* path) {
  g_reads.push_back(path);
  return bmp->Open(path);
}

uupoint SlotCentre(int32_t k) {
  const uupoint p = frmalbum::SlotPoint(k);
  return {p.x + 62, p.y + 46};
}

// The album's pictures at their sizes in a game folder with the shared pictures and the
// settings file, the built-in variables, and an album loaded on them.
class AlbumTest : public uiimagetest::UiImageTest {
 protected:
  void SetUp() override {
    UiImageTest::SetUp();
    ASSERT_EQ(g_myparameter.LoadBuiltins(), 0);
    std::map<std::string, std::function<void()>> own;
    own["alb1msk"] = [this] { Write("alb1msk", 124, 93, [](int32_t, int32_t) { return 0u; }); };
    WriteSet({}, own);
    ASSERT_EQ(g_frmuiimage.Load(), 0);
    auto solid = [this](const std::string& name, int32_t w, int32_t h) {
      Write(name, w, h, [](int32_t, int32_t) { return 0x405060u; });
    };
    solid("albm01", 800, 600);
    for (const char* name : {"albcrs1", "albcrs1m", "albcrs2", "albcrs2m"}) solid(name, 140, 109);
    for (const char* base : {"alb1up", "alb1dn", "alb1rt"}) {
      for (int look = 1; look <= 3; ++look) solid(base + std::to_string(look), 80, 44);
    }
    for (int p = 1; p <= 3; ++p) solid("alb1pg" + std::to_string(p), 80, 40);
    std::filesystem::create_directories(folder_.root() / "event");
    // The screen manager's back buffer and the room behind it.
    ASSERT_EQ(g_frmmenubar.GetBackBuffer()->AddBlankFrame(800, 600), 0);
    ASSERT_EQ(g_frmroom.Load(), 0);
    WriteBytes(Ini(), kSection);
    ALBUM1 = ALBUM2 = ALBUM3 = 0;
    g_reads.clear();
    album_ = std::make_unique<frmalbum>();
    ASSERT_EQ(album_->Load(), 0);
    album_->SetPreviewLoader(PretendOpen);
    for (int32_t n = 1; n <= frmalbum::kPictures; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "tn%02d", n);
      album_->SetPreviewFile(name, n);
    }
  }
  void TearDown() override {
    album_->Release();
    album_.reset();
    g_frmroom.Release();
    g_frmmenubar.GetBackBuffer()->Release();
    ALBUM1 = ALBUM2 = ALBUM3 = 0;
    g_myparameter.LoadBuiltins();
    UiImageTest::TearDown();
  }

  std::filesystem::path Ini() const { return folder_.root() / "bin" / "corvane.ini"; }

  // One frame as the frame loop runs it: input routing, the update, then the modal dispatch.
  int Step(uupoint mouse = kAway, uulogicalkey v = kKeyNone, uulogicalkey h = kKeyNone,
           int32_t l = 0, int32_t r = 0, int32_t d = 0, int32_t c = 0) {
    if (album_->IsActive()) album_->MoveCursor(mouse, v, h);
    album_->Update();
    return album_->IsSelecting() ? album_->Confirm(l, r, d, c) : 0;
  }
  // Plain frames until a choice is made: its frame (from 1), or 0 when none within n.
  int Idle(int n) {
    for (int i = 1; i <= n; ++i) {
      if (Step() == 1) return i;
    }
    return 0;
  }
  void Shown() {
    album_->Open();
    for (int i = 0; i < 30 && album_->GetState() != frmalbum::kShown; ++i) album_->Update();
    ASSERT_EQ(album_->GetState(), frmalbum::kShown);
  }
  // Shown and selecting, with the page's eleven slots read.
  void Selecting() {
    Shown();
    album_->Select();
    Idle(11);
    ASSERT_EQ(album_->IsLoadRunning(), 0);
  }
  // Keys by letter: L, R, U, D, one frame each.
  void Keys(const std::string& keys) {
    for (char k : keys) {
      const uulogicalkey v = k == 'U' ? kKeyUp : k == 'D' ? kKeyDown : kKeyNone;
      const uulogicalkey h = k == 'L' ? kKeyLeft : k == 'R' ? kKeyRight : kKeyNone;
      if (v || h) Step(kAway, v, h);
    }
  }
  static int32_t Int(const char* name) {
    return g_myparameter.Find(name) ? g_myparameter.GetInt(0) : -12345;
  }
  static std::string Str(const char* name) {
    return g_myparameter.Find(name) ? g_myparameter.GetString(0) : "?";
  }

  std::unique_ptr<frmalbum> album_;
};

}  // namespace

TEST_F(AlbumTest, LoadReportsTheFirstPictureThatFails) {
  album_->Release();
  const struct {
    const char* missing;
    int code;
  } cases[] = {{"albm01", 1},  {"albcrs1", 2}, {"albcrs1m", 2}, {"albcrs2m", 3}, {"alb1up2", 4},
               {"alb1dn3", 5}, {"alb1rt1", 6}, {"alb1pg1", 7},  {"alb1pg2", 8},  {"alb1pg3", 9}};
  const std::filesystem::path imgfrm = folder_.root() / "imgfrm";
  for (const auto& c : cases) {
    const std::filesystem::path file = imgfrm / (std::string(c.missing) + ".bmp");
    std::filesystem::rename(file, imgfrm / "aside");
    frmalbum album;
    testing::internal::CaptureStderr();
    EXPECT_EQ(album.Load(), c.code) << c.missing;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.missing), std::string::npos);
    album.Release();
    std::filesystem::rename(imgfrm / "aside", file);
  }
  frmalbum album;
  EXPECT_EQ(album.Load(), 0);
  EXPECT_NE(album.GetThumbnail(10), nullptr);
  EXPECT_EQ(album.GetThumbnail(11), nullptr);
  EXPECT_EQ(album.GetThumbnail(10)->GetRect(), (uurect{414, 413, 538, 506}));
  EXPECT_EQ(album.GetButton(2)->sprite.GetRect(), (uurect{648, 413, 728, 457}));
  album.Release();
}

// The settings words against the file: which bit each picture is, the check half, and when
// the three words are written back.
TEST_F(AlbumTest, SetFlagKeepsTheCheckHalfAndWritesBack) {
  const struct {
    const char* what;
    int32_t before[3];
    int32_t n;
    int on;
    int32_t after[3];
    bool written;
  } cases[] = {
      {"12 with ALBUM2 missing", {0, 0, 0}, 12, 1, {0, M(1), 0}, true},
      {"12 cleared again: valid, all locked", {0, M(1), 0}, 12, 0, {0, M(0), 0}, true},
      {"1 is bit 0 of ALBUM1", {M(0), 0, 0}, 1, 1, {M(1), 0, 0}, true},
      {"11 is bit 10 of ALBUM1", {M(0), 0, 0}, 11, 1, {M(0x400), 0, 0}, true},
      {"23 is bit 0 of ALBUM3", {0, 0, 0}, 23, 1, {0, 0, M(1)}, true},
      {"33 is bit 10 of ALBUM3", {0, 0, M(1)}, 33, 1, {0, 0, M(0x401)}, true},
      {"clearing keeps the other bits", {M(0x7FF), 0, 0}, 2, 0, {M(0x7FD), 0, 0}, true},
      {"a word without its check half keeps its low bits", {7, 0, 0}, 5, 1, {M(0x17), 0, 0}, true},
      {"0 writes nothing", {1, 2, 3}, 0, 1, {1, 2, 3}, false},
      {"a negative number writes nothing", {1, 2, 3}, -4, 1, {1, 2, 3}, false},
      {"40 only rewrites the file", {1, 2, 3}, 40, 1, {1, 2, 3}, true},
  };
  for (const auto& c : cases) {
    WriteBytes(Ini(), kSection);
    ALBUM1 = c.before[0];
    ALBUM2 = c.before[1];
    ALBUM3 = c.before[2];
    album_->SetFlag(c.n, c.on);
    EXPECT_EQ(ALBUM1, c.after[0]) << c.what;
    EXPECT_EQ(ALBUM2, c.after[1]) << c.what;
    EXPECT_EQ(ALBUM3, c.after[2]) << c.what;
    const std::string expected = c.written ? std::string(kSection) +
                                                 "ALBUM1=" + std::to_string(c.after[0]) +
                                                 "\r\nALBUM2=" + std::to_string(c.after[1]) +
                                                 "\r\nALBUM3=" + std::to_string(c.after[2]) + "\r\n"
                                           : std::string(kSection);
    EXPECT_EQ(ReadBytes(Ini()), expected) << c.what;
  }
}

TEST_F(AlbumTest, ReadPageFlagsTakesOnlyAValidWord) {
  const struct {
    const char* what;
    int32_t word;
    uint32_t unlocked;
  } cases[] = {
      {"valid", M(0x505), 0x505},
      {"all eleven", M(0x7FF), 0x7FF},
      {"bits above 10 are no pictures", M(0xF801), 0x001},
      {"a missing key", 0, 0},
      {"low half 7 without its check half", 7, 0},
      {"one bit of the check half wrong", M(0x505) ^ 0x10000, 0},
  };
  for (const auto& c : cases) {
    ALBUM1 = c.word;
    Shown();
    Step();
    uint32_t got = 0;
    for (int32_t k = 0; k < frmalbum::kSlots; ++k) got |= album_->IsUnlocked(k) ? 1u << k : 0;
    EXPECT_EQ(got, c.unlocked) << c.what;
  }
}

// The keyboard grid of 4 x 3 cells, the last one holding the three buttons.
TEST_F(AlbumTest, KeysMoveOnTheGridAndItsButtonCell) {
  const struct {
    const char* keys;
    int32_t column, row, view, hovered, page, confirming;
  } cases[] = {
      {"R", 0, 0, 0, -1, 1, 0},           // the first key selects thumbnail 0
      {"L", 0, 0, 0, -1, 1, 0},           // whichever it is
      {"RLL", 0, 0, 0, -1, 1, 0},         // left from thumbnail 0 stays there
      {"RRRRR", 3, 0, 3, -1, 1, 0},       // the last column
      {"RDDD", 0, 2, 8, -1, 1, 0},        // the last row
      {"RRRRD", 3, 1, 7, -1, 1, 0},       // above the button cell
      {"RRRRDD", 3, 2, -1, 2, 1, 0},      // arriving by down: the return button
      {"RDDRRR", 3, 2, -1, 0, 1, 0},      // arriving by right: the remembered page button
      {"RRRRDDL", 3, 2, -1, 0, 1, 0},     // left on return: the remembered page button
      {"RRRRDDLL", 2, 2, 10, -1, 1, 0},   // left on a page button leaves the cell
      {"RRRRDDU", 3, 1, 7, -1, 1, 0},     // up on return leaves the cell
      {"RRRRDDD", 3, 2, -1, 2, 1, 0},     // down on return does nothing
      {"RDDRRRU", 3, 2, -1, 0, 2, 1},     // up presses page up: a blink
      {"RDDRRRD", 3, 2, -1, 1, 1, 0},     // page down on page 1: nothing, no blink
      {"RDDRRRUR", 3, 2, -1, 0, 2, 1},    // no return button during the blink
      {"RDDRRRDLR", 3, 2, -1, 1, 1, 0},   // the remembered button is page down now
      {"RDDRRRUUUU", 3, 2, -1, 0, 3, 1},  // each press a page on, up to the last
  };
  for (const auto& c : cases) {
    Selecting();
    Keys(c.keys);
    EXPECT_EQ(album_->GetKeyColumn(), c.column) << c.keys;
    EXPECT_EQ(album_->GetKeyRow(), c.row) << c.keys;
    EXPECT_EQ(album_->GetSelectView(), c.view) << c.keys;
    EXPECT_EQ(album_->GetHoveredButton(), c.hovered) << c.keys;
    EXPECT_EQ(album_->GetPage(), c.page) << c.keys;
    EXPECT_EQ(album_->IsConfirming(), c.confirming) << c.keys;
    EXPECT_EQ(album_->GetSelectMode(), 1) << c.keys;
    EXPECT_EQ(album_->GetKeyboardMode(), 1) << c.keys;
  }
}

TEST_F(AlbumTest, PageThreesUpAndPageOnesDownChangeNothing) {
  Selecting();
  // Two pages up by the pointer, then the keys onto the up button.
  for (int i = 0; i < 2; ++i) {
    Step(kUpButton, kKeyNone, kKeyNone, 1);
    Step(kUpButton);
  }
  ASSERT_EQ(album_->GetPage(), 3);
  Keys("RDDRRRU");
  EXPECT_EQ(album_->GetPage(), 3);
  EXPECT_EQ(album_->IsConfirming(), 0);
  EXPECT_EQ(album_->GetHoveredButton(), frmalbum::kPageUp);
}

TEST_F(AlbumTest, ThePointerHoversButtonsAndThumbnails) {
  const struct {
    const char* what;
    std::vector<uupoint> moves;
    const char* keys;
    int32_t view, hovered, keyboard;
  } cases[] = {
      {"a thumbnail", {SlotCentre(5)}, "", 5, -1, 0},
      {"a button", {SlotCentre(5), kReturnButton}, "", -1, 2, 0},
      {"off the album", {SlotCentre(5), kAway}, "", -1, -1, 0},
      {"off the album after a key", {kAway}, "R", 0, -1, 1},
      {"a thumbnail after a key", {SlotCentre(6)}, "R", 6, -1, 0},
      {"a button after a key", {kDownButton}, "R", -1, 1, 0},
  };
  for (const auto& c : cases) {
    Selecting();
    Keys(c.keys);
    for (const uupoint& p : c.moves) Step(p);
    EXPECT_EQ(album_->GetSelectView(), c.view) << c.what;
    EXPECT_EQ(album_->GetHoveredButton(), c.hovered) << c.what;
    EXPECT_EQ(album_->GetKeyboardMode(), c.keyboard) << c.what;
  }
}

TEST_F(AlbumTest, AChosenThumbnailSetsTheVariablesAfterItsBlink) {
  ALBUM2 = M(0x7FF);
  album_->SetPreviewFile("xy1024", 15);
  Selecting();
  // To page 2 with the pointer: the page changes and selection resumes at the next call.
  Step(kUpButton, kKeyNone, kKeyNone, 1);
  EXPECT_EQ(album_->GetSelectMode(), 0);
  Step(kUpButton);
  EXPECT_EQ(album_->GetPage(), 2);
  EXPECT_EQ(album_->GetSelectMode(), 1);
  EXPECT_EQ(album_->IsConfirming(), 0);
  Idle(11);
  EXPECT_EQ(Step(SlotCentre(3), kKeyNone, kKeyNone, 1), 0);
  EXPECT_EQ(album_->GetSelectMode(), 0);
  // The blink runs 12 frames; the choice is made on the 13th.
  EXPECT_EQ(Idle(20), 13);
  EXPECT_EQ(Int("album.number"), 14);
  EXPECT_EQ(Str("s1"), "xy1024");
  EXPECT_EQ(Str("s2"), "d1024");
  EXPECT_EQ(Int("cancel"), 0);
  EXPECT_EQ(album_->IsSelecting(), 0);
}

TEST_F(AlbumTest, TheFullPictureNameDropsThePreviewsFirstTwoCharacters) {
  const struct {
    const char* name;
    const char* s2;
  } cases[] = {{"tn01", "d01"}, {"xy1024", "d1024"}, {"ab", "d"}, {"a", "d"}, {"", "d"}};
  for (const auto& c : cases) {
    frmalbum::SetPictureVariables(c.name);
    EXPECT_EQ(Str("s1"), c.name);
    EXPECT_EQ(Str("s2"), c.s2) << c.name;
  }
}

TEST_F(AlbumTest, OnlyALoadedThumbnailCanBeChosen) {
  ALBUM1 = M(0x002);
  Selecting();
  for (int32_t k : {0, 1}) {
    Step(SlotCentre(k), kKeyNone, kKeyNone, 1);
    EXPECT_EQ(album_->IsConfirming(), k == 1 ? 1 : 0) << k;
  }
  EXPECT_EQ(Idle(20), 13);
  EXPECT_EQ(Int("album.number"), 1);
}

TEST_F(AlbumTest, CancelPressesTheReturnButton) {
  const struct {
    int32_t rclick, cancel, decide_on_return;
  } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& c : cases) {
    Selecting();
    g_mycalculate.SetValue("album.number", -7);
    if (c.decide_on_return) {
      Step(kReturnButton, kKeyNone, kKeyNone, 0, 0, 1);
    } else {
      Step(kAway, kKeyNone, kKeyNone, 0, c.rclick, 0, c.cancel);
    }
    EXPECT_EQ(album_->GetHoveredButton(), frmalbum::kReturn);
    EXPECT_EQ(Int("cancel"), 0);
    // The button shows pressed in frames 1, 2, 5, 6, 9 and 10 of its blink.
    std::vector<int32_t> looks;
    int chosen = 0;
    for (int i = 1; i <= 20 && !chosen; ++i) {
      chosen = Step() == 1 ? i : 0;
      looks.push_back(album_->GetButton(frmalbum::kReturn)->state);
    }
    EXPECT_EQ(chosen, 13);
    EXPECT_EQ(looks, (std::vector<int32_t>{2, 2, 0, 0, 2, 2, 0, 0, 2, 2, 0, 0, 0}));
    EXPECT_EQ(Int("cancel"), 1);
    EXPECT_EQ(Int("album.number"), -7);
  }
}

// A page button pressed with a key blinks with select mode on, and the keys go on moving the
// cursor: whatever the cursor reaches during the blink is not chosen when it ends.
TEST_F(AlbumTest, APageButtonsKeyBlinkChoosesNothing) {
  const struct {
    const char* keys_during_blink;
    int32_t view, hovered;
  } cases[] = {
      {"L", 10, -1},    // onto thumbnail 10
      {"LURD", -1, 2},  // round onto the return button
      {"", -1, 0},
  };
  for (const auto& c : cases) {
    ALBUM2 = M(0x7FF);
    Selecting();
    g_mycalculate.SetValue("album.number", -7);
    Keys("RDDRRRU");
    ASSERT_EQ(album_->IsConfirming(), 1);
    if (!*c.keys_during_blink) {
      // The press was the blink's first frame; the blink ends with its 13th.
      int frames = 1;
      while (album_->IsConfirming() && frames < 40) {
        EXPECT_EQ(Step(), 0);
        EXPECT_EQ(album_->GetSelectMode(), 1);
        ++frames;
      }
      EXPECT_EQ(frames, 13);
    }
    Keys(c.keys_during_blink);
    EXPECT_EQ(album_->GetSelectMode(), 1);
    EXPECT_EQ(Idle(30), 0) << c.keys_during_blink;
    EXPECT_EQ(album_->IsConfirming(), 0);
    EXPECT_EQ(album_->IsSelecting(), 1);
    EXPECT_EQ(album_->GetPage(), 2);
    EXPECT_EQ(album_->GetSelectView(), c.view);
    EXPECT_EQ(album_->GetHoveredButton(), c.hovered);
    EXPECT_EQ(Int("album.number"), -7);
    EXPECT_EQ(Int("cancel"), 0);
  }
  // The selection goes on: thumbnail 10 of page 2 chosen with the decide key.
  Keys("L");
  ASSERT_EQ(album_->GetSelectView(), 10);
  Step(kAway, kKeyNone, kKeyNone, 0, 0, 1);
  EXPECT_EQ(Idle(20), 13);
  EXPECT_EQ(Int("album.number"), 21);
}

TEST_F(AlbumTest, APageButtonByPointerOrDecideResumesAtOnce) {
  for (int by_decide : {0, 1}) {
    Selecting();
    if (by_decide) {
      Step(kUpButton, kKeyNone, kKeyNone, 0, 0, 1);
    } else {
      Step(kUpButton, kKeyNone, kKeyNone, 1);
    }
    EXPECT_EQ(album_->GetSelectMode(), 0);
    EXPECT_EQ(album_->IsConfirming(), 1);
    Step();
    EXPECT_EQ(album_->GetPage(), 2) << by_decide;
    EXPECT_EQ(album_->GetSelectMode(), 1);
    EXPECT_EQ(album_->IsConfirming(), 0);
    // Page down back to 1 the same way; a second down there does nothing.
    Step(kDownButton, kKeyNone, kKeyNone, 1);
    Step(kDownButton);
    EXPECT_EQ(album_->GetPage(), 1);
    Step(kDownButton, kKeyNone, kKeyNone, 1);
    EXPECT_EQ(album_->IsConfirming(), 0);
    EXPECT_EQ(album_->GetRememberedButton(), frmalbum::kPageDown);
  }
}

// A page change reads one slot a frame, only unlocked slots with a name, and leaves those it
// cannot read empty.
TEST_F(AlbumTest, APageChangeReadsOneSlotAFrame) {
  album_->SetPreviewLoader(CountingOpen);
  const std::filesystem::path event = folder_.root() / "event";
  auto preview = [&event](const std::string& name, uint32_t colour) {
    WriteBytes(event / (name + ".bmp"),
               BmpFile(248, 186, [colour](int32_t, int32_t) { return colour; }));
  };
  for (int32_t n = 12; n <= 22; ++n) preview("tn" + std::to_string(n), 0x102030u * (n - 11));
  preview("tn12", 0xC04020);
  std::filesystem::remove(event / "tn13.bmp");
  WriteBytes(event / "tn14.bmp", ReadBytes(event / "tn15.bmp").substr(0, 300));
  // Picture 16 locked, 17 without a name.
  album_->SetPreviewFile("", 17);
  ALBUM2 = M(0x7FF & ~(1u << 4));
  Selecting();
  g_reads.clear();
  Step(kUpButton, kKeyNone, kKeyNone, 1);
  testing::internal::CaptureStderr();
  std::vector<size_t> reads;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(album_->IsLoadRunning(), i == 0 ? 0 : 1) << i;
    Step();
    reads.push_back(g_reads.size());
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(album_->IsLoadRunning(), 0);
  EXPECT_EQ(reads, (std::vector<size_t>{1, 2, 3, 4, 4, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(g_reads.size(), 9u);
  EXPECT_NE(g_reads[0].find("tn12"), std::string::npos);
  EXPECT_NE(g_reads[3].find("tn15"), std::string::npos);
  EXPECT_NE(g_reads[4].find("tn18"), std::string::npos);
  std::vector<int32_t> loaded;
  for (int32_t k = 0; k < frmalbum::kSlots; ++k) loaded.push_back(album_->IsLoaded(k));
  EXPECT_EQ(loaded, (std::vector<int32_t>{1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1}));
  // The missing preview gets the loader's box.
  EXPECT_NE(errors.find("tn13"), std::string::npos);
  // The flat preview, shrunk, fills its thumbnail.
  uubmp02* thumb = album_->GetThumbnail(0)->frames.ElementAt(0);
  EXPECT_EQ(spritetest::Pixel(thumb, 62, 46), 0xC04020u);
  EXPECT_EQ(spritetest::Pixel(thumb, 123, 92), 0xC04020u);
  // An empty slot cannot be chosen.
  Step(SlotCentre(1), kKeyNone, kKeyNone, 1);
  EXPECT_EQ(album_->IsConfirming(), 0);
}
