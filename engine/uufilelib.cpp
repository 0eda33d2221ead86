#include "engine/uufilelib.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/errorbox.h"
#include "engine/uubmp02pls.h"

namespace {

// (uufilelib) バッファの拡張を要求されました size=
constexpr char kEnlarge[] =
    "(uufilelib) \x83o\x83"
    "b\x83t\x83@\x82\xcc\x8ag\x92\xa3\x82\xf0\x97v\x8b\x81\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd "
    "size=";

int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

// The one-slot index cache: the table as read from the file, and the path it came from.
struct IndexCache {
  std::array<uint8_t, uufilelib::kIndexBytes> table{};
  int32_t count = 0;
  uustring path{256};

  const uint8_t* Entry(int32_t i) const { return table.data() + 4 + i * uufilelib::kEntryBytes; }
  int32_t Offset(int32_t i) const { return Le32(Entry(i)); }
  int32_t Size(int32_t i) const { return Le32(Entry(i) + 4); }
  const uint8_t* Name(int32_t i) const { return Entry(i) + 9; }
};
IndexCache g_index;

// An index is used only when its count fits the table and its file. Entries may share bytes (a
// shared tail is a valid archive): each read is held inside the data file by itself.
bool IndexIsSound(int32_t count, uint32_t file_bytes) {
  if (file_bytes < 4 || count < 0 || count > uufilelib::kMaxEntries) return false;
  return 4 + int64_t{count} * uufilelib::kEntryBytes <= file_bytes;
}

}  // namespace

uufilelib g_uufilelib;

uufilelib::uufilelib() {
  work_.create(kWorkBytes);
}

int uufilelib::Load(const char* name, uububffer& target, int32_t reserve) {
  if (!name) return kNoEntry;
  path_.Set(name);
  if (path_.SplitPath(dir_, lib_, entry_) != 0) {
    dir_.Set("");
    lib_.Set("ww");
    entry_.Set(name);
  }
  if (Open(dir_.Data(), lib_.Data()) != 0) return kNoArchive;
  const int typed = ReadTyped(entry_.Data(), target, reserve);
  lb5_.Handle().Close();
  return typed == 0 ? 0 : kNoEntry;
}

int uufilelib::Open(const char* dir, const char* lib) {
  const auto name = [&](const char* extension) {
    const bool in_dir = dir && dir[0];
    path_.Set(in_dir ? dir : "");
    if (in_dir) path_.Append("\\");
    path_.Append(lib ? lib : "");
    path_.Append(extension);
  };
  name(".idx");
  if (g_index.path.CompareNoCase(path_.Data()) != 0) {
    // Cleared first: a short or refused index must not leave another archive's entries.
    g_index.table.fill(0);
    g_index.count = 0;
    if (idx_.ReadFixed(path_.Data(), g_index.table.data(), kIndexBytes) == 0) {
      const int32_t count = Le32(g_index.table.data());
      if (IndexIsSound(count, idx_.Bytes())) g_index.count = count;
    }
    // Remembered also when it failed: a missing index is not looked for again until another
    // archive is used.
    g_index.path.Set(path_.Data());
  }
  name(".lb5");
  return lb5_.Handle().Open(path_.Data(), pf::File::Mode::kRead) ? 0 : 1;
}

int uufilelib::ReadEntry(const char* entry, uububffer& target, int32_t reserve) {
  grown_ = 0;
  bytes_read_ = 0;
  entry_.Set(entry ? entry : "");
  int32_t found = -1;
  for (int32_t i = 0; i < g_index.count && found < 0; ++i) {
    char name[kNameBytes + 1] = {};
    std::memcpy(name, g_index.Name(i), kNameBytes);
    if (entry_.CompareNoCase(name) == 0) found = i;
  }
  if (found < 0) return kNotListed;

  const int64_t offset = g_index.Offset(found), size = g_index.Size(found);
  const int64_t file_size = lb5_.Handle().Size();
  if (offset < 0 || size < 0 || file_size < 0 || offset + size > file_size ||
      !lb5_.Handle().Seek(offset)) {
    return kSeekFailed;
  }
  const int64_t need = size + std::max(reserve, 0);
  if (need > target.Size()) {
    if (need > INT32_MAX) return kNoRoom;
    ErrorBoxNum(kEnlarge, static_cast<int>(need));
    grown_ = 1;
    if (target.create(static_cast<int32_t>(need)) != 0) return kNoRoom;
  }
  const int64_t got = size > 0 ? lb5_.Handle().Read(target.Data(), static_cast<size_t>(size)) : 0;
  if (got != size) {
    bytes_read_ = -1;
    return kReadFailed;
  }
  bytes_read_ = static_cast<int32_t>(got);
  return 0;
}

int uufilelib::ReadTyped(const char* entry, uububffer& target, int32_t reserve) {
  entry_.Set(entry ? entry : "");
  // The form follows the name as requested, in either of its two spellings only.
  if (entry_.Find(".BMP") >= 0 || entry_.Find(".bmp") >= 0) {
    if (ReadEntry(entry_.Data(), work_, 0) != 0) return 1;
    uubmp02pls decoder;
    return decoder.Decode(work_, bytes_read_, target, reserve) == 0 ? 0 : 1;
  }
  const bool text = entry_.Find(".TXT") >= 0 || entry_.Find(".txt") >= 0;
  if (ReadEntry(entry_.Data(), target, reserve) != 0) return 1;
  if (text) {
    uint8_t* p = target.Data();
    for (int32_t i = 0; i < bytes_read_; ++i) p[i] = static_cast<uint8_t>(~p[i]);
  }
  return 0;
}
