#!/usr/bin/env bash
# Runs every fuzz target of a build (BUILD_DIR/fuzz/*_fuzz) for SECONDS each, starting from a
# copy of its seed corpus in tests/fuzz/seeds/<target>/. A crash leaves its input in
# BUILD_DIR/fuzz/ and fails the run.
# Usage: tools/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
usage="usage: tools/fuzz.sh BUILD_DIR SECONDS"
build=$(realpath "${1:?$usage}")
seconds=${2:?$usage}
cd "$(dirname "$0")/.."

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz (configure with -DVELL02_FUZZ=ON)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELL02_HEADLESS=1
for target in "${targets[@]}"; do
  name=$(basename "$target")
  mkdir -p "$work/$name"
  seeds=(tests/fuzz/seeds/"$name"/*)
  if [ ${#seeds[@]} -gt 0 ]; then cp "${seeds[@]}" "$work/$name"/; fi
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/fuzz/$name-" "$work/$name" \
       >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log"
    echo "fuzz: $name failed" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/$name.log" || true
done
