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
  // CPU time of the live threads in seconds, from the scheduler's nanosecond counts: the clock
  // ticks of CpuSeconds are too coarse for a loop that spends milliseconds a second. -1 once it
  // has ended.
  double RunSeconds() const;
  // The exit status once it has ended by itself (Running() said false); -1 otherwise.
  int ExitStatus() const { return exit_status_; }
  // Kills it when still running, waits for its end and returns its peak resident memory in
  // kilobytes (-1 when it never started).
  int64_t Finish();

 private:
  int pid_ = -1;
  bool ended_ = false;
  int64_t peak_kb_ = -1;
  int exit_status_ = -1;
};

}  // namespace pf
