#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/pf_sync.h"
#include "platform/pf_window.h"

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

// A call run on the window thread for another thread: what presenting a frame waits for, on
// top of the drawing.
static void BM_WindowCallRoundTrip(benchmark::State& state) {
  pf::Event ready(false);
  pf::Hwnd hwnd = nullptr;
  std::thread window([&] {
    hwnd = pf::CreateMainWindow(
        "bench",
        [](pf::Hwnd h, uint32_t m, pf::WParam w, pf::LParam l) {
          return pf::DefWindowProc(h, m, w, l);
        },
        pf::kWsCaption, 0, 0, 800, 600);
    ready.Set();
    if (!hwnd) return;
    pf::RunMessageLoop();
    pf::DestroyWindow(hwnd);
  });
  ready.Wait(pf::kInfinite);
  if (!hwnd) {
    window.join();
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    if (!pf::RunOnWindowThread(
            hwnd, [] {}, 2000))
      state.SkipWithError("call refused");
  }
  pf::PostQuitMessage(0);
  window.join();
}
BENCHMARK(BM_WindowCallRoundTrip)->UseRealTime();
