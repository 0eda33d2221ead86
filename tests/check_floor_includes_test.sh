#!/usr/bin/env bash
# The floor check on small planted trees: each include that goes up a floor fails naming its file
# and include; includes that go down, stay on their floor or leave the floors pass.
check=$(cd "$(dirname "$0")" && pwd)/check_floor_includes.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# file | include line | 1 when the check must fail
cases='engine/a.cpp|#include "script/x.h"|1
engine/uu.h|#  include <screens/x.h>|1
screens/b.h|#include "../game/y.h"|1
game/c.cpp|#include "../../app/z.h"|1
script/d.cpp|#include "app/startup.h"|1
game/e.cpp|#include "engine/w.h"|0
game/f.cpp|#include "game/g.h"|0
app/main.cpp|#include "script/x.h"|0
script/h.cpp|#include "h.h"|0
platform/p.cpp|#include <SDL.h>|0
engine/i.cpp|// #include "script/x.h"|0'

status=0
while IFS='|' read -r file line fails; do
  root="$tmp/tree"
  rm -rf "$root"
  mkdir -p "$root"/{platform,engine,screens,game,script,app}
  printf '%s\n' "$line" >"$root/$file"
  out=$(bash "$check" "$root")
  rc=$?
  inc=$(printf '%s' "$line" | sed 's/^[^"<]*["<]//; s/[">].*$//')
  if [ "$fails" = 1 ] && { [ $rc -ne 1 ] || ! grep -qxF "$file $inc" <<<"$out"; }; then
    echo "not reported: $file: $line"; echo "$out"; status=1
  elif [ "$fails" = 0 ] && [ $rc -ne 0 ]; then
    echo "reported wrongly: $file: $line"; echo "$out"; status=1
  fi
done <<<"$cases"
[ $status -eq 0 ] && echo "ok"
exit $status
