i = 0
local start = os.clock()
::top::
i = i + 1
if i < 1000000 then goto top end
print(os.clock() - start)
assert(i == 1000000)
