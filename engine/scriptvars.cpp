#include "engine/scriptvars.h"

namespace {

class novars final : public scriptvars {
 public:
  bool Exists(const char*) override { return false; }
  bool HasElement(const char*, int32_t) override { return false; }
  int32_t GetInt(const char*, int32_t) override { return 0; }
  void SetInt(const char*, int32_t, int32_t) override {}
  void SetString(const char*, const char*) override {}
  void SetDateText(const char*, int32_t, int32_t, int32_t) override {}
  // Reports failure, so a save without a store is not taken for a complete one.
  int WriteDump(uufile&) override { return 1; }
  void AssignDumpLine(const std::string&) override {}
};

novars g_novars;
// Constant-initialised, so a store registered while other files are initialised stays.
scriptvars* g_vars = nullptr;

}  // namespace

scriptvars& ScriptVars() {
  return g_vars ? *g_vars : g_novars;
}

void RegisterScriptVars(scriptvars* vars) {
  g_vars = vars;
}
