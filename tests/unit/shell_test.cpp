#include "engine/shell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/startup.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "engine/uuthread.h"
#include "engine/uuwaitscale.h"
#include "platform/pf_input.h"
#include "platform/pf_sync.h"
#include "screens/frmkeyin01.h"
#include "script/gamedriver.h"
#include "temp_folder.h"
#include "tests/unit/uiimage_fixture.h"

namespace {

// The shell runs for real on this thread; the game worker runs a test's scenario in place of
// the game driver.
std::function<void()> g_scenario;
bool g_start_full_screen = false;

bool RunFramesUntil(const std::function<bool()>& done);

void ScenarioProc() {
  while (g_gameworker.WaitRequest()) {
    g_scenario();
    // Frames go on until the window shuts down, as the game's own frame loop does.
    RunFramesUntil([] { return IsShuttingDown() == 1; });
    g_gameworker.SignalDone();
  }
}

int ScenarioStartUp() {
  g_uuddraw.Init(MainWindow(), 0);
  ToggleScreenMode();  // to a window, as start-up does on most desktops
  if (g_start_full_screen) ToggleScreenMode();
  if (g_gameworker.Start(ScenarioProc) != 0) return 1;
  g_gameworker.Trigger();
  return 0;
}

int RunShell(std::function<void()> scenario, bool full_screen = false) {
  g_scenario = std::move(scenario);
  g_start_full_screen = full_screen;
  return WinMainWith(ScenarioStartUp);
}

// Game side: returns once everything queued for the window before it has been handled (or the
// window has begun its shutdown).
bool Barrier() {
  return pf::RunOnWindowThread(
      MainWindow(), [] {}, 10000);
}

// Game side: what the frame loop does while text entry waits, until done() or a time-out.
bool RunFramesUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 20000; ++i) {
    if (evRepaint.Poll() && KeyinIsActive()) evKeyinPainted.Set();
    if (done()) return true;
    pf::SleepMs(1);
  }
  return false;
}

// Game side: a switch waits for the screen baton while it serves calls, so one barrier can come
// back before the switch is done; wait for the mode itself.
int ModeOnceSwitchedFrom(int before) {
  for (int i = 0; i < 1500 && IsFullScreenMode() == before; ++i) {
    Barrier();
    pf::SleepMs(10);
  }
  return IsFullScreenMode();
}

void Feed(const char* line) {
  EXPECT_TRUE(pf::FeedInput(MainWindow(), line)) << line;
}

class ShellThreads : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv("VELL02_ERRORBOX");
    unsetenv("VELL02_DESKTOP");
    unsetenv("VELL02_WORKAREA");
    DEBUG01 = 0;
    INSTALLMODE = 0;
    PATHVOICE.Set("");
    // Closed at once: no frames run between tests to finish a close.
    g_frmkeyin01.Release();
    g_uuwaitscale.SetMode(2);
  }
};

}  // namespace

TEST(ShellKeys, VirtualKeysToLogicalKeys) {
  struct Case {
    int vk;
    uulogicalkey key;
  } cases[] = {{13, kKeyDecide}, {32, kKeyDecide}, {27, kKeyCancel}, {33, kKeyUp},
               {38, kKeyUp},     {34, kKeyDown},   {40, kKeyDown},   {37, kKeyLeft},
               {39, kKeyRight},  {114, kKeyNone},  {120, kKeyNone},  {65, kKeyNone},
               {0, kKeyNone}};
  for (const Case& c : cases) EXPECT_EQ(LogicalKeyOf(static_cast<pf::WParam>(c.vk)), c.key) << c.vk;
}

TEST_F(ShellThreads, StartsInFullScreenOnlyOnADesktop800Wide) {
  struct Case {
    const char* desktop;
    int full_screen;
  } cases[] = {{"800x600x16", 1}, {"1024x768x32", 0}, {"800x480x32", 1}};
  // Start-up loads the shared interface pictures.
  TempFolder game;
  uiimagetest::WriteSet(game.root() / "imgfrm");
  std::filesystem::create_directories(game.root() / "bin");
  CurrentDirectoryGuard in_bin(game.root() / "bin");
  // A work area with a band at its top and left: a window keeps out of it.
  setenv("VELL02_WORKAREA", "40,32,1024,768", 1);
  for (const Case& c : cases) {
    setenv("VELL02_DESKTOP", c.desktop, 1);
    static int seen_flag, seen_window_full, started;
    static pf::WindowRect seen_client, seen_window;
    seen_flag = seen_window_full = started = -1;
    int code = WinMainWith([] {
      int r = StartUp();
      started = r;
      seen_flag = IsFullScreenMode();
      seen_window_full = pf::IsFullscreen(MainWindow()) ? 1 : 0;
      seen_client = pf::GetClientRectOnScreen(MainWindow());
      seen_window = pf::GetWindowRect(MainWindow());
      return r;
    });
    EXPECT_EQ(started, 0);
    // The game's modules then fail to load: only the shared pictures are there.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(seen_flag, c.full_screen) << c.desktop;
    EXPECT_EQ(seen_window_full, c.full_screen) << c.desktop;
    EXPECT_EQ(seen_client.right - seen_client.left, 800);
    EXPECT_EQ(seen_client.bottom - seen_client.top, 600);
    if (c.full_screen == 0) {
      EXPECT_EQ(seen_window.left, 40);
      EXPECT_EQ(seen_window.top, 32);
    }
  }
}

TEST_F(ShellThreads, ExitStatusOneOnlyAfterAFailedStart) {
  // A failed run must not leave its status to the next one.
  EXPECT_EQ(WinMainWith([] { return 3; }), 1);
  EXPECT_EQ(WinMainWith([] {
              PostQuit();
              return 0;
            }),
            0);
  EXPECT_EQ(WinMainWith([] {
              SetExitFailure();
              PostQuit();
              return 0;
            }),
            1);
}

TEST_F(ShellThreads, StartsAndQuitsAgainAndAgain) {
  for (int i = 0; i < 20; ++i) {
    // Start-up fails here, with no game folder to start.
    ASSERT_EQ(WinMain(), 1) << "run " << i;
    EXPECT_EQ(IsShuttingDown(), 1);
    EXPECT_EQ(GameModulesReady(), 0);
  }
}

TEST_F(ShellThreads, ASecondQuitAndTheDestroyReleaseNothing) {
  EXPECT_EQ(RunShell([] {
              PostQuit();
              PostQuit();
            }),
            0);
  EXPECT_EQ(g_uuddraw.IsReady(), 0);  // released by the first quit
  // Whatever comes after the first run finds nothing to release.
  g_uuddraw.Init(nullptr, 0);
  WndProc(MainWindow(), UM_QUIT, 0, 0);
  WndProc(MainWindow(), pf::kWmDestroy, 0, 0);
  EXPECT_EQ(g_uuddraw.IsReady(), 1);
  g_uuddraw.Release();
}

TEST_F(ShellThreads, ACommaEntryReopensTheEmptyEdit) {
  std::string accepted;
  bool refused = false;
  EXPECT_EQ(RunShell(
                [&] {
                  KeyinStart();
                  Feed("text ab,c");
                  // The EDIT hands its text over and clears the active flag; the poll refuses
                  // the comma and makes the entry active again.
                  refused = RunFramesUntil([] { return KeyinIsActive() == 0; }) &&
                            RunFramesUntil([] { return KeyinPoll() == 0 && KeyinIsActive(); });
                  Barrier();  // the EDIT is shown again
                  Feed("text xy");
                  if (RunFramesUntil([] { return KeyinPoll() == 1; })) accepted = KeyinText();
                  PostQuit();
                },
                true),
            0);
  EXPECT_TRUE(refused);
  EXPECT_EQ(accepted, "xy");  // nothing of the refused entry is left in the EDIT
}

TEST_F(ShellThreads, ShutdownEndsTheWaitForText) {
  std::atomic<bool> ended{false};
  EXPECT_EQ(RunShell(
                [&] {
                  KeyinStart();
                  Feed("quit");
                  // Only the entry's own event ends this loop.
                  bool taken = false;
                  for (int i = 0; i < 20000 && !taken; ++i) {
                    taken = KeyinPoll() == 1;
                    if (!taken) pf::SleepMs(1);
                  }
                  ended = taken && IsShuttingDown() == 1;
                },
                true),
            0);
  EXPECT_TRUE(ended);
}

TEST_F(ShellThreads, ShutdownEndsTheWaitForTheDisc) {
  // OK to every prompt: the check would go on for ever without the shutdown.
  setenv("VELL02_ERRORBOX", "retry", 1);
  PATHVOICE.Set("no-such-folder");
  for (int delay_ms : {0, 700}) {
    std::atomic<bool> ended{false};
    uint64_t start = pf::NowMs();
    EXPECT_EQ(RunShell([&] {
                std::thread closer([&] {
                  pf::SleepMs(delay_ms);
                  pf::FeedInput(MainWindow(), "quit");
                });
                CheckVoiceDisc();
                ended = true;
                closer.join();
              }),
              0);
    EXPECT_TRUE(ended);
    EXPECT_LT(pf::NowMs() - start, static_cast<uint64_t>(kStopWaitMs));
  }
}

TEST_F(ShellThreads, TheDiscCheckEndsWithTheFileOrTheGiveUp) {
  // A folder of its own: the same test may be running at once in another build.
  TempFolder tmp;
  const std::filesystem::path dir = tmp.root();
  WriteBytes(dir / "voice" / "v001001.mpi", "x");
  struct Case {
    bool file;
    const char* answer;
    int prompts;
  } cases[] = {{true, "retry", 0}, {false, "ignore", 1}, {false, "abort", 1}};
  for (const Case& c : cases) {
    setenv("VELL02_ERRORBOX", c.answer, 1);
    std::string base = c.file ? dir.string() : (dir / "absent").string();
    PATHVOICE.Set(base.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunShell([] {
                CheckVoiceDisc();
                PostQuit();
              }),
              0);
    std::string err = testing::internal::GetCapturedStderr();
    int prompts = 0;
    // 請插入第２片, the dialog's text
    for (size_t at = 0; (at = err.find("\xe8\xab\x8b\xe6\x8f\x92", at)) != std::string::npos;
         ++at) {
      ++prompts;
    }
    EXPECT_EQ(prompts, c.prompts) << c.answer;
  }
}

TEST_F(ShellThreads, AltEnterTogglesDuringTextEntryButTheMenuBarSwitchIsRefused) {
  int after_menu_bar = -1, after_alt_enter = -1;
  EXPECT_EQ(RunShell(
                [&] {
                  g_frmkeyin01.Open();
                  KeyinStart();
                  PostToggleScreen();
                  Barrier();
                  after_menu_bar = IsFullScreenMode();
                  Feed("altenter");
                  after_alt_enter = ModeOnceSwitchedFrom(1);
                  g_frmkeyin01.Close();
                  PostQuit();
                },
                true),
            0);
  EXPECT_EQ(after_menu_bar, 1);
  EXPECT_EQ(after_alt_enter, 0);
}

TEST_F(ShellThreads, TheMenuBarSwitchWorksWhenTextInputIsClosed) {
  int after = -1;
  EXPECT_EQ(RunShell([&] {
              PostToggleScreen();
              after = ModeOnceSwitchedFrom(0);
              PostQuit();
            }),
            0);
  EXPECT_EQ(after, 1);
}

TEST_F(ShellThreads, DebugKeysWorkOnlyWithDebug01ButF3Always) {
  struct Case {
    int debug;
    const char* input;
    int quits;
  } cases[] = {
      {0, "text q", 0}, {1, "text q", 1}, {1, "text X", 1}, {1, "text a", 0}, {0, "text x", 0}};
  for (const Case& c : cases) {
    DEBUG01 = c.debug;
    g_uuwaitscale.SetMode(2);
    int quit_seen = -1, mode = -1;
    EXPECT_EQ(RunShell([&] {
                Feed(c.input);
                Feed("key 114");  // F3
                Barrier();
                Barrier();  // a quit posted by the key is handled by now
                quit_seen = IsShuttingDown();
                mode = g_uuwaitscale.Mode();
                PostQuit();
              }),
              0);
    EXPECT_EQ(quit_seen, c.quits) << c.debug << " " << c.input;
    if (!c.quits) {
      EXPECT_EQ(mode, 0) << c.input;
    }
  }
}

TEST_F(ShellThreads, ASecondRunReadsNoInputThatTheFirstLeftUnread) {
  // The first run ends with keys, clicks and the random input's switch (F9) never read.
  EXPECT_EQ(RunShell([] {
              for (const char* e : {"key 27", "key 13", "key 37", "key 38", "click 10 10",
                                    "rclick 10 10", "mclick 10 10", "key 120"}) {
                Feed(e);
              }
              Barrier();
              PostQuit();
            }),
            0);
  int auto_input = -1, seen = 0;
  EXPECT_EQ(RunShell([&] {
              auto_input = g_uuinput.GetAutoInput();
              // Frames with the repeat counters run down between them, as the timer would.
              for (int frame = 0; frame < 8; ++frame) {
                for (int tick = 0; tick < 6; ++tick) g_uuinput.Tick();
                g_uuinput.Poll();
                const uuinput::Snapshot& s = g_uuinput.GetSnapshot();
                for (int32_t v : {s.lclick, s.rclick, s.mclick, s.decide, s.cancel}) {
                  if (v != 0) ++seen;
                }
                if (s.updown != kKeyNone) ++seen;
                if (s.leftright != kKeyNone) ++seen;
              }
              PostQuit();
            }),
            0);
  EXPECT_EQ(auto_input, 0);
  EXPECT_EQ(seen, 0) << "presses of the first run";
}

TEST_F(ShellThreads, AFailedModuleStartUpEndsTheGameWithOneBox) {
  INSTALLMODE = 1;  // a script start would show the disc prompt first
  PATHVOICE.Set("no-such-folder");
  testing::internal::CaptureStderr();
  int ready = -1;
  EXPECT_EQ(RunShell([&] {
              RunGameWith([] { return 162; });
              ready = GameModulesReady();
            }),
            1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ready, 0);
  EXPECT_NE(err.find("(162)"), std::string::npos) << err;
  EXPECT_EQ(err.find("(162)"), err.rfind("(162)"));
  EXPECT_EQ(err.find("\xe8\xab\x8b\xe6\x8f\x92"), std::string::npos) << "the disc check ran";
}
