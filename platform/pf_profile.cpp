/*
 * Reads and rewrites INI-style profile files. Parse splits the text into lines with byte offsets,
 * which serve both lookup and editing in place, so comments, spacing and unknown lines survive a
 * write. ProfileReader loads a file once and answers Get from that copy. WriteProfileStrings holds
 * the mutex from reading through replacing, applies the entries one after another in memory and
 * then replaces the file once.
 */
#include "platform/pf_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pf_file.h"

namespace pf {

namespace {

// Readers and writers in this process take turns, so a reader never sees half a rewrite.
std::mutex g_profile_mu;

// The line feed is absent because Parse has already split the text there.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Offsets and views point into the text given to Parse, which must outlive the lines unchanged.
// For "Key = 5\r\n" at offset 0, end is 7, next is 9 and value_begin is 6.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  size_t begin = 0;  // first byte
  size_t end = 0;    // one past the text, before the line end
  size_t next = 0;   // one past the line end
  std::string_view name;
  size_t value_begin = 0;  // keys: where the value's text starts (after "=" and blanks)
  std::string_view value;  // keys: trimmed, quotes kept
};

// Blank and unrecognised lines get an entry too, so the lines cover the whole text without gaps.
std::vector<Line> Parse(std::string_view text) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    Line l;
    l.begin = pos;
    size_t lf = text.find('\n', pos);
    l.next = lf == std::string_view::npos ? text.size() : lf + 1;
    l.end = lf == std::string_view::npos ? text.size() : lf;
    if (l.end > l.begin && text[l.end - 1] == '\r') --l.end;
    pos = l.next;

    std::string_view body = Trim(text.substr(l.begin, l.end - l.begin));
    if (body.empty() || body.front() == ';') {
      // comment or blank
    } else if (body.front() == '[' && body.find(']') != std::string_view::npos) {
      l.kind = Line::kSection;
      // Whatever follows the first closing bracket is ignored.
      l.name = Trim(body.substr(1, body.find(']') - 1));
    } else if (size_t eq = text.substr(l.begin, l.end - l.begin).find('=');
               eq != std::string_view::npos) {
      // The first equals sign divides the line, so "a=b=c" is key "a" with value "b=c".
      std::string_view key = Trim(text.substr(l.begin, eq));
      if (!key.empty()) {
        l.kind = Line::kKey;
        l.name = key;
        size_t v = l.begin + eq + 1;
        while (v < l.end && IsBlank(text[v])) ++v;
        l.value_begin = v;
        l.value = Trim(text.substr(v, l.end - v));
      }
    }
    lines.push_back(l);
  }
  return lines;
}

// The index of the first header of section, or -1.
ptrdiff_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && EqualNoCase(lines[i].name, section)) {
      return static_cast<ptrdiff_t>(i);
    }
  }
  return -1;
}

// The index of key in the section starting at header, or -1; last receives the section's last
// line that is neither blank nor another section's header.
ptrdiff_t FindKey(const std::vector<Line>& lines, std::string_view text, size_t header,
                  std::string_view key, size_t& last) {
  // Starting at the header lets an empty section take its first key directly below it. Skipping
  // blank lines puts a new key before the gap that separates the next section.
  last = header;
  for (size_t i = header + 1; i < lines.size() && lines[i].kind != Line::kSection; ++i) {
    if (lines[i].kind == Line::kKey && EqualNoCase(lines[i].name, key)) {
      return static_cast<ptrdiff_t>(i);
    }
    if (!Trim(text.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) last = i;
  }
  return -1;
}

// Missing and failed are kept apart for the writer: it creates a missing file but refuses to
// replace one it could not read.
enum class ReadResult { kOk, kMissing, kFailed };

// On a failed read, out may hold the part read so far.
ReadResult ReadWhole(const std::string& path, std::string& out, struct stat* st_out) {
  out.clear();
  int fd;
  // Not blocked by a pipe of that name: anything but a regular file fails.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::kFailed;
  }
  if (st_out) *st_out = st;
  char buf[8192];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(fd);
      return ReadResult::kFailed;
    }
    if (r == 0) break;
    out.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  return ReadResult::kOk;
}

// Writes text to a temporary file beside path and renames it over path (the file's permissions
// kept).
bool ReplaceFile(const std::string& path, std::string_view text) {
  File file;
  if (!file.Open(path, File::Mode::kReplace)) return false;
  // A short write ends without Commit, which is reached only when the whole text was taken.
  if (file.Write(text.data(), text.size()) != static_cast<int64_t>(text.size())) {
    file.Close();
    return false;
  }
  return file.Commit();
}

// A line end inside a name or value would break the entry into separate lines and could even start
// a new section.
bool HoldsLineEnd(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// The text with key in section set to value (see WriteProfileString).
std::string WithEntry(const std::string& text, std::string_view section, std::string_view key,
                      std::string_view value, const std::string& eol) {
  std::string entry = std::string(key) + "=" + std::string(value);
  std::vector<Line> lines = Parse(text);
  ptrdiff_t s = FindSection(lines, section);
  std::string out;
  if (s >= 0) {
    size_t last;
    ptrdiff_t k = FindKey(lines, text, static_cast<size_t>(s), key, last);
    if (k >= 0) {
      // The key keeps its spelling and spacing; only the value changes.
      const Line& l = lines[static_cast<size_t>(k)];
      // Everything from the value's start to the line end is replaced, so trailing blanks go while
      // the line end stays.
      out = text.substr(0, l.value_begin) + std::string(value) + text.substr(l.end);
    } else {
      const Line& l = lines[last];
      out = text.substr(0, l.next);
      if (text[l.next - 1] != '\n') out += eol;  // the file's last line had no line end
      // Adding y=2 to section A of "[A]\nx=1\n\n[B]\n" gives "[A]\nx=1\ny=2\n\n[B]\n".
      out += entry + eol + text.substr(l.next);
    }
  } else {
    // A section not found is appended at the end of the text, together with its first entry.
    out = text;
    if (!out.empty() && out.back() != '\n') out += eol;
    out += "[" + std::string(section) + "]" + eol + entry + eol;
  }
  return out;
}

}  // namespace

// The lines hold views into text, so text must not change once it is parsed.
struct ProfileReader::Parsed {
  std::string text;
  std::vector<Line> lines;
};

// A missing or unreadable file leaves no lines, so Get then answers with the caller's default. The
// lock covers only the read, as parsing works on a private copy.
ProfileReader::ProfileReader(std::string_view file) : parsed_(std::make_unique<Parsed>()) {
  if (file.empty()) return;
  {
    std::lock_guard<std::mutex> lock(g_profile_mu);
    if (ReadWhole(HostPath(file), parsed_->text, nullptr) != ReadResult::kOk) {
      parsed_->text.clear();
      return;
    }
  }
  parsed_->lines = Parse(parsed_->text);
}

// Defined here because the unique_ptr needs the complete Parsed to delete it.
ProfileReader::~ProfileReader() = default;

// Returns the number of bytes copied, without the terminating zero. The first matching section and
// the first matching key in it win.
uint32_t ProfileReader::Get(std::string_view section, std::string_view key, std::string_view def,
                            char* out, uint32_t size) const {
  if (size == 0 || !out) return 0;
  std::string_view value = def;
  const std::vector<Line>& lines = parsed_->lines;
  ptrdiff_t s = FindSection(lines, section);
  size_t last;
  ptrdiff_t k = s < 0 ? -1 : FindKey(lines, parsed_->text, static_cast<size_t>(s), key, last);
  if (k >= 0) {
    value = lines[static_cast<size_t>(k)].value;
    // One pair of matching quotes is removed, which lets a value keep outer blanks. A lone quote
    // stays, and the default is never unquoted.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
  }
  // With size 4, "hello" is cut to "hel" and 3 is returned. The check for size 0 above keeps size
  // - 1 from wrapping.
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<uint32_t>(n);
}

// Reads and parses the file on each call; a ProfileReader kept by the caller saves that for
// several lookups.
uint32_t GetProfileString(std::string_view section, std::string_view key, std::string_view def,
                          char* out, uint32_t size, std::string_view file) {
  if (size == 0 || !out) return 0;
  return ProfileReader(file).Get(section, key, def, out, size);
}

bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         std::string_view file) {
  // Section and entries are all checked before the file is touched, so one bad entry rejects the
  // whole set.
  if (file.empty() || Trim(section).empty() || HoldsLineEnd(section) ||
      section.find(']') != std::string_view::npos) {
    return false;
  }
  for (const ProfileEntry& e : entries) {
    if (Trim(e.key).empty() || HoldsLineEnd(e.key) || HoldsLineEnd(e.value) ||
        e.key.find('=') != std::string_view::npos) {
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(g_profile_mu);
  std::string path = HostPath(file);
  // A link stays a link: the file it names is the one replaced.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    // realpath fails for a file that doesn't exist yet, and the path then stays as given.
    path = real;
    std::free(real);
  }
  std::string text;
  struct stat st;
  ReadResult r = ReadWhole(path, text, &st);
  if (r == ReadResult::kFailed) return false;
  bool exists = r == ReadResult::kOk;
  // Replacing by rename needs rights on the directory, not on the file, so a read-only file has to
  // be refused here. The mode bits are tested as well because access lets root through.
  if (exists && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)) return false;

  std::string eol = "\r\n";
  // The first line end found decides the style for added lines; a new or empty file gets CRLF.
  if (size_t lf = text.find('\n'); lf != std::string::npos && (lf == 0 || text[lf - 1] != '\r')) {
    eol = "\n";
  }
  // Each round parses the result of the one before, so a section created by the first entry is
  // found by the next, and a repeated key ends with its last value.
  for (const ProfileEntry& e : entries) text = WithEntry(text, section, e.key, e.value, eol);
  return ReplaceFile(path, text);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view file) {
  const ProfileEntry entry{key, value};
  return WriteProfileStrings(section, std::span<const ProfileEntry>(&entry, 1), file);
}

}  // namespace pf
