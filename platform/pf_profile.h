// Private-profile settings files ("[section]" lines, "key=value" lines) with the Windows rules:
// section and key names match in either letter case, blanks around keys and values do not
// count, a value in a matching pair of quotes (" or ') loses them, a line whose first non-blank
// byte is ";" is a comment, and the first matching section and key win. Lines end in CR LF or LF.
// The file name is a Windows-style name (pf_file.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace pf {

// Copies the value of key in section, or def when the file, the section or the key is missing,
// into out, cut to size - 1 bytes and NUL-terminated. Returns the number of bytes copied (0 and
// nothing written when size is 0).
uint32_t GetProfileString(std::string_view section, std::string_view key, std::string_view def,
                          char* out, uint32_t size, std::string_view file);

// Sets key in section to value, creating the file, the section or the key when missing; every
// other line of the file is kept byte for byte, new lines take the file's line end. The file is
// replaced as a whole (the temporary file <file>.tmp beside it, flushed, renamed over it), so a
// failure leaves the old file as it was. False when the file cannot be read or replaced (a
// read-only file or folder), or when a name or the value holds a line end.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        std::string_view file);

// A settings file read and parsed once, for any number of look-ups by the rules of
// GetProfileString: a missing or unreadable file gives every default.
class ProfileReader {
 public:
  explicit ProfileReader(std::string_view file);
  ~ProfileReader();
  ProfileReader(const ProfileReader&) = delete;
  ProfileReader& operator=(const ProfileReader&) = delete;
  uint32_t Get(std::string_view section, std::string_view key, std::string_view def, char* out,
               uint32_t size) const;

 private:
  struct Parsed;
  std::unique_ptr<Parsed> parsed_;
};

struct ProfileEntry {
  std::string_view key;
  std::string_view value;
};
// Sets several keys of section in one replacement of the file, in order, by the rules of
// WriteProfileString: the file holds all of them or, on failure, none.
bool WriteProfileStrings(std::string_view section, std::span<const ProfileEntry> entries,
                         std::string_view file);

}  // namespace pf
