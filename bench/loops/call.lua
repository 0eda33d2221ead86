i = 0
function inc()
  i = i + 1
end
local start = os.clock()
::top::
inc()
if i < 1000000 then goto top end
print(os.clock() - start)
assert(i == 1000000)
