// A resizable window frame from one picture, cut once into nine pieces (four corners, four
// edges and the centre); the edges and the centre are repeated a given number of times, so one
// small picture makes windows of any multiple of the centre size.
#pragma once

#include <cstdint>

#include "engine/uulist.h"
#include "engine/uurect.h"
#include "engine/uusprite.h"

class uuframe {
 public:
  // Pieces in list order.
  enum : int32_t {
    kTopLeft = 0,
    kTopRight = 1,
    kBottomRight = 2,
    kBottomLeft = 3,
    kTop = 4,
    kRight = 5,
    kBottom = 6,
    kLeft = 7,
    kCentre = 8,
    kPieces = 9,
  };

  uuframe();
  uuframe(const uuframe&) = delete;
  uuframe& operator=(const uuframe&) = delete;

  // The picture of the imgfrm folder cut by the centre size and the top-left corner size (a
  // corner of 0 x 0 cuts symmetrically), each piece keyed by the colour. 0, or 1 when the
  // picture or a piece's surface cannot be made (the pieces made so far stay).
  int Load(const char* name, uint32_t key, const uupoint& centre, const uupoint& corner);
  // Pieces drawn through the cut mask picture; without a mask name, plain pieces without key.
  int LoadWithMask(const char* name, const char* mask, const uupoint& centre,
                   const uupoint& corner);
  // The position and the content position.
  void SetPosition(int32_t x, int32_t y);
  void SetTiles(int32_t cols, int32_t rows);
  // Stops at the first missing piece.
  void Draw(uusprite* target);
  // The height counts rows - 1 centre rows, the width every column.
  uupoint GetOuterSize() const;
  // Bounding boxes of the four corners, stored as the bounds.
  uurect GetMotionBounds();
  uurect GetDirtyBounds();
  uurect GetDrawnBounds();

  void CutPieces(const uupoint& picture, const uupoint& centre, const uupoint& corner);
  uurect GetPieceSourceRect(int32_t k) const;
  void Layout();
  uupoint GetTilePos(int32_t k, int32_t col, int32_t row) const;
  uupoint GetCornerPos(int32_t k) const;
  static uurect SizeToRect(const uupoint& size);
  uupoint PieceSize(int32_t k) const;

  uulist<uusprite> pieces;
  int32_t x = 0, y = 0;
  int32_t cols = 1, rows = 1;
  uulist<uupoint> sizes;
  uulist<uupoint> offsets;
  int32_t content_x = 0, content_y = 0;
  uurect bounds;
  int32_t hidden = 0;
  int32_t hide_centre = 0;

 private:
  // Both loaders: a key only when key is set.
  int Cut(const char* name, const char* mask, const uint32_t* key, const uupoint& centre,
          const uupoint& corner);
  // piece's offset at p, drawn by its own flags.
  static void DrawAt(uusprite* piece, const uupoint& p, uusprite* target);
  // The bounding box of f(corner) over the corners there are.
  template <class F>
  uurect Corners(F f);
};
