#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/pf_edit.h"
#include "platform/pf_input.h"
#include "platform/pf_sync.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "platform/pf_window_internal.h"

namespace {

struct Msg {
  uint32_t msg;
  pf::WParam w;
  pf::LParam l;
  bool operator==(const Msg&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{0x" << std::hex << m.msg << ", 0x" << m.w << ", 0x" << m.l << std::dec << "}";
}

constexpr uint32_t kSentinel = pf::kWmUser + 99;
std::vector<Msg> g_seen;

pf::LResult RecordingProc(pf::Hwnd hwnd, uint32_t msg, pf::WParam w, pf::LParam l) {
  switch (msg) {
    case kSentinel:
      pf::PostQuitMessage(0);
      return 0;
    case pf::kWmCreate:
    case pf::kWmDestroy:
    case pf::kWmPaint:
    case pf::kWmActivate:
    case pf::kWmMove:
      return pf::DefWindowProc(hwnd, msg, w, l);
    default:
      // Close is recorded, not acted on, so the window stays for the next case.
      g_seen.push_back({msg, w, l});
      return 0;
  }
}

// Lower three bytes of a key message's lParam do not matter here; the transition bits do.
Msg Key(uint32_t msg, int vk) {
  uint32_t l = 1;
  if (msg == pf::kWmKeyUp || msg == pf::kWmSysKeyUp) l |= 3u << 30;
  if (msg == pf::kWmSysKeyDown || msg == pf::kWmSysKeyUp) l |= 1u << 29;
  return {msg, static_cast<pf::WParam>(vk), static_cast<pf::LParam>(l)};
}

class WindowThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pf::Init());
    hwnd_ = pf::CreateMainWindow("test", RecordingProc, pf::kWsPopupWindow, 0, 0, 800, 600);
    ASSERT_NE(hwnd_, nullptr);
    Pump();
    g_seen.clear();
  }
  void TearDown() override {
    pf::DestroyWindow(hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  // Dispatches everything queued before this call.
  void Pump() {
    ASSERT_TRUE(pf::PostMessage(hwnd_, kSentinel, 0, 0));
    pf::RunMessageLoop();
  }
  std::vector<Msg> Feed(const char* line) {
    g_seen.clear();
    EXPECT_TRUE(pf::FeedInput(hwnd_, line)) << line;
    Pump();
    return g_seen;
  }
  pf::Hwnd hwnd_ = nullptr;
};

}  // namespace

TEST_F(WindowThreads, InputArrivesAsTheSystemsMessages) {
  using pf::MakeLParam;
  const Msg move{pf::kWmMouseMove, 0, MakeLParam(5, 6)};
  struct Case {
    const char* line;
    std::vector<Msg> expected;
  } cases[] = {
      {"key 13", {Key(pf::kWmKeyDown, 13), Key(pf::kWmKeyUp, 13)}},
      {"key 33", {Key(pf::kWmKeyDown, 33), Key(pf::kWmKeyUp, 33)}},
      {"keydown 40", {Key(pf::kWmKeyDown, 40)}},
      {"keyup 27", {Key(pf::kWmKeyUp, 27)}},
      {"key 120", {Key(pf::kWmKeyDown, 120), Key(pf::kWmKeyUp, 120)}},
      // Alt+Enter is a system key and never also a plain Enter.
      {"altenter", {Key(pf::kWmSysKeyDown, 13), Key(pf::kWmSysKeyUp, 13)}},
      {"move 799 0", {{pf::kWmMouseMove, 0, MakeLParam(799, 0)}}},
      {"click 5 6",
       {move, {pf::kWmLButtonDown, 0, MakeLParam(5, 6)}, {pf::kWmLButtonUp, 0, MakeLParam(5, 6)}}},
      {"rclick 5 6",
       {move, {pf::kWmRButtonDown, 0, MakeLParam(5, 6)}, {pf::kWmRButtonUp, 0, MakeLParam(5, 6)}}},
      {"mclick 5 6",
       {move, {pf::kWmMButtonDown, 0, MakeLParam(5, 6)}, {pf::kWmMButtonUp, 0, MakeLParam(5, 6)}}},
      {"wheel 120", {{pf::kWmMouseWheel, 0x00780000u, 0}}},
      {"wheel -240", {{pf::kWmMouseWheel, 0xFF100000u, 0}}},
      // Characters arrive as Big5 bytes, lead byte first (許 is B3 5C).
      {"text a\xe8\xa8\xb1",
       {{pf::kWmChar, 'a', 1},
        {pf::kWmChar, 0xB3, 1},
        {pf::kWmChar, 0x5C, 1},
        Key(pf::kWmKeyDown, 13),
        Key(pf::kWmKeyUp, 13)}},
      {"quit", {{pf::kWmClose, 0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Feed(c.line), c.expected) << c.line;
  }
  EXPECT_FALSE(pf::FeedInput(hwnd_, "jump 3"));
  EXPECT_FALSE(pf::FeedInput(hwnd_, "click 3"));
}

TEST_F(WindowThreads, ScriptedLinesComeOnTheirTicksInAnyOrder) {
  const std::string path = ::testing::TempDir() + "window_test_input.txt";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("3 keyup 65\n1 keyup 66\n# a remark\n3 keyup 67\n2 keyup 68\n", f);
    std::fclose(f);
  }
  setenv("VELL02_INPUT", path.c_str(), 1);
  pf::StartInputFeeder(hwnd_);
  unsetenv("VELL02_INPUT");
  const std::vector<std::vector<Msg>> expected = {
      {Key(pf::kWmKeyUp, 66)},
      {Key(pf::kWmKeyUp, 68)},
      {Key(pf::kWmKeyUp, 65), Key(pf::kWmKeyUp, 67)},
      {},
  };
  for (size_t tick = 0; tick < expected.size(); ++tick) {
    g_seen.clear();
    pf::FeedScriptedTick();
    Pump();
    EXPECT_EQ(g_seen, expected[tick]) << "tick " << tick + 1;
  }
  pf::StopInputFeeder();
  std::remove(path.c_str());
}

TEST_F(WindowThreads, AltF4ClosesAndCloseDestroys) {
  pf::DefWindowProc(hwnd_, pf::kWmSysKeyDown, pf::kVkF4, 0);
  EXPECT_EQ(g_seen, (std::vector<Msg>{{pf::kWmClose, 0, 0}}));
  EXPECT_TRUE(pf::IsWindow(hwnd_));
  pf::DefWindowProc(hwnd_, pf::kWmClose, 0, 0);
  EXPECT_FALSE(pf::IsWindow(hwnd_));
  EXPECT_FALSE(pf::PostMessage(hwnd_, kSentinel, 0, 0));
}

TEST_F(WindowThreads, TextEntryKeepsBig5AndEndsOnEnter) {
  pf::Edit edit;
  ASSERT_TRUE(edit.Create(hwnd_, 302, 8, 16, 240, 30));
  const Msg ended{pf::kWmCommand, pf::MakeWParam(302, pf::kEnMaxText), 0};
  const std::string a78(78, 'a');
  struct Case {
    const char* preset;
    std::string line;
    std::string text;  // what the EDIT holds afterwards
    std::vector<Msg> window_gets;
  } cases[] = {
      {"", "text ab", "ab", {ended}},
      {"", "text \xe8\xab\x8bx", "\xbd\xd0x", {ended}},
      // A character without a Big5 form is not entered at all.
      {"x", "text \xe3\x82\xa8y", "xy", {ended}},
      // 79 bytes fit; typing stops before a two-byte character that would pass them.
      {"", "text " + std::string(100, 'b'), std::string(79, 'b'), {ended}},
      {a78.c_str(), "text \xe8\xab\x8bz", a78, {ended}},
      // Backspace takes a two-byte character whole.
      {"a\xbd\xd0", "keydown 8", "a", {}},
      {"", "keydown 8", "", {}},
      // Keys go to the EDIT, system keys to the window.
      {"z", "key 37", "z", {}},
      {"z", "altenter", "z", {Key(pf::kWmSysKeyDown, 13), Key(pf::kWmSysKeyUp, 13)}},
  };
  for (const Case& c : cases) {
    edit.Show(true);
    edit.SetFocus();
    edit.SetText(c.preset);
    EXPECT_EQ(Feed(c.line.c_str()), c.window_gets) << c.line;
    EXPECT_EQ(edit.Text(), c.text) << c.line;
  }
  char out[pf::Edit::kBufferBytes];
  edit.SetText("abcdef");
  EXPECT_EQ(edit.GetText(out, 4), 3);
  EXPECT_STREQ(out, "abc");
  // Hidden, the EDIT has no focus and text is the window's again.
  edit.Show(false);
  EXPECT_FALSE(edit.HasFocus());
  EXPECT_EQ(
      Feed("text k"),
      (std::vector<Msg>{{pf::kWmChar, 'k', 1}, Key(pf::kWmKeyDown, 13), Key(pf::kWmKeyUp, 13)}));
}

TEST_F(WindowThreads, PostsAndCallsFromAnotherThread) {
  std::atomic<bool> ran_on_window_thread{false};
  std::atomic<bool> call_ok{false};
  std::thread other([&] {
    pf::PostMessage(hwnd_, pf::kWmUser + 1, 7, -2);
    call_ok = pf::RunOnWindowThread(
        hwnd_, [&] { ran_on_window_thread = pf::IsWindowThread(); }, 10000);
    pf::PostMessage(hwnd_, kSentinel, 0, 0);
  });
  pf::RunMessageLoop();
  other.join();
  EXPECT_TRUE(call_ok);
  EXPECT_TRUE(ran_on_window_thread);
  EXPECT_EQ(g_seen, (std::vector<Msg>{{pf::kWmUser + 1, 7, -2}}));
}

TEST_F(WindowThreads, ACallKeepsItsPlaceAmongTheMessages) {
  // While one call runs, another thread posts a message and then queues a call: the message
  // comes first, as it was queued first.
  pf::Event second_queued(false);
  std::thread first([&] {
    pf::RunOnWindowThread(
        hwnd_, [&] { second_queued.Wait(10000); }, 10000);
  });
  std::thread second([&] {
    pf::SleepMs(20);  // the first call is running by now, or queued before this one either way
    pf::PostMessage(hwnd_, pf::kWmUser + 2, 0, 0);
    std::thread signal([&] {
      pf::SleepMs(20);
      second_queued.Set();
    });
    pf::RunOnWindowThread(
        hwnd_,
        [] {
          g_seen.push_back({pf::kWmUser + 3, 0, 0});
        },
        10000);
    signal.join();
    pf::PostMessage(hwnd_, kSentinel, 0, 0);
  });
  pf::RunMessageLoop();
  first.join();
  second.join();
  EXPECT_EQ(g_seen, (std::vector<Msg>{{pf::kWmUser + 2, 0, 0}, {pf::kWmUser + 3, 0, 0}}));
}

TEST_F(WindowThreads, ACallThatTimesOutNeverRuns) {
  std::atomic<bool> ran{false};
  bool ok = true;
  std::thread other([&] {
    ok = pf::RunOnWindowThread(
        hwnd_, [&] { ran = true; }, 50);
  });
  other.join();  // the window thread does not pump meanwhile
  EXPECT_FALSE(ok);
  Pump();
  EXPECT_FALSE(ran);
}

TEST_F(WindowThreads, RefusedCallsFailAtOnce) {
  std::atomic<bool> ran{false};
  pf::Event queued(false);
  bool waiting_result = true;
  std::thread waiter([&] {
    queued.Set();
    waiting_result = pf::RunOnWindowThread(
        hwnd_, [&] { ran = true; }, pf::kInfinite);
  });
  ASSERT_TRUE(queued.Wait(10000));
  pf::SleepMs(20);  // let the call reach the queue; refusing fails it either way
  pf::RefuseWindowCalls(hwnd_);
  waiter.join();  // a call left waiting would hang here
  EXPECT_FALSE(waiting_result);
  bool later = true;
  std::thread late([&] {
    later = pf::RunOnWindowThread(
        hwnd_, [&] { ran = true; }, pf::kInfinite);
  });
  late.join();
  EXPECT_FALSE(later);
  Pump();
  EXPECT_FALSE(ran);
}

TEST_F(WindowThreads, FullScreenCentresThePictureWhereTheDesktopIsNot800x600) {
  struct Case {
    const char* desktop;
    int x, y;
  } cases[] = {{"800x600x16", 0, 0}, {"1024x768x32", 112, 84}, {"640x480x8", 0, 0}};
  for (const Case& c : cases) {
    setenv("VELL02_DESKTOP", c.desktop, 1);
    ASSERT_TRUE(pf::SetFullscreen(hwnd_, true));
    EXPECT_TRUE(pf::IsFullscreen(hwnd_));
    int x = -1, y = -1;
    pf::GetPictureOrigin(hwnd_, &x, &y);
    EXPECT_EQ(x, c.x) << c.desktop;
    EXPECT_EQ(y, c.y) << c.desktop;
    pf::WindowRect r = pf::GetClientRectOnScreen(hwnd_);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    // Input keeps client coordinates: the feeder places the point in the picture.
    EXPECT_EQ(Feed("move 10 20"),
              (std::vector<Msg>{{pf::kWmMouseMove, 0, pf::MakeLParam(10, 20)}}));
    ASSERT_TRUE(pf::SetFullscreen(hwnd_, false));
    pf::GetPictureOrigin(hwnd_, &x, &y);
    EXPECT_EQ(x + y, 0);
    EXPECT_FALSE(pf::IsFullscreen(hwnd_));
  }
}

// SDL picks its off-screen driver when there is no display; that is a headless run too.
TEST(Platform, NoDisplayDriverCountsAsHeadless) {
  const char* was_headless = std::getenv("VELL02_HEADLESS");
  const std::string headless = was_headless ? was_headless : "";
  const char* was_driver = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = was_driver ? was_driver : "";
  pf::Shutdown();
  unsetenv("VELL02_HEADLESS");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const bool up = pf::Init();
  const bool headless_video = pf::IsHeadlessVideo();
  pf::Shutdown();
  if (was_headless) setenv("VELL02_HEADLESS", headless.c_str(), 1);
  if (was_driver) {
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  pf::Init();
  ASSERT_TRUE(up);
  EXPECT_TRUE(headless_video);
}
