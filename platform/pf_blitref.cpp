/*
 * Create makes the source and destination in one format, fills both with noise and sets the blend
 * state on the source; Blit then repeats the same copy with that state. Each Blit blends over what
 * the earlier ones left, since the destination is not refilled.
 */
#include "platform/pf_blitref.h"

#include <SDL.h>

#include <random>

namespace pf {

struct BlitReference::Impl {
  SDL_Surface* src = nullptr;
  SDL_Surface* dst = nullptr;
  // SDL_FreeSurface takes null, so a half-built Impl dropped by Create's early returns is released
  // here too.
  ~Impl() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
};

BlitReference::BlitReference(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
BlitReference::~BlitReference() = default;

std::unique_ptr<BlitReference> BlitReference::Create(int bits, Mode mode, int width, int height) {
  const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_ARGB8888;
  auto impl = std::make_unique<Impl>();
  impl->src = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, format);
  impl->dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, bits, format);
  if (!impl->src || !impl->dst) return nullptr;
  // The fixed seed gives the same bytes on each run, so timings compare like with like.
  std::mt19937 rng(7);
  for (SDL_Surface* s : {impl->src, impl->dst}) {
    auto* p = static_cast<Uint8*>(s->pixels);
    for (int i = 0; i < s->pitch * s->h; ++i) p[i] = static_cast<Uint8>(rng());
  }
  // Constant alpha is what the engine's own alpha and cross-fade take.
  if (mode == kBlend) {
    if (SDL_SetSurfaceBlendMode(impl->src, SDL_BLENDMODE_BLEND) != 0 ||
        SDL_SetSurfaceAlphaMod(impl->src, 96) != 0) {
      return nullptr;
    }
  } else if (SDL_SetSurfaceBlendMode(impl->src, SDL_BLENDMODE_ADD) != 0) {
    return nullptr;
  }
  return std::unique_ptr<BlitReference>(new BlitReference(std::move(impl)));
}

bool BlitReference::Blit() {
  return SDL_BlitSurface(impl_->src, nullptr, impl_->dst, nullptr) == 0;
}

}  // namespace pf
