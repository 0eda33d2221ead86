#include "engine/uububffer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/pf_dialog.h"

namespace {

std::atomic<int32_t> g_live_blocks{0};

// No caption and no owner window; a plain OK box carries the error icon.
void ShowBufferMessage(const char* text) {
  pf::MessageBox(text, nullptr, pf::CodePage::kShiftJis, pf::kMbOk);
}

}  // namespace

int32_t uububffer::LiveBlocks() {
  return g_live_blocks.load();
}

void uububffer::Release() {
  if (owned_) {
    owned_.reset();
    g_live_blocks.fetch_sub(1);
  }
  data_ = nullptr;
  size_ = 0;
  is_ref_ = 0;
}

int uububffer::create(int32_t n) {
  if (flagDebugCheck != kDebugCheck) {
    ShowBufferMessage("(uububffer::create / flagDebugCheck != 54321)");
  }
  Release();
  if (n < 0) {
    ShowBufferMessage("memory enpty (uububffer::create)");
    return 1;
  }
  if (n == 0) return 0;
  owned_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(n), 1)));
  if (!owned_) {
    ShowBufferMessage("memory enpty (uububffer::create)");
    return 1;
  }
  g_live_blocks.fetch_add(1);
  data_ = owned_.get();
  size_ = n;
  return 0;
}

int32_t uububffer::Copy(const uububffer& other) {
  const int32_t n = size_ < other.size_ ? size_ : other.size_;
  if (n <= 0) {
    Zero();
    return 0;
  }
  const auto at = [](const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); };
  if (at(data_) < at(other.data_) + static_cast<uintptr_t>(other.size_) &&
      at(other.data_) < at(data_) + static_cast<uintptr_t>(size_)) {
    // One buffer refers into the other: the zeros reach the source before it is read.
    Zero();
    std::memmove(data_, other.data_, static_cast<size_t>(n));
  } else {
    // What the copy covers is not zeroed first: a large buffer is written once.
    std::memcpy(data_, other.data_, static_cast<size_t>(n));
    ZeroFrom(n);
  }
  return n;
}

int uububffer::Attach(uububffer* other) {
  return AttachPart(other, 0);
}

int uububffer::AttachPart(uububffer* other, int32_t offset) {
  if (!other || other == this || offset < 0 || offset > other->size_) return 1;
  uint8_t* data = other->data_ ? other->data_ + offset : nullptr;
  const int32_t size = other->size_ - offset;
  Release();
  data_ = data;
  size_ = size;
  is_ref_ = 1;
  return 0;
}

void uububffer::Zero() {
  ZeroFrom(0);
}

void uububffer::ZeroFrom(int32_t offset) {
  if (data_ && offset >= 0 && offset < size_) {
    std::memset(data_ + offset, 0, static_cast<size_t>(size_ - offset));
  }
}
