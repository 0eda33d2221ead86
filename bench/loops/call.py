import time


def inc():
    global i
    i = i + 1


i = 0
start = time.process_time()
while True:
    inc()
    if i < 1000000:
        continue
    break
print(time.process_time() - start)
assert i == 1000000
