// Another program run as a child, for the benchmarks that measure whole runs of the program:
// its CPU time so far, and its peak memory once it has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs argv[0] in dir with the environment plus env (each "NAME=VALUE"); names in unset are
  // taken out first. False when it cannot start.
  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::string>& env, const std::vector<std::string>& unset = {});
  bool Running();
  // User and system time of every thread so far, in seconds; -1 once it has ended.
  double CpuSeconds() const;
  // Kills it when still running, waits for its end and returns its peak resident memory in
  // kilobytes (-1 when it never started).
  int64_t Finish();

 private:
  int pid_ = -1;
  bool ended_ = false;
  int64_t peak_kb_ = -1;
};

}  // namespace pf
