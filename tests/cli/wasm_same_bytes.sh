#!/usr/bin/env bash
# The WebAssembly command line, run in node on the real file system, writes
# the same bytes as the native one: text lists, UTF-16, the tidy rules, both
# ad files, split files, every order, CSV, xlsx and ods.
# Usage: wasm_same_bytes.sh NATIVE_QUORLEN_CLI WASM_QUORLEN_CLI_JS
set -euo pipefail
native=$(realpath "$1")
wasm=$(realpath "$2")
fixtures=$(cd "$(dirname "$0")/../tables/fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Red \nblue\ncaf\xc3\xa9\ncafe\xcc\x81\nred\n' > a.txt
printf 'shoes\nboots\n\n' > b.txt
printf '\xff\xfes\x00o\x00c\x00k\x00s\x00\n\x00h\x00a\x00t\x00\n\x00' > u16.txt

cases=(
  "a.txt b.txt"
  "--tidy a.txt b.txt"
  "--unique a.txt"
  "u16.txt a.txt"
  "--orders=all a.txt b.txt u16.txt"
  "--format=google-ads --match=broad,phrase,exact --campaign=Shoes --ad-group-column=1 a.txt b.txt"
  "--format=microsoft-ads --match=exact --bid=0.75 --final-url=https://example.com/ --campaign=C --ad-group=G a.txt b.txt"
  "--negative --match=phrase a.txt"
  "--split=3 a.txt b.txt"
  "$fixtures/quoted.csv b.txt"
  "$fixtures/openpyxl.xlsx b.txt"
  "$fixtures/sheet.ods b.txt"
)
failed=0
for c in "${cases[@]}"; do
  for side in native wasm; do
    rm -rf "$side" && mkdir "$side"
    # shellcheck disable=SC2086
    if [ $side = native ]; then
      "$native" -q --no-progress $c -o "$side/out.csv" >/dev/null 2>"$side/err" || echo "exit $?" >>"$side/status"
    else
      node --no-experimental-fetch "$wasm" -q --no-progress $c -o "$side/out.csv" >/dev/null 2>"$side/err" || echo "exit $?" >>"$side/status"
    fi
  done
  if ! diff -r native wasm >/dev/null; then
    echo "FAIL: $c"
    diff -r native wasm | head -5 || true
    failed=1
  else
    echo "same: $c ($(cat native/*.csv 2>/dev/null | wc -c) bytes)"
  fi
done
exit $failed
