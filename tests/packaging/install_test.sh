#!/usr/bin/env bash
# Installs the build under /usr in a temporary DESTDIR, checks the installed
# layout, menu entry, icon and metainfo, and starts the installed launcher
# offscreen in a private home: the program folder must appear in the user's
# data folder, and the terminal's current folder must stay untouched.
#
#   install_test.sh CMAKE BUILD-FOLDER VERSION APP-ID
set -euo pipefail
cmake=$1 build=$2 version=$3 id=$4

# The real path: the kernel reports the running program's file by it.
work=$(readlink -f "$(mktemp -d "${TMPDIR:-/tmp}/keldoran-install.XXXXXX")")
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

echo "== install into $work/root"
if ! DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install"
fi
usr=$work/root/usr
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml

for f in bin/keldoran bin/keldoran-tool lib/keldoran/Keldoran lib/keldoran/Update; do
  [ -f "$usr/$f" ] && [ -x "$usr/$f" ] || fail "$f is not installed as a program"
done
for f in lib/keldoran/libvelm.so "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg" share/doc/keldoran/copyright \
         share/doc/keldoran/changelog.gz share/man/man1/keldoran.1.gz share/man/man1/keldoran-tool.1.gz; do
  [ -f "$usr/$f" ] || fail "$f is not installed"
done

echo "== the programs load the installed profile library"
velm=$(readlink -f "$usr/lib/keldoran/libvelm.so")
for p in lib/keldoran/Keldoran bin/keldoran-tool; do
  libs=$(env -u LD_LIBRARY_PATH ldd "$usr/$p")
  ! grep -q "not found" <<<"$libs" || fail "$p misses libraries: $libs"
  used=$(awk '$1 == "libvelm.so" { print $3 }' <<<"$libs")
  [ "$(readlink -f "$used")" = "$velm" ] || fail "$p loads libvelm.so from '$used' instead of $velm"
done
env -u LD_LIBRARY_PATH "$usr/bin/keldoran-tool" --help >/dev/null || fail "the installed keldoran-tool does not run"

echo "== menu entry and metainfo"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = keldoran ] || fail "the menu entry does not start the launcher: Exec=$(key Exec)"
[ "$(key Icon)" = "$id" ] || fail "the menu entry's icon $(key Icon) is not the installed $id.svg"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not name the menu entry $id.desktop"
# A new version needs its release in the metainfo and the package changelog.
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
zcat "$usr/share/doc/keldoran/changelog.gz" | head -n 1 | grep -q "^keldoran ($version)" ||
  fail "the changelog does not start with version $version"

# Starts the installed launcher offscreen from the folder $1 with the
# environment assignments that follow, waits until Keldoran runs, ends it
# the way a logout does and expects a normal exit.
start_and_stop() {
  local cwd=$1
  shift
  mkdir -p "$work/runtime"
  chmod 700 "$work/runtime"
  (cd "$cwd" && exec env -i PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime" \
     QT_QPA_PLATFORM=offscreen "$@" "$usr/bin/keldoran") >"$work/run.log" 2>&1 &
  pid=$!
  # Running means the program catches SIGTERM (it ends normally on it).
  local caught=""
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null; then
      cat "$work/run.log" >&2
      fail "the launcher ended before Keldoran ran"
    fi
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$caught" ] && (( (16#$caught >> 14) & 1 )) && [ "$(readlink "/proc/$pid/exe")" = "$usr/lib/keldoran/Keldoran" ]; then
      break
    fi
    caught=""
    sleep 0.1
  done
  [ -n "$caught" ] || fail "Keldoran did not start within a minute"
  kill -TERM "$pid"
  local rc=0
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq 0 ] || { cat "$work/run.log" >&2; fail "Keldoran ended with $rc"; }
}

expect_program_folder() {
  local folder windows=$2
  folder=$(readlink -f "$1")
  for sub in LOG WORK USERCONF; do
    [ -d "$folder/$sub" ] || fail "$folder/$sub is missing"
  done
  [ -f "$folder/LOG/LOG.DB" ] || fail "no log book in $folder/LOG"
  tr -d '\r' <"$windows/KELDORAN.INI" | grep -qx "Top Dir=$folder" ||
    fail "$windows/KELDORAN.INI does not name $folder as the program folder: $(cat "$windows/KELDORAN.INI")"
}

echo "== launcher with the XDG folders set"
home=$work/home cwd=$work/terminal
mkdir -p "$home" "$cwd"
start_and_stop "$cwd" HOME="$home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  XDG_CACHE_HOME="$work/cache"
expect_program_folder "$work/data/keldoran" "$work/config/keldoran"
[ -z "$(ls -A "$cwd")" ] || fail "the launcher wrote into the current folder: $(ls -A "$cwd")"
[ -z "$(ls -A "$home")" ] || fail "the launcher wrote into HOME beside the XDG folders: $(ls -A "$home")"

echo "== keldoran-tool without --logbook reads the launcher's log book"
report=$(cd "$cwd" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$work/data" \
           XDG_CONFIG_HOME="$work/config" "$usr/bin/keldoran-tool" check) ||
  fail "keldoran-tool check failed in the launcher's folder: $report"
first=$(head -n 1 <<<"$report")
[ "$first" = "log book: $(readlink -f "$work/data/keldoran")/LOG" ] ||
  fail "keldoran-tool check without --logbook reads another log book: $first"

echo "== launcher with the default folders"
start_and_stop "$cwd" HOME="$home"
expect_program_folder "$home/.local/share/keldoran" "$home/.config/keldoran"
[ "$(stat -c %a "$home/.local/share")" = 700 ] || fail "a new data folder must be private to the user"
[ -z "$(ls -A "$cwd")" ] || fail "the launcher wrote into the current folder: $(ls -A "$cwd")"

echo "== passed"
