#!/usr/bin/env bash
# Fails when a file includes a header from a floor above its own:
#   platform < engine < screens < game < script < app.
# tests/, bench/, tools/ and demo/ stand outside the floors and may include anything.
# Entries in the allow-list ("file include" per line) are known up-includes still to be removed;
# an entry that no longer occurs fails too, so the list can only shrink.
root=${1:-.}
allow=${2:-$(dirname "$0")/floor_includes_allowed.txt}
cd "$root" || exit 2
[ -f "$allow" ] || allow=/dev/null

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

bad=$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d' | sort -u) \
               <(grep -vE '^\s*(#|$)' "$allow" | sort -u))
stale=$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d' | sort -u) \
                 <(grep -vE '^\s*(#|$)' "$allow" | sort -u))
status=0
if [ -n "$bad" ]; then
  echo "includes that go up a floor (platform < engine < screens < game < script < app):"
  echo "$bad"
  status=1
fi
if [ -n "$stale" ]; then
  echo "allow-list entries that no longer occur; delete them from $allow:"
  echo "$stale"
  status=1
fi
[ $status -eq 0 ] && echo "ok ($(printf '%s\n' "$found" | sed '/^$/d' | wc -l) known up-includes left)"
exit $status
