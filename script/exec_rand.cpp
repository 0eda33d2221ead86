// The "rand" words: random numbers into variables, a percentage test, and a jump to or a call of
// a label chosen at random.
#include <algorithm>
#include <cstdint>

#include "engine/myrandom.h"
#include "engine/wrap32.h"
#include "script/mycalculate.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

// The token as written, which SetValue needs as the name of the variable to write; GetNumber gives
// the number behind the same token.
const char* TokenText(int32_t n) {
  return g_mytext01.GetToken(n)->Data();
}

// lo + (r mod c) for the range of tokens 1 and 2, c = hi - lo + 1; false when c is 0.
bool Draw(int32_t& amount) {
  const int32_t lo = g_mytext01.GetNumber(1);
  const int32_t hi = g_mytext01.GetNumber(2);
  const int32_t c = Wrap32(static_cast<int64_t>(hi) - lo + 1);
  // A remainder by 0 is undefined. c is 0 when hi is one below lo, as with 5 and 4, or when the
  // full 32-bit range wraps.
  if (c == 0) return false;
  // For 5 to 10, c is 6; a random 20 leaves 2, so amount is 7.
  amount = Wrap32(static_cast<int64_t>(lo) + Random() % c);
  return true;
}

}  // namespace

int myscript::ExecRand() {
  int32_t amount = 0;
  if (g_mytext01.IsCommand("rand")) {
    // Every word after the command names a variable, and each gets its own draw.
    for (int32_t n = 1; n < g_mytext01.GetTokenCount(); ++n) {
      g_mycalculate.SetValue(TokenText(n), Random());
    }
  } else if (g_mytext01.IsCommand("rand.add")) {
    if (Draw(amount)) {
      const int64_t target = g_mytext01.GetNumber(3);
      g_mycalculate.SetValue(TokenText(3), Wrap32(target + amount));
    }
  } else if (g_mytext01.IsCommand("rand.sub")) {
    if (Draw(amount)) {
      const int64_t target = g_mytext01.GetNumber(3);
      // The result stops at 0: 3 less a drawn 5 stores 0, not -2.
      g_mycalculate.SetValue(TokenText(3), std::max(Wrap32(target - amount), 0));
    }
  } else if (g_mytext01.IsCommand("rand.set")) {
    if (Draw(amount)) g_mycalculate.SetValue(TokenText(3), amount);
  } else if (g_mytext01.IsCommand("rand.sub.band")) {
    if (Draw(amount)) {
      const int32_t target = g_mytext01.GetNumber(3);
      // Takes off no more than the target holds: 10 with a drawn 4 leaves 6, 3 with a drawn 5
      // leaves 0.
      g_mycalculate.SetValue(TokenText(3),
                             Wrap32(static_cast<int64_t>(target) - std::min(target, amount)));
    }
  } else if (g_mytext01.IsCommand("rand.sub.band2")) {
    int32_t value = 0;
    if (Draw(amount))
      value = Wrap32(-static_cast<int64_t>(std::min(g_mytext01.GetNumber(3), amount)));
    // Token 4 receives the change as a negative number, -3 for a target of 3 and a drawn 5, and
    // token 3 stays as it was. A failed draw still writes 0.
    g_mycalculate.SetValue(TokenText(4), value);
  } else if (g_mytext01.IsCommand("rand.check")) {
    const int32_t p = g_mytext01.GetNumber(1);
    // The remainder is at most 100, so p = 100 always gives 1.
    g_mycalculate.SetValue("flag", Random() % 101 <= p ? 1 : 0);
  } else if (g_mytext01.IsCommand("rand.goto") || g_mytext01.IsCommand("rand.call")) {
    const int32_t labels = g_mytext01.GetTokenCount() - 1;
    // Without a label the remainder below would divide by 0.
    if (labels < 1) return kResultNext;
    // Token 0 is the command, hence the + 1: three labels give tokens 1 to 3.
    const int32_t token = Random() % labels + 1;
    return g_mytext01.IsCommand("rand.goto") ? JumpTo(token) : CallTo(token);
  } else if (g_mytext01.IsCommand("rand.srand")) {
    SeedRandom(static_cast<uint32_t>(g_mytext01.GetNumber(2)));
  }
  return kResultNext;
}
