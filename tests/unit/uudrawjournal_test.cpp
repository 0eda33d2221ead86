// The draw journal on its own, with an apply that records what it is asked to draw: a frame
// draws only where its image can differ from the last frame's.
#include "engine/uudrawjournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pf_surface.h"

namespace {

std::vector<uurect> g_drawn;

void Record(const uudrawop& op) {
  g_drawn.push_back(op.Dest());
}

struct Surfaces {
  std::unique_ptr<pf::Surface> target = pf::Surface::Create(800, 600, pf::Format32());
  std::unique_ptr<pf::Surface> background = pf::Surface::Create(800, 600, pf::Format32());
  std::unique_ptr<pf::Surface> sprite = pf::Surface::Create(90, 90, pf::Format32());
  std::unique_ptr<pf::Surface> window = pf::Surface::Create(600, 200, pf::Format32());
  std::unique_ptr<pf::Surface> text = pf::Surface::Create(600, 200, pf::Format32());
  std::unique_ptr<pf::Surface> text_mask = pf::Surface::Create(600, 200, pf::Format32());
  std::unique_ptr<pf::Surface> cursor = pf::Surface::Create(16, 16, pf::Format32());
  std::unique_ptr<pf::Surface> glow = pf::Surface::Create(50, 50, pf::Format32());
};

// A draw of the whole of src (or of the part at s when given) at (x, y).
uudrawop Op(pf::Surface* dst, pf::Surface* src, int32_t kind, int32_t x, int32_t y, int32_t w,
            int32_t h, int32_t sx = 0, int32_t sy = 0) {
  uudrawop op;
  op.kind = kind;
  op.dst = dst;
  op.src = src;
  op.src_stamp = src->LastChange();
  op.keyed = kind == uudrawop::kCopy && src->GetDesc().width < 800 ? 1 : 0;
  op.dx = x, op.dy = y, op.sx = sx, op.sy = sy, op.w = w, op.h = h;
  return op;
}

// The screen each frame: the background restored under a keyed sprite and around a keyed
// window whose inner area it paints whole, then the sprite, the window, its masked text, its
// keyed cursor; optionally an additive glow over pixels that nothing restores.
struct Scene {
  int32_t sprite_x = 100;
  bool painted = true;
  bool glow = false;

  void Frame(uudrawjournal& j, Surfaces& s) const {
    pf::Surface* t = s.target.get();
    j.BeginFrame(t);
    const auto restore = [&](const uurect& r) {
      j.Submit(Op(t, s.background.get(), uudrawop::kCopy, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, r.left, r.top));
    };
    restore({0, 0, 800, 200});
    for (const uurect& r : {uurect{100, 300, 700, 310}, uurect{100, 490, 700, 500},
                            uurect{100, 310, 110, 490}, uurect{690, 310, 700, 490}}) {
      restore(r);
    }
    if (painted) j.AddPainted({110, 310, 690, 490});
    j.Submit(Op(t, s.sprite.get(), uudrawop::kCopy, sprite_x, 50, 90, 90));
    j.Submit(Op(t, s.window.get(), uudrawop::kCopy, 100, 300, 600, 200));
    uudrawop text = Op(t, s.text.get(), uudrawop::kMasked, 100, 300, 600, 200);
    text.mask = s.text_mask.get();
    text.mask_stamp = text.mask->LastChange();
    j.Submit(text);
    j.Submit(Op(t, s.cursor.get(), uudrawop::kCopy, 600, 450, 16, 16));
    if (glow) {
      uudrawop g = Op(t, s.glow.get(), uudrawop::kEffect, 700, 520, 50, 50);
      j.Submit(g);
    }
    j.EndFrame();
  }
};

uurect Bounds(const std::vector<uurect>& rects) {
  uurect b{800, 600, 0, 0};
  for (const uurect& r : rects) {
    b = uurect{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
               std::max(b.bottom, r.bottom)};
  }
  return rects.empty() ? uurect{} : b;
}

// The pixels the rectangles cover together.
int64_t Area(const std::vector<uurect>& rects) {
  std::vector<bool> covered(800 * 600);
  for (const uurect& r : rects) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      for (int32_t x = r.left; x < r.right; ++x) covered[static_cast<size_t>(y) * 800 + x] = true;
    }
  }
  return std::count(covered.begin(), covered.end(), true);
}

TEST(DrawJournal, AFrameDrawsOnlyWhereItsImageCanDiffer) {
  const struct {
    const char* what;
    bool glow, painted;                             // for the settling frames
    std::function<void(Scene&, Surfaces&)> change;  // after them
    uurect drawn;                                   // the bounds of what the frame draws
    int64_t area;                                   // and the pixels it covers
    int64_t after = 0;  // the pixels the same frame once more covers: what builds up
  } cases[] = {
      {"nothing changes", false, true, [](Scene&, Surfaces&) {}, uurect{}, 0},
      {"the cursor's picture changes", false, true,
       [](Scene&, Surfaces& s) { s.cursor->Fill(nullptr, 0x123456); }, uurect{600, 450, 616, 466},
       16 * 16},
      {"the sprite moves a pixel right", false, true, [](Scene& c, Surfaces&) { c.sprite_x = 101; },
       uurect{100, 50, 191, 140}, 91 * 90},
      // Drawn each frame over what it drew itself: it would build up, so it is drawn each time.
      {"an additive glow over pixels that nothing restores", true, true, [](Scene&, Surfaces&) {},
       uurect{700, 520, 750, 570}, 50 * 50, 50 * 50},
      // The window's inner area is then not known to be painted whole: its keyed draw and the
      // text blended over it could show what was under them.
      {"the window's inner area not painted whole", false, false, [](Scene&, Surfaces&) {},
       uurect{110, 310, 690, 490}, 580 * 180, 580 * 180},
      // After still frames, the same draws as theirs can still give another image.
      {"the window's inner area no longer painted whole after still frames", false, true,
       [](Scene& c, Surfaces&) { c.painted = false; }, uurect{110, 310, 690, 490}, 580 * 180,
       580 * 180},
      {"a glow starts after still frames", false, true, [](Scene& c, Surfaces&) { c.glow = true; },
       uurect{700, 520, 750, 570}, 50 * 50, 50 * 50},
  };
  for (const auto& c : cases) {
    Surfaces s;
    uudrawjournal j(&Record);
    Scene scene;
    scene.glow = c.glow;
    scene.painted = c.painted;
    for (int i = 0; i < 3; ++i) scene.Frame(j, s);
    c.change(scene, s);
    g_drawn.clear();
    scene.Frame(j, s);
    const uurect b = Bounds(g_drawn);
    EXPECT_TRUE(b.left == c.drawn.left && b.top == c.drawn.top && b.right == c.drawn.right &&
                b.bottom == c.drawn.bottom)
        << c.what << ": drew within " << b.left << "," << b.top << " to " << b.right << ","
        << b.bottom;
    EXPECT_EQ(Area(g_drawn), c.area) << c.what;
    EXPECT_EQ(j.WasStill(), c.area == 0 ? 1 : 0) << c.what;
    // The same frame once more is still unless something of it builds up.
    g_drawn.clear();
    scene.Frame(j, s);
    EXPECT_EQ(Area(g_drawn), c.after) << c.what << ", once more";
    EXPECT_EQ(j.WasStill(), c.after == 0 ? 1 : 0) << c.what << ", once more";
  }
}

}  // namespace
