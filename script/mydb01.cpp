/*
 * Keeps a small database in a text file: one record per line, two texts and then eight integers,
 * separated by commas. After Open, FileRecordAnalize must build the index of line offsets, since
 * searches and counts walk that index and not the file. They share one cursor and one record
 * buffer, so each moves the other's place, and a found record stays in the buffer until
 * CurrentArrayToValue copies it into the script variables. WriteOneRecord goes the other way, from
 * the variables to a new line at the end of the file and into the index. ConvertTool01 stands
 * apart and rewrites one fixed file into another.
 */
#include "script/mydb01.h"

#include <cstdio>
#include <cstring>

#include "platform/pf_file.h"
#include "script/mycalculate.h"
#include "script/myparameter.h"

mydb01 g_mydb01;

namespace {

constexpr char kFileName[] = "db01.txt";
constexpr char kConvertedName[] = "db01conv.txt";
constexpr const char* kNumberNames[8] = {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"};

// Commas are split byte by byte: no Big5 or Shift-JIS trail byte is a comma, and the writer
// refuses texts holding one, so every record reads back as written.
const char* FieldEnd(const char* p) {
  // Without a comma the end is the terminator, which is how SplitFields knows it has the last
  // field.
  const char* comma = std::strchr(p, ',');
  return comma ? comma : p + std::strlen(p);
}

// The ten fields' numbers; fields a short record lacks are absent.
int32_t Numbers(const char* record, int32_t (&out)[8]) {
  // Only the first n entries of out are written: "a,b,5,7" gives 5 and 7 and returns 2. Callers
  // must not read past that count.
  const std::vector<std::string> fields = mydb01::SplitFields(record);
  int32_t n = 0;
  for (size_t i = 2; i < fields.size() && n < 8; ++i) out[n++] = mydb01::FieldNumber(fields[i]);
  return n;
}

// The integers of d2 to d8 that a record of type t keeps (a run from d2).
int32_t KeptAfterType(int32_t t, int32_t d2, int32_t d3) {
  // The count starts at d2. Type 2 with d2 302 and d3 30302 gives 5, so d2 to d6 stay and d7 and
  // d8 are cleared. Unlisted types keep d1 alone.
  switch (t) {
    case 1:
      return 3;
    case 2:
      if (d2 == 102) return 4;
      if (d2 == 202) return 3;
      if (d2 == 302) {
        if (d3 == 10302 || d3 == 20302) return 4;
        if (d3 == 30302) return 5;
        return 2;
      }
      return 1;
    case 3:
      return 4;
    case 8:
      return 1;
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
      return 2;
    default:
      return 0;
  }
}

// One line, cut to the string's room: the rest of a longer line is skipped.
int32_t ReadCutLine(uufile& file, uustring& line) {
  int32_t consumed = 0;
  const int32_t stored = file.ReadLine(line, &consumed);
  // More consumed than stored means the line end was taken too, and a string that is not full
  // means the line fitted. Only a full string without a line end leaves a rest to skip.
  if (stored < 0 || consumed > stored || stored < line.Capacity() - 1) return stored;
  uustring rest(mydb01::kRecordBytes);
  int32_t more = 0, taken = 0;
  do {
    more = file.ReadLine(rest, &taken);
  } while (more >= 0 && taken == more && more >= rest.Capacity() - 1);
  return stored;
}

bool WriteAll(uufile& file, const std::string& bytes) {
  return file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) ==
         static_cast<int32_t>(bytes.size());
}

}  // namespace

mydb01::mydb01()
    : record_(kRecordBytes),
      offsets_(kIndexCells, 0),
      directory_(kRecordBytes),
      path_(kRecordBytes + 16) {}

mydb01::~mydb01() {
  Close();
}

void mydb01::SetDirectory(const char* text) {
  directory_.Clear();
  directory_.Set(text ? text : "");
}

// The result points into path_ and is rebuilt on each call. No separator is added here, so the
// directory text has to end with its own.
const char* mydb01::Path() {
  path_.Clear();
  path_.Set2(directory_.Data(), kFileName);
  return path_.Data();
}

int mydb01::Check() {
  return pf::CanOpenForReading(Path()) ? 1 : 0;
}

// Gives 0 on success, the reverse of Check, and leaves the index as it was.
int mydb01::Open() {
  return file_.Handle().Open(Path(), pf::File::Mode::kReadWrite) ? 0 : 1;
}

void mydb01::Close() {
  file_.Handle().Close();
}

void mydb01::SeekTop() {
  // With no records, reverse order gives -1, which ReadOneRecord answers with kNoRecord.
  current_ = reverse_ ? record_count_ - 1 : 0;
}

void mydb01::SeekLast() {
  current_ = reverse_ ? 0 : record_count_ - 1;
}

// Both callers make sure the offset fits in 32 bits before the cast.
void mydb01::StoreOffset(int32_t i, int64_t offset) {
  if (static_cast<size_t>(i) >= offsets_.size()) offsets_.resize(static_cast<size_t>(i) + 1);
  offsets_[static_cast<size_t>(i)] = static_cast<int32_t>(offset);
}

int mydb01::FileRecordAnalize() {
  bool ended = true;
  return Scan(true, ended);
}

// Walks the file byte by byte, noting where each line starts and whether the last one is finished.
// "ab", CR LF, "cd" gives offsets 0 and 4 with ended false; an empty file counts as ended. With
// store unset the index stays untouched and only ended is of use. Returns 3 when seeking or
// reading fails.
int mydb01::Scan(bool store, bool& ended) {
  if (store) record_count_ = 0;
  // Reads seek from the start of the file, so the index counts from there too.
  pf::File& f = file_.Handle();
  if (!f.Seek(0)) return 3;
  uint8_t chunk[4096];
  // These three live outside the read loop because a line or a two-byte character may cross from
  // one chunk into the next.
  int64_t offset = 0;
  bool starts = true;  // the next byte starts a record
  bool trail = false;  // the next byte is the second of a two-byte character
  for (;;) {
    const int64_t got = f.Read(chunk, sizeof chunk);
    if (got < 0) return 3;
    if (got == 0) {
      ended = starts;
      return 0;
    }
    for (int64_t i = 0; i < got; ++i, ++offset) {
      const uint8_t b = chunk[i];
      if (trail) {
        trail = false;
        continue;
      }
      if (starts) {
        // Offsets are int32 cells: a file beyond them ends the index there.
        if (store && offset <= INT32_MAX) StoreOffset(record_count_++, offset);
        starts = false;
      }
      if (uustring::IsLead(b)) {
        trail = true;
      } else if (b == '\n') {
        starts = true;
      }
    }
  }
}

int mydb01::ReadOneRecord() {
  end_of_file_ = 0;
  // Outside the index (an empty one, or a direction turned at either end) there is no record.
  if (current_ < 0 || current_ >= record_count_) {
    end_of_file_ = 1;
    return kNoRecord;
  }
  const int32_t offset = offsets_[static_cast<size_t>(current_)];
  // The cursor moves before the read, so a record that cannot be read is passed over by the next
  // call.
  current_ += reverse_ ? -1 : 1;
  if (!file_.Handle().Seek(offset)) return kCannotRead;
  if (file_.ReadLine(record_, nullptr) < 0) {
    end_of_file_ = 1;
    return kNoRecord;
  }
  return kDone;
}

// Without next the search starts at the top; with it, it goes on from wherever the cursor was
// left. On kDone the match is in record_ and the cursor is already one step further.
template <class Test>
int mydb01::Search(bool next, Test test) {
  if (!next) SeekTop();
  for (;;) {
    const int r = ReadOneRecord();
    if (r != kDone) return r;
    if (test(record_.Data())) return kDone;
  }
}

// Reads every record through the shared cursor and buffer, so an earlier search cannot be
// continued with next afterwards. A read failure gives -2 instead of a partial count.
template <class Test>
int32_t mydb01::Count(Test test) {
  SeekTop();
  int32_t count = 0;
  for (;;) {
    const int r = ReadOneRecord();
    if (r == kNoRecord) return count;
    if (r != kDone) return -2;
    if (test(record_.Data())) ++count;
  }
}

int mydb01::SearchRead(const char* name, bool next) {
  // A null name becomes the empty text, which matches records whose second field is empty.
  const std::string b = name ? name : "";
  return Search(next, [&b](const char* r) { return MatchNamePair(r, b.c_str()); });
}

int mydb01::SearchRead2(const char* a, const char* b, bool next) {
  const std::string first = a ? a : "", second = b ? b : "";
  return Search(next, [&](const char* r) {
    return MatchFirst(r, first.c_str()) && MatchNamePair(r, second.c_str());
  });
}

// Matches when the second field equals b and the first differs from a; a record equal in neither
// is not a match.
int mydb01::SearchRead2XOR1(const char* a, const char* b, bool next) {
  const std::string first = a ? a : "", second = b ? b : "";
  return Search(next, [&](const char* r) {
    return !MatchFirst(r, first.c_str()) && MatchNamePair(r, second.c_str());
  });
}

int mydb01::SearchReadID(int32_t id, bool next) {
  return Search(next, [id](const char* r) { return MatchIdSet(r, &id, 1, true); });
}

int mydb01::SearchReadID02OR(const int32_t (&ids)[8], bool next) {
  return Search(next, [&ids](const char* r) { return MatchIdSet(r, ids, 8, false); });
}

int32_t mydb01::SearchReadIDMaxCheck(int32_t id) {
  return Count([id](const char* r) { return MatchIdSet(r, &id, 1, true); });
}

int32_t mydb01::SearchReadIDMaxCheck02OR(const int32_t (&ids)[8]) {
  return Count([&ids](const char* r) { return MatchIdSet(r, ids, 8, false); });
}

bool mydb01::MatchFirst(const char* record, const char* a) {
  const size_t n = std::strlen(a);
  const char* comma = std::strchr(record, ',');
  return comma && static_cast<size_t>(comma - record) == n && std::memcmp(record, a, n) == 0;
}

// The distance between the commas is the field's length plus one: in "x,bob,1" they are at 1 and
// 5, so 4 fits a name of 3. A record without a second comma never matches.
bool mydb01::MatchNamePair(const char* record, const char* b) {
  const char* first = std::strchr(record, ',');
  if (!first) return false;
  const char* second = std::strchr(first + 1, ',');
  const size_t n = std::strlen(b);
  return second && static_cast<size_t>(second - first) == n + 1 &&
         std::memcmp(first + 1, b, n) == 0;
}

// With any set, only ids[0] is compared, and 0 is an ordinary value. Otherwise zeros on both sides
// are skipped, so unused entries in the list do not match empty number fields.
bool mydb01::MatchIdSet(const char* record, const int32_t* ids, int32_t n, bool any) {
  int32_t numbers[8];
  const int32_t have = Numbers(record, numbers);
  for (int32_t i = 0; i < have; ++i) {
    if (any) {
      if (numbers[i] == ids[0]) return true;
      continue;
    }
    if (numbers[i] == 0) continue;
    for (int32_t k = 0; k < n; ++k) {
      if (ids[k] != 0 && ids[k] == numbers[i]) return true;
    }
  }
  return false;
}

// Empty fields are kept: "a,,b" gives three, and an empty record gives one empty field.
std::vector<std::string> mydb01::SplitFields(const char* record) {
  std::vector<std::string> fields;
  const char* p = record;
  for (;;) {
    const char* end = FieldEnd(p);
    fields.emplace_back(p, static_cast<size_t>(end - p));
    if (*end != ',') return fields;
    p = end + 1;
  }
}

// Skips blanks, takes one sign and stops at the first other character: " -12x" is -12, and no
// digits give 0. Unsigned arithmetic lets long numbers wrap around, so 4294967297 becomes 1.
int32_t mydb01::FieldNumber(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  uint32_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(field[i] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

int mydb01::CurrentArrayToValue() {
  return SplitToVariables(record_.Data());
}

int mydb01::SplitToVariables(const char* record) {
  const std::vector<std::string> fields = SplitFields(record);
  myparameter& vars = g_myparameter;
  const char* text_names[2] = {"s7", "s8"};
  for (size_t i = 0; i < kFields; ++i) {
    // A short record returns 1 after its present fields are set; the variables of the absent ones
    // keep their old values.
    if (i >= fields.size()) return 1;
    if (i < 2) {
      if (vars.Find(text_names[i]) && vars.IsString()) vars.SetString(fields[i].c_str(), 0);
    } else {
      g_mycalculate.SetValue(kNumberNames[i - 2], FieldNumber(fields[i]));
    }
  }
  return 0;
}

int mydb01::WriteOneRecord() {
  myparameter& vars = g_myparameter;
  std::string texts[2];
  const char* text_names[2] = {"s7", "s8"};
  for (int i = 0; i < 2; ++i) {
    // Both texts must exist as string variables, while a missing number variable is simply written
    // as 0.
    if (!vars.Find(text_names[i]) || !vars.IsString()) return i == 0 ? kMissingS7 : kMissingS8;
    texts[i] = vars.GetString(0);
    // Commas and line ends would split the record when it is read back.
    if (texts[i].find_first_of(",\r\n") != std::string::npos) return kRefused;
  }
  int32_t d[8];
  for (int i = 0; i < 8; ++i) d[i] = vars.Find(kNumberNames[i]) ? vars.GetInt(0) : 0;
  char line[kRecordBytes];
  const int length =
      std::snprintf(line, sizeof line, "%s,%s,%d,%d,%d,%d,%d,%d,%d,%d", texts[0].c_str(),
                    texts[1].c_str(), d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  // A cut line would read back as another record.
  if (length < 0 || length >= static_cast<int>(sizeof line)) return kRefused;

  pf::File& f = file_.Handle();
  const int64_t size = f.Size();
  if (size < 0 || size > INT32_MAX) return kWriteFailed;
  int64_t start = size;
  // A last line without its line end (as the index reads them: an LF after a lead byte is
  // none) is ended first, or the new record would join it.
  bool ended = true;
  // The scan moves the file position, so the seek back to the end has to follow it before anything
  // is written.
  if (Scan(false, ended) != 0 || !f.Seek(size)) return kWriteFailed;
  if (!ended) {
    if (file_.WriteCrLf() != 2) return kWriteFailed;
    // The added line end shifts the record: an unfinished file of 100 bytes puts it at offset 102.
    start += 2;
  }
  std::string bytes(line, static_cast<size_t>(length));
  bytes += "\r\n";
  if (!WriteAll(file_, bytes) || start > INT32_MAX) return kWriteFailed;
  // Appending here makes the record searchable without a new scan. It fits only if the index
  // already covers the earlier lines.
  StoreOffset(record_count_++, start);
  return kDone;
}

// Works in its own two files and ignores the directory and the open database. Returns 1 for the
// input and 2 for the output.
int mydb01::ConvertTool01() {
  uufile in, out;
  if (!in.Handle().Open(kFileName, pf::File::Mode::kReadWrite)) return 1;
  // Emptied first: a longer old copy would otherwise keep its tail.
  if (!out.Handle().Open(kConvertedName, pf::File::Mode::kWrite)) return 2;
  uustring line(kRecordBytes);
  while (ReadCutLine(in, line) >= 0) {
    const std::vector<std::string> fields = SplitFields(line.Data());
    // A short line, even an empty one, ends the conversion; records written before it stay in the
    // output.
    if (fields.size() < kFields) return 1;
    int32_t d[8];
    for (int i = 0; i < 8; ++i) d[i] = FieldNumber(fields[static_cast<size_t>(i) + 2]);
    const int32_t kept = KeptAfterType(d[0], d[1], d[2]);
    // d[0] is the type and always stays. Type 8 keeps one more number, so clearing starts at d[2].
    for (int32_t i = 1 + kept; i < 8; ++i) d[i] = 0;
    std::string record = fields[0] + "," + fields[1];
    for (int32_t v : d) record += "," + std::to_string(v);
    record += "\r\n";
    if (!WriteAll(out, record)) return 2;
  }
  return 0;
}
