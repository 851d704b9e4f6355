# Sourced by the Wine tools: where Wine is and how every run is set up.
# $1 of the sourcing script: the build tree's Wine folder (template, home, runs).
wine_root=$1
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export HOME="$wine_root/home"             # holds .asoundrc: ALSA's default device is a null sink
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko prompts
unset DISPLAY                             # the null graphics driver, never a real X server
