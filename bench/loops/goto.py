import time
i = 0
start = time.process_time()
while True:
    i = i + 1
    if i < 1000000:
        continue
    break
print(time.process_time() - start)
assert i == 1000000
