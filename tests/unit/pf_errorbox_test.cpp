// The drawn message box: its picture, its keys and clicks on the window thread, a box raised on
// another thread while the window runs its messages, and a box open when the window closes. The
// dialogs drawn the same way: their buttons, keys and answers.
#include "platform/pf_errorbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/pf_dialog.h"
#include "platform/pf_input.h"
#include "platform/pf_sync.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "tests/unit/pf_pixels_util.h"

namespace {

const std::string kCaption = "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc";  // エラー
const std::string kText = "file missing: \xe5\x9c\x96\xe7\x89\x87.bmp\nsecond line";

uint32_t Rgb(pf::Surface& s, int32_t x, int32_t y) {
  return pixtest::ReadPixel(s, x, y) & 0xFFFFFF;
}

constexpr uint32_t kMarker = pf::kWmUser + 1;
std::atomic<bool> g_marker_seen{false};

pf::LResult CloseQuits(pf::Hwnd, uint32_t msg, pf::WParam, pf::LParam) {
  if (msg == pf::kWmClose) pf::PostQuitMessage(0);
  if (msg == kMarker) g_marker_seen = true;
  return 0;
}

class BoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VELL02_DESKTOP", "800x600x32", 1);
    ASSERT_TRUE(pf::Init());
    hwnd_ = pf::CreateMainWindow("box", CloseQuits, pf::kWsPopupWindow, 0, 0, 800, 600);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override {
    if (pf::IsWindow(hwnd_)) pf::DestroyWindow(hwnd_);
    pf::Shutdown();
    unsetenv("VELL02_DESKTOP");
  }
  pf::BoxLayout Layout(bool ari) {
    auto s = pf::Surface::Create(800, 600, pf::Format32());
    return pf::DrawBox(*s, kCaption, kText, ari, ari ? 1 : 0);
  }
  // Feeds a line of input again and again until done, as a player would press on.
  std::thread Presser(const std::string& line, const std::atomic<bool>& done) {
    return std::thread([this, line, &done] {
      while (!done) {
        pf::FeedInput(hwnd_, line);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
      }
    });
  }
  pf::Hwnd hwnd_ = nullptr;
};

// The tests that raise a box on another thread (run under ThreadSanitizer too).
class BoxThreads : public BoxTest {};

// A dialog like the disc prompt: OK, then a Big5 "取消" (id 3) that is the default button.
constexpr char kGiveUp[] = "\xa8\xfa\xae\xf8";
constexpr pf::DialogButton kTwoButtons[] = {{pf::kIdOk, "OK", false}, {3, kGiveUp, true}};
constexpr pf::DialogTemplate kTwoButtonDialog = {
    "disc", "insert disc 2", pf::CodePage::kBig5, kTwoButtons, 2, pf::kIdCancel, {3, 1, 3}};

std::vector<int> g_pressed;
std::thread::id g_proc_thread;
int g_end_on = 0;  // the button that ends the dialog, 0 for any

intptr_t RecordingProc(pf::Hdlg dlg, uint32_t msg, pf::WParam wparam, pf::LParam) {
  if (msg != pf::kWmCommand) return 0;
  const int id = static_cast<int>(pf::LoWord(wparam));
  g_pressed.push_back(id);
  g_proc_thread = std::this_thread::get_id();
  if (g_end_on == 0 || id == g_end_on) pf::EndDialog(dlg, id * 10);
  return 1;
}

}  // namespace

TEST_F(BoxTest, TheBoxShowsCaptionTextAndTheFocusedButton) {
  auto s = pf::Surface::Create(800, 600, pf::Format32());
  const uint32_t ground = pf::RgbToPixel(pf::Format32(), pf::SystemPalette(), 0x336633);
  s->Fill(nullptr, ground);
  const pf::BoxLayout l = pf::DrawBox(*s, kCaption, kText, true, 1);
  ASSERT_EQ(l.count, 3);
  EXPECT_EQ(l.box.left + l.box.right, 800);  // centred
  EXPECT_EQ(Rgb(*s, l.box.left + 2, l.box.top + 2), 0x204080u);
  EXPECT_EQ(Rgb(*s, l.box.left - 1, l.box.top), 0x336633u);
  EXPECT_EQ(Rgb(*s, l.buttons[1].left, l.buttons[1].top), 0x2060C0u);
  EXPECT_EQ(Rgb(*s, l.buttons[0].left, l.buttons[0].top), 0x404040u);
  // White caption letters, dark text and button labels.
  int white = 0, dark = 0;
  for (int32_t y = l.box.top; y < l.box.bottom; ++y) {
    for (int32_t x = l.box.left + 1; x < l.box.right - 1; ++x) {
      const uint32_t c = Rgb(*s, x, y);
      white += y < l.box.top + 24 && c == 0xFFFFFF;
      dark += y >= l.box.top + 24 && c == 0;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(dark, 100);
  const pf::BoxLayout ok = pf::DrawBox(*s, kCaption, "x", false, 0);
  EXPECT_EQ(ok.count, 1);
  EXPECT_EQ(ok.buttons[0].left + ok.buttons[0].right, 800);
}

TEST_F(BoxTest, KeysAndClicksAnswer) {
  const pf::BoxLayout ari = Layout(true);
  auto click = [](const pf::Rect& r) {
    return "click " + std::to_string((r.left + r.right) / 2) + " " +
           std::to_string((r.top + r.bottom) / 2);
  };
  const struct {
    std::vector<std::string> input;
    bool ari;
    int answer;
  } cases[] = {
      {{"key 13"}, true, pf::kIdRetry},  // the focus starts on Retry
      {{"key 27"}, true, pf::kIdIgnore},
      {{"key 9", "key 13"}, true, pf::kIdIgnore},
      {{"key 37", "key 13"}, true, pf::kIdAbort},
      {{"key 39", "key 39", "key 13"}, true, pf::kIdAbort},
      {{click(ari.buttons[0])}, true, pf::kIdAbort},
      {{click(ari.buttons[2])}, true, pf::kIdIgnore},
      {{"click 5 5", "move 400 300", "key 27"}, true, pf::kIdIgnore},
      {{"key 13"}, false, pf::kIdOk},
      {{"key 27"}, false, pf::kIdOk},
  };
  for (const auto& c : cases) {
    for (const std::string& line : c.input) ASSERT_TRUE(pf::FeedInput(hwnd_, line)) << line;
    EXPECT_EQ(pf::DrawnBox(hwnd_, kCaption, kText, c.ari), c.answer) << c.input.front();
  }
}

TEST_F(BoxTest, ClosingTheWindowAnswersAbortAndStillCloses) {
  ASSERT_TRUE(pf::FeedInput(hwnd_, "quit"));
  EXPECT_EQ(pf::DrawnBox(hwnd_, kCaption, kText, true), pf::kIdAbort);
  EXPECT_EQ(pf::RunMessageLoop(), 0);  // the close went on to the window
}

TEST_F(BoxThreads, ABoxRaisedOnAnotherThreadIsShownByTheWindowThread) {
  std::atomic<bool> answered{false};
  std::atomic<int> answer{0};
  std::thread game([&] {
    answer = pf::DrawnBox(hwnd_, kCaption, kText, true);
    answered = true;
    pf::PostQuitMessage(0);
  });
  std::thread player = Presser("key 13", answered);
  EXPECT_EQ(pf::RunMessageLoop(), 0);
  game.join();
  player.join();
  EXPECT_EQ(answer.load(), pf::kIdRetry);
}

TEST_F(BoxThreads, AWindowThreadWaitingForTheGameThreadServesItsBox) {
  pf::Event done(false);
  std::atomic<int> answer{0};
  std::thread game([&] {
    answer = pf::DrawnBox(hwnd_, kCaption, kText, true);
    done.Set();
  });
  std::atomic<bool> answered{false};
  std::thread player = Presser("key 27", answered);
  // The window thread's wait for the game thread, serving calls meanwhile.
  bool served = false;
  for (int i = 0; i < 5000 && !served; ++i) {
    pf::ServeWindowCalls();
    served = done.Wait(2);
  }
  answered = true;
  game.join();
  player.join();
  EXPECT_TRUE(served);
  EXPECT_EQ(answer.load(), pf::kIdIgnore);
}

TEST_F(BoxThreads, ABoxOpenWhenTheProgramClosesAnswersAbort) {
  std::atomic<bool> answered{false};
  std::atomic<int> answer{0};
  g_marker_seen = false;
  std::thread game([&] {
    // The marker goes ahead of the box's call on the window's queue.
    pf::PostMessage(hwnd_, kMarker, 0, 0);
    answer = pf::DrawnBox(hwnd_, kCaption, kText, true);
    answered = true;
  });
  std::thread player([&] {
    while (!g_marker_seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The box's call is queued right after the marker, but a loaded machine may hold the game
    // thread between the two: a close before it leaves no window for the box at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (!answered) {
      pf::FeedInput(hwnd_, "quit");
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  EXPECT_EQ(pf::RunMessageLoop(), 0);
  // The window goes: a box still waiting for its turn is dropped and answers Abort too.
  pf::DestroyWindow(hwnd_);
  game.join();
  player.join();
  EXPECT_EQ(answer.load(), pf::kIdAbort);
  // Without the window no box is drawn.
  int later = 0;
  std::thread([&] { later = pf::DrawnBox(hwnd_, kCaption, kText, true); }).join();
  EXPECT_EQ(later, -2);
}

TEST_F(BoxTest, DialogsShowTheirOwnButtonsAndPassEachPressOn) {
  pf::BoxSpec spec;
  spec.caption = "disc";
  spec.text = "insert disc 2";
  spec.buttons = {{pf::kIdOk, "OK"}, {3, "\xe5\x8f\x96\xe6\xb6\x88"}};  // 取消
  auto s = pf::Surface::Create(800, 600, pf::Format32());
  const pf::BoxLayout l = pf::DrawBox(*s, spec, 1);
  ASSERT_EQ(l.count, 2);
  EXPECT_EQ(l.buttons[0].left + l.buttons[1].right, 800);  // the row is centred
  EXPECT_EQ(Rgb(*s, l.buttons[1].left, l.buttons[1].top), 0x2060C0u);
  int label = 0;  // the CJK label lies inside its button
  for (int32_t y = l.buttons[1].top + 2; y < l.buttons[1].bottom - 2; ++y) {
    for (int32_t x = l.buttons[1].left + 2; x < l.buttons[1].right - 2; ++x) {
      label += Rgb(*s, x, y) == 0;
    }
  }
  EXPECT_GT(label, 20);
  auto click = [](const pf::Rect& r) {
    return "click " + std::to_string((r.left + r.right) / 2) + " " +
           std::to_string((r.top + r.bottom) / 2);
  };
  const struct {
    std::vector<std::string> input;
    int end_on;
    std::vector<int> pressed;
    intptr_t result;
  } cases[] = {
      {{"key 13"}, 0, {3}, 30},  // the focus starts on the default button
      {{"key 27"}, 0, {pf::kIdCancel}, 20},
      {{"key 9", "key 13"}, 0, {pf::kIdOk}, 10},
      {{"key 39", "key 13"}, 0, {pf::kIdOk}, 10},
      {{click(l.buttons[0])}, 0, {pf::kIdOk}, 10},
      {{"click 5 5", click(l.buttons[1])}, 0, {3}, 30},
      // A press that does not end the dialog shows it again, the focus back on the default.
      {{"key 27", "key 37", "key 13", "key 13"}, 3, {pf::kIdCancel, pf::kIdOk, 3}, 30},
  };
  for (const auto& c : cases) {
    g_pressed.clear();
    g_end_on = c.end_on;
    for (const std::string& line : c.input) ASSERT_TRUE(pf::FeedInput(hwnd_, line)) << line;
    testing::internal::CaptureStderr();
    EXPECT_EQ(pf::DrawnDialogBox(hwnd_, kTwoButtonDialog, RecordingProc), c.result)
        << c.input.front();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_pressed, c.pressed) << c.input.front();
    EXPECT_NE(err.find("disc: insert disc 2"), std::string::npos) << err;
  }
}

TEST_F(BoxTest, ADialogsEntryIsShownUnderItsText) {
  static constexpr pf::DialogButton kOk[] = {{pf::kIdOk, "Button2", true}};
  static constexpr pf::DialogTemplate kEntryDialog = {"", "prompt",      pf::CodePage::kBig5, kOk,
                                                      1,  pf::kIdCancel, {2, 2, 2},           1001};
  setenv("VELL02_INPUTDLG", "\xe4\xb8\xad", 1);  // 中
  g_pressed.clear();
  g_end_on = 0;
  ASSERT_TRUE(pf::FeedInput(hwnd_, "key 13"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(pf::DrawnDialogBox(hwnd_, kEntryDialog, RecordingProc), 10);
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("VELL02_INPUTDLG");
  EXPECT_NE(err.find("prompt\n\xe4\xb8\xad"), std::string::npos) << err;
  EXPECT_EQ(g_pressed, std::vector<int>{pf::kIdOk});
}

TEST_F(BoxTest, ClosingTheWindowPressesADialogsAbortAnswerOnce) {
  g_pressed.clear();
  g_end_on = 99;  // nothing ends it
  ASSERT_TRUE(pf::FeedInput(hwnd_, "quit"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(pf::DrawnDialogBox(hwnd_, kTwoButtonDialog, RecordingProc), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_pressed, std::vector<int>{3});
  EXPECT_EQ(pf::RunMessageLoop(), 0);  // the close went on to the window
}

TEST_F(BoxThreads, ADialogRaisedOnAnotherThreadAnswersThere) {
  std::atomic<bool> answered{false};
  intptr_t result = 0;
  std::thread::id game_id;
  g_pressed.clear();
  g_end_on = 0;
  testing::internal::CaptureStderr();
  std::thread game([&] {
    game_id = std::this_thread::get_id();
    result = pf::DrawnDialogBox(hwnd_, kTwoButtonDialog, RecordingProc);
    answered = true;
    pf::PostQuitMessage(0);
  });
  std::thread player = Presser("key 13", answered);
  EXPECT_EQ(pf::RunMessageLoop(), 0);
  game.join();
  player.join();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 30);
  EXPECT_EQ(g_pressed, std::vector<int>{3});
  EXPECT_EQ(g_proc_thread, game_id);  // the procedure ran on the thread that raised the dialog
}
