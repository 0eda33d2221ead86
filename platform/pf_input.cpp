/*
 * Turns a script of tick-stamped lines into SDL events for one window. StartInputFeeder reads and
 * sorts the lines and installs a Feeder. FeedScriptedTick advances that Feeder, which passes due
 * lines to FeedInput and then waits for the window thread to catch up. FeedInput parses a line by
 * its first word and pushes the matching events, and can also be called without a script. The
 * mutex guards only the pointer to the Feeder, whose own counters belong to the frame clock's
 * thread.
 */
#include "platform/pf_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pf_codepage.h"
#include "platform/pf_env.h"
#include "platform/pf_window_internal.h"

namespace pf {
namespace {

// False, with nothing pushed, when the virtual key has no SDL counterpart.
bool PushKey(uint32_t window_id, int vk, bool down, uint16_t mod) {
  SDL_Keycode key = SdlKeyFromVk(vk);
  if (key == 0) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window_id;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  return PushEvent(e);
}

bool PushMotion(uint32_t window_id, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = window_id;
  e.motion.x = x;
  e.motion.y = y;
  return PushEvent(e);
}

bool PushButton(uint32_t window_id, uint8_t button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = window_id;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return PushEvent(e);
}

// Forty ASCII bytes go out as events of 31 and 9. Empty text pushes nothing and still succeeds.
bool PushText(uint32_t window_id, std::string_view utf8) {
  // A text event holds up to 31 bytes: cut between characters.
  while (!utf8.empty()) {
    size_t n = 0;
    while (n < utf8.size()) {
      int len = 0;
      DecodeUtf8(utf8.substr(n), &len);
      // After 30 bytes a two-byte character would make 32, so it waits for the next event and the
      // terminating zero keeps its place.
      if (n + static_cast<size_t>(len) > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) break;
      n += static_cast<size_t>(len);
    }
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_id;
    utf8.copy(e.text.text, n);
    if (!PushEvent(e)) return false;
    utf8.remove_prefix(n);
  }
  return true;
}

// Tick-stamped lines of the input file, fed on the ticks of the frame clock.
class Feeder {
 public:
  Feeder(Hwnd hwnd, std::vector<std::pair<long, std::string>> lines)
      : hwnd_(hwnd), lines_(std::move(lines)) {}

  // Frame clock's thread only.
  void Tick() {
    // Counted up before the comparison, so the first call is tick 1 and also takes lines stamped 0
    // or less.
    ++tick_;
    bool fed = false;
    while (next_ < lines_.size() && lines_[next_].first <= tick_) {
      const std::string& event = lines_[next_].second;
      // A line that fails is reported and passed over, never retried, so it cannot hold up the
      // later ones.
      if (!FeedInput(hwnd_, event)) {
        std::fprintf(stderr, "VELL02_INPUT: cannot feed \"%s\"\n", event.c_str());
      }
      fed = true;
      ++next_;
    }
    // The frame of this tick must find the input handled, however slow the build: the call
    // runs after the pushed events. A closing window refuses it, so this never holds the close.
    if (fed) RunOnWindowThread(hwnd_, Nothing, kHandledBoundMs);
  }

 private:
  static constexpr int kHandledBoundMs = 2000;
  static void Nothing() {}

  Hwnd hwnd_;
  std::vector<std::pair<long, std::string>> lines_;
  // Index of the first line not yet fed.
  size_t next_ = 0;
  long tick_ = 0;
};

std::mutex g_feeder_mu;
std::shared_ptr<Feeder> g_feeder;

}  // namespace

// Extra words after the expected arguments are ignored. When a push fails partway, the events
// already pushed stay queued.
bool FeedInput(Hwnd hwnd, std::string_view event) {
  uint32_t id = 0;
  int ox = 0, oy = 0;
  if (!WindowInputTarget(hwnd, &id, &ox, &oy)) return false;
  std::string line(event);
  std::istringstream in(line);
  std::string word;
  in >> word;
  int a = 0, b = 0;
  if (word == "key" || word == "keydown" || word == "keyup") {
    if (!(in >> a)) return false;
    bool ok = true;
    if (word != "keyup") ok = PushKey(id, a, true, 0);
    if (word != "keydown") ok = ok && PushKey(id, a, false, 0);
    return ok;
  }
  if (word == "altenter") {
    // Alt is only a modifier flag on Enter here; no Alt key event is pushed.
    return PushKey(id, kVkReturn, true, KMOD_LALT) && PushKey(id, kVkReturn, false, KMOD_LALT);
  }
  if (word == "move" || word == "click" || word == "rclick" || word == "mclick") {
    if (!(in >> a >> b)) return false;
    // The window's offsets turn client coordinates into those the event carries.
    int x = a + ox, y = b + oy;
    if (!PushMotion(id, x, y)) return false;
    if (word == "move") return true;
    uint8_t button = word == "click"    ? SDL_BUTTON_LEFT
                     : word == "rclick" ? SDL_BUTTON_RIGHT
                                        : SDL_BUTTON_MIDDLE;
    return PushButton(id, button, true, x, y) && PushButton(id, button, false, x, y);
  }
  if (word == "wheel") {
    if (!(in >> a)) return false;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = id;
    // With 120 to a notch, a delta of 60 gives preciseY 0.5 but y 0, as the integer division drops
    // the fraction.
    e.wheel.preciseY = static_cast<float>(a) / kWheelDelta;
    e.wheel.y = a / kWheelDelta;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return PushEvent(e);
  }
  if (word == "text") {
    // Taken from the raw line, since the stream would split at blanks. One separating blank is
    // dropped; further ones are typed.
    size_t start = line.find("text") + 4;
    if (start < line.size() && line[start] == ' ') ++start;
    return PushText(id, std::string_view(line).substr(start)) && PushKey(id, kVkReturn, true, 0) &&
           PushKey(id, kVkReturn, false, 0);
  }
  if (word == "quit") {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return PushEvent(e);
  }
  return false;
}

void StartInputFeeder(Hwnd hwnd) {
  // Done first, so a missing variable or an unreadable file leaves no earlier feeder running.
  StopInputFeeder();
  std::string path = Env("VELL02_INPUT");
  if (path.empty()) return;
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "VELL02_INPUT: cannot read %s\n", path.c_str());
    return;
  }
  std::vector<std::pair<long, std::string>> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    char* end = nullptr;
    long tick = std::strtol(line.c_str() + start, &end, 10);
    // Skips a line with no number or with nothing after it. "12 key 13" becomes tick 12 and event
    // "key 13".
    if (end == line.c_str() + start || !*end) {
      std::fprintf(stderr, "VELL02_INPUT: skipped \"%s\"\n", line.c_str());
      continue;
    }
    std::string event(end);
    event.erase(0, event.find_first_not_of(" \t"));
    lines.emplace_back(tick, event);
  }
  // The feeder walks the lines in tick order: a line written out of order would otherwise come
  // early, with the next line due.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Taken only here because StopInputFeeder locks the same non-recursive mutex.
  std::lock_guard<std::mutex> lock(g_feeder_mu);
  g_feeder = std::make_shared<Feeder>(hwnd, std::move(lines));
}

// A Tick already under way holds its own reference and runs to its end.
void StopInputFeeder() {
  std::lock_guard<std::mutex> lock(g_feeder_mu);
  g_feeder.reset();
}

bool InputScripted() {
  std::lock_guard<std::mutex> lock(g_feeder_mu);
  return g_feeder != nullptr;
}

void FeedScriptedTick() {
  // The pointer is copied under the lock and used outside it: Tick may wait for the window thread,
  // which must not block on this mutex meanwhile.
  std::shared_ptr<Feeder> feeder;
  {
    std::lock_guard<std::mutex> lock(g_feeder_mu);
    feeder = g_feeder;
  }
  if (feeder) feeder->Tick();
}

}  // namespace pf
