/*
 * Queues the panel's old and new rectangles in every state but hidden, the undrawn end of closing
 * included.
 */
#include "game/btstatuspanel.h"

#include "screens/frmmenubar.h"

void btstatuspanel::AddOldRects(frmmenubar* table) {
  if (slide_.state != kHidden && table) table->InsertRectToTable(panel_.GetDirtyRect());
}

void btstatuspanel::AddNewRects(frmmenubar* table) {
  if (slide_.state != kHidden && table) table->InsertRectToTable(panel_.drawn);
}
