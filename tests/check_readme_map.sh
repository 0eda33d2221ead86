#!/usr/bin/env bash
# Fails when the README's map ("Where things are") names, between backquotes, a path, class,
# function or script word that the sources no longer have, naming each one, so the map cannot
# drift from the code. Paths must exist (a "*" matches as in the shell); a name must occur as a
# whole word in the sources, a dotted word or file name anywhere in them, and "class::member"
# as written or as a word of the class's own files (platform/ for pf). Code with blanks, quotes
# or operators is not checked.
root=${1:-.}
cd "$root" || exit 2

section=$(awk '/^## Where things are$/ { on = 1; next } on && /^## / { exit } on' README.md)
if [ -z "$section" ]; then
  echo "README.md has no \"## Where things are\" section"
  exit 1
fi
tokens=$(printf '%s\n' "$section" | grep -o '`[^`]*`' | tr -d '`' | sort -u)

corpus=$(mktemp)
trap 'rm -f "$corpus"' EXIT
find platform engine screens game script app tests demo/scripts -type f \
     \( -name '*.h' -o -name '*.cpp' -o -name '*.txt' -o -name '*.sh' -o -name '*.py' \) \
     -print0 | xargs -0 cat > "$corpus"

missing=()
words=()
texts=()
while IFS= read -r token; do
  case "$token" in
    */*) compgen -G "${token%/}" > /dev/null || missing+=("$token") ;;
    *[!A-Za-z0-9_:.]*) ;;
    *::*) words+=("$token") ;;
    *.* | *_) texts+=("$token") ;;
    *) words+=("$token") ;;
  esac
done <<< "$tokens"

# One pass each over the sources: which of the names occur.
declare -A found
while IFS= read -r name; do
  [ -n "$name" ] && found[w:$name]=1
done < <(printf '%s\n' "${words[@]}" | grep -owF -f - "$corpus" | sort -u)
while IFS= read -r text; do
  [ -n "$text" ] && found[t:$text]=1
done < <(printf '%s\n' "${texts[@]}" | grep -oF -f - "$corpus" | sort -u)
while IFS= read -r token; do
  case "$token" in
    */* | *[!A-Za-z0-9_:.]*) ;;
    *::*)
      [ -n "${found[w:$token]}" ] && continue
      owner=${token%%::*}
      if [ "$owner" = pf ]; then
        files=(platform/*.h)
      else
        mapfile -t files < <(find platform engine screens game script app -name "$owner.*")
      fi
      [ ${#files[@]} -gt 0 ] && grep -qw -- "${token##*::}" "${files[@]}" ||
        missing+=("$token") ;;
    *.* | *_) [ -n "${found[t:$token]}" ] || missing+=("$token") ;;
    *) [ -n "${found[w:$token]}" ] || missing+=("$token") ;;
  esac
done <<< "$tokens"

if [ ${#missing[@]} -gt 0 ]; then
  echo "README.md's \"Where things are\" names what the sources do not have:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "ok ($(wc -l <<< "$tokens") names checked)"
