import time
i = 0
a = "................"
b = "hello"
c = " world"
d = "hello world"
flag = 1
start = time.process_time()
while True:
    a = b
    a = a + c
    flag = -1 if a < d else (1 if a > d else 0)
    i = i + 1
    if i < 1000000:
        continue
    break
print(time.process_time() - start)
assert i == 1000000 and flag == 0 and a == d
