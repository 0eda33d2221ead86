i = 0
a = "................"
b = "hello"
c = " world"
d = "hello world"
flag = 1
local start = os.clock()
::top::
a = b
a = a .. c
if a < d then flag = -1 elseif a > d then flag = 1 else flag = 0 end
i = i + 1
if i < 1000000 then goto top end
print(os.clock() - start)
assert(i == 1000000 and flag == 0 and a == d)
