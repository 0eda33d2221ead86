/*
 * Moves settings between corvane.ini and global variables. ReadIniSettings walks the kKeys table
 * and fills the globals through one short-lived uuini, whose reader serves all the keys.
 * SetIniToScript hands some of these globals on to the script, so it has to run after that.
 * WriteIniAlbum goes the other way, for the three album words only.
 */
#include "engine/uuini.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/errorbox.h"
#include "engine/scriptvars.h"
#include "platform/pf_file.h"
#include "platform/pf_profile.h"

int32_t INSTALLMODE = 0;
uustring PATHLIBREAD(256);
int32_t PATHLIBREAD_SET = 0;
uustring PATHVOICE(256);
int32_t PATHVOICE_SET = 0;
uustring PATHTEXT(256);
int32_t EVENTBMP = 0;
int32_t TEXT = 0;
int32_t ALBUM1 = 0;
int32_t ALBUM2 = 0;
int32_t ALBUM3 = 0;
int32_t KANJIPANEL = 0;
int32_t DEBUG01 = 0;
uustring FONTNAME(256);
uustring KINSOKU(256);
int32_t KEEPNAME = 0;
uustring FIRSTNAME(256);
uustring FAMILYNAME(256);
int32_t SOUNDRINGBUFBLOCK01 = 0;
int32_t SOUNDRINGBUFBLOCK02 = 0;
int32_t SOUNDRINGBUFBLOCK03 = 0;
int32_t SOUNDRINGBUFBLOCK04 = 0;

namespace {

const char kFileName[] = "corvane.ini";
const char kSection[] = "Quillmere for windows98";

// kInt stores the number as it is, kFlag reduces it to 0 or 1, and kText fills a string: the value
// 5 gives 5 as kInt but 1 as kFlag.
enum class Kind { kInt, kFlag, kText };

// One setting and where it goes. The kind alone decides which pointer is followed, with no null
// test, so a kInt or kFlag row must have number and a kText row must have text.
struct Key {
  const char* name;
  Kind kind;
  int32_t* number;  // integers and flags
  uustring* text;   // texts
};

// In the order in which they are read.
const Key kKeys[] = {
    {"INSTALLMODE", Kind::kInt, &INSTALLMODE, nullptr},
    {"PATHLIBREAD", Kind::kText, nullptr, &PATHLIBREAD},
    {"PATHVOICE", Kind::kText, nullptr, &PATHVOICE},
    {"PATHTEXT", Kind::kText, nullptr, &PATHTEXT},
    {"EVENTBMP", Kind::kFlag, &EVENTBMP, nullptr},
    {"TEXT", Kind::kFlag, &TEXT, nullptr},
    {"ALBUM1", Kind::kInt, &ALBUM1, nullptr},
    {"ALBUM2", Kind::kInt, &ALBUM2, nullptr},
    {"ALBUM3", Kind::kInt, &ALBUM3, nullptr},
    {"KANJIPANEL", Kind::kFlag, &KANJIPANEL, nullptr},
    {"DEBUG01", Kind::kFlag, &DEBUG01, nullptr},
    {"FONTNAME", Kind::kText, nullptr, &FONTNAME},
    {"KINSOKU", Kind::kText, nullptr, &KINSOKU},
    {"KEEPNAME", Kind::kFlag, &KEEPNAME, nullptr},
    {"FIRSTNAME", Kind::kText, nullptr, &FIRSTNAME},
    {"FAMILYNAME", Kind::kText, nullptr, &FAMILYNAME},
    {"SOUNDRINGBUFBLOCK01", Kind::kInt, &SOUNDRINGBUFBLOCK01, nullptr},
    {"SOUNDRINGBUFBLOCK02", Kind::kInt, &SOUNDRINGBUFBLOCK02, nullptr},
    {"SOUNDRINGBUFBLOCK03", Kind::kInt, &SOUNDRINGBUFBLOCK03, nullptr},
    {"SOUNDRINGBUFBLOCK04", Kind::kInt, &SOUNDRINGBUFBLOCK04, nullptr},
};

// Set while the album words could not be written back, so the player hears of it once.
bool g_album_failure_reported = false;

}  // namespace

uuini::uuini() : section_(kSection, 0) {
  const std::string dir = pf::CurrentDirectory();
  // Room for the folder, a backslash and the file name; sizeof already counts the NUL. A folder of
  // 7 characters asks for 7 + 12 + 1 = 20 bytes, exactly what the joined path needs.
  path_.Create(static_cast<int32_t>(dir.size() + sizeof kFileName + 1));
  path_.Set(dir.c_str());
  // A drive root already ends in a backslash and gets no second one.
  if (dir.empty() || dir.back() != '\\') path_.Append("\\");
  path_.Append(kFileName);
}

// Defined here because the header only declares pf::ProfileReader, and unique_ptr needs the
// complete type to delete it.
uuini::~uuini() = default;

int32_t uuini::ReadString(const char* key, uustring& target) {
  // Cleared before the checks, so a null key leaves an empty text and not the value of an earlier
  // read.
  target.Clear();
  if (!key || target.Capacity() <= 0) return 0;
  // The file is read once for all the keys, however large it is.
  if (!file_) file_ = std::make_unique<pf::ProfileReader>(path_.Data());
  return static_cast<int32_t>(file_->Get(section_.Data(), key, "", target.Data(),
                                         static_cast<uint32_t>(target.Capacity())));
}

int32_t uuini::ReadInt(const char* key) {
  uustring value(16);
  ReadString(key, value);
  return value.ToInt();
}

int uuini::WriteString(const char* key, const char* text) {
  return WriteStrings(&key, &text, 1);
}

int uuini::WriteStrings(const char* const* keys, const char* const* texts, int32_t n) {
  std::vector<pf::ProfileEntry> entries;
  for (int32_t i = 0; i < n; ++i) {
    // A null key or text ends the call before anything is written, so the writer gets either all n
    // entries or none.
    if (!keys[i] || !texts[i]) return 0;
    entries.push_back({keys[i], texts[i]});
  }
  // Later reads see the file as written.
  file_.reset();
  return pf::WriteProfileStrings(section_.Data(), entries, path_.Data()) ? 1 : 0;
}

void ReadIniSettings() {
  uuini ini;
  for (const Key& key : kKeys) {
    switch (key.kind) {
      case Kind::kInt:
        *key.number = ini.ReadInt(key.name);
        break;
      case Kind::kFlag:
        *key.number = ini.ReadInt(key.name) != 0 ? 1 : 0;
        break;
      case Kind::kText:
        ini.ReadString(key.name, *key.text);
        break;
    }
  }
  // Worked out once from the text just read; code that changes PATHLIBREAD later has to update
  // this as well.
  PATHLIBREAD_SET = PATHLIBREAD.GetLength() >= 1 ? 1 : 0;
  PATHVOICE_SET = PATHVOICE.GetLength() >= 1 ? 1 : 0;
}

void WriteIniAlbum() {
  // The longest number, -2147483648, takes 12 bytes with its NUL. The words are printed as signed,
  // so one with its top bit set appears in the file as a negative number.
  char words[3][64];
  std::snprintf(words[0], sizeof words[0], "%d", ALBUM1);
  std::snprintf(words[1], sizeof words[1], "%d", ALBUM2);
  std::snprintf(words[2], sizeof words[2], "%d", ALBUM3);
  const char* const keys[3] = {"ALBUM1", "ALBUM2", "ALBUM3"};
  const char* const texts[3] = {words[0], words[1], words[2]};
  // All three words in one replacement of the file, so an interrupted write-back loses nothing.
  uuini ini;
  if (ini.WriteStrings(keys, texts, 3)) {
    g_album_failure_reported = false;
    return;
  }
  if (!g_album_failure_reported) {
    // Set before the box opens, so a write-back that fails while it is showing stays silent. For
    // the sequence failure, failure, success, failure, the box appears at the first and the last.
    g_album_failure_reported = true;
    ErrorBox(
        "The settings file corvane.ini cannot be written: the pictures opened in the album "
        "are kept only until the game ends.");
  }
}

void SetIniToScript() {
  scriptvars& vars = ScriptVars();
  // One test covers all three elements. The comparisons make sure the script sees only 0 or 1,
  // whatever the globals hold.
  if (vars.Exists("corvane.ini")) {
    vars.SetInt("corvane.ini", KANJIPANEL != 0, 1);
    vars.SetInt("corvane.ini", DEBUG01 != 0, 2);
    vars.SetInt("corvane.ini", KEEPNAME != 0, 3);
  }
  vars.SetString("firstname", FIRSTNAME.Data());
  vars.SetString("family", FAMILYNAME.Data());
  vars.SetString("user", FAMILYNAME.Data());
}
