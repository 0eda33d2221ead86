import sys
import time
i = 0
x = 0
y = 0
start = time.process_time()
while True:
    i = i + 1
    x = (i * 7 + 3) % 1000 + i % 13
    y = (x * x + (x + 5) * (i % 17) + y // 3) % 65536
    if i < 1000000:
        continue
    break
print(time.process_time() - start)
assert i == 1000000
print(y, file=sys.stderr)
