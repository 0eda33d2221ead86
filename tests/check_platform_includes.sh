#!/usr/bin/env bash
# Fails when a file outside platform/ includes a platform header (SDL, FreeType, fontconfig,
# iconv, POSIX).
root=${1:-.}
cd "$root" || exit 2
bad=$(find engine script screens game app tests bench tools demo -type f \
        \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) 2>/dev/null |
      xargs -r grep -nE '^\s*#\s*include\s*[<"](SDL|SDL2/|ft2build|freetype|fontconfig|iconv\.h|unistd\.h|pthread\.h|sys/|dirent\.h|fcntl\.h|semaphore\.h|signal\.h|windows\.h)')
if [ -n "$bad" ]; then
  echo "platform headers included outside platform/:"
  echo "$bad"
  exit 1
fi
echo "ok"
