i = 0
x = 0
y = 0
local start = os.clock()
::top::
i = i + 1
x = (i * 7 + 3) % 1000 + i % 13
y = (x * x + (x + 5) * (i % 17) + y // 3) % 65536
if i < 1000000 then goto top end
print(os.clock() - start)
assert(i == 1000000)
io.stderr:write(y, "\n")
