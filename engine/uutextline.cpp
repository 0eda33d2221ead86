/*
 * Paints a string three times into two off-screen layers and copies these into a sprite's frame
 * and mask, so that Draw has just the finished sprite to place. Create has to come first, since it
 * makes the layers whose DCs the painters draw on. Erase whitens both layers, and SetText paints
 * over whatever they hold. In the mask layer the text is 0 on white, and white is what leaves the
 * sprite transparent.
 */
#include "engine/uutextline.h"

#include <cstring>
#include <memory>

#include "platform/pf_surface.h"

uutextline::uutextline(uint32_t colour1, uint32_t colour2, int32_t glyph_width,
                       int32_t glyph_height, int32_t pitch, int32_t line_height)
    : colour1_(colour1),
      colour2_(colour2),
      glyph_width_(glyph_width),
      glyph_height_(glyph_height),
      pitch_(pitch),
      line_height_(line_height),
      pitch_copy_(pitch),
      line_height_copy_(line_height) {}

uutextline::~uutextline() {
  // The painters draw through the layers' DCs, so their fonts go before the layers close.
  painter1_.DeleteFont();
  painter2_.DeleteFont();
  painter3_.DeleteFont();
  sprite_.Release();
  colour_layer_.Close();
  mask_layer_.Close();
}

int uutextline::Create(int32_t columns, int32_t rows) {
  // The 4 extra pixels leave room for the painters' starting offsets: 20 columns at pitch 12 make
  // 244.
  const int32_t w = columns * pitch_ + 4;
  const int32_t h = rows * line_height_ + 4;
  sprite_.AddBlankFrameAndMask(w, h);
  sprite_.ClearWithMask();
  // The main window's DC gives the layers the display's format.
  std::unique_ptr<pf::Dc> window_dc = pf::Dc::CreateReference(pf::DisplayFormat());
  for (uubmp02* layer : {&colour_layer_, &mask_layer_}) {
    if (layer->CreateBlank(w, h, 2) == 0) layer->SetHiSpeedBMP(window_dc.get());
  }
  window_dc.reset();
  pf::Dc* colour_dc = colour_layer_.GetMemoryDc();
  pf::Dc* mask_dc = mask_layer_.GetMemoryDc();
  painter1_.Init(colour_dc, 0, 0, glyph_width_, glyph_height_, pitch_, line_height_, colour1_);
  painter2_.Init(mask_dc, 0, 0, glyph_width_, glyph_height_, pitch_, line_height_, 0);
  painter3_.Init(colour_dc, 0, 0, glyph_width_, glyph_height_, pitch_, line_height_, colour2_);
  for (uufont* p : {&painter1_, &painter2_, &painter3_}) p->Create(-1, -1);
  return 0;
}

void uutextline::SetText(const char* text) {
  if (!text) return;
  painter1_.SetPos(2, 1);
  painter2_.SetPos(2, 1);
  painter3_.SetPos(4, 3);
  painter1_.DrawString(text);
  painter2_.DrawString(text);
  // Drawn after painter1_ on the layer they share, so the face covers the rim.
  painter3_.DrawString(text);
  const int32_t len = static_cast<int32_t>(std::strlen(text));
  // Copying from (2, 1) of the layer brings painter1_'s text to (0, 0) and painter3_'s to (2, 2).
  // The length is in bytes: 6 bytes at pitch 12 copy 75 pixels.
  colour_layer_.DrawRectToSurface(sprite_.CurrentFrame(), 2, 1, len * pitch_copy_ + 3,
                                  line_height_copy_, 0, 0);
  mask_layer_.DrawRectToSurface(sprite_.CurrentMask(), 1, 1, len * pitch_copy_ + 3,
                                line_height_copy_ + 2, 0, 0);
}

void uutextline::Erase() {
  colour_layer_.FillWhite();
  mask_layer_.FillWhite();
  colour_layer_.DrawToSurface(sprite_.CurrentFrame(), 0, 0);
  mask_layer_.DrawToSurface(sprite_.CurrentMask(), 0, 0);
}

void uutextline::Draw(uusprite* target) {
  sprite_.SetPosition(base_x + offset_x, base_y + offset_y);
  sprite_.DrawMasked(target);
}
