#include "platform/pf_system.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/pf_env.h"
#include "platform/pf_sound.h"

namespace pf {
namespace {

std::mutex g_mu;
bool g_up = false;
bool g_headless = false;
// What Init settled, read without the lock: every presented frame asks, and the environment is
// a long list to search each time. -1 before Init.
std::atomic<int> g_headless_settled{-1};
std::string g_capture;  // written by Init before g_headless_settled, read after it
// The work area as the display reported it, asked once per start: under X each question is a
// round trip to the server, and picture loading asks for the desktop's depth per picture.
bool g_usable_known = false;
SDL_Rect g_usable{0, 0, 0, 0};

int DepthOf(Uint32 format) {
  int bytes = SDL_BYTESPERPIXEL(format);
  if (bytes == 4) return 32;
  if (bytes == 3) return 24;
  if (bytes == 2) return 16;
  if (bytes == 1) return 8;
  return 32;
}

}  // namespace

bool Init() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (g_up) return true;
#if defined(__GLIBC__)
  // Pictures come and go in blocks of up to megabytes. With the allocator's own threshold, which
  // rises to the largest block freed, they came from the heap, which keeps what they leave; a
  // fixed one keeps every such block mapped on its own and handed back whole when it goes.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  if (Headless()) {
    // The sound output decides for itself: no device unless SDL_AUDIODRIVER names one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  // The software window surface in the desktop's own format is far cheaper to update than the
  // default accelerated backing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "vell02: no display (%s); running headless\n", SDL_GetError());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "vell02: SDL_Init failed: %s\n", SDL_GetError());
      return false;
    }
  }
  // Without a display SDL settles on its off-screen driver rather than failing.
  const char* driver = SDL_GetCurrentVideoDriver();
  g_headless = driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
  g_capture = Env("VELL02_CAPTURE");
  g_headless_settled.store(g_headless || Headless() ? 1 : 0, std::memory_order_release);
  g_up = true;
  return true;
}

void Shutdown() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_up) return;
  CloseSoundOutput();
  SDL_Quit();
  g_headless_settled.store(-1, std::memory_order_release);
  g_up = false;
  g_usable_known = false;
}

bool IsHeadlessVideo() {
  const int settled = g_headless_settled.load(std::memory_order_acquire);
  if (settled >= 0) return settled == 1;
  std::lock_guard<std::mutex> lock(g_mu);
  return g_headless || Headless();
}

const std::string& CaptureFolder() {
  static const std::string kNone;
  return g_headless_settled.load(std::memory_order_acquire) >= 0 ? g_capture : kNone;
}

uint32_t StartupSeed() {
  std::string seed = Env("VELL02_SEED");
  if (!seed.empty()) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(seed.c_str(), &end, 10);
    if (end != seed.c_str() && *end == '\0') return static_cast<uint32_t>(v);
  }
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

Desktop GetDesktop() {
  Desktop d;
  d.width = 800;
  d.height = 600;
  d.depth = 32;
  bool up;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    up = g_up;
  }
  if (up && !Headless()) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      d.width = mode.w;
      d.height = mode.h;
      d.depth = DepthOf(mode.format);
      d.rgb555 = mode.format == SDL_PIXELFORMAT_RGB555;
    }
  }
  d.work_right = d.width;
  d.work_bottom = d.height;
  if (up && !Headless()) {
    SDL_Rect usable;
    {
      std::lock_guard<std::mutex> lock(g_mu);
      if (!g_usable_known) {
        if (SDL_GetDisplayUsableBounds(0, &g_usable) != 0) g_usable = SDL_Rect{0, 0, 0, 0};
        g_usable_known = true;
      }
      usable = g_usable;
    }
    if (usable.w > 0 && usable.h > 0) {
      d.work_left = usable.x;
      d.work_top = usable.y;
      d.work_right = usable.x + usable.w;
      d.work_bottom = usable.y + usable.h;
    }
  }
  std::string spec = Env("VELL02_DESKTOP");
  int w, h, bpp;
  if (!spec.empty() && std::sscanf(spec.c_str(), "%dx%dx%d", &w, &h, &bpp) == 3 && w > 0 && h > 0 &&
      (bpp == 8 || bpp == 15 || bpp == 16 || bpp == 24 || bpp == 32)) {
    d.width = w;
    d.height = h;
    d.depth = bpp == 15 ? 16 : bpp;
    d.rgb555 = bpp == 15;
    d.work_left = d.work_top = 0;
    d.work_right = w;
    d.work_bottom = h;
  }
  std::string work = Env("VELL02_WORKAREA");
  int l, t, r, b;
  if (!work.empty() && std::sscanf(work.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b) == 4 && r > l &&
      b > t) {
    d.work_left = l;
    d.work_top = t;
    d.work_right = r;
    d.work_bottom = b;
  }
  return d;
}

}  // namespace pf
