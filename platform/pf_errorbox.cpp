/*
 * Shows a modal box drawn over the window's picture and runs its own event loop until a button, a
 * key or the window's closing answers it. DrawnBox runs that loop directly on the window thread;
 * from another thread it queues the loop there and blocks until the call has run or been dropped.
 * RunBox saves the picture first, and DrawBox paints the box on a copy and returns the button
 * rectangles that mouse clicks are tested against. At the end the saved picture is put back over
 * the box.
 */
#include "platform/pf_errorbox.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/pf_codepage.h"
#include "platform/pf_dialog.h"
#include "platform/pf_font.h"
#include "platform/pf_gdi.h"
#include "platform/pf_sync.h"
#include "platform/pf_window_internal.h"

namespace pf {

namespace {

constexpr int32_t kBoxWidth = 420;
constexpr int32_t kCaptionHeight = 24;
constexpr int32_t kLineHeight = 18;
// 48 cells are 384 pixels; starting 16 in from the left they end at 400, inside the 420-pixel box.
constexpr int32_t kTextCells = 48;  // of 8 pixels
constexpr int32_t kButtonWidth = 96;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonGap = 12;

constexpr uint32_t kCaptionColour = 0x204080;
constexpr uint32_t kBodyColour = 0xE8E8E8;
constexpr uint32_t kEdgeColour = 0x404040;
constexpr uint32_t kButtonColour = 0xD0D0D0;
constexpr uint32_t kFocusColour = 0x2060C0;

// How many 8-pixel cells a character takes: two for a wide one.
int32_t Cells(char32_t c) {
  return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
}

int32_t CellsOf(const std::string& utf8) {
  int32_t cells = 0;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    int used = 0;
    cells += Cells(DecodeUtf8(rest, &used));
    rest.remove_prefix(static_cast<size_t>(std::max(used, 1)));
  }
  return cells;
}

// The box's text lines: the text's own lines, each wrapped at kTextCells cells.
std::vector<std::string> WrapText(const std::string& text) {
  // Starting with one line keeps lines.back() valid and gives empty text a line of its own.
  std::vector<std::string> lines(1);
  int32_t cells = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    int used = 0;
    const char32_t c = DecodeUtf8(rest, &used);
    used = std::max(used, 1);
    if (c == '\n') {
      lines.emplace_back();
      cells = 0;
    } else if (c != '\r') {
      const int32_t w = Cells(c);
      // Wrapping is by character, not by word. 48 narrow characters fill a line exactly; a wide
      // one after 47 would need 49 cells and moves whole to the next line.
      if (cells + w > kTextCells) {
        lines.emplace_back();
        cells = 0;
      }
      lines.back().append(rest.substr(0, static_cast<size_t>(used)));
      cells += w;
    }
    rest.remove_prefix(static_cast<size_t>(used));
  }
  return lines;
}

// Built at the first call and then kept for all later boxes.
const Font* BoxFont() {
  // 16-pixel characters: the face's own bitmaps, as old GDI text looked.
  static std::unique_ptr<Font> font = [] {
    LogFont lf;
    lf.height = -16;
    lf.weight = kFwNormal;
    lf.char_set = kChineseBig5Charset;
    return Font::CreateIndirect(lf);
  }();
  return font.get();
}

void FillRgb(Surface& s, const Rect& r, uint32_t rgb) {
  const uint32_t pixel = RgbToPixel(s.GetDesc().format, s.GetPalette(), rgb);
  s.Fill(&r, pixel);
}

// The edges are drawn inside r, so a thicker focus frame does not enlarge the button.
void Frame(Surface& s, const Rect& r, uint32_t rgb, int32_t t) {
  FillRgb(s, Rect{r.left, r.top, r.right, r.top + t}, rgb);
  FillRgb(s, Rect{r.left, r.bottom - t, r.right, r.bottom}, rgb);
  FillRgb(s, Rect{r.left, r.top, r.left + t, r.bottom}, rgb);
  FillRgb(s, Rect{r.right - t, r.top, r.right, r.bottom}, rgb);
}

void Text(Dc& dc, int32_t x, int32_t y, const std::string& utf8, uint32_t rgb) {
  dc.SelectFont(BoxFont());
  dc.SetBkMode(kTransparent);
  // GDI colours hold red in the low byte, so red and blue change places: 0x204080 becomes
  // 0x804020.
  dc.SetTextColor((rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
  TextOutUtf8(dc, x, y, utf8);
}

// What the window shows now, as an 800 x 600 32-bit picture; null without one.
std::unique_ptr<Surface> ReadPicture(Hwnd hwnd) {
  SDL_Window* sdl = SdlWindowOf(hwnd);
  SDL_Surface* screen = sdl ? SDL_GetWindowSurface(sdl) : nullptr;
  if (!screen) return nullptr;
  // SDL's RGB888 takes four bytes a pixel despite its name, which the row copy below relies on.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGB888, 0);
  if (!rgb) return nullptr;
  std::unique_ptr<Surface> picture = Surface::Create(kPictureWidth, kPictureHeight, Format32());
  int ox = 0, oy = 0;
  GetPictureOrigin(hwnd, &ox, &oy);
  SurfaceDesc d;
  if (picture && picture->Lock(&d) == kDdOk) {
    // Black stays wherever the window does not cover the picture.
    std::memset(d.bits, 0, static_cast<size_t>(d.pitch) * d.height);
    if (SDL_LockSurface(rgb) == 0) {
      for (int32_t y = 0; y < kPictureHeight && y + oy < rgb->h; ++y) {
        // Limits the copy to what the window has: a surface 640 wide with ox 0 fills 640 pixels of
        // each row and leaves 160 black.
        const int32_t w = std::max(0, std::min(kPictureWidth, rgb->w - ox));
        std::memcpy(d.bits + static_cast<size_t>(y) * d.pitch,
                    static_cast<uint8_t*>(rgb->pixels) + static_cast<size_t>(y + oy) * rgb->pitch +
                        static_cast<size_t>(ox) * 4,
                    static_cast<size_t>(w) * 4);
      }
      SDL_UnlockSurface(rgb);
    }
    picture->Unlock();
  }
  // The converted copy is freed here; the surface from SDL_GetWindowSurface belongs to the window
  // and must not be.
  SDL_FreeSurface(rgb);
  return picture;
}

// r is both the source and the target area, so the rest of the window is left untouched.
void Show(Hwnd hwnd, Surface& picture, const Rect& r) {
  SurfaceDesc d;
  if (picture.Lock(&d) != kDdOk) return;
  ShowPicture(hwnd, d, picture.GetPalette(), r, r.left, r.top);
  picture.Unlock();
}

// The window thread's modal loop; *closed when the window's closing ended it.
int RunBox(Hwnd hwnd, const BoxSpec& spec, bool* closed) {
  // A box raised before the window is shown (start-up runs while it is being created) would be
  // drawn where no one sees it, and wait for ever for an answer: it shows the window itself.
  if (SDL_Window* sdl = SdlWindowOf(hwnd); sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN)) {
    SDL_ShowWindow(sdl);
    SDL_RaiseWindow(sdl);
  }
  // Read before anything is drawn: this copy is the background of each redraw and what is restored
  // at the end.
  std::unique_ptr<Surface> saved = ReadPicture(hwnd);
  std::unique_ptr<Surface> shown = Surface::Create(kPictureWidth, kPictureHeight, Format32());
  // -2 tells the caller that no box could be shown, as distinct from the positive button ids.
  if (!saved || !shown) return -2;
  const int count = static_cast<int>(spec.buttons.size());
  // Without buttons there is nothing to choose, and the focus arithmetic below would divide by
  // zero.
  if (count == 0) return spec.close_id;
  int focus = std::clamp(spec.focus, 0, count - 1);
  BoxLayout layout;
  // Each redraw starts from the saved picture, which wipes the former focus frame, and renews
  // layout for the mouse test.
  auto draw = [&] {
    shown->BltFast(0, 0, *saved, Rect{0, 0, kPictureWidth, kPictureHeight}, false);
    layout = DrawBox(*shown, spec, focus);
    Show(hwnd, *shown, layout.box);
  };
  draw();
  // 0 stands for no answer yet, so button ids, escape_id and close_id must not be 0, or choosing
  // them would not end the loop.
  int answer = 0;
  while (answer == 0) {
    SDL_PumpEvents();
    SDL_Event e;
    // Input only: posted messages and calls stay queued for after the box.
    while (answer == 0 && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_MOUSEWHEEL) == 1) {
      const bool closing = e.type == SDL_QUIT ||
                           (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
      if (closing) {
        answer = spec.close_id;
        *closed = true;
        SDL_PushEvent(&e);  // the close goes on after the box
      } else if (e.type == SDL_WINDOWEVENT) {
        // Any other window event may mean the box was uncovered or the window changed, so it is
        // drawn again.
        draw();
      } else if (e.type == SDL_KEYDOWN) {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) {
          answer = spec.buttons[static_cast<size_t>(focus)].id;
        } else if (k == SDLK_ESCAPE) {
          answer = spec.escape_id;
        } else if (k == SDLK_RIGHT || k == SDLK_DOWN ||
                   (k == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT) == 0)) {
          focus = (focus + 1) % count;
          draw();
        } else if (k == SDLK_LEFT || k == SDLK_UP || k == SDLK_TAB) {
          // Tab gets here only with Shift held. Adding count - 1 steps back without going
          // negative: from 0 of 3 buttons the focus goes to 2.
          focus = (focus + count - 1) % count;
          draw();
        }
      } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        // Mouse positions are relative to the window, the button rectangles to the picture, so the
        // picture's origin is taken off first. The press answers, without waiting for the release.
        int ox = 0, oy = 0;
        GetPictureOrigin(hwnd, &ox, &oy);
        const int32_t x = e.button.x - ox, y = e.button.y - oy;
        for (int i = 0; i < layout.count; ++i) {
          const Rect& b = layout.buttons[static_cast<size_t>(i)];
          if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) {
            answer = spec.buttons[static_cast<size_t>(i)].id;
          }
        }
      }
    }
    // The short sleep keeps the polling from using a whole processor core.
    if (answer == 0) SDL_Delay(5);
  }
  Show(hwnd, *saved, layout.box);
  return answer;
}

}  // namespace

BoxSpec MessageBoxSpec(const std::string& caption, const std::string& text, bool ari) {
  BoxSpec spec;
  spec.caption = caption;
  spec.text = text;
  if (ari) {
    spec.buttons = {{kIdAbort, "Abort"}, {kIdRetry, "Retry"}, {kIdIgnore, "Ignore"}};
    // Index 1 is Retry, so Enter retries, Escape ignores and closing the window aborts.
    spec.focus = 1;
    spec.escape_id = kIdIgnore;
    spec.close_id = kIdAbort;
  } else {
    spec.buttons = {{kIdOk, "OK"}};
    spec.escape_id = kIdOk;
    spec.close_id = kIdOk;
  }
  return spec;
}

BoxLayout DrawBox(Surface& picture, const BoxSpec& spec, int focus) {
  const std::vector<std::string> lines = WrapText(spec.text);
  // At most 20 lines are drawn, which keeps the box at 24 + 14 + 360 + 14 + 24 + 12 = 448 pixels,
  // within the 600 of the picture. A single line gives 106.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(lines.size(), 20));
  const int32_t h = kCaptionHeight + 14 + n * kLineHeight + 14 + kButtonHeight + 12;
  BoxLayout l;
  const int32_t x = (kPictureWidth - kBoxWidth) / 2, y = std::max(0, (kPictureHeight - h) / 2);
  l.box = Rect{x, y, x + kBoxWidth, y + h};
  FillRgb(picture, l.box, kBodyColour);
  FillRgb(picture, Rect{x, y, x + kBoxWidth, y + kCaptionHeight}, kCaptionColour);
  Frame(picture, l.box, kEdgeColour, 1);
  l.count = static_cast<int>(spec.buttons.size());
  // Buttons narrow where a row of the usual width would not fit the box.
  const int32_t bw =
      l.count == 0
          ? kButtonWidth
          : std::min(kButtonWidth, (kBoxWidth - 24 - (l.count - 1) * kButtonGap) / l.count);
  const int32_t row = l.box.bottom - 12 - kButtonHeight;
  // Three buttons keep their 96 pixels and span 312, starting 54 in from the box's left edge. Four
  // narrow to (420 - 24 - 36) / 4 = 90 and span 396, leaving 12 at each side.
  const int32_t span = l.count * bw + std::max(0, l.count - 1) * kButtonGap;
  for (int i = 0; i < l.count; ++i) {
    const int32_t bx = x + (kBoxWidth - span) / 2 + i * (bw + kButtonGap);
    l.buttons.push_back(Rect{bx, row, bx + bw, row + kButtonHeight});
    FillRgb(picture, l.buttons.back(), kButtonColour);
    Frame(picture, l.buttons.back(), i == focus ? kFocusColour : kEdgeColour, i == focus ? 2 : 1);
  }
  std::unique_ptr<Dc> dc = Dc::ForSurface(picture);
  // Without a device context the box has no text, but its buttons are drawn and their rectangles
  // still returned, so it can be answered.
  if (!dc) return l;
  Text(*dc, x + 8, y + 4, spec.caption, 0xFFFFFF);
  for (int32_t i = 0; i < n; ++i) {
    Text(*dc, x + 16, y + kCaptionHeight + 14 + i * kLineHeight, lines[static_cast<size_t>(i)], 0);
  }
  for (int i = 0; i < l.count; ++i) {
    const std::string& label = spec.buttons[static_cast<size_t>(i)].label;
    const Rect& b = l.buttons[static_cast<size_t>(i)];
    // A label wider than its button starts at the button's left edge; OK, 16 pixels wide, starts
    // 40 in.
    const int32_t tw = CellsOf(label) * 8;
    Text(*dc, b.left + std::max(0, (bw - tw) / 2), b.top + 4, label, 0);
  }
  return l;
}

BoxLayout DrawBox(Surface& picture, const std::string& caption, const std::string& text, bool ari,
                  int focus) {
  return DrawBox(picture, MessageBoxSpec(caption, text, ari), focus);
}

// Returns the chosen id, or -2 when the box could not be shown or queued. closed may be null, in
// which case a local flag takes its place.
int DrawnBox(Hwnd hwnd, const BoxSpec& spec, bool* closed) {
  bool closed_here = false;
  if (!closed) closed = &closed_here;
  *closed = false;
  // The window thread must not queue the box and wait: it would be waiting for a call that only it
  // can run.
  if (IsWindowThread()) return IsWindow(hwnd) ? RunBox(hwnd, spec, closed) : -2;
  struct State {
    Event done{false};
    // What a box dropped at the window's end gives.
    std::atomic<int> answer{0};
    // Starts true, so a call dropped without running counts as closed; one that runs overwrites
    // it.
    std::atomic<bool> closed{true};
  };
  // The call's end, run or dropped unrun when the window goes, wakes the caller.
  struct Signal {
    // The signal shares the state, while the caller keeps its own reference to read the answer
    // after the signal is gone.
    std::shared_ptr<State> state;
    ~Signal() { state->done.Set(); }
  };
  auto state = std::make_shared<State>();
  state->answer = spec.close_id;
  auto signal = std::make_shared<Signal>();
  signal->state = state;
  const bool queued = PostWindowCall(hwnd, [signal, hwnd, spec] {
    bool interrupted = false;
    signal->state->answer = RunBox(hwnd, spec, &interrupted);
    signal->state->closed = interrupted;
  });
  if (!queued) return -2;
  // The queued call must hold the last reference. If the caller kept its own, the destructor would
  // not run and the wait below would not end.
  signal.reset();
  state->done.Wait(kInfinite);
  *closed = state->closed.load();
  return state->answer.load();
}

int DrawnBox(Hwnd hwnd, const std::string& caption, const std::string& text, bool ari) {
  return DrawnBox(hwnd, MessageBoxSpec(caption, text, ari));
}

}  // namespace pf
