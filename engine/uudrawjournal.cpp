#include "engine/uudrawjournal.h"

#include <algorithm>

namespace {

uudrawjournal* g_active = nullptr;

// Beyond this many pieces an area is not worth cutting up: the frame is drawn whole.
constexpr size_t kMaxPieces = 512;

}  // namespace

bool uudrawop::SameAs(const uudrawop& o) const {
  return SameMappingAs(o) && dx == o.dx && dy == o.dy && w == o.w && h == o.h;
}

bool uudrawop::SameMappingAs(const uudrawop& o) const {
  // The sources' places relative to the destination's, not the places themselves.
  const bool masked = kind == kMasked || kind == kMaskedBright;
  return repeatable && o.repeatable && kind == o.kind && src_stamp == o.src_stamp &&
         mask_stamp == o.mask_stamp && keyed == o.keyed && key == o.key && sx - dx == o.sx - o.dx &&
         sy - dy == o.sy - o.dy &&
         (!masked || (mx - dx == o.mx - o.dx && my - dy == o.my - o.dy)) && p == o.p &&
         mode == o.mode && param == o.param && param2 == o.param2 && colour == o.colour &&
         random == o.random && white == o.white;
}

bool uudrawop::Opaque() const {
  return kind == kCopy && !keyed;
}

bool uudrawop::CutTo(const uurect& r, uudrawop* out) const {
  const int32_t left = std::max(dx, r.left), top = std::max(dy, r.top);
  const int32_t right = std::min(dx + w, r.right), bottom = std::min(dy + h, r.bottom);
  if (left >= right || top >= bottom) return false;
  *out = *this;
  // Every kind maps each destination pixel to the source and mask pixels at fixed offsets.
  out->sx += left - dx;
  out->mx += left - dx;
  out->sy += top - dy;
  out->my += top - dy;
  out->dx = left;
  out->dy = top;
  out->w = right - left;
  out->h = bottom - top;
  return true;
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
  damage_known_ = false;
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
  painted_.swap(last_painted_);
  painted_.clear();
  held_ = 0;
}

void uudrawjournal::EndFrame() {
  damage_known_ = false;
  if (!in_frame_) {
    still_ = 0;
    return;
  }
  bool still = false;
  damage_.clear();
  if (holding_ && current_clean_ && (RepeatsStillFrame() || FindDamage())) {
    still = damage_.empty();
    damage_known_ = true;
    Replay();
  }
  Flush();
  Unpin();
  in_frame_ = false;
  holding_ = false;
  if (g_active == this) g_active = nullptr;
  Unwatch();
  still_ = still ? 1 : 0;
  last_.swap(current_);
  current_.clear();
  last_opaque_.swap(opaque_);
  last_clean_ = current_clean_;
  end_stamp_ = target_ ? target_->LastChange() : 0;
}

bool uudrawjournal::Holdable(const uudrawop& op) const {
  for (pf::Surface* s : {op.src, op.mask}) {
    if (!s) continue;
    if (s == target_ || s->InUse()) return false;
    if (s->GetWatcher() && s->GetWatcher() != this) return false;
  }
  return true;
}

void uudrawjournal::AddPainted(const uurect& r) {
  if (!in_frame_ || r.left >= r.right || r.top >= r.bottom) return;
  opaque_.push_back(r);
  painted_.push_back(r);
}

bool uudrawjournal::AddDamage(const uurect& r) {
  return uurect::Remainder(r, damage_, damage_, kMaxPieces);
}

namespace {

// A run of the frame's draws that acts on each pixel as one draw: a single draw, or opaque
// copies of one mapping in a row (the restore's pieces), which give a pixel the same value
// however many of them hold it.
struct DrawRun {
  size_t first = 0;
  size_t count = 0;
};

std::vector<DrawRun> Runs(const std::vector<uudrawop>& ops) {
  std::vector<DrawRun> runs;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (!runs.empty()) {
      const uudrawop& head = ops[runs.back().first];
      if (head.Opaque() && ops[i].Opaque() && ops[i].SameMappingAs(head)) {
        ++runs.back().count;
        continue;
      }
    }
    runs.push_back(DrawRun{i, 1});
  }
  return runs;
}

std::vector<uurect> Dests(const std::vector<uudrawop>& ops, const DrawRun& run) {
  std::vector<uurect> out;
  for (size_t i = run.first; i < run.first + run.count; ++i) out.push_back(ops[i].Dest());
  return out;
}

}  // namespace

bool uudrawjournal::RepeatsStillFrame() const {
  if (!still_ || current_.size() != last_.size() || opaque_.size() != last_opaque_.size()) {
    return false;
  }
  for (size_t i = 0; i < current_.size(); ++i) {
    if (!current_[i].SameAs(last_[i])) return false;
  }
  for (size_t i = 0; i < opaque_.size(); ++i) {
    const uurect& a = opaque_[i];
    const uurect& b = last_opaque_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) {
      return false;
    }
  }
  return true;
}

bool uudrawjournal::FindDamage() {
  const std::vector<DrawRun> now_runs = Runs(current_), before_runs = Runs(last_);
  const size_t both = std::min(now_runs.size(), before_runs.size());
  std::vector<uurect> changed;
  for (size_t i = 0; i < both; ++i) {
    const DrawRun& a = now_runs[i];
    const DrawRun& b = before_runs[i];
    const uudrawop& now = current_[a.first];
    const uudrawop& before = last_[b.first];
    // Most draws repeat the last frame's one for one: nothing of theirs changed.
    if (a.count == b.count) {
      bool same = true;
      for (size_t k = 0; k < a.count && same; ++k) {
        same = current_[a.first + k].SameAs(last_[b.first + k]);
      }
      if (same) continue;
    }
    const std::vector<uurect> now_area = Dests(current_, a), before_area = Dests(last_, b);
    changed.clear();
    if (now.SameMappingAs(before)) {
      // The same draw over another area: only what one area holds and the other does not.
      for (const uurect& r : now_area) {
        if (!uurect::Remainder(r, before_area, changed, kMaxPieces)) return false;
      }
      for (const uurect& r : before_area) {
        if (!uurect::Remainder(r, now_area, changed, kMaxPieces)) return false;
      }
    } else {
      changed = now_area;
      changed.insert(changed.end(), before_area.begin(), before_area.end());
    }
    // The frame's first draws lie under everything else: where both frames paint a pixel
    // whole afterwards, what they put there is painted over alike.
    std::vector<uurect> open;
    for (const uurect& r : changed) {
      open.clear();
      if (i == 0 && !uurect::Remainder(r, painted_, open, kMaxPieces)) return false;
      if (i == 0 && !uurect::Remainder(r, last_painted_, open, kMaxPieces)) return false;
      for (const uurect& o : i == 0 ? open : std::vector<uurect>{r}) {
        if (!AddDamage(o)) return false;
      }
    }
  }
  for (size_t i = both; i < now_runs.size(); ++i) {
    for (const uurect& r : Dests(current_, now_runs[i])) {
      if (!AddDamage(r)) return false;
    }
  }
  for (size_t i = both; i < before_runs.size(); ++i) {
    for (const uurect& r : Dests(last_, before_runs[i])) {
      if (!AddDamage(r)) return false;
    }
  }
  // A blending draw over pixels that nothing of this frame fixes blends onto what they held:
  // drawn again, it would not repeat the last frame's values there.
  std::vector<uurect> open;
  for (const uudrawop& op : current_) {
    if (op.Opaque()) continue;
    open.clear();
    if (!uurect::Remainder(op.Dest(), opaque_, open, kMaxPieces)) return false;
    for (const uurect& r : open) {
      if (!AddDamage(r)) return false;
    }
  }
  return true;
}

void uudrawjournal::Replay() {
  holding_ = false;
  Unpin();
  uudrawop cut;
  for (size_t i = 0; i < held_; ++i) {
    for (const uurect& r : damage_) {
      if (current_[i].CutTo(r, &cut)) Run(cut);
    }
  }
  held_ = 0;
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
