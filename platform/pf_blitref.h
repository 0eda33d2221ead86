// SDL's own blended blit between two surfaces, kept only as a yardstick for the benchmarks of the
// engine's blend loops.
#pragma once

#include <cstdint>
#include <memory>

namespace pf {

class BlitReference {
 public:
  enum Mode {
    kBlend,  // the source at a constant alpha over the destination
    kAdd,    // the source added to the destination
  };
  // Two width x height surfaces of the depth (16: 5-6-5, 32: 8-8-8-8) filled with noise; null
  // when SDL cannot make them.
  static std::unique_ptr<BlitReference> Create(int bits, Mode mode, int width, int height);
  ~BlitReference();
  BlitReference(const BlitReference&) = delete;
  BlitReference& operator=(const BlitReference&) = delete;

  // One whole-surface blit; false when SDL reports an error.
  bool Blit();

 private:
  struct Impl;
  explicit BlitReference(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pf
