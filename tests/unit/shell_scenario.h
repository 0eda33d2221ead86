// Runs the shell for real on the calling thread, with a scenario on a thread of its own in place
// of the game. The scenario ends the run (PostQuit, or whatever it tests that posts the quit).
#pragma once

#include <functional>
#include <thread>
#include <utility>

#include "engine/shell.h"

namespace shell_scenario {
inline std::function<void()> g_scenario;
inline std::thread g_thread;
inline int Start() {
  g_thread = std::thread(g_scenario);
  return 0;
}
}  // namespace shell_scenario

// The shell's exit status, once the window has gone and the scenario has returned.
inline int RunShellScenario(std::function<void()> scenario) {
  shell_scenario::g_scenario = std::move(scenario);
  int code = WinMainWith(shell_scenario::Start);
  if (shell_scenario::g_thread.joinable()) shell_scenario::g_thread.join();
  return code;
}
