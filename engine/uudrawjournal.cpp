#include "engine/uudrawjournal.h"

#include <algorithm>

namespace {

uudrawjournal* g_active = nullptr;

// Beyond this many pieces a blending draw counts as uncovered: it only costs the holding back.
constexpr size_t kMaxPieces = 64;

}  // namespace

bool uudrawop::SameAs(const uudrawop& o) const {
  return repeatable && o.repeatable && kind == o.kind && src_stamp == o.src_stamp &&
         mask_stamp == o.mask_stamp && keyed == o.keyed && key == o.key && dx == o.dx &&
         dy == o.dy && sx == o.sx && sy == o.sy && mx == o.mx && my == o.my && w == o.w &&
         h == o.h && p == o.p && mode == o.mode && param == o.param && param2 == o.param2 &&
         colour == o.colour && random == o.random && white == o.white;
}

bool uudrawop::Opaque() const {
  return kind == kCopy && !keyed;
}

uudrawjournal::~uudrawjournal() {
  Unpin();
  Unwatch();
  if (g_active == this) g_active = nullptr;
}

uudrawjournal* uudrawjournal::For(const pf::Surface* s) {
  return g_active && g_active->in_frame_ && g_active->target_ == s ? g_active : nullptr;
}

void uudrawjournal::SetEnabled(int on) {
  if (in_frame_) EndFrame();
  enabled_ = on != 0 ? 1 : 0;
  last_clean_ = false;
  last_.clear();
  still_ = 0;
}

void uudrawjournal::Unwatch() {
  // Between frames the target is not watched and may be gone: it is not touched then.
  if (watching_ && target_ && target_->GetWatcher() == this) target_->SetWatcher(nullptr);
  watching_ = false;
}

void uudrawjournal::BeginFrame(pf::Surface* target) {
  if (in_frame_) EndFrame();
  if (target != target_) {
    Unwatch();
    target_ = target;
    last_clean_ = false;
  } else if (target && target->LastChange() != end_stamp_) {
    // Drawn on between frames: the last frame's draws no longer describe it.
    last_clean_ = false;
  }
  if (!target_ || !enabled_ || (target_->GetWatcher() && target_->GetWatcher() != this)) return;
  target_->SetWatcher(this);
  watching_ = true;
  g_active = this;
  in_frame_ = true;
  holding_ = last_clean_;
  current_clean_ = true;
  current_.clear();
  opaque_.clear();
  held_ = 0;
}

void uudrawjournal::EndFrame() {
  if (!in_frame_) {
    still_ = 0;
    return;
  }
  const bool still = holding_ && current_clean_ && current_.size() == last_.size();
  if (!still) Flush();
  Unpin();
  in_frame_ = false;
  holding_ = false;
  if (g_active == this) g_active = nullptr;
  Unwatch();
  still_ = still ? 1 : 0;
  last_.swap(current_);
  current_.clear();
  last_clean_ = current_clean_;
  end_stamp_ = target_ ? target_->LastChange() : 0;
}

bool uudrawjournal::Covered(const uurect& r) const {
  std::vector<uurect> pieces{r};
  std::vector<uurect> next;
  for (const uurect& o : opaque_) {
    next.clear();
    for (const uurect& q : pieces) {
      if (o.left >= q.right || o.right <= q.left || o.top >= q.bottom || o.bottom <= q.top) {
        next.push_back(q);
        continue;
      }
      // The bands of q above, below, left and right of o.
      const int32_t top = std::max(q.top, o.top), bottom = std::min(q.bottom, o.bottom);
      if (q.top < o.top) next.push_back(uurect{q.left, q.top, q.right, o.top});
      if (o.bottom < q.bottom) next.push_back(uurect{q.left, o.bottom, q.right, q.bottom});
      if (q.left < o.left) next.push_back(uurect{q.left, top, o.left, bottom});
      if (o.right < q.right) next.push_back(uurect{o.right, top, q.right, bottom});
    }
    pieces.swap(next);
    if (pieces.empty()) return true;
    if (pieces.size() > kMaxPieces) return false;
  }
  return pieces.empty();
}

bool uudrawjournal::Holdable(const uudrawop& op) const {
  const size_t i = current_.size();
  if (i >= last_.size() || !op.SameAs(last_[i])) return false;
  for (pf::Surface* s : {op.src, op.mask}) {
    if (!s) continue;
    if (s == target_ || s->InUse()) return false;
    if (s->GetWatcher() && s->GetWatcher() != this) return false;
  }
  // A blending draw over pixels no draw of this frame laid down would blend onto last frame's
  // result, not repeat it.
  return op.Opaque() || Covered(op.Dest());
}

void uudrawjournal::Pin(pf::Surface* s) {
  if (!s || s->GetWatcher() == this) return;
  s->SetWatcher(this);
  pinned_.push_back(s);
}

void uudrawjournal::Unpin() {
  for (pf::Surface* s : pinned_) {
    if (s->GetWatcher() == this) s->SetWatcher(nullptr);
  }
  pinned_.clear();
}

void uudrawjournal::Run(const uudrawop& op) {
  running_ = true;
  apply_(op);
  running_ = false;
}

void uudrawjournal::Submit(const uudrawop& op) {
  const bool hold = holding_ && Holdable(op);
  if (!hold) Flush();
  current_.push_back(op);
  if (op.Opaque()) opaque_.push_back(op.Dest());
  if (hold) {
    Pin(op.src);
    Pin(op.mask);
    ++held_;
    return;
  }
  Run(op);
}

void uudrawjournal::Flush() {
  if (!holding_) return;
  holding_ = false;
  Unpin();
  for (size_t i = 0; i < held_; ++i) Run(current_[i]);
  held_ = 0;
}

void uudrawjournal::BeforeUse(pf::Surface& surface, bool changes) {
  if (running_) return;
  if (&surface == target_) {
    if (!in_frame_) return;
    Flush();
    if (changes) current_clean_ = false;
    return;
  }
  // A source of a held-back draw is about to change.
  if (changes) Flush();
}

void uudrawjournal::Ending(pf::Surface& surface) {
  if (running_) return;
  Flush();
  Unpin();
  if (&surface != target_) return;
  current_clean_ = false;
  in_frame_ = false;
  if (g_active == this) g_active = nullptr;
  surface.SetWatcher(nullptr);
  watching_ = false;
  target_ = nullptr;
  last_.clear();
  last_clean_ = false;
}
