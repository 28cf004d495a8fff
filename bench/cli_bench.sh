#!/usr/bin/env bash
# Whole-process figures of quorlen-cli on the engine benchmark's cases: the
# default jobs, --jobs=1, and a raw write of the same number of bytes from
# /dev/zero in 1 MiB blocks (dd), each the median of RUNS runs taken in
# turns, all into
# BENCH_DIR (tmpfs by default). Then the peak memory of a run of 10^6 lines
# beside one of 10^9 lines into /dev/null. Last, reading lists from tables:
# --count over 10^6 keywords as a text list, as the keyword column of a
# CSV and of .xlsx workbooks (written by XlsxWriter, both ways it writes).
# Usage: cli_bench.sh BUILD_DIR
set -euo pipefail
build=$1
cli=$build/cli/quorlen-cli
keywords=$build/bench/bench_keywords
dir=${BENCH_DIR:-/dev/shm}
runs=${RUNS:-5}
out=$dir/quorlen-cli-bench.out
work=$dir/quorlen-cli-bench
mkdir -p "$work"
trap 'rm -f "$out"' EXIT

seconds() { # command... → wall seconds of one run
  local start end
  rm -f "$out"
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { tr ' ' '\n' | sort -g | awk 'NF {a[++n]=$1} END {print a[int((n+1)/2)]}'; }

printf '%-11s %12s %14s %16s %8s %16s %8s %16s\n' case lines bytes \
  "default jobs" ratio "--jobs=1" ratio "raw write (dd)"
# name:lists:lines per list:keywords (words, or short ones of 3 to 19
# bytes):options. GoogleAds writes rows of the Google Ads Editor file,
# GoogleAdsBid the same with a bid and a final URL on every row (the last
# field takes the rest of the case, colons and all).
google='--format=google-ads --campaign=Spring --match=broad,phrase,exact --ad-group-column=1'
bid="$google --bid=0.75 --final-url=https://example.com/spring"
for bench_case in TwoSlots:2:5000:words: ThreeSlots:3:300:words: FiveSlots:5:30:words: \
                  FiveShort:5:30:short: "GoogleAds:3:200:words:$google" \
                  "GoogleAdsBid:3:200:words:$bid"; do
  IFS=: read -r name slots per style options <<<"$bench_case"
  read -r -a extra <<<"$options"
  folder=$work/$name
  if [ ! -f "$folder/column-$slots.txt" ]; then
    mkdir -p "$folder"
    if [ "$style" = short ]; then "$keywords" "$slots" "$per" "$folder" short; else "$keywords" "$slots" "$per" "$folder"; fi
  fi
  files=("${extra[@]}")
  for k in $(seq "$slots"); do files+=("$folder/column-$k.txt"); done
  lines=$("$cli" --count "${files[@]}")
  bytes=$("$cli" --size "${files[@]}")
  # The three take turns, so a slow spell of this shared machine touches
  # each of them alike.
  t_default='' t_one='' t_dd=''
  for _ in $(seq "$runs"); do
    t_default+=" $(seconds "$cli" --no-progress -o "$out" "${files[@]}")"
    t_one+=" $(seconds "$cli" --no-progress --jobs=1 -o "$out" "${files[@]}")"
    t_dd+=" $(seconds dd if=/dev/zero of="$out" bs=1M iflag=count_bytes count="$bytes")"
  done
  t_default=$(median <<<"$t_default") t_one=$(median <<<"$t_one") t_dd=$(median <<<"$t_dd")
  rate() { echo "$lines / $1 / 1000000" | bc -l | xargs printf '%.1f M lines/s'; }
  ratio() { echo "$t_dd / $1" | bc -l | xargs printf '%.2f'; }
  printf '%-11s %12s %14s %16s %8s %16s %8s %16s\n' "$name" "$lines" "$bytes" \
    "$(rate "$t_default")" "$(ratio "$t_default")" "$(rate "$t_one")" "$(ratio "$t_one")" "$(rate "$t_dd")"
done

# Peak resident memory: two columns of 1000 lines, then three (the same
# keyword lines, a thousand times the output).
soak=$work/soak
[ -f "$soak/column-3.txt" ] || { mkdir -p "$soak"; "$keywords" 3 1000 "$soak"; }
for files in "$soak/column-1.txt $soak/column-2.txt" "$soak/column-1.txt $soak/column-2.txt $soak/column-3.txt"; do
  read -r -a list <<<"$files"
  n=$("$cli" --count "${list[@]}")
  kib=$(for _ in 1 2 3; do /usr/bin/time -f %M "$cli" --no-progress -o /dev/null "${list[@]}" 2>&1 >/dev/null | tail -1; done | median)
  printf 'peak memory, %s lines into /dev/null: %s KiB (median of 3)\n' "$n" "$kib"
done

# Lists from tables: the same 10^6 keywords as a text list, as the first of
# three columns (keyword, currency, searches) of a CSV, and of a workbook
# with shared strings and one with inline strings (XlsxWriter's
# constant-memory mode), each timed whole with --count (reading is all such
# a run does, nearly); the workbooks take seconds, so fewer runs.
tables=$work/tables
if [ ! -f "$tables/inline.xlsx" ]; then
  mkdir -p "$tables"
  "$keywords" 1 1000000 "$tables"
  mv "$tables/column-1.txt" "$tables/list.txt"
  awk 'BEGIN { print "Keyword,Currency,Avg. monthly searches" }
       { sub(/\r$/, ""); k = $0
         if (k ~ /[",]/) { gsub(/"/, "\"\"", k); k = "\"" k "\"" }
         print k ",EUR," (NR * 37) % 10000 }' "$tables/list.txt" >"$tables/table.csv"
  /usr/bin/python3 - "$tables" <<'PYTHON'
import sys
import xlsxwriter
folder = sys.argv[1]
for name, constant in (("shared.xlsx", False), ("inline.xlsx", True)):
    book = xlsxwriter.Workbook(f"{folder}/{name}", {"constant_memory": constant})
    sheet = book.add_worksheet("Keywords")
    sheet.write_row(0, 0, ["Keyword", "Currency", "Avg. monthly searches"])
    with open(f"{folder}/list.txt", encoding="utf-8", newline="") as keywords:
        for row, line in enumerate(keywords, 1):
            sheet.write_string(row, 0, line.rstrip("\r\n"))
            sheet.write_string(row, 1, "EUR")
            sheet.write_number(row, 2, (row * 37) % 10000)
    book.close()
PYTHON
fi
# Wall seconds, processor seconds (user and system) and peak KiB of one run;
# on this shared machine the processor time varies less than the wall time.
measure() { /usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -1 | awk '{print $1, $2 + $3, $4}'; }
# name, file, runs → one row: medians of each figure, the runs taken in turns
# with the text list's, so the speed against it compares like with like.
printf '%-30s %10s %10s %14s %9s %11s\n' "LIST read by --count" bytes seconds "processor s" "peak KiB" "against list"
row() {
  local name=$1 file=$2 n=$3 wall='' cpu='' kib='' list_cpu='' w c k
  for _ in $(seq "$n"); do
    read -r w c k < <(measure "$cli" --count "$file"); wall+=" $w" cpu+=" $c" kib+=" $k"
    read -r _ c _ < <(measure "$cli" --count "$tables/list.txt"); list_cpu+=" $c"
  done
  wall=$(median <<<"$wall") cpu=$(median <<<"$cpu") kib=$(median <<<"$kib") list_cpu=$(median <<<"$list_cpu")
  printf '%-30s %10s %10.2f %14.2f %9s %11.2f\n' "$name" "$(stat -c %s "$file")" "$wall" "$cpu" "$kib" \
    "$(echo "$list_cpu / $cpu" | bc -l)"
}
row "text list, 10^6 keywords" "$tables/list.txt" "$runs"
row "CSV, keyword column of three" "$tables/table.csv" "$runs"
row ".xlsx, shared strings" "$tables/shared.xlsx" 3
row ".xlsx, inline strings" "$tables/inline.xlsx" 3
