// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <atomic>
#include <cstdio>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uuinput.h"
#include "engine/uuthread.h"
#include "engine/uutimer.h"
#include "platform/pf_system.h"
#include "script/gamedriver.h"

// --- error box: the text goes to standard error, the answer is Ignore.
int ErrorBox(const char* text) {
  std::fprintf(stderr, "error box: %s\n", text);
  return kIdIgnore;
}

// --- input
uuinput g_uuinput;
void uuinput::Tick() {}

// --- shell: no window yet; the main thread waits for the game to post its quit.
namespace {
uuevent g_quit_posted;
std::atomic<int> g_shutting_down{0};
}  // namespace

void PostQuit() { g_quit_posted.Set(); }
int IsShuttingDown() { return g_shutting_down.load(); }

int WinMain() {
  if (!pf::Init()) return 1;
  g_quit_posted.Reset();
  if (StartThreads() != 0 || g_uutimer.Start() != 0) {
    StopThreads();
    pf::Shutdown();
    return 1;
  }
  RunGameThread();
  g_quit_posted.Wait();
  g_shutting_down = 1;
  StopThreads();
  g_uutimer.Stop();
  pf::Shutdown();
  return 0;
}

// --- game driver: nothing to run yet.
void RunGame() { PostQuit(); }
