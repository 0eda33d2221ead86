// Arbitrary text through the calculator against a few declared variables; the first byte picks
// what is done with the rest: evaluated (no variable may change), executed as a statement, or
// read as one operand. Strings must still end within their capacity.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/uububffer.h"
#include "engine/uustrlist.h"
#include "script/mycalculate.h"
#include "script/myparameter.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

// Each input starts from the same script: the variables are declared again, a first snapshot is
// taken, and only then does the calculator get the text. The calculator and the variable store are
// globals shared by all inputs, so the snapshot must follow the declaration for the comparison
// after an evaluation to mean anything.
const char kScript[] =
    ".x = 5\r\n.y = 3\r\n.n = -1\r\n.a[4] = 10, 20, 30, 40\r\n.s = \"hello\"\r\n"
    ".t[2] = \"ab\", \"cde\"\r\n";

void Fresh() {
  static uububffer buffer;
  static uustrlist lines;
  buffer.create(sizeof kScript);
  // Splitting writes terminators into the text, so each run needs its own copy of the constant.
  std::memcpy(buffer.Data(), kScript, sizeof kScript - 1);
  lines.SplitLines(buffer);
  if (g_myparameter.DeclareFromText(lines) != 0) std::abort();
}

// The declared variables' values and texts.
std::vector<std::string> Snapshot() {
  std::vector<std::string> all;
  const struct {
    const char* name;
    int32_t count;
  } vars[] = {{"x", 1}, {"y", 1}, {"n", 1}, {"a", 4}, {"s", 1}, {"t", 2}};
  for (const auto& v : vars) {
    // Find picks the variable that the calls below read by element number alone, so it must come
    // first.
    if (!g_myparameter.Find(v.name)) std::abort();
    for (int32_t i = 0; i < v.count; ++i) {
      const char* text = g_myparameter.GetString(i);
      if (std::strlen(text) > static_cast<size_t>(g_myparameter.GetSize(i)) &&
          g_myparameter.IsString()) {
        std::abort();
      }
      // Number and text are joined so that a change in either shows; the six variables give
      // 1+1+1+4+1+2 = 10 entries.
      all.push_back(std::to_string(g_myparameter.GetInt(i)) + ":" + text);
    }
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    myerror::SetBoxes(&fuzzutil::kQuiet);
    return g_myparameter.LoadBuiltins() == 0;
  }();
  if (!ready) std::abort();
  if (size < 1 || size > 4096) return 0;
  // The copy adds the terminator the raw input lacks; a zero byte inside ends the text early.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Fresh();
  const std::vector<std::string> before = Snapshot();
  switch (data[0] % 3) {
    case 0: {
      g_mycalculate.Evaluate(text.c_str());
      if (Snapshot() != before) std::abort();
      break;
    }
    case 1:
      g_mycalculate.SetConditionMode(0);
      g_mycalculate.Execute(text.c_str());
      // The result is dropped: a statement may change values, so only the checks inside Snapshot
      // matter.
      Snapshot();
      break;
    default: {
      g_mycalculate.GetValue(text.c_str());
      if (g_mycalculate.LastIsString() &&
          std::strlen(g_mycalculate.LastText()) > static_cast<size_t>(g_mycalculate.LastLength())) {
        std::abort();
      }
      (void)std::strlen(g_mycalculate.GetString(text.c_str()));
      g_mycalculate.SetValue(text.c_str(), 7);
      g_mycalculate.ResolveArrayIndex(text.c_str());
      Snapshot();
      break;
    }
  }
  return 0;
}
