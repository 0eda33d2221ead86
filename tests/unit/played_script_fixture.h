// A loaded script run as the game thread under the real shell, with input that comes through the
// window as a player's does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/shell.h"
#include "engine/uutimer.h"
#include "platform/pf_input.h"
#include "platform/pf_window.h"
#include "script/mygameloop.h"
#include "script_fixture.h"
#include "shell_scenario.h"

class PlayedScript : public LoadedScript {
 protected:
  // Far more frames than any wait of these tests takes: a wait that lasts longer never ends,
  // and the frames end as a shutdown ends them instead of holding the suite.
  static constexpr int kFrameBound = 5000;

  // Runs body as the game thread while the shell runs, with a tick of tick_ms.
  void RunGameSide(const std::function<void()>& body, const char* tick_ms = "1") {
    setenv("VELL02_TICK_MS", tick_ms, 1);
    Play({});
    g_mygameloop.SetFrameHook(OnFrame);
    EXPECT_EQ(RunShellScenario([&] {
                EXPECT_EQ(g_uutimer.Start(), 0);
                body();
                g_uutimer.Stop();
                PostQuit();
              }),
              0);
    g_mygameloop.SetFrameHook(nullptr);
    unsetenv("VELL02_TICK_MS");
  }
  // Input as VELL02_INPUT would give it, handled by the window before this returns.
  static void Feed(const char* event) {
    EXPECT_TRUE(pf::FeedInput(MainWindow(), event)) << event;
    EXPECT_TRUE(pf::RunOnWindowThread(
        MainWindow(), [] {}, 10000));
  }
  // Counts frames from 0 again and feeds each event after its frame, so the next frame reads it
  // however slow the machine: frame 0 is now, before the first.
  static void Play(const std::vector<std::pair<int, std::string>>& input) {
    frames_ = 0;
    due_.clear();
    for (const auto& [frame, event] : input) {
      if (frame == 0) {
        Feed(event.c_str());
      } else {
        due_.emplace(frame, event);
      }
    }
  }
  // Frames run since the last Play.
  static int FramesPlayed() { return frames_; }

 private:
  static int OnFrame() {
    ++frames_;
    const auto [from, to] = due_.equal_range(frames_);
    for (auto it = from; it != to; ++it) Feed(it->second.c_str());
    if (frames_ < kFrameBound) return 0;
    if (frames_ == kFrameBound)
      ADD_FAILURE() << "the game still waited after " << kFrameBound << " frames";
    return 1;
  }
  inline static int frames_ = 0;
  inline static std::multimap<int, std::string> due_;
};
