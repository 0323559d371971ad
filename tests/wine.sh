# shellcheck shell=bash
# Sourced wherever Windows programs run under Wine: the one Wine set-up of the tests.
#   source tests/wine.sh   then   "${wine[@]}" PROGRAM.exe …   "${winepath[@]}" -u 'C:\…'
# Wine's Windows folder is a cache of ours (700 MB, a minute to make the first time), kept for
# the next run, never the player's ~/.wine; Wine makes the folder but not the folders above
# it, which a new user does not have yet. Without a locale Wine cannot spell a file name
# outside ASCII on the Linux side, so it gets the one every Debian has. Mono and Gecko, which
# Wine would offer to install on a new folder, are not wanted.
wine_prefix=${PEKORIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pekorin}/wine
mkdir -p "$(dirname "$wine_prefix")"
wine=(env LC_ALL=C.UTF-8 WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
      wine)
winepath=(env LC_ALL=C.UTF-8 WINEPREFIX="$wine_prefix" WINEDEBUG=-all winepath)
wineserver=(env WINEPREFIX="$wine_prefix" wineserver)
