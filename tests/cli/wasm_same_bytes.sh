#!/usr/bin/env bash
# The WebAssembly command line, run in node on the real file system, writes
# the same bytes as the native one, and says the same on standard output and
# error with the same exit status: text lists, UTF-16, code pages named and
# detected, the tidy rules, every match type, both ad files with positive and
# negative keywords, split files, every order, CSV, TSV, xlsx and ods, the
# figures of --count, --size and --check, and refusals.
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
printf 'shoes\nboots\n' > c.txt
printf '\xff\xfes\x00o\x00c\x00k\x00s\x00\n\x00h\x00a\x00t\x00\n\x00' > u16.txt
# Windows-1252: "crème", "naïve", "Zoë" and "€5" (0x80 is the euro sign there).
printf 'cr\xe8me\r\nna\xefve\r\nZo\xeb\r\n\x805\r\n' > cp1252.txt
printf '[red shoes]\n"blue boots"\n+green +hats\n' > notation.txt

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
  "$fixtures/xlsxwriter.xlsx $fixtures/sheet.ods"
  "$fixtures/plain.tsv $fixtures/semicolons.csv"
  "$fixtures/keyword_planner.csv b.txt"
  "--encoding=windows-1252 $fixtures/windows1252.csv b.txt"
  "$fixtures/windows1252.csv b.txt"
  "--column=1 $fixtures/windows1251.csv b.txt"
  "--encoding=1:windows-1252 cp1252.txt b.txt"
  "--format=google-ads --campaign=Shoes --ad-group=G cp1252.txt"
  "--encoding=windows-1252 --format=google-ads --campaign=Shoes --ad-group=G cp1252.txt"
  "--strip-notation --tidy notation.txt b.txt"
  "--match=broad,phrase,exact --line-end=lf a.txt b.txt"
  "--negative --match=broad,phrase,exact a.txt b.txt"
  "--prefix=[ --suffix=] --separator=+ --line-end=lf a.txt b.txt"
  "--orders=all --split=4 a.txt b.txt u16.txt"
  "--orders=all --match=phrase,exact --format=google-ads --campaign-column=2 --ad-group-column=1 a.txt c.txt"
  "--format=microsoft-ads --match=broad,phrase,exact --campaign-column=1 --ad-group-column=2 --split=5 a.txt c.txt"
  "--format=microsoft-ads --match=phrase --campaign=C --ad-group=G --no-ad-group-records --split=4 a.txt b.txt"
  "--format=google-ads --negative --match=broad,phrase,exact --campaign=C --ad-group=G a.txt"
  "--format=microsoft-ads --negative --match=phrase,exact --campaign=C --ad-group-column=1 a.txt b.txt"
  "--format=google-ads --match=exact --campaign=C --ad-group=G --bid=1.5 --final-url=https://example.com/a --status=paused --no-header a.txt b.txt"
  "--part=2/3 --skip=1 --limit=4 a.txt b.txt u16.txt"
  "--count a.txt b.txt u16.txt"
  "--size --match=phrase,exact a.txt b.txt"
  "--check --format=google-ads --campaign=C --ad-group-column=1 --match=broad,exact a.txt b.txt"
  "--format=microsoft-ads --negative --match=broad --campaign=C --ad-group=G a.txt"
  "--column=Nope $fixtures/quoted.csv"
  "missing.txt b.txt"
)
failed=0
for c in "${cases[@]}"; do
  for side in native wasm; do
    rm -rf "$side" && mkdir "$side"
    # shellcheck disable=SC2086
    if [ $side = native ]; then
      "$native" -q --no-progress $c -o "$side/out.csv" >"$side/out" 2>"$side/err" || echo "exit $?" >>"$side/status"
    else
      node --no-experimental-fetch "$wasm" -q --no-progress $c -o "$side/out.csv" >"$side/out" 2>"$side/err" || echo "exit $?" >>"$side/status"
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
