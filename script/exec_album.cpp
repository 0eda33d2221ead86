// The "album." words: the album's pictures, its opening and closing, and the wait for a choice.
#include <cstdint>

#include "game/frmalbum.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

int myscript::ExecAlbum() {
  mytext01& text = g_mytext01;
  frmalbum& album = g_frmalbum;
  if (text.IsCommand("album.open")) {
    album.Open();
  } else if (text.IsCommand("album.close")) {
    album.Close();
  } else if (text.IsCommand("album.recover")) {
    album.Recover();
  } else if (text.IsCommand("album.disable")) {
    album.Disable();
  } else if (text.IsCommand("album.select")) {
    album.Select();
    return kResultAlbum;
  } else if (text.IsCommand("album.previewfile")) {
    const int64_t start = text.GetNumber(1);
    // Numbers far outside the album would overflow: only the pictures that exist are named.
    for (int32_t i = 2; i < text.GetTokenCount(); ++i) {
      const int64_t n = start + i - 2;
      if (n >= 1 && n <= frmalbum::kPictures) {
        album.SetPreviewFile(text.GetString(i), static_cast<int32_t>(n));
      }
    }
  } else if (text.IsCommand("album.set")) {
    album.SetFlag(text.GetNumber(1), text.GetNumber(2) != 0 ? 1 : 0);
  }
  return kResultNext;
}
