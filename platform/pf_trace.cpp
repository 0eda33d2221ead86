#include "platform/pf_trace.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/pf_env.h"

namespace pf {
namespace {

std::mutex g_trace_mu;
std::FILE* g_trace_file = nullptr;
std::string g_trace_path;  // what g_trace_file is open on, or failed to open

}  // namespace

void AppendTrace(std::string_view line) {
  std::string path = Env("VELL02_TRACE");
  if (path.empty()) return;
  std::lock_guard<std::mutex> lock(g_trace_mu);
  if (path != g_trace_path) {
    if (g_trace_file) std::fclose(g_trace_file);
    g_trace_path = path;
    g_trace_file = std::fopen(path.c_str(), "ab");
    if (!g_trace_file) std::fprintf(stderr, "VELL02_TRACE: cannot open %s\n", path.c_str());
  }
  if (!g_trace_file) return;
  std::fwrite(line.data(), 1, line.size(), g_trace_file);
  std::fputc('\n', g_trace_file);
  // Flushed at once: the trace is read while the program runs, or after it crashed.
  std::fflush(g_trace_file);
}

}  // namespace pf
