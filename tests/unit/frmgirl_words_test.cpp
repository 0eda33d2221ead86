// The "girl." words on small pictures: which picture each load takes, the result 3 of a picture
// that is not there, and that a failed explicit "girl.open" does not open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/uubmp02.h"
#include "game/frmgirl.h"
#include "platform/pf_system.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "tests/bmp_file.h"
#include "tests/unit/script_fixture.h"
#include "tests/unit/test_display.h"

namespace {

// Each picture of girl/ is told by its width.
constexpr int32_t kNoPicture = -1;

// The pictures written here carry the whole test. A load of "g001", "g024" or "other" is
// recognised by the width 11, 24 or 7, and names with no file, such as "g002", "s" and "nothing",
// give the failing cases.
class GirlWords : public LoadedScript {
 protected:
  void SetUp() override {
    EVENTBMP = 0;
    PATHLIBREAD_SET = 0;
    testdisplay::Open("800x600x32", &hwnd_);
    ASSERT_EQ(uubmp02_global_init(), 0);
    for (const auto& [name, w] :
         {std::pair<std::string, int32_t>{"g001", 11}, {"g024", 24}, {"other", 7}}) {
      Write(name, w);
      // Each picture gets a partner with the suffix "m" and the same size. "otherm" is thus 7
      // wide, and "girl.open s m" still expects 24, the width of the picture and not of the mask.
      Write(name + "m", w);
    }
    std::filesystem::create_directories(tmp_.root() / "bin");
  }
  void TearDown() override {
    g_frmgirl.Close();
    g_frmgirl.Update(nullptr);
    g_frmgirl.Update(nullptr);
    g_frmgirl.Release();
    // The girl is a global, so dress and jotai would carry over into the next test. The value 1 is
    // the one under which "girl.open" takes "g001".
    g_frmgirl.SetDress(1);
    g_frmgirl.SetJotai(1);
    uubmp02_global_release();
    testdisplay::Close(&hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  void Write(const std::string& name, int32_t w) const {
    WriteBytes(tmp_.root() / "girl" / (name + ".bmp"),
               testbmp::BmpFile(w, 4, [](int32_t, int32_t) { return 0x808080u; }));
  }
  // Runs the line after the declarations from bin/; its result code.
  int Run(const std::string& line) {
    Load({".s = \"g024\"", ".m = \"otherm\"", line});
    // Lines count from 0, so 2 passes over the two declarations and ExecLine runs the tested line
    // alone.
    g_mytext01.Jump(2);
    CurrentDirectoryGuard bin(tmp_.root() / "bin");
    testing::internal::CaptureStderr();
    const int code = g_myscript.ExecLine();
    boxes_ = testing::internal::GetCapturedStderr();
    return code;
  }
  int LoadFirst() {
    CurrentDirectoryGuard bin(tmp_.root() / "bin");
    return g_frmgirl.Load();
  }
  static int32_t Width() {
    uubmp02* frame = g_frmgirl.GetPicture()->CurrentFrame();
    return frame && frame->GetSurface() ? g_frmgirl.GetPicture()->GetSize().x : kNoPicture;
  }

  pf::Hwnd hwnd_ = nullptr;
  std::string boxes_;
};

TEST_F(GirlWords, LoadsAndOpens) {
  const struct {
    const char* line;
    int32_t jotai;
    int code;
    int32_t width;
    int32_t state;
  } cases[] = {
      {"girl.open", 1, kResultNext, 11, frmgirl::kDrawing},
      {"girl.open", 2, kResultNext, kNoPicture, frmgirl::kDrawing},  // "g002": failure ignored
      {"girl.open g024", 1, kResultNext, 24, frmgirl::kDrawing},
      {"girl.open s m", 1, kResultNext, 24, frmgirl::kDrawing},  // texts of the variables
      {"girl.open s", 1, kResultPictureFailed, kNoPicture, 0},   // the word itself: "s"
      {"girl.open nothing", 1, kResultPictureFailed, kNoPicture, 0},
      {"girl.open g024 nothing", 1, kResultPictureFailed, 24, 0},  // the mask failed
      {"girl.load other", 1, kResultNext, 7, 0},
      {"girl.load s m", 1, kResultNext, 24, 0},
      {"girl.load s", 1, kResultNext, 24, 0},
      {"girl.load nothing", 1, kResultPictureFailed, kNoPicture, 0},
      {"girl.load.number 24", 1, kResultNext, 24, 0},
      {"girl.load.number 2", 1, kResultPictureFailed, kNoPicture, 0},
      {"girl.load.current", 1, kResultNext, 11, 0},
      {"girl.load.current", 2, kResultNext, kNoPicture, 0},
      // Whole words only.
      {"girl.load.numbers 24", 1, kResultNext, 11, 0},
      {"girl.opened", 1, kResultNext, 11, 0},
  };
  for (const auto& c : cases) {
    // Starting from the 11 wide picture tells a line that does nothing from one that fails:
    // "girl.opened" leaves 11, while "girl.load nothing" ends with no picture at all.
    ASSERT_EQ(LoadFirst(), 0);
    g_frmgirl.SetJotai(c.jotai);
    EXPECT_EQ(Run(c.line), c.code) << c.line;
    EXPECT_EQ(Width(), c.width) << c.line;
    EXPECT_EQ(g_frmgirl.GetState(), c.state) << c.line;
    // Output is expected unless a picture is there and the result is kResultNext. "girl.open" with
    // jotai 2 therefore has to write some even though the script goes on.
    EXPECT_EQ(boxes_.empty(), c.width != kNoPicture && c.code == kResultNext) << c.line;
    // A failed load keeps the state, so without closing here "girl.open s" would still show
    // kDrawing from the case before it instead of 0.
    g_frmgirl.Close();
    g_frmgirl.Update(nullptr);
    g_frmgirl.Update(nullptr);
    g_frmgirl.Release();
  }
}

// Both failing lines leave the state that was reached before them: first kDrawing from Open(),
// then kHold from "girl.show.hold 1".
TEST_F(GirlWords, AFailedLoadKeepsTheState) {
  ASSERT_EQ(LoadFirst(), 0);
  g_frmgirl.Open();
  EXPECT_EQ(Run("girl.load nothing"), kResultPictureFailed);
  EXPECT_EQ(g_frmgirl.GetState(), frmgirl::kDrawing);
  EXPECT_EQ(Run("girl.show.hold 1"), kResultNext);
  EXPECT_EQ(Run("girl.open nothing"), kResultPictureFailed);
  EXPECT_EQ(g_frmgirl.GetState(), frmgirl::kHold);
}

}  // namespace
