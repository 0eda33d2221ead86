#!/usr/bin/env python3
"""The speed tool's CPU readings: every thread's time counts, those that ended before the reading
included, finer than the 10 ms clock tick that puts 140 ms and 180 ms a ratio step of 0.07 apart."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import perf_compare  # noqa: E402

# Burns 50 ms of CPU in a thread that then ends, and on the main thread until the process's CPU time lies
# 5 ms past a 10 ms tick; writes that time (ns) to argv[1], then marks argv[2] and sleeps.
CHILD = r"""
import os, sys, threading, time
def burn_until(ns, clock=time.CLOCK_PROCESS_CPUTIME_ID):
    while time.clock_gettime_ns(clock) < ns:
        pass
worker = threading.Thread(target=burn_until, args=(50_000_000, time.CLOCK_THREAD_CPUTIME_ID))
worker.start()
worker.join()
now = time.clock_gettime_ns(time.CLOCK_PROCESS_CPUTIME_ID)
burn_until((now // 10_000_000 + 1) * 10_000_000 + 5_000_000)
with open(sys.argv[1], "w") as f:
    f.write(str(time.clock_gettime_ns(time.CLOCK_PROCESS_CPUTIME_ID)))
open(sys.argv[2], "w").close()
while True:
    time.sleep(60)
"""


class CpuReadings(unittest.TestCase):
    def test_a_run_until_a_file_counts_every_thread_below_a_tick(self):
        with tempfile.TemporaryDirectory() as tmp:
            own, mark = os.path.join(tmp, "own"), os.path.join(tmp, "mark")
            for _ in range(3):
                if os.path.exists(mark):
                    os.remove(mark)
                _, cpu_ms, _ = perf_compare.until_file(
                    [sys.executable, "-c", CHILD, own, mark], tmp, dict(os.environ), mark)
                with open(own) as f:
                    own_ms = int(f.read()) / 1e6
                # At least what the child counted itself (a thread that ended included, and no
                # tick's truncation), and hardly more: it only marks the file and sleeps after.
                self.assertGreaterEqual(cpu_ms, own_ms)
                self.assertLess(cpu_ms, own_ms + 5.0)

    def test_a_sampled_process_keeps_the_time_of_its_ended_threads(self):
        with tempfile.TemporaryDirectory() as tmp:
            own, mark = os.path.join(tmp, "own"), os.path.join(tmp, "mark")
            child = subprocess.Popen([sys.executable, "-c", CHILD, own, mark])
            try:
                while not os.path.exists(mark):  # the worker has ended by then
                    self.assertIsNone(child.poll())
                    time.sleep(0.001)
                with open(own) as f:
                    own_s = int(f.read()) / 1e9
                self.assertGreaterEqual(perf_compare.run_cpu_s(child.pid), own_s)
            finally:
                child.kill()
                child.wait()


if __name__ == "__main__":
    unittest.main()
