#!/usr/bin/env bash
# Fails when a file includes a header from a floor above its own, naming the file and the include:
#   platform < engine < screens < game < script < app.
# tests/, bench/, tools/ and demo/ stand outside the floors and may include anything.
root=${1:-.}
cd "$root" || exit 2

found=$(find platform engine screens game script app -type f \
          \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) |
        sort | xargs -r awk '
  BEGIN { r["platform"] = 0; r["engine"] = 1; r["screens"] = 2; r["game"] = 3; r["script"] = 4; r["app"] = 5 }
  match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
    inc = substr($0, RSTART, RLENGTH); sub(/^[^"<]*["<]/, "", inc); sub(/[">]$/, "", inc)
    split(FILENAME, f, "/"); path = inc
    # A path without a floor of its own is taken relative to the including file.
    if (!(substr(inc, 1, index(inc, "/") - 1) in r)) { dir = FILENAME; sub(/\/[^\/]*$/, "", dir); path = dir "/" inc }
    n = split(path, p, "/"); top = ""; depth = 0
    for (i = 1; i <= n; i++) {
      if (p[i] == "..") { if (depth > 0) depth--; if (depth == 0) top = "" }
      else if (p[i] != ".") { if (depth == 0) top = p[i]; depth++ }
    }
    if ((top in r) && r[top] > r[f[1]]) print FILENAME " " inc
  }')

bad=$(printf '%s\n' "$found" | sed '/^$/d' | sort -u)
if [ -n "$bad" ]; then
  echo "includes that go up a floor (platform < engine < screens < game < script < app):"
  echo "$bad"
  exit 1
fi
echo "ok (no include goes up a floor)"
