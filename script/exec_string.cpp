// The "string." words: compare, copy and append string variables.
#include <cstring>
#include <string>
#include <string_view>

#include "script/mycalculate.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// Selects the string variable that token n names and gives the element it means; false when the
// token names none. A plain name that names no variable is reported only when report is set; an
// element that cannot be resolved always is, as the calculator reports it.
bool LocateString(int32_t n, int32_t& index, bool report) {
  const int32_t slot = g_mytext01.GetVariableSlot(n);
  index = 0;
  if (slot == mytext01::kElementSlot) {
    index = g_mycalculate.ResolveArrayIndex(g_mytext01.GetToken(n)->Data());
    if (index < 0) return false;
    if (!g_myparameter.HasElement(index)) {
      myerror::ParameterCode(index);
      return false;
    }
  } else if (slot < 0) {
    if (g_mytext01.GetTokenKind(n) != kTokenWord) return false;
    g_myparameter.Select(-1);
    // A number is not reported, and is no variable.
    if (report) g_mycalculate.GetValue(g_mytext01.GetToken(n)->Data());
    return false;
  } else {
    g_myparameter.Select(slot);
  }
  return g_myparameter.IsString() == 1;
}

// The text of the selected string variable up to its capacity, viewed where it is: it holds until
// a variable is written.
std::string_view SelectedText(int32_t index) {
  const char* text = g_myparameter.GetString(index);
  const int32_t capacity = g_myparameter.GetSize(index);
  const size_t room = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  const void* end = std::memchr(text, '\0', room);
  return std::string_view(text,
                          end ? static_cast<size_t>(static_cast<const char*>(end) - text) : room);
}

bool ReadStringVariable(int32_t n, std::string_view& text, bool report) {
  int32_t index = 0;
  if (!LocateString(n, index, report)) return false;
  text = SelectedText(index);
  return true;
}

// The second operand: a quoted text or a string variable.
bool ReadSource(std::string_view& text, bool report) {
  if (g_mytext01.GetTokenKind(2) == kTokenQuoted) {
    text = g_mytext01.GetToken(2)->Data();
    return true;
  }
  return ReadStringVariable(2, text, report);
}

uint8_t Fold(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

int32_t Compare(std::string_view a, std::string_view b, int mode) {
  if (mode != 2) {
    // Bytes compare unsigned, and a text's end sorts before any byte.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  for (size_t i = 0;; ++i) {
    auto x = static_cast<uint8_t>(i < a.size() ? a[i] : 0);
    auto y = static_cast<uint8_t>(i < b.size() ? b[i] : 0);
    if (mode == 2) {
      x = Fold(x);
      y = Fold(y);
    }
    if (x != y) {
      if (mode == 2) return x - y;
      return x < y ? -1 : 1;
    }
    if (x == 0) return 0;
  }
}

// The slot of the built-in "flag", looked up again when the store's generation changes.
int32_t FlagSlot() {
  static uint32_t generation = g_myparameter.Generation() - 1;
  static int32_t slot = -1;
  if (generation != g_myparameter.Generation()) {
    slot = g_myparameter.Slot("flag");
    generation = g_myparameter.Generation();
  }
  return slot;
}

}  // namespace

int myscript::ExecStringCompare(int mode) {
  std::string_view a, b;
  int32_t result = 0;
  if (!ReadStringVariable(1, a, true)) {
    result = -2;
  } else if (!ReadSource(b, true)) {
    result = -3;
  } else {
    result = Compare(a, b, mode);
  }
  // The calculator's SetValue("flag", result), without its lookup.
  const int32_t flag = FlagSlot();
  if (flag >= 0) {
    g_myparameter.SetIntAt(flag, result);
  } else {
    g_myparameter.Select(-1);
  }
  return kResultNext;
}

int myscript::ExecStringCopy(int mode) {
  std::string_view a, b;
  if (!ReadStringVariable(1, a, false) || !ReadSource(b, false)) return kResultNext;
  // Made apart from both variables, which may be one; kept for the next copy's sake.
  static std::string text;
  text.clear();
  if (mode == 2) text += a;
  text += b;
  int32_t index = 0;
  // Reading the source selected another variable.
  if (LocateString(1, index, false)) g_myparameter.SetString(text.c_str(), index);
  return kResultNext;
}
