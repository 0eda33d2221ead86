// The settings file "corvane.ini" in the current directory: read once at start-up into the
// settings globals below, three flags and the player's names copied into script variables, and
// the album's unlock words written back.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/uustring.h"

namespace pf {
class ProfileReader;
}

class uuini {
 public:
  uuini();
  ~uuini();
  uuini(const uuini&) = delete;
  uuini& operator=(const uuini&) = delete;

  // Reads key into target, cut to its capacity; a missing file or key gives "". The length.
  // The file is read at the first read and kept until a write.
  int32_t ReadString(const char* key, uustring& target);
  // The decimal value of key (at most 19 characters: blanks, a sign, digits); 0 when missing
  // or not a number.
  int32_t ReadInt(const char* key);
  // 1 written, 0 failed. WriteStrings sets n keys in one replacement of the file.
  int WriteString(const char* key, const char* text);
  int WriteStrings(const char* const* keys, const char* const* texts, int32_t n);

 private:
  uustring section_;
  uustring path_;
  std::unique_ptr<pf::ProfileReader> file_;
};

// Every key into its global, in the file's key order; a missing key gives 0 or "".
void ReadIniSettings();
// ALBUM1, ALBUM2 and ALBUM3 into the file. When that fails the words stay only in memory and
// the failure is reported once, until a later write-back succeeds.
void WriteIniAlbum();
// KANJIPANEL, DEBUG01 and KEEPNAME into elements 1-3 of "corvane.ini", FIRSTNAME into
// "firstname", FAMILYNAME into "family" and "user": each only when the variable exists.
void SetIniToScript();

// The settings, as read at start-up. Texts hold up to 259 bytes.
extern int32_t INSTALLMODE;      // 1: wait for the voice disc
extern uustring PATHLIBREAD;     // base folder of the picture libraries
extern int32_t PATHLIBREAD_SET;  // 1 when PATHLIBREAD is not empty
extern uustring PATHVOICE;       // base folder of the voice files
extern int32_t PATHVOICE_SET;
extern uustring PATHTEXT;  // base folder in front of the script folder
extern int32_t EVENTBMP;   // 1: pictures from archives
extern int32_t TEXT;       // 1: scripts from archives
extern int32_t ALBUM1;     // the album's unlock words, written back
extern int32_t ALBUM2;
extern int32_t ALBUM3;
extern int32_t KANJIPANEL;  // 1: the kana pad for name entry
extern int32_t DEBUG01;     // 1: the window's debug keys
extern uustring FONTNAME;
extern uustring KINSOKU;  // characters kept off the start of a line
extern int32_t KEEPNAME;
extern uustring FIRSTNAME;
extern uustring FAMILYNAME;
extern int32_t SOUNDRINGBUFBLOCK01;  // 8192-byte blocks per sound channel; below 1 the default
extern int32_t SOUNDRINGBUFBLOCK02;
extern int32_t SOUNDRINGBUFBLOCK03;
extern int32_t SOUNDRINGBUFBLOCK04;
