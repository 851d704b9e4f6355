#!/usr/bin/env bash
# The demo command: installs what is missing, builds everything, checks the platform, and then
# shows the plug-in as a user sees it: the system-effect edition's page on a real X display (an
# Xvfb of its own, Wine's X11 graphics driver), the effect's stand-in serving it with moving
# meters, and a short script of a user's mouse clicks and drags, each step printed with what the
# plug-in sent, what the effect received and which registry values changed. Screenshots before
# and after go to a folder it names at the end. Every process it starts, it ends.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

usage() {
  cat <<EOF
usage: tools/demo.sh [--sub-component CODE] [--help]
Builds everything (installing what is missing), then runs the host stand-in (oxil-host.exe) with
the plug-in's page CODE on an X display of its own, against the effect's stand-in (apo-peer.exe)
publishing moving meters, and plays the steps of tools/demo/CODE.steps (tools/demo/any-page.steps
for a page without a script of its own). For each step it prints the host's calls and what
changed: parameters ("param"), the plug-in's traces ("trace"), the messages the effect received
("peer") and the registry values below HKLM\\SOFTWARE\\Vorla Audio ("key"). Screenshots of the
window before and after go to build/demo/shots-<date and time>/, named at the end.
  --sub-component CODE  the page to show (default QZKA, the system-effect edition's advanced page;
                        others: QZKB the simple page, QZKC the all-in-one page, or any code the
                        library offers; for an unknown code the host lists them)
  --help                this text
EOF
}

sub=QZKA
while [ $# -gt 0 ]; do
  case $1 in
    --sub-component) [ $# -ge 2 ] || { usage >&2; exit 2; }; sub=$2; shift 2 ;;
    --help|-h) usage; exit 0 ;;
    *) echo "demo: unknown argument: $1" >&2; usage >&2; exit 2 ;;
  esac
done
[[ $sub =~ ^[A-Za-z0-9]{4}$ ]] || { echo "demo: a sub-component code has four letters or digits: $sub" >&2; exit 2; }
script=$top/tools/demo/$sub.steps
[ -f "$script" ] || script=$top/tools/demo/any-page.steps

"$top/tools/build.sh"
"$top/tools/wine-prefix.sh" "$build/wine"
"$top/tools/wine-run.sh" "$build/wine" 120 "$build/bin/platform_smoke_test.exe" >/dev/null
echo "demo: platform checked (platform_smoke_test)"

source "$top/tools/wine-env.sh" "$build/wine"
# A Windows path for a file of this machine (Wine's drive Z: is the root).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

demo=$build/demo
shots=$demo/shots-$(date +%Y%m%d-%H%M%S)
prefix=$demo/prefix
mkdir -p "$shots"
export WINEPREFIX=$prefix

xvfb_pid='' peer_pid=''
cleanup() {
  trap - EXIT INT TERM
  timeout 20 "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$peer_pid" ] && wait "$peer_pid" 2>/dev/null || true
  timeout 20 "$WINESERVER" -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'echo "demo: interrupted" >&2; exit 130' INT TERM

# The prefix: the tests' template with what the effect's installation leaves, the demo's settings,
# and Wine's normal graphics driver (the template chooses the null one). Made without a display;
# its wineserver ends before the X session starts, so that the desktop is made with X11.
rm -rf "$prefix"
cp -a "$build/wine/template/." "$prefix/"
timeout 60 "$WINE" reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null
timeout 60 "$WINE" regedit /s "$(winpath "$top/tools/demo/settings.reg")"
timeout 60 "$WINE" "$build/bin/apo-peer.exe" --install
timeout 30 "$WINESERVER" -w || timeout 20 "$WINESERVER" -k

# The X display: Xvfb picks a free display number and writes it once it serves. The screen is
# wide enough that its centre, where the pointer rests, lies beside the window.
display_file=$demo/display
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1400x800x24 -nolisten tcp 3>"$display_file" 2>"$demo/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "demo: Xvfb did not start (see $demo/xvfb.log)" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")
echo "demo: X display $DISPLAY (Xvfb), Wine's X11 graphics driver"

# The effect's stand-in: its channel, its log, and meters that rise from 0 to full in steps of
# 0.05, ten steps a second, and start again.
peer_log=$demo/peer.log
rm -f "$peer_log"
timeout 150 "$WINE" "$build/bin/apo-peer.exe" --meters 10:ramp --log "$(winpath "$peer_log")" \
  2>"$demo/peer.err" &
peer_pid=$!
for _ in $(seq 300); do grep -q '^ready' "$demo/peer.err" 2>/dev/null && break; sleep 0.1; done
grep -q '^ready' "$demo/peer.err" || { echo "demo: the effect's stand-in did not start (see $demo/peer.err)" >&2; exit 1; }
echo "demo: the effect's stand-in serves the channel and publishes meters (log: $peer_log)"

# The X display's own screenshot of what a shot line names, for the host that waits for it.
x_shot() {
  local pattern='^shot: (.+\.png), ([0-9]+) x ([0-9]+) from the screen at \((-?[0-9]+), (-?[0-9]+)\)'
  [[ $1 =~ $pattern ]] || return 0
  local file=${BASH_REMATCH[1]} geometry=${BASH_REMATCH[2]}x${BASH_REMATCH[3]}+${BASH_REMATCH[4]}+${BASH_REMATCH[5]}
  local x11=${file%.png}-x11.png
  import -window root -crop "$geometry" +repage "$shots/${x11%.png}.tmp.png"
  mv "$shots/${x11%.png}.tmp.png" "$shots/$x11"
  local differing
  differing=$(compare -metric AE "$shots/$file" "$shots/$x11" null: 2>&1 || true)
  echo "demo: $x11 (import -window root): $differing pixels differ from $file"
}

# The host's lines as they come, into host.log whole; shown without the plug-in's reads of the
# effect (its Get calls), which only say that it looked.
follow_host() {
  local line
  while IFS= read -r line; do
    line=${line%$'\r'}
    printf '%s\n' "$line" >>"$demo/host.log"
    [[ $line =~ ^\ \ trace\ .*\ :\ trace\ VorlaFX_(Preset_)?Get ]] && continue
    printf '%s\n' "$line"
    x_shot "$line"
  done
}

echo "demo: the host with page $sub, steps from ${script#$top/}"
echo "demo: under each step: param = a parameter's state, trace = a call of the plug-in into the effect's"
echo "      control API (its reads left out here), peer = a message the effect received, key = a registry"
echo "      value below HKLM\\SOFTWARE\\Vorla Audio that changed"
rm -f "$demo/host.log"
set +e
(cd "$shots" && timeout 120 "$WINE" "$build/bin/oxil-host.exe" --sub "$sub" --changes --traces \
   --peer-log "$(winpath "$peer_log")" --watch-key 'SOFTWARE\Vorla Audio' --x-shots \
   --script "$(winpath "$script")" 2>&1) | follow_host
rc=${PIPESTATUS[0]}
set -e
cleanup
echo "demo: every line of the host: $demo/host.log"
echo "demo: screenshots in $shots (NAME.png: the screen as the host reads it through Windows;"
echo "      NAME-x11.png: the X display's own, import -window root):"
ls "$shots" | sed 's/^/  /'
[ "$rc" -eq 0 ] || { echo "demo: the host ended with exit code $rc" >&2; exit "$rc"; }
