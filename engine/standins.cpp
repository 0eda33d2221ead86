// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uuinput.h"
#include "engine/uuthread.h"
#include "engine/uutimer.h"
#include "platform/pf_system.h"
#include "script/gamedriver.h"
#include "script/myparameter.h"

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

// --- script variables: only the built-ins that the settings file fills.
namespace {
struct StandinVariable {
  const char* name;
  int is_string;
  int32_t ints[5];
  char text[257];  // 256 bytes of text
};
StandinVariable g_standin_variables[4];
int g_standin_count = 0;
StandinVariable* g_standin_selected = nullptr;

bool SameNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto x = static_cast<unsigned char>(*a >= 'A' && *a <= 'Z' ? *a + 32 : *a);
    const auto y = static_cast<unsigned char>(*b >= 'A' && *b <= 'Z' ? *b + 32 : *b);
    if (x != y) return false;
    if (x == 0) return true;
  }
}
}  // namespace

myparameter g_myparameter;

int myparameter::LoadBuiltins() {
  const StandinVariable builtins[4] = {{"user", 1, {}, {}},
                                       {"firstname", 1, {}, {}},
                                       {"family", 1, {}, {}},
                                       {"corvane.ini", 0, {}, {}}};
  std::memcpy(g_standin_variables, builtins, sizeof builtins);
  g_standin_count = 4;
  g_standin_selected = nullptr;
  return 0;
}

int myparameter::Find(const char* name) {
  for (int i = 0; i < g_standin_count; ++i) {
    if (name && SameNoCase(g_standin_variables[i].name, name)) {
      g_standin_selected = &g_standin_variables[i];
      return 1;
    }
  }
  return 0;
}

int32_t myparameter::GetInt(int32_t i) {
  StandinVariable* v = g_standin_selected;
  return v && !v->is_string && i >= 0 && i < 5 ? v->ints[i] : 0;
}

void myparameter::SetInt(int32_t value, int32_t i) {
  StandinVariable* v = g_standin_selected;
  if (v && !v->is_string && i >= 0 && i < 5) v->ints[i] = value;
}

const char* myparameter::GetString(int32_t i) {
  StandinVariable* v = g_standin_selected;
  return v && v->is_string && i == 0 ? v->text : nullptr;
}

void myparameter::SetString(const char* text, int32_t i) {
  StandinVariable* v = g_standin_selected;
  if (!v || !v->is_string || i != 0 || !text) return;
  std::memset(v->text, 0, sizeof v->text);
  std::strncpy(v->text, text, sizeof v->text - 1);
}
