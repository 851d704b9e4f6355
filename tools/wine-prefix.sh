#!/usr/bin/env bash
# Makes the template Wine prefix of a build tree once: null graphics driver, a null ALSA default
# device (so Core Audio shows a render endpoint), and no crash debugger (a crash ends the program).
# usage: wine-prefix.sh <wine-root>
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 <wine-root>" >&2; exit 2; }
mkdir -p "$1"
source "$(dirname "$0")/wine-env.sh" "$(cd "$1" && pwd)"
template="$wine_root/template"

exec 9>"$wine_root/.lock"
flock 9
# A template made by another version of this script is made again.
stamp=$(sha1sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
if [ "$(cat "$template/.ready" 2>/dev/null)" = "$stamp" ]; then exit 0; fi

rm -rf "$template"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"
export WINEPREFIX="$template"
run() { timeout --kill-after=10 120 "$@" >/dev/null 2>&1 || { echo "wine-prefix: failed: $*" >&2; exit 1; }; }
run "$WINE" wineboot -i
run "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
run "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f
# Auto 1: with Auto 0 Wine first asks in a message box, whose modal loop keeps dispatching the
# crashing window's messages, so a crash in a window procedure never ends.
run "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f
timeout 60 "$WINESERVER" -w
echo "$stamp" > "$template/.ready"
echo "wine-prefix: template ready in $template"
