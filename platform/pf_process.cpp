/*
 * Forks and executes a program, then measures it through /proc while it lives and through wait4
 * when it ends. A positive pid_ lasts from Start to Finish, and ended_ marks a child already
 * reaped, whose pid the system may hand to another process. Finish must therefore come before
 * another Start, even after Running has said false.
 */
#include "platform/pf_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pf {

ChildProcess::~ChildProcess() {
  Finish();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& dir,
                         const std::vector<std::string>& env,
                         const std::vector<std::string>& unset) {
  if (pid_ > 0 || argv.empty()) return false;
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string name = v.substr(0, v.find('='));
    // Inherited names that env sets again are dropped too, so the child doesn't see two values for
    // one name.
    bool drop = false;
    for (const std::string& u : unset) drop = drop || u == name;
    for (const std::string& n : env) drop = drop || n.substr(0, n.find('=')) == name;
    if (!drop) vars.push_back(v);
  }
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The directory changes first, so a relative argv[0] is resolved against dir; execve does not
    // search PATH.
    if (chdir(dir.c_str()) == 0) execve(args[0], args.data(), envp.data());
    // Start has already succeeded in the parent, so this failure shows only as exit status 127.
    // _exit avoids flushing stdio buffers copied from the parent.
    _exit(127);
  }
  pid_ = pid;
  ended_ = false;
  peak_kb_ = -1;
  exit_status_ = -1;
  return true;
}

bool ChildProcess::Running() {
  if (pid_ <= 0 || ended_) return false;
  int status = 0;
  rusage usage{};
  // WNOHANG yields 0 while the child runs. A match reaps it, so its usage must be saved now; death
  // by a signal leaves the status at -1.
  if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
    ended_ = true;
    peak_kb_ = usage.ru_maxrss;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

double ChildProcess::CpuSeconds() const {
  if (pid_ <= 0 || ended_) return -1;
  std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: count the fields after its end.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 1));
  std::string field;
  long long utime = 0, stime = 0;
  // Counting starts at the state, the third field of stat, so utime (14) and stime (15) are 12 and
  // 13 here.
  for (int i = 1; i <= 13 && rest >> field; ++i) {
    if (i == 12) utime = std::atoll(field.c_str());
    if (i == 13) stime = std::atoll(field.c_str());
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ChildProcess::RunSeconds() const {
  if (pid_ <= 0 || ended_) return -1;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  long long ns = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream f(task.path() / "schedstat");
    long long run = 0;
    if (f >> run) ns += run;  // a thread that ended meanwhile adds nothing
  }
  return error ? -1 : static_cast<double>(ns) / 1e9;
}

// A child that Running has reaped is neither signalled nor waited for again. A second call returns
// -1.
int64_t ChildProcess::Finish() {
  if (pid_ <= 0) return -1;
  if (!ended_) {
    kill(pid_, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) == pid_) peak_kb_ = usage.ru_maxrss;
    ended_ = true;
  }
  pid_ = -1;
  return peak_kb_;
}

}  // namespace pf
