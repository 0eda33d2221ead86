#include "screens/frmuicellset.h"

#include <memory>

#include "engine/errorbox.h"
#include "engine/uububffer.h"
#include "engine/wrap32.h"
#include "platform/pf_gdi.h"

namespace {

// lpDDSurface->GetDC( &hdc )はエラー
constexpr char kNoDc[] = "lpDDSurface->GetDC( &hdc )\x82\xcd\x83G\x83\x89\x81[";

}  // namespace

int frmuicellset::Make(uulist<uubmp02>& cells, const char* file, int32_t w, int32_t h, int32_t n,
                       int32_t cols, int32_t rws, int32_t sx, int32_t sy) {
  cell_w = w;
  cell_h = h;
  count = n;
  columns = cols;
  rows = rws;
  step_x = sx;
  step_y = sy;
  for (int32_t i = 0; i < n; ++i) {
    uubmp02* cell = cells.AddNew();
    if (cell->CreateBlank(w, h, 3) != 0) return 1;
    uuanimstep* step = sprite.steps.AddNew();
    step->frame = cells.Count() - 1;
    step->duration = 1;
    step->type = 1;
    sprite.steps.Top();
    cell->CreateEmptySurface();
    // A cell the sheet does not reach shows black, not whatever the surface held.
    cell->Fill(0);
  }
  cells.Top();
  return Cut(cells, file);
}

int frmuicellset::Create(const char* file, int32_t w, int32_t h, int32_t n, int32_t cols,
                         int32_t rws, int32_t sx, int32_t sy) {
  return Make(sprite.frames, file, w, h, n, cols, rws, sx, sy);
}

int frmuicellset::CreateMaskSet(const char* file, int32_t w, int32_t h, int32_t n, int32_t cols,
                                int32_t rws, int32_t sx, int32_t sy) {
  return Make(sprite.masks, file, w, h, n, cols, rws, sx, sy);
}

int frmuicellset::CutSheet(const char* file) {
  return Cut(sprite.frames, file);
}

int frmuicellset::CutMaskSheet(const char* file) {
  return Cut(sprite.masks, file);
}

int frmuicellset::Cut(uulist<uubmp02>& cells, const char* file) {
  uubmp02 sheet;
  if (sheet.Open(file) != 0) return 2;
  // Close abandons the sheet's waiting picture on every way out.
  struct Closer {
    uubmp02& bmp;
    ~Closer() { bmp.Close(); }
  } closer{sheet};
  uubmp02* first = cells.ElementAt(0);
  if (!first) return 3;
  {
    std::unique_ptr<pf::Dc> dc =
        first->GetSurface() ? pf::Dc::ForSurface(*first->GetSurface()) : nullptr;
    if (!dc) {
      TraceLog(kNoDc);
      return 1;
    }
    uububffer copy;
    sheet.SetHiSpeedBMP(dc.get(), copy);
  }
  int32_t x = 0, y = 0, column = 0, row = 0;
  int32_t i = 0;
  for (uubmp02* cell = cells.Top(); cell && i < count; cell = cells.Next(), ++i) {
    sheet.DrawRectToSurface(cell, x, y, cell_w, cell_h, 0, 0);
    if (++column < columns) {
      x = Wrap32(int64_t{x} + step_x);
    } else {
      x = 0;
      column = 0;
      y = Wrap32(int64_t{y} + step_y);
      if (++row > rows) break;
    }
  }
  cells.Top();
  return 0;
}
