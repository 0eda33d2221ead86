// One line of text made into a masked sprite with a two-colour relief: colour 1 as the rim at
// (0, 0), colour 2 as the face at (2, 2), the opaque shape at (1, 0). Painted once per change,
// drawn every frame.
#pragma once

#include <cstdint>

#include "engine/uubmp02.h"
#include "engine/uufont.h"
#include "engine/uusprite.h"

class uutextline {
 public:
  // Colours are COLORREFs (red in the low byte).
  uutextline(uint32_t colour1, uint32_t colour2, int32_t glyph_width, int32_t glyph_height,
             int32_t pitch, int32_t line_height);
  ~uutextline();
  uutextline(const uutextline&) = delete;
  uutextline& operator=(const uutextline&) = delete;

  // The layers and the sprite for columns x rows cells; 0.
  int Create(int32_t columns, int32_t rows);
  // Paints the text over what the layers hold and copies it into the sprite: a shorter text
  // needs Erase first.
  void SetText(const char* text);
  // Makes the whole line transparent.
  void Erase();
  // At (base + offset), masked.
  void Draw(uusprite* target);

  uusprite& Sprite() { return sprite_; }

  int32_t base_x = 0;
  int32_t base_y = 0;
  int32_t offset_x = 0;
  int32_t offset_y = 0;

 private:
  uint32_t colour1_;
  uint32_t colour2_;
  int32_t glyph_width_;
  int32_t glyph_height_;
  int32_t pitch_;
  int32_t line_height_;
  int32_t pitch_copy_;
  int32_t line_height_copy_;
  uubmp02 colour_layer_;
  uubmp02 mask_layer_;
  uusprite sprite_;
  uufont painter1_;
  uufont painter2_;
  uufont painter3_;
};
