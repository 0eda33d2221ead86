/*
 * Runs all file access through the one handle file_. The methods that take a file name open it, do
 * their work and close it again before they return, on failure too; Write, Read and ReadLine work
 * at the current position of a handle opened through Handle(). Both groups share that handle, so
 * they must not be mixed on one object while a line file is open. bytes_ carries the byte count
 * out to Bytes().
 */
#include "engine/uufile.h"

#include <cstdint>

namespace {

// Any negative count becomes exactly -1. The cast loses nothing, because the callers ask for at
// most INT32_MAX bytes.
int32_t ToCount(int64_t n) {
  return n < 0 ? -1 : static_cast<int32_t>(n);
}

}  // namespace

int uufile::ReadAll(const char* name, uububffer& buffer, int32_t extra) {
  bytes_ = 0;
  if (!name || !file_.Open(name, pf::File::Mode::kRead)) return -1;
  const int64_t size = file_.Size();
  if (size < 0) {
    file_.Close();
    return -2;
  }
  // size is 64 bits wide, so the sum does not wrap before the test: 2147483640 + 10 gives
  // 2147483650 and is refused.
  if (extra < 0 || size + extra > INT32_MAX) {
    file_.Close();
    buffer.Release();
    return -3;
  }
  if (buffer.create(static_cast<int32_t>(size + extra)) != 0) {
    file_.Close();
    return -3;
  }
  const int64_t got = file_.Read(buffer.Data(), static_cast<size_t>(size));
  file_.Close();
  if (got < 0) return -2;
  bytes_ = static_cast<uint32_t>(got);
  return 0;
}

int uufile::ReadParts(uububffer& buffer, const char* name1, const char* name2, const char* name3) {
  const char* const names[3] = {name1, name2, name3};
  int32_t offset = 0;
  int result = 0;
  for (int i = 0; i < 3 && names[i] && names[i][0]; ++i) {
    if (!file_.Open(names[i], pf::File::Mode::kRead)) {
      result = PartNotOpened(i);
      break;
    }
    const int32_t room = buffer.Size() - offset;
    // With no room left nothing is read and got equals room at 0, so the probe below decides: an
    // empty file passes, one with content counts as cut.
    int64_t got = room > 0 ? file_.Read(buffer.Data() + offset, static_cast<size_t>(room)) : 0;
    if (got == room) {
      // A full buffer with the file not yet at its end means the file was cut, also when the
      // buffer filled up exactly with the file before.
      uint8_t probe;
      const int64_t more = file_.Read(&probe, 1);
      if (more < 0) {
        // A failed probe fails the whole part: offset does not move past its bytes, and ZeroFrom
        // wipes them.
        got = -1;
      } else if (more > 0) {
        result = kPartCut;
      }
    }
    file_.Close();
    if (got < 0) {
      result = PartReadFailed(i);
      break;
    }
    // A cut part still counts. With a buffer of 10 and files of 6 and 7 bytes, the second read
    // gets 4, the probe finds one more, and offset ends at 10 with kPartCut.
    offset += static_cast<int32_t>(got);
    if (result == kPartCut) break;
  }
  bytes_ = static_cast<uint32_t>(offset);
  buffer.ZeroFrom(offset);
  return result;
}

int uufile::ReadFixed(const char* name, void* memory, int32_t n) {
  bytes_ = 0;
  if (!name || !file_.Open(name, pf::File::Mode::kRead)) return -1;
  // Bad arguments are treated as a failed read, so they take the same way through Close and give
  // -2.
  const int64_t got = n < 0 || (!memory && n > 0) ? -1 : file_.Read(memory, static_cast<size_t>(n));
  file_.Close();
  if (got < 0) return -2;
  bytes_ = static_cast<uint32_t>(got);
  return 0;
}

int uufile::WriteFixed(const char* name, const void* memory, int32_t n) {
  bytes_ = 0;
  if (!name || !file_.Open(name, pf::File::Mode::kWrite)) return -1;
  const int64_t put =
      n < 0 || (!memory && n > 0) ? -1 : file_.Write(memory, static_cast<size_t>(n));
  file_.Close();
  if (put < 0) return -2;
  bytes_ = static_cast<uint32_t>(put);
  return 0;
}

int32_t uufile::Write(const void* memory, int32_t n) {
  if (n < 0 || (!memory && n > 0)) return -1;
  const int32_t put = ToCount(file_.Write(memory, static_cast<size_t>(n)));
  if (put >= 0) bytes_ = static_cast<uint32_t>(put);
  return put;
}

int32_t uufile::WriteCrLf() {
  return Write("\r\n", 2);
}

int32_t uufile::WriteLine(const uustring& string) {
  const int32_t length = string.GetLength();
  // These are two writes, so Bytes() afterwards covers only the CR LF.
  if (Write(string.Data(), length) < 0 || WriteCrLf() < 0) return -1;
  return length;
}

int32_t uufile::Read(void* memory, int32_t n) {
  if (n < 0 || (!memory && n > 0)) return -1;
  const int32_t got = ToCount(file_.Read(memory, static_cast<size_t>(n)));
  if (got >= 0) bytes_ = static_cast<uint32_t>(got);
  return got;
}

int32_t uufile::ReadLine(uustring& string, int32_t* consumed) {
  bytes_ = 0;
  if (consumed) *consumed = 0;
  string.Clear();
  const int64_t start = file_.Tell();
  if (start < 0) return -1;

  // Read ahead in chunks; the file is put back to just after the bytes taken.
  uint8_t chunk[512];
  int64_t len = 0, pos = 0, read_total = 0;
  const auto next = [&]() -> int {
    if (pos == len) {
      len = file_.Read(chunk, sizeof chunk);
      pos = 0;
      if (len <= 0) {
        len = 0;
        return -1;
      }
      read_total += len;
    }
    return chunk[pos++];
  };

  char* text = string.Data();
  const int32_t room = string.Capacity() - 1;
  int32_t stored = 0, taken = 0;
  bool last_cr = false;
  for (;;) {
    const int b = next();
    if (b < 0) break;
    if (b == '\n' && last_cr) {
      // The CR was stored as text before the LF showed it to be a line end, so it is taken out
      // again: "ab" CR LF returns 2 with 4 bytes taken.
      text[--stored] = '\0';
      ++taken;
      break;
    }
    if (stored >= room) {
      // A byte that does not fit stays for the next call, but a CR LF right after a line that
      // filled the string exactly is still that line's end.
      if (b == '\r' && next() == '\n') taken += 2;
      break;
    }
    text[stored++] = static_cast<char>(b);
    ++taken;
    last_cr = b == '\r';
  }
  // Goes back over the bytes read ahead. If one chunk brought 8 bytes and the line took 4, the
  // next call starts at start + 4.
  if (read_total != taken) file_.Seek(start + taken);
  // taken is tested, not stored: an empty line stores 0 bytes but takes 2, and must return 0
  // rather than the end of the file.
  if (taken == 0) return -1;
  bytes_ = static_cast<uint32_t>(taken);
  if (consumed) *consumed = taken;
  return stored;
}
