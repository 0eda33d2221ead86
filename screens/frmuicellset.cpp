#include "screens/frmuicellset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/errorbox.h"
#include "engine/uububffer.h"
#include "engine/wrap32.h"
#include "platform/pf_gdi.h"

namespace {

// lpDDSurface->GetDC( &hdc )はエラー
constexpr char kNoDc[] = "lpDDSurface->GetDC( &hdc )\x82\xcd\x83G\x83\x89\x81[";

// The pixels of the picture in the work buffer, which starts with its file's headers.
uint8_t* WorkBits() {
  uububffer& work = uubmp01::WorkBuffer();
  pf::BitmapFileHeader fh;
  pf::ReadBitmapFileHeader(work.Data(), static_cast<size_t>(work.Size()), &fh);
  return work.Data() + fh.off_bits;
}

// Where the cutting rule takes a cell from the sheet: step_x along a row, columns to a row,
// then back to x 0 and step_y down.
struct CellPlace {
  int32_t x = 0, y = 0, column = 0, row = 0;

  // Moves on to the next cell: false when that starts a row past rows, where the cutting stops.
  bool Next(int32_t columns, int32_t rows, int32_t step_x, int32_t step_y) {
    if (++column < columns) {
      x = Wrap32(int64_t{x} + step_x);
      return true;
    }
    x = 0;
    column = 0;
    y = Wrap32(int64_t{y} + step_y);
    return ++row <= rows;
  }
};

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
  // The cells the sheet fills are made when it is read; the first is made black now all the
  // same, so that a cell that cannot be made fails the set before the sheet is read.
  const int32_t cut = CellsCut(n, cols, rws);
  size_t blank_end = 0;
  for (int32_t i = 0; i < n; ++i) {
    uubmp02* cell = cells.AddNew();
    if ((i == 0 || i >= cut) && MakeBlack(cell, i == 0 ? &blank_end : nullptr) != 0) return 1;
    uuanimstep* step = sprite.steps.AddNew();
    step->frame = cells.Count() - 1;
    step->duration = 1;
    step->type = 1;
    sprite.steps.Top();
  }
  cells.Top();
  return CutFresh(cells, file, cut, blank_end);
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

int32_t frmuicellset::CellsCut(int32_t n, int32_t cols, int32_t rws) {
  int32_t i = 0;
  for (CellPlace place; i < n;) {
    ++i;
    if (!place.Next(cols, rws, 0, 0)) break;
  }
  return i;
}

int frmuicellset::MakeBlack(uubmp02* cell, size_t* blank_end) {
  if (cell->CreateBlank(cell_w, cell_h, 3) != 0) return 1;
  if (blank_end) {
    *blank_end = static_cast<size_t>(WorkBits() - uubmp01::WorkBuffer().Data()) +
                 pf::DibStride(cell_w, 24) * static_cast<size_t>(cell_h);
  }
  cell->CreateEmptySurface();
  // Not whatever the surface held.
  cell->Fill(0);
  return 0;
}

int frmuicellset::CutFresh(uulist<uubmp02>& cells, const char* file, int32_t cut,
                           size_t blank_end) {
  uubmp02 sheet;
  const int opened = sheet.Open(file);
  if (opened != 0 || !cells.ElementAt(0)) {
    if (opened == 0) sheet.Close();
    for (int32_t i = 1; i < cut; ++i) MakeBlack(cells.ElementAt(i), nullptr);
    cells.Top();
    return opened != 0 ? 2 : 3;
  }
  // Each cell's picture takes the start of the work buffer in turn, up to blank_end. The sheet's
  // pixels move up past that within the buffer, whose pages its read has touched already; only
  // a sheet that fills the buffer is copied out. Open has checked that its rows lie within it.
  uububffer& work = uubmp01::WorkBuffer();
  const uupoint size = sheet.Size();
  const size_t sheet_stride = pf::DibStride(size.x, 24);
  const size_t bytes = sheet_stride * static_cast<size_t>(size.y);
  const size_t at = (blank_end + 63) / 64 * 64;
  std::unique_ptr<uint8_t[]> held;
  const uint8_t* pixels = nullptr;
  if (at + bytes <= static_cast<size_t>(work.Size())) {
    std::memmove(work.Data() + at, WorkBits(), bytes);
    pixels = work.Data() + at;
  } else {
    held.reset(new (std::nothrow) uint8_t[bytes]);
    if (held) std::memcpy(held.get(), WorkBits(), bytes);
    pixels = held.get();
  }
  sheet.Close();
  const size_t cell_stride = pf::DibStride(cell_w, 24);
  CellPlace place;
  int32_t i = 0;
  for (uubmp02* cell = cells.Top(); cell && i < cut; cell = cells.Next(), ++i) {
    if (!pixels) {
      // No memory for the sheet: black cells, as a blit that cannot be made leaves them.
      if (i > 0) MakeBlack(cell, nullptr);
      continue;
    }
    if (cell->CreateBlank(cell_w, cell_h, 3) != 0) return 1;
    // The cell's rectangle of the sheet as far as the sheet reaches; the rest stays black. Both
    // pictures store their rows from the bottom up.
    uint8_t* const out = WorkBits();
    const int32_t x = place.x, y = place.y;
    const int64_t from = std::max<int64_t>(0, -int64_t{x});
    const int64_t to = std::min<int64_t>(cell_w, int64_t{size.x} - x);
    for (int32_t j = 0; j < cell_h && from < to; ++j) {
      const int64_t top = int64_t{y} + j;  // the sheet's row, from its top
      if (top < 0 || top >= size.y) continue;
      std::memcpy(out + static_cast<size_t>(cell_h - 1 - j) * cell_stride + from * 3,
                  pixels + static_cast<size_t>(size.y - 1 - top) * sheet_stride +
                      static_cast<size_t>(x + from) * 3,
                  static_cast<size_t>(to - from) * 3);
    }
    if (cell->CreateDirectXsurface() != 0) {
      cell->Close();
      return 1;
    }
    // The cell count already holds the cutting to its rows.
    place.Next(columns, rows, step_x, step_y);
  }
  cells.Top();
  return 0;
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
  CellPlace place;
  int32_t i = 0;
  for (uubmp02* cell = cells.Top(); cell && i < count; cell = cells.Next(), ++i) {
    sheet.DrawRectToSurface(cell, place.x, place.y, cell_w, cell_h, 0, 0);
    if (!place.Next(columns, rows, step_x, step_y)) break;
  }
  cells.Top();
  return 0;
}
