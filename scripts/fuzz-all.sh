#!/bin/sh
# Builds every libFuzzer target with clang and runs each one in turn.
#   scripts/fuzz-all.sh [seconds per target]        (default 60)
# The targets and the libraries they read through are built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/. Each
# target keeps its corpus in build-fuzz/corpus/<target>/; findings
# (crash-*, leak-*, timeout-*, oom-*) land in build-fuzz/findings/<target>/.
# Prints one line per target with its runs and findings; exits 1 when any
# target found something.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
seconds=${1:-60}
targets="fuzz_table_reader fuzz_watch_decode fuzz_journal_csv fuzz_dive_profile fuzz_article_lists fuzz_profile_store"
targets="$targets fuzz_predecessor_windows_catalogue fuzz_predecessor_binary_dive fuzz_predecessor_text_dive fuzz_predecessor_dos_catalogue"
targets="$targets fuzz_predecessor_prefs"
flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DKELDORAN_BUILD_TESTS=OFF -DKELDORAN_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
nice cmake --build "$out" --target $targets

seed() {  # seed TARGET NAME TEXT
  mkdir -p "$out/corpus/$1"
  printf '%b' "$3" >"$out/corpus/$1/$2"
}
bin() { find "$out" -name "$1" -type f -perm -u+x | head -n 1; }

KELDORAN_FUZZ_SEEDS="$out/corpus/fuzz_table_reader" "$(bin fuzz_table_reader)" >/dev/null 2>&1 || true
KELDORAN_FUZZ_SEEDS="$out/corpus/fuzz_journal_csv" "$(bin fuzz_journal_csv)" >/dev/null 2>&1 || true
for reader in windows_catalogue binary_dive text_dive dos_catalogue; do
  KELDORAN_FUZZ_SEEDS="$out/corpus/fuzz_predecessor_$reader" "$(bin fuzz_predecessor_$reader)" >/dev/null 2>&1 || true
done
seed fuzz_watch_decode header 'VELM\001\044\022\011\003\001\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000\022\064\126\375\022\064\376'
seed fuzz_dive_profile metric 'M,2026,12,13,1,10,0,10,45,0,30,234,123,180,0,0,0\n\n012\n034\n234\n\n180\n175\n'
seed fuzz_dive_profile imperial 'F,2026,12,13,2,14,0,14,40,1,0,77,40,64,0,0,0\r\n\r\n 10\r\n 40\r\n\r\n64\r\n'
seed fuzz_article_lists divers 'Ann\n\nA name that is longer than twenty\nBob, Jr.\n'
seed fuzz_article_lists userdef '[Common],USERCOMN.LST\nCamera,USER0001.LST\nNo comma\n'
seed fuzz_predecessor_prefs records 'Suit        \000Computer    \000            \000Gas         \000Extra       \000'
seed fuzz_predecessor_prefs zepgrph 'COM1\r\n4800\r\n2\r\nAnn                 \r\n\r\n  Bob\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nBlue Hole\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n0\r\n'
seed fuzz_profile_store ini '; settings\r\n[Config]\r\nTop Dir=/data\r\nLog Dir = "/data/LOG"\r\nSerial Port=3\r\n\r\n[Placement]\r\nMain=2C000000000000000100000000000000\r\n[Weather]\r\nCount=2\r\n1=Sunny\r\n'

status=0
for target in $targets; do
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  log="$out/findings/$target.log"
  nice "$(bin "$target")" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" >"$log" 2>&1 || true
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  found=$(find "$out/findings/$target" -type f | wc -l)
  echo "$target: ${runs:-?} runs in ${seconds} s, $found finding(s)"
  [ "$found" -eq 0 ] || status=1
done
exit $status
