/*
 * Streams a WAVE file through a ring of blocks. Play loads the start of the file and starts the
 * buffer; from then on each block boundary signals an event, and ThreadLoop wakes and has the
 * reader fill the blocks that playback has left. The caller's thread and the worker share the
 * reader, the buffer and block_counter_, so both work on them under mu_. Stop keeps the ring
 * turning on silence, and Destroy ends the worker.
 */
#include "engine/vvstreambufferblock.h"

#include <cstring>

#include "engine/errorbox.h"

namespace {

// スレッド生成の失敗
constexpr char kThreadFailed[] =
    "\x83X\x83\x8c\x83"
    "b\x83h\x90\xb6\x90\xac\x82\xcc\x8e\xb8\x94s";
// vvStreamBufferBlock::ＰＣＭ形式ファイルではありません
constexpr char kNotPcm[] =
    "vvStreamBufferBlock::\x82o\x82"
    "b\x82l\x8c`\x8e\xae\x83t\x83@\x83"
    "C\x83\x8b\x82\xc5\x82\xcd"
    "\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";

}  // namespace

vvStreamBufferBlock::vvStreamBufferBlock() = default;

void vvStreamBufferBlock::SetBlocks(int32_t n) {
  blocks_ = n;
  event_count_ = n + 1;
  // The limit lies above the ring size, so every block has been overwritten with silence before
  // the reader stops writing: with 12 blocks it is 13, and 14 blocks get written.
  reader_.SetSilentBlockLimit(n + 1);
  playing_ = 0;
}

int vvStreamBufferBlock::Create(vvsound* sound, ThreadProc proc, int32_t n, int32_t spare) {
  Destroy();
  SetBlocks(n);
  spare_ = spare;
  proc_ = proc;
  if (CreateBuffer(sound) != 0) return 1;
  // Cleared before the thread starts, or the worker would return at its first wake.
  quit_ = 0;
  if (!thread_.Start([this] { proc_(*this); })) {
    ErrorBox(kThreadFailed);
    return 2;
  }
  block_size_ = kBlockSize;
  std::lock_guard<std::mutex> lock(mu_);
  FillSilence(0, buffer_->Size());
  return 0;
}

int vvStreamBufferBlock::CreateBuffer(vvsound*) {
  buffer_ = std::make_unique<pf::SoundBuffer>(static_cast<size_t>(blocks_) * kBlockSize);
  if (SetNotifications() != 0) return 1;
  buffer_->Stop();
  return 0;
}

int vvStreamBufferBlock::SetNotifications() {
  std::vector<pf::SoundNotify> positions;
  for (int32_t i = 0; i < blocks_; ++i) {
    // All block starts share one event, so a wake does not tell how many boundaries have passed;
    // RefillFromCursor works that out from the cursor.
    positions.push_back({static_cast<uint32_t>(i) * kBlockSize, &block_event_});
  }
  positions.push_back({pf::kSoundOffsetStop, &stop_event_});
  return buffer_->SetNotifications(positions) ? 0 : 1;
}

void vvStreamBufferBlock::FillSilence(size_t offset, size_t bytes) {
  void* p1;
  void* p2;
  size_t n1, n2;
  if (!buffer_ || !buffer_->Lock(offset, bytes, &p1, &n1, &p2, &n2)) return;
  std::memset(p1, 0, n1);
  if (p2) std::memset(p2, 0, n2);
  buffer_->Unlock();
}

int vvStreamBufferBlock::FillBlock(size_t offset, size_t bytes) {
  void* p1;
  void* p2;
  size_t n1, n2;
  if (!buffer_ || !buffer_->Lock(offset, bytes, &p1, &n1, &p2, &n2)) return 1;
  reader_.Fill(static_cast<uint8_t*>(p1), n1, false);
  // A locked range that wraps comes in two parts; the flag makes the reader count them as one
  // silent block.
  if (p2) reader_.Fill(static_cast<uint8_t*>(p2), n2, true);
  buffer_->Unlock();
  // The sound output may rest while the channel loops its silence.
  if (reader_.HoldsSilence()) buffer_->MarkSilent();
  return 0;
}

int vvStreamBufferBlock::Play(const char* file) {
  if (!buffer_) return 1;
  buffer_->Stop();
  if (buffer_->IsPlaying()) {
    // Waited for before mu_ is taken: the worker may need mu_ for a refill before it gets to the
    // stop event that sets stopped_.
    stopped_.WaitTimeout();
  } else {
    stopped_.Reset();
  }
  std::lock_guard<std::mutex> lock(mu_);
  if (reader_.OpenForPlay(file) != 0) return 1;
  vvwavformat format;
  int header = 1;
  // A failed read is tried up to five times, 2 ms apart and from the start of the file; an
  // unsuitable layout (2) is final.
  for (int i = 0; i < 5; ++i) {
    header = reader_.ReadHeader(&format);
    if (header == 0 || header == 2) break;
    pf::SleepMs(2);
    reader_.Seek(0);
  }
  if (header != 0) {
    ErrorBox2(kNotPcm, file);
    return 1;
  }
  if (!(format == format_)) return 2;
  reader_.Rewind();
  // The last block is left out because the first refill supplies it: with 12 blocks, 0 to 10 are
  // filled here, and entering block 1 fills block 11.
  for (int32_t b = 0; b < blocks_ - 1; ++b)
    FillBlock(static_cast<size_t>(b) * kBlockSize, kBlockSize);
  block_counter_ = 0;
  buffer_->SetPlayCursor(0);
  buffer_->Play();
  playing_ = 1;
  return 0;
}

int vvStreamBufferBlock::Stop() {
  if (!buffer_) return 1;
  if (!playing_) return 0;
  std::lock_guard<std::mutex> lock(mu_);
  // The reader turns silent at its next Fill. playing_ stays 1, so the worker goes on refilling,
  // and mu_ keeps it from writing sound over the silence laid down here.
  reader_.RequestStop();
  buffer_->Stop();
  FillSilence(0, buffer_->Size());
  buffer_->Play();
  // It plays the silence just written, and the reader gives only silence until the next Play.
  buffer_->MarkSilent();
  return 0;
}

void vvStreamBufferBlock::Destroy() {
  if (thread_.Running()) {
    quit_ = 1;
    quit_event_.Set();
    // The worker uses the buffer, so it must have ended before the buffer is released.
    thread_.Join(pf::kInfinite);
  }
  if (buffer_) buffer_->Stop();
  buffer_.reset();
  playing_ = 0;
  block_event_.Reset();
  stop_event_.Reset();
  quit_event_.Reset();
}

void vvStreamBufferBlock::RefillFromCursor() {
  const int32_t now = static_cast<int32_t>(buffer_->PlayCursor() / kBlockSize);
  // Adding blocks_ keeps the remainder from going negative. With 12 blocks, going from 10 to 1
  // gives 3: blocks 11, 0 and 1 were entered, and 9, 10 and 11 are refilled.
  const int32_t passed = (now - block_counter_ + blocks_) % blocks_;
  for (int32_t i = 1; i <= passed; ++i) {
    const int32_t entered = (block_counter_ + i) % blocks_;
    const int32_t target = (entered - 2 + blocks_) % blocks_;
    FillBlock(static_cast<size_t>(target) * kBlockSize, kBlockSize);
  }
  block_counter_ = now;
}

void vvStreamBufferBlock::ThreadLoop() {
  pf::Event* const events[] = {&block_event_, &stop_event_, &quit_event_};
  for (;;) {
    last_wait_ = pf::WaitAny(events, pf::kInfinite);
    // Checked before the event index, so a pending block or stop event cannot delay the end.
    if (quit_) return;
    if (last_wait_ == 1) {
      stopped_.Set();
      continue;
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (playing_) RefillFromCursor();
  }
}
