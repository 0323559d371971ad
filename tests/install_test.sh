#!/usr/bin/env bash
# Installs the game into a scratch prefix as a player's system would, checks the tree with
# the desktop's own validators, moves it (nothing absolute may be compiled in) and plays it
# as a player who cannot write the installed tree and whose home is a scratch folder; then
# packs the .deb, looks inside and has lintian check it.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID CMAKE CPACK BINDIR
set -euo pipefail
build=$1 source=$2 version=$3 appid=$4 cmake=$5 cpack=$6 bindir=$7

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in desktop-file-validate appstreamcli man dpkg-deb dpkg-shlibdeps file lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done

work=$(mktemp -d /tmp/pekorin_install_XXXXXX)
cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Another user (below) must be able to reach the installed tree.
chmod 755 "$work"

# ---- the installed tree --------------------------------------------------------------------
"$cmake" --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/prefix"
prefix=$work/prefix
share=$prefix/share

exe=$prefix/$bindir/pekorin
[ -x "$exe" ] || fail "no $bindir/pekorin"
diff -r -x icons "$source/assets" "$share/pekorin" || fail "share/pekorin differs from assets/"
doc=$share/doc/pekorin
cmp "$source/README.md" "$doc/README.md" || fail "share/doc/pekorin/README.md"
# The copyright file carries the licence word for word (it wraps the lines its own way), and
# the change log's newest entry is this version.
words() { tr -s ' \n' '\n\n' | sed '/^$/d'; }
licence=$(sed -n '/^License: /,$p' "$doc/copyright" | sed -n '2,$s/^ \.\?//p' | words)
[ "$licence" = "$(words <"$source/LICENSE")" ] ||
  fail "the licence in the copyright file is not LICENSE: $(diff <(echo "$licence") <(words <"$source/LICENSE"))"
[ "$(grep -c '^Files: ' "$doc/copyright")" -ge 1 ] || fail "the copyright file names no files"
first=$(gzip -dc "$doc/changelog.gz" | head -n1)
[ "$first" = "pekorin ($version) unstable; urgency=medium" ] ||
  fail "the change log's newest entry is not $version: $first"

desktop=$share/applications/$appid.desktop
[ -f "$desktop" ] || fail "no $desktop"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
for key in 'Name=' 'Name\[ja\]=' 'Comment=' 'Categories=Game;ArcadeGame;' "Icon=$appid\$" \
           'Exec=pekorin$'; do
  grep -q "^$key" "$desktop" || fail "the desktop entry has no $key"
done

metainfo=$share/metainfo/$appid.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -q "<id>$appid</id>" "$metainfo" || fail "AppStream id"
grep -q "<launchable type=\"desktop-id\">$appid.desktop</launchable>" "$metainfo" ||
  fail "AppStream launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "AppStream release $version"

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/$appid.png
  [ -f "$icon" ] || fail "no icon $icon"
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "$icon: $(file -b "$icon")"
done

manpage=$share/man/man6/pekorin.6.gz
[ -f "$manpage" ] || fail "no $manpage"
# Read in a UTF-8 locale and in none at all (man renders for ASCII there, where a character
# the terminal cannot show would be a warning and a blank).
for locale in C.UTF-8 C; do
  warnings=$(env -u LANG -u LANGUAGE LC_ALL=$locale MANWIDTH=100 man --warnings -l "$manpage" \
             2>&1 >"$work/man.$locale.txt") || fail "man -l in the $locale locale: $warnings"
  [ -z "$warnings" ] || fail "man -l warns in the $locale locale: $warnings"
done
if LC_ALL=C grep -q '[^ -~]' "$work/man.C.txt"; then
  fail "the man page in the C locale is not plain ASCII: $(LC_ALL=C grep -m1 '[^ -~]' "$work/man.C.txt")"
fi
cp "$work/man.C.UTF-8.txt" "$work/man.txt"
grep -q "pekorin $version" "$work/man.txt" || fail "the man page does not name version $version"
# Every option of the usage text is explained, and the keys and files have their sections.
usage=$("$exe" --help)
for option in $(grep -o -- '--[a-z-]*' <<<"$usage" | sort -u); do
  grep -q -- "$option" "$work/man.txt" || fail "the man page does not explain $option"
done
for word in KEYS FILES Ctrl+Z level.txt Rank.txt XDG_DATA_HOME; do
  grep -q -- "$word" "$work/man.txt" || fail "the man page does not mention $word"
done

[ "$("$exe" --version)" = "pekorin $version" ] || fail "--version"

# ---- the installed game, played by someone who can write it (root, or the owner) ------------
# An upgrade replaces the installed folder, so the scores never live there.
owner=$work/owner
mkdir -p "$owner"
where=$(env -i PATH=/usr/bin:/bin HOME="$owner" "$exe" --where)
[ "$(sed -n 2p <<<"$where")" = "score file: $owner/.local/share/pekorin/Rank.txt" ] ||
  fail "a writable installed tree keeps the scores in: $where"
env -i PATH=/usr/bin:/bin HOME="$owner" "$exe" --headless --frames 0 ||
  fail "the game did not run from a writable installed tree"
[ -f "$owner/.local/share/pekorin/Rank.txt" ] || fail "no per-user Rank.txt for the owner"
diff -r -x icons "$source/assets" "$share/pekorin" || fail "the game wrote into its own tree"

# ---- the installed game, played by someone who cannot write it ------------------------------
# Root writes through permission bits, so the tree is made truly read-only with a bind
# mount where that is allowed, else the game runs as nobody; a plain user needs neither.
chmod -R a-w "$prefix"
# The launcher execs the game in the same process, so that a signal sent to it reaches the game.
if unshare -m sh -c 'mount --bind -o ro "$1" "$1" && ! touch "$1/probe"' sh "$prefix" 2>/dev/null
then
  launcher=(unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"' sh "$prefix")
  how="a read-only bind mount"
elif [ "$(id -u)" -ne 0 ]; then
  launcher=()
  how="permission bits"
elif setpriv --reuid=65534 --regid=65534 --clear-groups sh -c '! touch "$1/probe"' sh \
       "$prefix" 2>/dev/null; then
  launcher=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  how="the user nobody"
else
  echo "SKIP: cannot make the installed tree unwritable (no bind mount, no other user)"
  exit 77
fi
echo "installed tree made unwritable by $how"

home=$work/home
xdg=$work/xdg
mkdir -p "$home" "$xdg"
chmod 777 "$home" "$xdg"
player() {
  "${launcher[@]}" env -i PATH=/usr/bin:/bin HOME="$home" ${XDG_HOME:+XDG_DATA_HOME="$XDG_HOME"} \
    "$exe" "$@"
}

where=$(XDG_HOME=$xdg player --where)
expected="data folder: $share/pekorin/
score file: $xdg/pekorin/Rank.txt
replays folder: $xdg/pekorin/replays"
[ "$where" = "$expected" ] || fail "--where said: $where"
[ ! -e "$xdg/pekorin" ] || fail "--where created files"
where=$(XDG_HOME= player --where)
[ "$(sed -n 2p <<<"$where")" = "score file: $home/.local/share/pekorin/Rank.txt" ] ||
  fail "--where without XDG_DATA_HOME said: $where"

scores=$xdg/pekorin/Rank.txt
export XDG_HOME=$xdg
# The first start copies the shipped scores.
player --headless --frames 0
cmp "$source/assets/Rank.txt" "$scores" || fail "the first start did not copy the shipped Rank.txt"

# A switch of device saves at once, into the player's own file, and keeps what it had.
sed -i '2s/^400/777/' "$scores"
printf '2 click joybutton1\n' >"$work/switch.txt"
chmod 644 "$work/switch.txt"
player --headless --frames 3 --script "$work/switch.txt"
saved=$(tr -d '\r' <"$scores")
[ "$(sed -n 2p <<<"$saved")" = 777 ] || fail "the player's scores were not the ones read"
[ "$(sed -n 16p <<<"$saved")" = 1 ] || fail "the device switch was not saved: $saved"

# SIGTERM saves too: a foreign first line comes back as the game's own.
sed -i '1s/.*/not ours\r/' "$scores"
"${launcher[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$xdg" \
  "$exe" --headless --frames 1000000000 --trace "$xdg/trace.jsonl" &
game=$!
for _ in $(seq 600); do
  [ -s "$xdg/trace.jsonl" ] && break
  sleep 0.1
done
kill -TERM "$game"
wait "$game" || fail "the game ended badly on SIGTERM"
[ "$(head -n1 "$scores")" != "not ours"$'\r' ] || fail "SIGTERM did not save"
cmp <(head -n1 "$scores") <(head -n1 "$source/assets/Rank.txt") || fail "heading after SIGTERM"

# A damaged score file is kept aside in the player's folder before it is replaced.
printf 'damaged\r\n' >"$scores"
player --headless --frames 0 2>"$work/damage.txt"
[ "$(cat "$xdg/pekorin/Rank.txt.bak")" = $'damaged\r' ] || fail "no Rank.txt.bak of the damaged file"
[ -s "$work/damage.txt" ] || fail "the damage was not reported"

# Nothing of all this touched the installed tree.
diff -r -x icons "$source/assets" "$share/pekorin" || fail "the game wrote into share/pekorin"
echo "installed game: data and per-user scores OK"

# ---- the Debian package ----------------------------------------------------------------------
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.txt" ||
  { cat "$work/cpack.txt"; fail "cpack"; }
deb=$work/deb/pekorin_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/deb")"
dpkg-deb -I "$deb" | tee "$work/info.txt"
depends=$(grep '^ Depends:' "$work/info.txt") || fail "no Depends"
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libfontconfig1 \
           libstdc++6 fonts-ipafont-gothic timgm6mb-soundfont; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
for field in "Version: $version" "Section: games" "Maintainer: " "Description: "; do
  grep -q "^ $field" "$work/info.txt" || fail "the package has no $field"
done
dpkg-deb -c "$deb" | tee "$work/contents.txt"
for path in "usr/$bindir/pekorin" usr/share/pekorin/level.txt usr/share/pekorin/Rank.txt \
            usr/share/pekorin/img/DXImageList5/0.bmp usr/share/pekorin/bgm/menu.mid \
            "usr/share/applications/$appid.desktop" "usr/share/metainfo/$appid.metainfo.xml" \
            "usr/share/icons/hicolor/256x256/apps/$appid.png" usr/share/man/man6/pekorin.6.gz \
            usr/share/doc/pekorin/copyright usr/share/doc/pekorin/changelog.gz; do
  grep -q " \./$path\$" "$work/contents.txt" || fail "the package lacks $path"
done

# lintian's errors and warnings fail the test; its notes only show.
linted=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 || linted=$?
# It also warns that it runs as root, which says nothing about the package.
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$linted" -eq 0 ] || fail "lintian has errors or warnings (above)"
echo "package $(basename "$deb") OK"
