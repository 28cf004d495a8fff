#!/usr/bin/env bash
# quorlen-cli as a process: exit codes, Ctrl+C and SIGTERM in the middle of a
# run (the file is a prefix of the whole output that ends with a complete
# line, and the advice finishes the job) and before it starts (quietly),
# Ctrl+C into a slow reader, a pipe closed early, the progress line on a terminal, the free space where a
# link leads, and faults: a file-size limit, a full disk, long lines and too
# little memory.
# Usage: process_test.sh QUORLEN_CLI
set -uo pipefail
cli=$(realpath "$1")
work=$(mktemp -d)
trap 'umount "$work/small" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failures=0 passes=0
check() { # name, then a command that must succeed
  local name=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAIL: $name" >&2; failures=$((failures + 1)); fi
}

for i in $(seq 1 200); do echo "keyword$i"; done >a.txt
printf 'x\r\ny\r\n' >b.txt

# Exit codes of the process itself.
"$cli" --help >/dev/null; check "--help exits 0" test $? -eq 0
"$cli" --bogus a.txt 2>/dev/null; check "a usage error exits 2" test $? -eq 2
"$cli" missing.txt 2>/dev/null; check "a missing list exits 1" test $? -eq 1

# A signal in the middle of a run: 200^5 lines never finish on their own.
for signal in INT TERM; do
  for jobs in 1 2; do
    rm -f out.txt
    "$cli" -j "$jobs" --force -o out.txt a.txt a.txt a.txt a.txt a.txt 2>err.txt &
    pid=$!
    for _ in $(seq 100); do [ -s out.txt ] && break; sleep 0.05; done
    sleep 0.1
    kill -s "$signal" "$pid"
    wait "$pid"; code=$?
    expected=$((128 + $(kill -l "$signal")))
    check "SIG$signal -j$jobs exits $expected" test "$code" -eq "$expected"
    n=$(sed -n 's/^quorlen-cli: stopped after \([0-9]*\) of 320000000000 lines; to finish: add --skip=\([0-9]*\) --append$/\1 \2/p' err.txt)
    check "SIG$signal -j$jobs tells how to finish: $(cat err.txt)" test -n "$n"
    read -r written skip <<<"$n"
    check "SIG$signal -j$jobs skip equals lines written" test "${written:-x}" = "${skip:-y}"
    check "SIG$signal -j$jobs wrote lines" test "${written:-0}" -gt 0
    check "SIG$signal -j$jobs file holds exactly the lines reported" \
      cmp -s out.txt <("$cli" --limit="$written" a.txt a.txt a.txt a.txt a.txt)
    # Finishing a job: a stop, then the advice with the rest of a small selection.
    rm -f small.txt
    "$cli" --limit=3 -o small.txt a.txt b.txt
    "$cli" --skip=3 --limit=5 --append -o small.txt a.txt b.txt
    check "skip and append finish a job" cmp -s small.txt <("$cli" --limit=8 a.txt b.txt)
  done
done

# Ctrl+C into a reader that takes 1 MB/s: the run stops at a line end in a
# fraction of a second, not after the 4 MiB block it is writing (seconds at
# that speed), and the reader gets exactly the lines the advice counts.
slow_reader() { # appends standard input to file $1, 16 KiB every 16 ms (perl is in every Debian)
  perl -e 'open(my $out, ">>", $ARGV[0]) or die; binmode STDIN;
           while (sysread(STDIN, my $bytes, 16384)) { syswrite($out, $bytes); select(undef, undef, undef, 0.016) }' "$1"
}
mkfifo slow-pipe
for jobs in 1 2; do
  : >slow.txt
  slow_reader slow.txt <slow-pipe &
  reader=$!
  "$cli" -j "$jobs" a.txt a.txt a.txt a.txt a.txt >slow-pipe 2>err.txt &
  pid=$!
  for _ in $(seq 100); do [ "$(stat -c %s slow.txt)" -gt 100000 ] && break; sleep 0.05; done
  start=${EPOCHREALTIME/./}
  kill -s INT "$pid"
  wait "$pid"; code=$?
  ms=$(((${EPOCHREALTIME/./} - start) / 1000))
  wait "$reader"
  check "SIGINT into a slow reader -j$jobs exits 130" test "$code" -eq 130
  # The engine's tests hold the writer to 100 ms; here the whole process,
  # in a sanitizer's build too, on a busy machine.
  check "SIGINT into a slow reader -j$jobs ends the process in well under a second ($ms ms)" test "$ms" -lt 1000
  n=$(sed -n 's/^quorlen-cli: stopped after \([0-9]*\) of 320000000000 lines; to finish: add --skip=\1 and append to the same output$/\1/p' err.txt)
  check "SIGINT into a slow reader -j$jobs tells how to finish: $(cat err.txt)" test -n "$n"
  check "SIGINT into a slow reader -j$jobs: the reader got exactly the lines counted" \
    cmp -s slow.txt <("$cli" --limit="${n:-0}" a.txt a.txt a.txt a.txt a.txt)
done

# Waits (up to 5 s) until process $1 is quorlen-cli asleep in a blocking call.
wait_blocked() {
  for _ in $(seq 100); do
    [ "$(cat "/proc/$1/comm" 2>/dev/null)" = quorlen-cli ] && [ "$(awk '{print $3}' "/proc/$1/stat")" = S ] && return
    sleep 0.05
  done
}
# Sends signal $2 to process $1 and returns its exit code; a process that
# has not ended 2 s later is killed (137). An ended process is a zombie, or
# gone once the shell has reaped it.
stop_and_wait() {
  kill -s "$2" "$1"
  for _ in $(seq 40); do
    case "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" in "" | Z) break ;; esac
    sleep 0.05
  done
  kill -s KILL "$1" 2>/dev/null
  wait "$1"
}

# A signal while the run still waits to start ends it at once and quietly:
# nothing was written, so there is nothing to resume.
mkfifo fifo-out fifo-in fifo-held
"$cli" -o fifo-out a.txt b.txt 2>err.txt &
pid=$!
wait_blocked "$pid"
stop_and_wait "$pid" INT; code=$?
check "SIGINT while the output FIFO waits for a reader exits 130" test "$code" -eq 130
check "SIGINT while the output FIFO waits prints nothing: $(cat err.txt)" test ! -s err.txt

rm -f early.txt
"$cli" -o early.txt fifo-in b.txt 2>err.txt &
pid=$!
wait_blocked "$pid"
stop_and_wait "$pid" TERM; code=$?
check "SIGTERM while an input FIFO waits for a writer exits 143" test "$code" -eq 143
check "SIGTERM while an input FIFO waits prints nothing: $(cat err.txt)" test ! -s err.txt
check "SIGTERM while an input FIFO waits creates no output" test ! -e early.txt

exec 3<>fifo-held # a writer that never ends the input
"$cli" -o early.txt - b.txt <&3 2>err.txt &
pid=$!
wait_blocked "$pid"
stop_and_wait "$pid" INT; code=$?
exec 3>&-
check "SIGINT while standard input is read exits 130" test "$code" -eq 130
check "SIGINT while standard input is read prints nothing: $(cat err.txt)" test ! -s err.txt
check "SIGINT while standard input is read creates no output" test ! -e early.txt

# The free space is that of the file system a link leads to: a link into a
# full one is refused before the file it leads to is touched, a link out of
# it writes. About 3 MB of lines against a 1 MiB file system.
mkdir small
if mount -t tmpfs -o size=1m quorlen-test small 2>/dev/null; then
  echo keep >small/old.txt
  ln -s small/old.txt into-small.txt
  "$cli" --limit=100000 -o into-small.txt a.txt a.txt a.txt 2>err.txt; code=$?
  check "a link into a full file system is refused" test "$code" -eq 1
  check "the refusal names the space: $(cat err.txt)" grep -q '^quorlen-cli: not enough space for into-small.txt: ' err.txt
  check "the file the link leads to is kept" test "$(cat small/old.txt)" = keep
  ln -s ../roomy.txt small/out-of-small.txt
  "$cli" --limit=100000 -o small/out-of-small.txt a.txt a.txt a.txt 2>err.txt; code=$?
  check "a link out of a full file system writes: $(cat err.txt)" test "$code" -eq 0
  check "the lines are where the link leads" cmp -s roomy.txt <("$cli" --limit=100000 a.txt a.txt a.txt)
  umount small
else
  echo "skipped: the free space where a link leads (no tmpfs mount here)"
fi

# A pipe closed early ends the run quietly, with the code of SIGPIPE.
"$cli" a.txt a.txt a.txt a.txt 2>err.txt | head -n 1 >/dev/null
code=${PIPESTATUS[0]}
check "a closed pipe exits 141" test "$code" -eq 141
check "a closed pipe prints nothing" test ! -s err.txt

# A terminal on standard error gets the progress line; a file does not.
# A million lines fill several blocks (8 million took most of the script's
# time under ThreadSanitizer).
seq 25 >c.txt
script -qec "$cli -o term-out.txt a.txt a.txt c.txt" /dev/null >term.txt
check "progress on a terminal" grep -q '100.0%  1,000,000 of 1,000,000 lines' term.txt
"$cli" -o file-out.txt a.txt a.txt c.txt 2>err.txt
check "no progress into a file" test ! -s err.txt
check "the same output with and without a terminal" cmp -s term-out.txt file-out.txt

# Faults end the run like a stop: the failure told once, the file cut to
# whole lines, advice that finishes the job, exit 1.
"$cli" a.txt a.txt >whole.txt
lines_in() { tr -cd '\n' <"$1" | wc -c; }
# The file is the whole output's first N lines, where N is what the advice
# says, and a line more would not have fitted in LIMIT bytes.
check_fault() { # name, file, error text, LIMIT
  local name=$1 file=$2 reason=$3 limit=$4 n
  n=$(lines_in "$file")
  check "$name exits 1" test "$code" -eq 1
  check "$name keeps whole lines" cmp -s "$file" <(head -n "$n" whole.txt)
  check "$name keeps every line that fitted" test "$(head -n "$((n + 1))" whole.txt | wc -c)" -gt "$limit"
  check "$name says why and how to finish: $(cat err.txt)" test "$(cat err.txt)" = "quorlen-cli: Cannot write file $file: $reason
quorlen-cli: $n of 40000 lines are in $file; to finish: add --skip=$n --append"
}

# A file-size limit fails the write (EFBIG) instead of killing the process.
for jobs in 1 2; do
  rm -f out.txt
  (ulimit -f 100; exec "$cli" -j "$jobs" -o out.txt a.txt a.txt 2>err.txt); code=$?
  check_fault "ulimit -f -j$jobs" out.txt "File too large" 102400
  "$cli" --skip="$(lines_in out.txt)" --append -o out.txt a.txt a.txt
  check "ulimit -f -j$jobs: the advice finishes the job" cmp -s out.txt whole.txt
done

# A full disk: a small tmpfs where this user may mount one.
mkdir small
if mount -t tmpfs -o size=64k tmpfs small 2>/dev/null; then
  trap 'umount "$work/small"; rm -rf "$work"' EXIT
  for jobs in 1 2; do
    rm -f small/out.txt
    "$cli" -j "$jobs" --force -o small/out.txt a.txt a.txt 2>err.txt; code=$?
    check_fault "a full disk -j$jobs" small/out.txt "No space left on device" 65536
  done
  umount small
  trap 'rm -rf "$work"' EXIT
else
  echo "skip: a full disk (mounting a tmpfs is not permitted here)"
fi

# Memory. A sanitizer build cannot start under an address-space limit (it
# reserves terabytes for its shadow), and its peak memory means nothing.
if { (ulimit -v 1000000; exec "$cli" --version >/dev/null 2>&1); } 2>/dev/null && [ -x /usr/bin/time ]; then
  { head -c $((2 << 20)) /dev/zero | tr '\0' k; echo; seq 999; } >long2.txt
  { head -c $((16 << 20)) /dev/zero | tr '\0' k; echo; seq 999; } >long16.txt
  { head -c $((64 << 20)) /dev/zero | tr '\0' k; echo; seq 9; } >long64.txt
  # A block holds its budget or one longer line, so one long keyword costs
  # its own length per job, not a block of hundreds of its copies.
  kib=$(/usr/bin/time -f %M "$cli" -o /dev/null long2.txt a.txt 2>&1 >/dev/null | tail -1)
  check "a 2 MiB line keeps peak memory small ($kib KiB)" test "$kib" -lt 60000
  # 64 copies of a 16 MiB line in a row (1 GiB) in a limited address
  # space: a job holds one of them at a time. (-k: a writer that hangs
  # takes SIGTERM as a stop that never comes.)
  seq 64 >n64.txt
  (ulimit -v 1000000; exec timeout -k 5 120 "$cli" -o /dev/null long16.txt n64.txt 2>err.txt); code=$?
  check "a 16 MiB line under ulimit -v exits 0: $(cat err.txt)" test "$code" -eq 0
  check "a 16 MiB line under ulimit -v: no message" test ! -s err.txt
  # Too little memory for two jobs to hold a 64 MiB line each: the run
  # fails as a write does, and in good time.
  rm -f out.txt
  (ulimit -v 260000; exec timeout -k 5 60 "$cli" -j2 -o out.txt long64.txt b.txt 2>err.txt); code=$?
  check "no memory for a block exits 1" test "$code" -eq 1
  check "no memory for a block is told: $(cat err.txt)" \
    grep -qx 'quorlen-cli: Cannot write file out.txt: Cannot allocate memory' err.txt
  n=$(lines_in out.txt)
  check "no memory for a block keeps whole lines" cmp -s out.txt <("$cli" --limit="$n" long64.txt b.txt)
  check "no memory for a block gives advice" grep -q "^quorlen-cli: $n of 20 lines are in out.txt; to finish: add --skip=$n --append\$" err.txt
else
  echo "skip: memory limits (a sanitizer build, or no /usr/bin/time)"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
