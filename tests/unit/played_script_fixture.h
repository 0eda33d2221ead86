// A loaded script run as the game thread under the real shell, with input that comes through the
// window as a player's does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/shell.h"
#include "engine/uutimer.h"
#include "platform/pf_input.h"
#include "platform/pf_window.h"
#include "script_fixture.h"
#include "shell_scenario.h"

class PlayedScript : public LoadedScript {
 protected:
  // Runs body as the game thread while the shell runs, with a tick of tick_ms.
  void RunGameSide(const std::function<void()>& body, const char* tick_ms = "1") {
    setenv("VELL02_TICK_MS", tick_ms, 1);
    EXPECT_EQ(RunShellScenario([&] {
                EXPECT_EQ(g_uutimer.Start(), 0);
                body();
                g_uutimer.Stop();
                PostQuit();
              }),
              0);
    unsetenv("VELL02_TICK_MS");
  }
  // Input as VELL02_INPUT would give it, handled by the window before this returns.
  static void Feed(const char* event) {
    EXPECT_TRUE(pf::FeedInput(MainWindow(), event)) << event;
    EXPECT_TRUE(pf::RunOnWindowThread(
        MainWindow(), [] {}, 10000));
  }
};
