#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/pf_sync.h"

// Cost of the uncontended signal path used by every tick and every frame.
static void BM_EventSetPoll(benchmark::State& state) {
  pf::Event ev(false);
  for (auto _ : state) {
    ev.Set();
    benchmark::DoNotOptimize(ev.Poll());
  }
}
BENCHMARK(BM_EventSetPoll);

// Round trip of the hand-off between two threads (the baton and the present handshake).
static void BM_EventPingPong(benchmark::State& state) {
  pf::Event ping(false), pong(false);
  std::atomic<bool> done{false};
  std::thread other([&] {
    while (ping.Wait(pf::kInfinite) && !done) pong.Set();
  });
  for (auto _ : state) {
    ping.Set();
    pong.Wait(pf::kInfinite);
  }
  done = true;
  ping.Set();
  other.join();
}
BENCHMARK(BM_EventPingPong)->UseRealTime();
