#include "platform/pf_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/pf_env.h"

namespace pf {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Splits at either separator, dropping empty and "." components and folding ".." into the
// components before it, but never below the first floor components (a root, as on Windows).
void AppendComponents(std::string_view name, std::vector<std::string>& parts, size_t floor = 0) {
  size_t i = 0;
  while (i < name.size()) {
    size_t j = i;
    while (j < name.size() && !IsSeparator(name[j])) ++j;
    std::string_view part = name.substr(i, j - i);
    if (part == "..") {
      if (parts.size() > floor) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    i = j + 1;
  }
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder dir named like part in another letter case: the first in byte order.
bool FindNoCase(const std::string& dir, const std::string& part, std::string& found) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool any = false;
  while (const dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (EqualNoCase(n, part) && (!any || n < found)) {
      found = n;
      any = true;
    }
  }
  ::closedir(d);
  return any;
}

std::string Join(const std::string& dir, std::string_view part) {
  std::string s = dir;
  if (s.empty() || s.back() != '/') s += '/';
  s += part;
  return s;
}

std::string ParentOf(const std::string& dir) {
  size_t slash = dir.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return dir.substr(0, slash);
}

bool IsReadOnly(const struct stat& st) {
  return (st.st_mode & 0222) == 0;
}

std::atomic<int64_t> g_write_budget{-1};

std::string TempOf(const std::string& path) {
  return path + ".tmp";
}

}  // namespace

std::string CurrentDirectory() {
  std::string buf(256, '\0');
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) {
      buf.resize(std::char_traits<char>::length(buf.c_str()));
      return buf;
    }
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
}

std::string HostPath(std::string_view name) {
  if (name.empty()) return {};
  std::vector<std::string> parts;
  size_t floor = 0;
  if (IsSeparator(name[0])) {
    name.remove_prefix(1);
  } else {
    std::string base = CurrentDirectory();
    bool drive = name.size() >= 2 && name[1] == ':' &&
                 ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (drive) {
      base = ParentOf(base);
      name.remove_prefix(2);
    }
    AppendComponents(base, parts);
    if (drive) floor = parts.size();
  }
  AppendComponents(name, parts, floor);

  std::string path = "/";
  for (const auto& p : parts) path = Join(path, p);
  if (Exists(path)) return path;

  // Walk down, taking each component as written where it exists, else in another case.
  path = "/";
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string exact = Join(path, parts[i]);
    if (Exists(exact)) {
      path = std::move(exact);
      continue;
    }
    std::string found;
    if (!FindNoCase(path, parts[i], found)) break;
    path = Join(path, found);
  }
  for (; i < parts.size(); ++i) path = Join(path, parts[i]);
  return path;
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st;
  return ::stat(HostPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CanOpenForReading(std::string_view name) {
  File f;
  return f.Open(name, File::Mode::kRead);
}

File::File(File&& other) noexcept
    : fd_(other.fd_), replace_(std::move(other.replace_)), temp_(std::move(other.temp_)) {
  other.fd_ = -1;
  other.replace_.clear();
  other.temp_.clear();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    replace_ = std::move(other.replace_);
    temp_ = std::move(other.temp_);
    other.fd_ = -1;
    other.replace_.clear();
    other.temp_.clear();
  }
  return *this;
}

namespace {

// Opens path without waiting on a pipe or a device, and keeps only a regular file: anything else
// counts as a file that cannot be opened. -1 on failure.
int OpenRegular(const std::string& path, int flags, mode_t perms) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, perms);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The temporary file of a replacement, created new for writing; its name in tmp. Whatever a
// stale entry of that name is, it is removed without being followed and never opened: a hard
// link would carry the text into the file it shares, and the rename would put that file in
// place. Where the name still cannot be used (a folder stands there) a fresh name beside it is.
int CreateTemp(const std::string& path, std::string& tmp) {
  tmp = TempOf(path);
  ::unlink(tmp.c_str());
  int fd = OpenRegular(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
  if (fd >= 0) return fd;
  const std::string stem = tmp + "." + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 100; ++i) {
    std::string unique = stem + std::to_string(i);
    do {
      fd = ::open(unique.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      tmp = std::move(unique);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return -1;
}

}  // namespace

bool File::Open(std::string_view name, Mode mode) {
  Close();
  if (name.empty()) return false;
  std::string path = HostPath(name);
  if (mode == Mode::kReplace) {
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || IsReadOnly(old))) return false;
    const int fd = CreateTemp(path, temp_);
    if (fd < 0) {
      temp_.clear();
      return false;
    }
    fd_ = fd;
    replace_ = std::move(path);
    // The replacement keeps the old file's permissions.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
      Close();
      return false;
    }
    return true;
  }
  int flags = 0;
  switch (mode) {
    case Mode::kRead:
      flags |= O_RDONLY;
      break;
    case Mode::kWrite:
      flags |= O_WRONLY | O_CREAT;
      break;
    case Mode::kReadWrite:
    case Mode::kReplace:
      flags |= O_RDWR | O_CREAT;
      break;
  }
  const int fd = OpenRegular(path, flags, 0666);
  if (fd < 0) return false;
  struct stat st;
  // A file without any write permission is read-only for everyone, as on Windows, where the
  // attribute stops administrators too.
  if (::fstat(fd, &st) != 0 || (mode != Mode::kRead && IsReadOnly(st)) ||
      (mode == Mode::kWrite && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  Drop();
}

void File::Drop() {
  if (replace_.empty()) return;
  ::unlink(temp_.c_str());
  replace_.clear();
  temp_.clear();
}

bool File::Commit() {
  if (replace_.empty()) {
    Close();
    return true;
  }
  if (fd_ < 0) {
    Drop();
    return false;
  }
  bool ok = ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (!ok || ::rename(temp_.c_str(), replace_.c_str()) != 0) {
    Drop();
    return false;
  }
  // Make the rename itself durable; the new file is in place already if this fails.
  const std::string dir = ParentOf(replace_);
  replace_.clear();
  temp_.clear();
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void SetWriteFailAfter(int64_t bytes) {
  g_write_budget.store(bytes);
}

int64_t File::Read(void* data, size_t n) {
  if (fd_ < 0) return -1;
  auto* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* data, size_t n) {
  if (fd_ < 0) return -1;
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  size_t end = n;
  bool fail = false;
  if (int64_t budget = g_write_budget.load(); budget >= 0) {
    while (!g_write_budget.compare_exchange_weak(
        budget, budget - std::min<int64_t>(budget, static_cast<int64_t>(n)))) {
    }
    if (static_cast<int64_t>(n) > budget) {
      end = static_cast<size_t>(budget);
      fail = true;
    }
  }
  while (done < end) {
    ssize_t r = ::write(fd_, p + done, end - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(r);
  }
  return fail ? -1 : static_cast<int64_t>(done);
}

bool File::Seek(int64_t offset) {
  return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t File::Tell() const {
  if (fd_ < 0) return -1;
  off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t File::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {

// "*" any run, "?" one byte, letters in either case.
bool WildMatch(std::string_view pat, std::string_view s) {
  size_t p = 0, i = 0, star = std::string_view::npos, mark = 0;
  while (i < s.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = i;
    } else if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(s[i]))) {
      ++p;
      ++i;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// VELL02_DATE=YYYY-MM-DD moves the clock by whole days so that today is that date, for tests
// that hold a picture of a file's date against a golden; unset or malformed, no shift.
time_t ClockShift() {
  static const time_t shift = [] {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    const std::string want = Env("VELL02_DATE");
    if (std::sscanf(want.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1970 || m < 1 ||
        m > 12 || d < 1 || d > 31) {
      return time_t{0};
    }
    const time_t now = ::time(nullptr);
    struct tm day;
    if (!::localtime_r(&now, &day)) return time_t{0};
    day.tm_year = y - 1900;
    day.tm_mon = m - 1;
    day.tm_mday = d;
    day.tm_isdst = -1;
    const time_t then = ::mktime(&day);
    return then == static_cast<time_t>(-1) ? time_t{0} : then - now;
  }();
  return shift;
}

LocalTime ToLocal(time_t t) {
  t += ClockShift();
  LocalTime lt;
  struct tm tm;
  if (::localtime_r(&t, &tm)) {
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
  }
  return lt;
}

}  // namespace

LocalTime LocalNow() {
  return ToLocal(::time(nullptr));
}

bool FileLastWrite(std::string_view name, LocalTime& out) {
  struct stat st;
  if (name.empty() || ::stat(HostPath(name).c_str(), &st) != 0) return false;
  out = ToLocal(st.st_mtime);
  return true;
}

std::vector<FoundFile> FindFiles(std::string_view pattern) {
  std::vector<FoundFile> out;
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  std::string_view mask = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  std::string dir;
  if (cut == std::string_view::npos) {
    dir = CurrentDirectory();
  } else if (cut == 0) {
    dir = "/";
  } else {
    dir = HostPath(pattern.substr(0, cut + (pattern[cut] == ':')));
  }
  if (mask.empty()) return out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == ".." || !WildMatch(mask, n)) continue;
    struct stat st;
    if (::stat(Join(dir, n).c_str(), &st) != 0) continue;
    FoundFile f;
    f.name = n;
    f.is_folder = S_ISDIR(st.st_mode);
    f.size = static_cast<int64_t>(st.st_size);
    f.last_write = ToLocal(st.st_mtime);
    out.push_back(std::move(f));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return out;
}

}  // namespace pf
