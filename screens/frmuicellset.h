// A sheet picture cut into equal cells, one bitmap each, held as the frames (or, for a mask set,
// the masks) of a sprite, so that cell n is frame n.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/uusprite.h"

class frmuicellset {
 public:
  frmuicellset() = default;
  frmuicellset(const frmuicellset&) = delete;
  frmuicellset& operator=(const frmuicellset&) = delete;

  // Makes count black cells and cuts the sheet file into them: 0; 1 a cell bitmap cannot be
  // made; else CutSheet's result.
  int Create(const char* file, int32_t cell_w, int32_t cell_h, int32_t count, int32_t columns,
             int32_t rows, int32_t step_x, int32_t step_y);
  // The same with the cells as the sprite's masks.
  int CreateMaskSet(const char* file, int32_t cell_w, int32_t cell_h, int32_t count,
                    int32_t columns, int32_t rows, int32_t step_x, int32_t step_y);
  // Copies the sheet's cells into the frames (masks): 0; 2 the sheet cannot be read; 3 no
  // cells; 1 the first cell's surface gives no DC. Cells are taken row by row, columns to a
  // row, and at most (rows + 1) x columns of them: the cells past that stay black.
  int CutSheet(const char* file);
  int CutMaskSheet(const char* file);

  uusprite sprite;
  int32_t cell_w = 0, cell_h = 0;
  int32_t step_x = 0, step_y = 0;
  int32_t columns = 0, rows = 0;
  int32_t count = 0;

 private:
  int Make(uulist<uubmp02>& cells, const char* file, int32_t cell_w, int32_t cell_h, int32_t count,
           int32_t columns, int32_t rows, int32_t step_x, int32_t step_y);
  // Blits the sheet onto the cells as they are.
  int Cut(uulist<uubmp02>& cells, const char* file);
  // How many of n cells the cutting rule fills.
  static int32_t CellsCut(int32_t n, int32_t columns, int32_t rows);
  // Makes the cell a black picture; blank_end, when given, receives where a blank picture of a
  // cell's size ends in the work buffer.
  int MakeBlack(uubmp02* cell, size_t* blank_end);
  // Makes the first cut cells anew from the sheet, each its rectangle of the sheet as a picture
  // of its own, with the pixels Cut gives black cells: one that packs waits for its first use.
  // Cells 1 to cut - 1 are made black when the sheet cannot be read.
  int CutFresh(uulist<uubmp02>& cells, const char* file, int32_t cut, size_t blank_end);
};
