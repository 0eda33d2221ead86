// A fixed sprite scene on the real display, for the golden-image test: every draw kind, colour
// keys, masks, blends, a tint, clips, an animation, the motions, buttons and animated pictures,
// composed into one 800x600 sprite per frame and presented. Frames are captured by the platform
// (VELL02_CAPTURE), so the program itself only draws.
//
// With "room", sprites move over the room through the screen manager's dirty-rectangle protocol
// instead, then stop; the last frame is a full composition of the same picture, so a trail
// left by the protocol shows as a difference between the last two frames.
//
// With "text GAME", the message window types text on the demo game's pictures and settings.
//
// With "battle GAME", the battle map view on the demo game's pictures (GAME/bin as the current
// directory, nothing written there) opens, moves its markers and stands still.
//
// With "item GAME", the item board's picture as the board words leave it on the demo game's
// pictures: a counter's goods, one slot's details and the gold, put on the screen whole.
//
// Usage: vell02-scene [window|full] [room | text GAME | battle GAME | item GAME]
//        (default: full screen only on an 800-wide desktop)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/myrandom.h"
#include "engine/uuanimpic.h"
#include "engine/uubutton.h"
#include "engine/uuddraw.h"
#include "engine/uuini.h"
#include "engine/uulimitlist.h"
#include "engine/uusprite.h"
#include "game/frmbtview.h"
#include "game/frmitem01.h"
#include "game/frmroom.h"
#include "game/itemtable.h"
#include "platform/pf_errorbox.h"
#include "platform/pf_system.h"
#include "platform/pf_window.h"
#include "screens/frmmenubar.h"
#include "screens/frmmes01.h"
#include "screens/frmuiimage.h"
#include "script/myparameter.h"
#include "tests/bmp_file.h"
#include "tests/unit/temp_folder.h"

namespace {

constexpr int32_t kFrames = 36;
constexpr uint32_t kSeed = 20240601;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kMagenta = 0xFF00FF;

using testbmp::BmpFile;

uint32_t Rgb(int32_t r, int32_t g, int32_t b) {
  auto c = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Squared distance from the middle of a 64 x 64 picture.
int32_t Dist2(int32_t x, int32_t y) {
  return (x - 32) * (x - 32) + (y - 32) * (y - 32);
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

void WritePictures() {
  // A shaded ball, and its mask: black where the ball shows, a soft grey rim, white around.
  Write("ball.bmp", BmpFile(64, 64, [](int32_t x, int32_t y) {
          const int32_t d2 = (x - 24) * (x - 24) + (y - 22) * (y - 22);
          return Rgb(255 - d2 / 8, 60 + x * 2, 40 + y);
        }));
  Write("ball_mask.bmp", BmpFile(64, 64, [](int32_t x, int32_t y) {
          const int32_t d2 = Dist2(x, y);
          const int32_t grey = d2 < 24 * 24 ? 0 : d2 >= 31 * 31 ? 255 : (d2 - 576) * 255 / 385;
          return Rgb(grey, grey, grey);
        }));
  // A yellow diamond on the green key.
  Write("diamond.bmp", BmpFile(48, 48, [](int32_t x, int32_t y) {
          const int32_t d = std::abs(x - 24) + std::abs(y - 24);
          return d < 14 ? Rgb(255, 220, 40) : d < 20 ? Rgb(230, 120, 20) : kGreen;
        }));
  // Three animation frames on the magenta key: one, two and three squares.
  const uint32_t tones[] = {Rgb(240, 70, 70), Rgb(70, 230, 90), Rgb(80, 140, 255)};
  for (int32_t f = 0; f < 3; ++f) {
    Write("count" + std::to_string(f) + ".bmp", BmpFile(40, 40, [f, &tones](int32_t x, int32_t y) {
            const int32_t cell = x / 13;
            const bool on = cell <= f && x % 13 >= 2 && y >= 13 && y < 27;
            return on ? tones[f] : kMagenta;
          }));
  }
  // A colour field for the blends: red to blue across, green growing downwards.
  Write("field.bmp", BmpFile(96, 64, [](int32_t x, int32_t y) {
          return Rgb(x * 255 / 95, y * 200 / 63, 255 - x * 255 / 95);
        }));
  // A gauge with a tick every 20 pixels.
  Write("gauge.bmp", BmpFile(200, 16, [](int32_t x, int32_t y) {
          if (x % 20 == 0 || y == 0 || y == 15) return Rgb(250, 250, 250);
          return Rgb(x * 255 / 199, 220 - x, 40);
        }));
  // Button faces: normal, highlighted, pressed.
  const uint32_t faces[] = {Rgb(50, 80, 130), Rgb(70, 130, 200), Rgb(200, 130, 50)};
  for (int32_t s = 0; s < 3; ++s) {
    Write("button" + std::to_string(s) + ".bmp",
          BmpFile(120, 32, [s, &faces](int32_t x, int32_t y) {
            const bool edge = x < 2 || y < 2 || x >= 118 || y >= 30;
            return edge ? (s == 1 ? Rgb(255, 255, 255) : Rgb(20, 20, 30)) : faces[s];
          }));
  }
  // A white arrow with a black outline on the green key.
  Write("arrow.bmp", BmpFile(24, 24, [](int32_t x, int32_t y) {
          const int32_t rim = std::min({x, y - x, 2 * (22 - y) - x});
          return rim < 0 ? kGreen : rim < 2 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
        }));
}

// Counts the set-up steps that failed, each reported.
struct Checked {
  int failures = 0;

  void Check(int result, const char* what) {
    if (result == 0) return;
    std::fprintf(stderr, "vell02-scene: %s failed (%d)\n", what, result);
    ++failures;
  }
};

// Every picture the scene shows, with its settings and motion.
struct Scene : Checked {
  uusprite screen;  // the 800 x 600 composition
  uusprite orbiter, keyed, counter, alpha, additive, flicker, tinted, bright, panel, clipped;
  uusprite gauge, cursor;
  uulimitlist<uubutton> buttons;
  uulist<uuanimpic> pics;

  void Load() {
    Check(screen.AddBlankFrame(800, 600), "screen frame");

    Check(orbiter.AddFrameAndMask("ball.bmp", "ball_mask.bmp"), "ball");
    orbiter.center = 1;
    orbiter.MoveCircle(620, 140, 120, 70, kFrames);

    Check(keyed.AddFrameKeyed("diamond.bmp", kGreen), "diamond");
    keyed.MoveLinear(20, 230, 720, 250, kFrames - 1);

    for (const char* f : {"count0.bmp", "count1.bmp", "count2.bmp"}) Check(counter.AddFrame(f), f);
    counter.SetColorKey(kMagenta);
    const int32_t steps[][5] = {{0, 3, 1, 0, 0}, {1, 3, 1, 0, 0}, {2, 3, 2, 0, 0}};
    counter.SetAnimation(steps, 3);
    counter.MoveEaseInOut(20, 300, 720, 300, kFrames - 1);

    // The blends over the checkerboard: half alpha, plain addition, and a flickering addition
    // that sways about at random.
    for (uusprite* s : {&alpha, &additive, &flicker}) {
      Check(s->AddFrame("field.bmp"), "field");
      s->blend = 1;
    }
    alpha.blend_mode = 8;
    alpha.blend_param = 50;
    alpha.SetPosition(30, 30);
    additive.blend_mode = 0;
    additive.MoveLinear(150, 20, 150, 90, kFrames - 1);
    flicker.blend_mode = 3;
    flicker.blend_param = 60;
    flicker.blend_param2 = 100;
    flicker.MoveRandom(270, 20, 360, 80, 12, 6, 6, 10);

    Check(tinted.AddFrame("field.bmp"), "field");
    tinted.motion = uusprite::kBounce;
    tinted.bounce.Set(30, 380, 30, 470, kFrames);

    Check(bright.AddFrameAndMask("ball.bmp", "ball_mask.bmp"), "ball");
    bright.motion = uusprite::kShake;
    bright.shake.Set(180, 400, 24, 8, kFrames);

    // A panel whose frame holds a clip: the masked ball crosses it and is cut at the clip.
    Check(panel.AddBlankFrame(220, 120), "panel frame");
    const uurect inner{20, 20, 200, 100};
    panel.SetClip(&inner);
    panel.SetPosition(300, 420);
    Check(clipped.AddFrameFrom(&orbiter, 0), "shared ball");
    clipped.MoveLinear(-10, 0, 160, 40, kFrames - 1);

    Check(gauge.AddFrame("gauge.bmp"), "gauge");

    for (int32_t i = 0; i < 4; ++i) {
      uubutton* b = buttons.AddNewButton();
      for (const char* f : {"button0.bmp", "button1.bmp", "button2.bmp"}) {
        Check(b->sprite.AddFrame(f), f);
      }
      b->sprite.SetPosition(560, 380 + 48 * i);
    }
    buttons.SetLimit(3);  // the fourth button is never drawn nor hit

    // Animated pictures: one on every draw, one for twenty draws, one switched off.
    const int32_t at[][4] = {{700, 550, 2, -1}, {744, 550, 0, 20}, {656, 550, 1, -1}};
    for (const auto& a : at) {
      uusprite* s = pics.AddNewAnimPic();
      for (const char* f : {"count0.bmp", "count1.bmp", "count2.bmp"}) Check(s->AddFrame(f), f);
      s->SetColorKey(kMagenta);
      s->SetPosition(a[0], a[1]);
      uuanimpic* record = pics.Last();
      record->frame = a[2];
      record->repeat = a[3];
    }
    pics.Last()->done = 1;

    // Drawn straight onto the screen, cut to the lower right.
    Check(cursor.AddFrameKeyed("arrow.bmp", kGreen), "arrow");
    const uurect corner{500, 360, 800, 600};
    cursor.SetClip(&corner);
    cursor.MoveLinear(494, 372, 700, 500, kFrames - 1);
  }

  void Background() {
    for (int32_t y = 0; y < 600; y += 50) {
      for (int32_t x = 0; x < 800; x += 50) {
        screen.FillRect(x, y, 50, 50, (x + y) / 50 % 2 ? Rgb(30, 42, 58) : Rgb(40, 56, 76));
      }
    }
  }

  void DrawFrame(int32_t n) {
    Background();
    for (uusprite* s : {&orbiter, &keyed, &counter, &alpha, &additive, &flicker}) {
      s->DrawAuto(&screen);
    }
    tinted.DrawTint(&screen, 0x0000FF, 40);  // red, in the tint's blue-green-red order
    bright.DrawMaskedBright(&screen, 20 + 2 * n);

    panel.Fill(Rgb(60, 60, 60));
    panel.FillRect(20, 20, 180, 80, Rgb(110, 110, 110));
    clipped.DrawMaskedClipped(&panel);
    panel.Draw(&screen);

    gauge.DrawPart(&screen, uurect{0, 0, n * 200 / kFrames, 16}, uupoint{300, 560});

    // The button under the arrow's next position lights up, pressed every other four frames.
    const uurect arrow = cursor.GetMotionRect();
    const int32_t hover = buttons.HitTestButtons(uupoint{arrow.left, arrow.top});
    for (int32_t i = 0; i < buttons.Count(); ++i) {
      buttons.ElementAt(i)->state = i != hover ? 0 : n / 4 % 2 ? 2 : 1;
    }
    buttons.DrawAllButtons(&screen);
    for (uuanimpic* a = pics.Top(); a; a = pics.Next()) a->Draw(&screen);

    screen.DrawToScreen();
    cursor.DrawToScreen();
    g_uuddraw.Present();
  }
};

// The room's pictures, in imgfrm/ beside the current directory bin/: a gridded base, the fixed
// items and the default bed as masked ovals, and the menu bar.
void WriteRoomPictures() {
  std::filesystem::create_directories("../imgfrm");
  Write("../imgfrm/mainbg.bmp", BmpFile(800, 600, [](int32_t x, int32_t y) {
          if (x % 50 == 0 || y % 50 == 0) return Rgb(90, 90, 110);
          return y < 394 ? Rgb(200, 205, 215) : Rgb(140, 100, 64);
        }));
  const struct {
    const char* name;
    int32_t w, h;
    uint32_t colour;
  } items[] = {{"rm1kg1", 70, 100, Rgb(210, 60, 130)}, {"rm1kg2", 70, 100, Rgb(60, 130, 210)},
               {"rm1kg3", 70, 100, Rgb(130, 210, 60)}, {"rm1kg4", 70, 100, Rgb(210, 160, 30)},
               {"rm1kg5", 70, 100, Rgb(30, 160, 160)}, {"rm1bd00", 280, 180, Rgb(240, 200, 160)}};
  for (const auto& it : items) {
    auto oval = [&it](int32_t x, int32_t y) {
      const int64_t dx = 2 * x + 1 - it.w, dy = 2 * y + 1 - it.h;
      return dx * dx * it.h * it.h + dy * dy * it.w * it.w <= int64_t{it.w} * it.w * it.h * it.h;
    };
    const uint32_t c = it.colour;
    Write(std::string("../imgfrm/") + it.name + ".bmp",
          BmpFile(it.w, it.h, [&](int32_t x, int32_t y) { return oval(x, y) ? c : kGreen; }));
    Write(std::string("../imgfrm/") + it.name + "m.bmp",
          BmpFile(it.w, it.h, [&](int32_t x, int32_t y) { return oval(x, y) ? 0u : 0xFFFFFFu; }));
  }
  for (const char* bar : {"../imgfrm/frmbar1.bmp", "../imgfrm/frmbar2.bmp"}) {
    Write(bar, BmpFile(800, 20, [](int32_t, int32_t) { return Rgb(48, 56, 72); }));
  }
}

// Screens over the room, each frame in the manager's order: last frame's rectangles, the opaque
// panel cut out, the restore, the draws with their new rectangles, the presentation.
struct RoomScene : Checked {
  static constexpr int32_t kMoving = 24;
  static constexpr int32_t kFrames = kMoving + 8;
  uusprite ball, diamond, field, panel, under;

  void Load() {
    Check(g_frmroom.Load(), "room");
    Check(g_frmmenubar.Load(), "screen manager");
    Check(ball.AddFrameAndMask("ball.bmp", "ball_mask.bmp"), "ball");
    ball.MoveEaseInOut(60, 300, 600, 420, kMoving);
    Check(diamond.AddFrameKeyed("diamond.bmp", kGreen), "diamond");
    diamond.MoveLinear(700, 40, 90, 330, kMoving);
    Check(field.AddFrame("field.bmp"), "field");
    field.MoveLinear(-60, 500, 760, 540, kMoving);
    // An opaque panel with a sprite passing underneath: the panel cuts its area out of the
    // table and paints it whole.
    Check(panel.AddFrame("gauge.bmp"), "gauge");
    panel.SetPosition(300, 250);
    Check(under.AddFrameKeyed("diamond.bmp", kGreen), "diamond");
    under.MoveLinear(250, 230, 480, 250, kMoving);
  }

  void Frame() {
    frmmenubar& m = g_frmmenubar;
    uusprite* back = m.GetBackBuffer();
    m.BeginFrame();
    for (uusprite* s : {&under, &ball, &diamond, &field, &panel}) {
      m.InsertRectToTable(s->GetDirtyRect());
    }
    m.CutRectFromTable(panel.GetRect());
    m.RestoreBackground();
    for (uusprite* s : {&under, &panel, &ball, &diamond, &field}) {
      s->DrawAuto(back);
      m.InsertRectToTable(s->drawn);
    }
    m.Present();
    g_uuddraw.Present();
  }

  // The same picture drawn whole: the room, then every sprite where it stopped.
  void Reference() {
    uusprite whole;
    Check(whole.AddBlankFrame(800, 600), "reference frame");
    g_frmroom.GetPicture()->Draw(&whole);
    for (uusprite* s : {&under, &panel, &ball, &diamond, &field}) s->DrawAuto(&whole);
    whole.DrawToScreen();
    g_uuddraw.Present();
  }
};

int RunRoom() {
  TempFolder folder;
  std::filesystem::create_directories(folder.root() / "bin");
  CurrentDirectoryGuard here(folder.root() / "bin");
  WritePictures();
  WriteRoomPictures();
  RoomScene scene;
  scene.Load();
  if (scene.failures) return 5;
  for (int32_t n = 1; n <= RoomScene::kFrames; ++n) scene.Frame();
  scene.Reference();
  g_frmmenubar.Release();
  g_frmroom.Release();
  std::printf("vell02-scene: %d room frames\n", RoomScene::kFrames + 1);
  return scene.failures ? 5 : 0;
}

// The message window on the demo game's pictures and settings, typed the way the frame loop types
// it, each frame through the screen manager's passes: the plain window after a scroll,
// mid-typing, with a hanging mark and a heart; the battle window with its cursor; the crystal
// window at its target.
struct TextScene : Checked {
  int32_t frames = 0;

  // Big5 text, "|" a newline, as segments.
  // "|" stands for a newline.
  static void Queue(const char* text) {
    std::string marked;
    for (const char* p = text; *p; ++p) {
      if (static_cast<uint8_t>(*p) > 0x80 && p[1]) {
        marked.append(p++, 2);
      } else {
        marked += *p == '|' ? std::string("@n") : std::string(1, *p);
      }
    }
    g_frmmes01.AddText(marked.c_str());
  }

  void Load() {
    ReadIniSettings();
    Check(g_frmuiimage.Load(), "shared pictures");
    Check(g_frmroom.Load(), "room");
    Check(g_frmmenubar.Load(), "screen manager");
    Check(g_frmmes01.Load(), "message window");
  }

  // One frame as the frame loop runs it for the message window.
  void Frame() {
    frmmenubar& m = g_frmmenubar;
    g_frmmes01.Step();
    m.BeginFrame();
    const int state = g_frmmes01.GetState();
    if (state != 0) g_frmmes01.AddOldRects();
    if (state != 0 && state != 3) g_frmmes01.CutOpaqueArea();
    m.RestoreBackground();
    if (g_frmmes01.GetState() != 0) {
      g_frmmes01.Update();
      g_frmmes01.AddNewRects();
    }
    m.Present();
    g_uuddraw.Present();
    ++frames;
  }

  void Until(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) Frame();
  }

  void Run() {
    frmmes01& mes = g_frmmes01;
    mes.SetStyle(frmmes01::kPlain);
    mes.SetWindowBlend(0);
    mes.Open();
    // Five lines at once; a sixth scrolls the first away and is typed a segment a frame.
    Queue(
        "1 \xc5w\xaa\xef\xa8\xd3\xa8\xec\xbe\xc7\xb6\xe9\xa1I\xa4\xb5\xa4\xd1\xa4\xd1\xae\xf0"
        "\xab\xdc\xa6n\xa1"
        "C|"  // 1 歡迎來到學園！今天天氣很好。
        "2 Typing at 14 pixels a byte.|"
        "\xa7\xda\xad\xcc\xa4@\xb0_\xa5h\xb9\xcf\xae\xd1\xc0]\xac\xdd\xae\xd1\xa7"
        "a\xa4\xb5"
        "\xa4\xd1\xab\xdc\xa6n\xa1"
        "A|"  // 我們一起去圖書館看書吧今天很好，
        "4 \xa7"
        "A\xa6n \xa1\xf0 heart|"  // 4 你好 ♥ heart
        "5 \xb2\xc4\xa4\xad\xa6\xe6\xa4\xe5\xa6r\xa1"
        "C");  // 5 第五行文字。
    mes.ShowAll();
    Queue("|6 \xb1\xb2\xb0\xca\xab\xe1\xc4~\xc4\xf2\xa5\xb4\xa6r\xa4\xa4\xa1K\xa1K\xa7\xb9");
    for (int i = 0; i < 9; ++i) Frame();  // 6 捲動後繼續打字中……完, partly typed
    std::printf("vell02-scene: plain at frame %d\n", frames);

    mes.ShowAll();
    mes.Close();
    Until([&] { return mes.GetState() == 0; });
    mes.SetStyle(frmmes01::kBattle);
    mes.SetWindowBlend(1);
    mes.Open();
    Queue(
        "\xbe\xd4\xb0\xab\xb6}\xa9l\xa1I\xbc\xc4\xa4H\xa5X\xb2{\xa4"
        "F\xa1"
        "C|"  // 戰鬥開始！敵人出現了。
        "Enemy HP 120 / 120");
    mes.ShowAll();
    Until([&] { return mes.GetState() == 1 && mes.GetAlpha() >= 50; });
    mes.SetWaitCursor(1);
    for (int i = 0; i < 3; ++i) Frame();
    std::printf("vell02-scene: battle at frame %d\n", frames);

    mes.SetWaitCursor(0);
    mes.Close();
    Until([&] { return mes.GetState() == 0; });
    mes.SetStyle(frmmes01::kCrystal);
    mes.Open();
    mes.SetCrystalTarget(70);
    Queue(
        "\xa4\xf4\xb4\xb9\xa4\xa7\xb5\xa1\xa1"
        "A\xa5"
        "b\xb3z\xa9\xfa\xaa\xba\xa4\xe5\xa6r"
        "\xa1"
        "C");  // 水晶之窗，半透明的文字。
    mes.ShowAll();
    Until([&] { return mes.GetState() == 1; });
    mes.SetWaitCursor(1);
    for (int i = 0; i < 2; ++i) Frame();
    std::printf("vell02-scene: crystal at frame %d\n", frames);

    // The error box over that picture, its focus on Retry.
    uusprite* back = g_frmmenubar.GetBackBuffer();
    pf::Surface* picture = back->CurrentFrame() ? back->CurrentFrame()->GetSurface() : nullptr;
    const pf::Rect whole{0, 0, 800, 600};
    std::unique_ptr<pf::Surface> kept;
    if (picture) {
      kept = pf::Surface::Create(800, 600, picture->GetDesc().format);
      if (kept) {
        kept->SetPalette(picture->GetPalette());
        kept->BltFast(0, 0, *picture, whole, false);
      }
      pf::DrawBox(
          *picture,
          "\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc",  // エラー
          "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\x8c\xe8\xa6\x8b"
          "\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x89\xe3\x81\xaa\xe3\x81\x84"  // ファイルが見つからない
          "..\\imgfrm\\frmmes9.bmp\n\xe5\x9c\x96\xe7\x89\x87 (3)",  // 圖片
          true, 1);
    }
    g_frmmenubar.PresentAll();
    g_uuddraw.Present();
    ++frames;
    std::printf("vell02-scene: error box at frame %d\n", frames);

    // The disc prompt over the same picture: two buttons, a Big5 label, the focus on OK.
    if (picture && kept) {
      picture->BltFast(0, 0, *kept, whole, false);
      pf::BoxSpec disc;
      disc.caption = "Quillmere";
      disc.text =
          "\xe8\xab\x8b\xe6\x8f\x92\xe5\x85\xa5\xe7\xac\xac\xef\xbc\x92\xe7\x89\x87";  // 請插入第２片
      disc.buttons = {{1, "OK"}, {3, "\xe5\x8f\x96\xe6\xb6\x88"}};                     // 取消
      pf::DrawBox(*picture, disc, 0);
    }
    g_frmmenubar.PresentAll();
    g_uuddraw.Present();
    ++frames;
    std::printf("vell02-scene: disc prompt at frame %d\n", frames);
  }

  void Release() {
    g_frmmes01.Release();
    g_frmmenubar.Release();
    g_frmroom.Release();
    g_frmuiimage.Release();
  }
};

int RunText(const char* game_dir) {
  CurrentDirectoryGuard here(std::filesystem::path(game_dir) / "bin");
  TextScene scene;
  scene.Load();
  if (scene.failures) return 5;
  scene.Run();
  scene.Release();
  std::printf("vell02-scene: %d text frames\n", scene.frames);
  return 0;
}

// The battle view through the screen manager's protocol over "bg01": the map slides in, the
// enemy marker blinks in and moves, the unit markers open and one moves.
constexpr int32_t kBattleFrames = 48;

int RunBattle(const char* game) {
  CurrentDirectoryGuard here(std::filesystem::path(game) / "bin");
  PATHLIBREAD_SET = 0;
  SeedRandom(kSeed);
  Checked c;
  c.Check(g_frmuiimage.Load(), "shared pictures");
  c.Check(g_frmroom.Load(), "room");
  c.Check(g_frmmenubar.Load(), "screen manager");
  c.Check(g_frmmenubar.SetScreenMode(2), "screen mode 2");
  frmbtview view;
  c.Check(view.Create(), "battle view");
  if (c.failures) return 5;
  view.SetPosition(uupoint{19, 89});
  view.SetMorvoNumber(5);
  c.Check(view.SetMap(7), "map 7");
  view.Open();
  view.OpenMorvoMaker(uupoint{90, 330}, 0);
  const uupoint units[] = {{560, 360}, {660, 200}, {600, 90}};
  for (int32_t n = 0; n < 3; ++n) view.OpenOruMaker(n, units[n]);
  frmmenubar& m = g_frmmenubar;
  for (int32_t n = 1; n <= kBattleFrames; ++n) {
    if (n == 24) {
      view.MoveMorvoMaker(uupoint{170, 300}, 12, 0);
      view.MoveOruMaker(1, uupoint{690, 240}, 12);
    }
    m.BeginFrame();
    view.AddOldRects(&m);
    m.RestoreBackground();
    view.Update(m.GetBackBuffer());
    view.AddNewRects(&m);
    m.Present();
    g_uuddraw.Present();
  }
  view.Release();
  g_frmmenubar.Release();
  g_frmroom.Release();
  g_frmuiimage.Release();
  std::printf("vell02-scene: %d battle frames\n", kBattleFrames);
  return c.failures ? 5 : 0;
}

// Twelve goods on the first page: slot 4 hovered, its price with two marks and three effects,
// one of them negative; the gold with two marks.
int RunItem(const char* game) {
  CurrentDirectoryGuard here(std::filesystem::path(game) / "bin");
  PATHLIBREAD_SET = 0;
  Checked c;
  c.Check(g_frmuiimage.Load(), "shared pictures");
  c.Check(g_frmitem01.Load(), "item board");
  c.Check(g_myparameter.LoadBuiltins(), "variables");
  if (c.failures) return 5;
  itemboardlist.Clear();
  for (int32_t i = 0; i < 12; ++i) {
    itemboardlist.Append({7 * i + 3, i + 1, 100 * i, 1 + i % 9, i, 0, 0, 0, 0, 0, 0});
  }
  itemboardlist.At(4)->values = {40, 5, 1234567, 3, -15, 7, 0, 9, 250, 2, 9};
  frmitem01& board = g_frmitem01;
  board.SetSource(1);
  c.Check(board.LoadBoard(6), "board 6");
  board.SetPage(0);
  board.FillPage();
  board.DrawSlots();
  board.SetHoveredSlot(4);
  board.DrawDetail(40);
  g_myparameter.Find("gold");
  g_myparameter.SetInt(12345678, 0);
  board.FlashGold();
  uusprite* picture = board.Board();
  picture->SetPosition(160, 50);
  picture->SelectFrame(0);
  picture->DrawToScreen();
  g_uuddraw.Present();
  board.Release();
  itemboardlist.Clear();
  g_frmuiimage.Release();
  std::printf("vell02-scene: 1 item board frame\n");
  return c.failures ? 5 : 0;
}

// The game folder after "item", or null.
const char* ItemGame(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "item") == 0) return argv[i + 1];
  }
  return nullptr;
}

// The game folder after "battle", or null.
const char* BattleGame(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "battle") == 0) return argv[i + 1];
  }
  return nullptr;
}

int FullScreen(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "full") == 0) return 1;
  if (argc > 1 && std::strcmp(argv[1], "window") == 0) return 0;
  return pf::GetDesktop().width == 800 ? 1 : 0;
}

// The game folder after "text", or null.
const char* TextGame(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "text") == 0) return argv[i + 1];
  }
  return nullptr;
}

bool RoomMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "room") == 0) return true;
  }
  return false;
}

int Run(int full_screen) {
  TempFolder folder;
  CurrentDirectoryGuard here(folder.root());
  WritePictures();
  SeedRandom(kSeed);
  Scene scene;
  scene.Load();
  if (scene.failures) return 5;
  for (int32_t n = 1; n <= kFrames; ++n) scene.DrawFrame(n);
  std::printf("vell02-scene: %d frames %s\n", kFrames, full_screen ? "full screen" : "in a window");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  EVENTBMP = 0;
  if (!pf::Init()) {
    std::fprintf(stderr, "vell02-scene: no platform\n");
    return 2;
  }
  const int full_screen = FullScreen(argc, argv);
  int status = 3;
  pf::Hwnd hwnd =
      pf::CreateMainWindow("vell02-scene", pf::DefWindowProc, pf::kWsPopupWindow, 0, 0, 800, 600);
  if (!hwnd) {
    std::fprintf(stderr, "vell02-scene: no window\n");
  } else if (g_uuddraw.Init(hwnd, full_screen) != 0) {
    std::fprintf(stderr, "vell02-scene: no display\n");
    status = 4;
  } else if (uubmp02_global_init() != 0) {
    std::fprintf(stderr, "vell02-scene: no work buffer\n");
    status = 4;
  } else {
    const char* text_game = TextGame(argc, argv);
    const char* battle = BattleGame(argc, argv);
    const char* item = ItemGame(argc, argv);
    status = text_game              ? RunText(text_game)
             : battle               ? RunBattle(battle)
             : item                 ? RunItem(item)
             : RoomMode(argc, argv) ? RunRoom()
                                    : Run(full_screen);
    uubmp02_global_release();
  }
  g_uuddraw.Release();
  if (hwnd) pf::DestroyWindow(hwnd);
  pf::Shutdown();
  return status;
}
