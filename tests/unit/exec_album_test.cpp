// The "album." words on an album whose pictures are missing: its preview names exist all the
// same, which is all the words need.
#include <gtest/gtest.h>

#include <string>

#include "engine/uuini.h"
#include "game/frmalbum.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "tests/unit/script_fixture.h"

namespace {

// Executes one album script line at a time and checks what it did to the global album and the
// ALBUM words. SetUp names every picture "tn" plus its number, so a name that a line left alone
// can be recognised. Run reloads only the script, so album state carries over from one line to the
// next within a test.
class AlbumWords : public LoadedScript {
 protected:
  void SetUp() override {
    // Load reports missing pictures on stderr; capturing it keeps that expected noise out of the
    // test output.
    testing::internal::CaptureStderr();
    g_frmalbum.Load();
    testing::internal::GetCapturedStderr();
    for (int32_t n = 1; n <= frmalbum::kPictures; ++n) {
      g_frmalbum.SetPreviewFile(("tn" + std::to_string(n)).c_str(), n);
    }
    WriteBytes(tmp_.root() / "corvane.ini", "[Quillmere for windows98]\r\n");
  }
  void TearDown() override {
    g_frmalbum.Release();
    ALBUM1 = ALBUM2 = ALBUM3 = 0;
  }
  int Run(const std::string& line) {
    Load({".s = \"fromvar\"", line});
    // Lines count from 0, so this skips the declaration of s and lands on the tested line.
    g_mytext01.Jump(1);
    return g_myscript.ExecLine();
  }
};

}  // namespace

TEST_F(AlbumWords, PreviewFileNamesPicturesFromStartOn) {
  const struct {
    const char* line;
    int32_t n;
    const char* name;
  } cases[] = {
      {"album.previewfile 12 a b", 12, "a"},
      {"album.previewfile 12 a b", 13, "b"},
      {"album.previewfile 12 a b", 14, "tn14"},
      {"album.previewfile 12 a b", 11, "tn11"},
      {"album.previewfile 32 p q r", 33, "q"},
      {"album.previewfile 0 p q", 1, "q"},
      {"album.previewfile 1 abcdefghijk", 1, "abcdefgh"},
      {"album.previewfile 5 s", 5, "fromvar"},
      {"album.previewfile 5 \"quoted\"", 5, "quoted"},
      {"album.previewfile 2147483647 x y", 1, "tn1"},
      {"album.previewfile -2147483648 x y", 1, "tn1"},
  };
  for (const auto& c : cases) {
    // The cases share one album: without this reset, picture 1 would still be "abcdefgh" when the
    // later cases expect "tn1".
    g_frmalbum.SetPreviewFile(("tn" + std::to_string(c.n)).c_str(), c.n);
    EXPECT_EQ(Run(c.line), kResultNext) << c.line;
    EXPECT_STREQ(g_frmalbum.GetPreviewName(c.n), c.name) << c.line;
  }
}

TEST_F(AlbumWords, TheOtherWords) {
  // 0x404 has bits 2 and 10 set, which are pictures 3 and 11; locking 3 leaves 0x400, and the
  // nonzero flag 5 unlocks it again.
  ALBUM1 = frmalbum::MakeWord(0x404);
  EXPECT_EQ(Run("album.set 3"), kResultNext);
  EXPECT_EQ(ALBUM1, frmalbum::MakeWord(0x400)) << "a missing flag locks";
  EXPECT_EQ(Run("album.set 3 5"), kResultNext);
  EXPECT_EQ(ALBUM1, frmalbum::MakeWord(0x404));
  EXPECT_EQ(Run("album.other 1 2"), kResultNext);
  EXPECT_EQ(Run("album.select"), kResultAlbum);
  EXPECT_EQ(g_frmalbum.GetSelectMode(), 1);
  EXPECT_EQ(Run("album.disable"), kResultNext);
  EXPECT_EQ(g_frmalbum.IsDisabled(), 1);
  EXPECT_EQ(g_frmalbum.IsActive(), 0);
}
