/*
 * Reads settings from the process environment afresh at each call, treating unset variables as
 * empty.
 */
#include "platform/pf_env.h"

#include <cerrno>
#include <cstdlib>

namespace pf {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(v, &end, 10);
  // The whole value must be a number in range: 12x and 3000000000 both give fallback.
  if (errno != 0 || *end != '\0' || n < -2147483647L || n > 2147483647L) return fallback;
  return static_cast<int>(n);
}

bool Headless() {
  return Env("VELL02_HEADLESS") == "1";
}

}  // namespace pf
