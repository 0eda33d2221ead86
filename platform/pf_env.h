// Test-facing settings read from the environment. None of them changes what a player sees when
// unset.
#pragma once

#include <string>

namespace pf {

// The variable's value, or "" when unset.
std::string Env(const char* name);
// The variable as a decimal integer, or fallback when unset or not a number.
int EnvInt(const char* name, int fallback);
// VELL02_HEADLESS=1: no window and no sound device.
bool Headless();

}  // namespace pf
