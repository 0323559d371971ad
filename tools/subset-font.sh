#!/usr/bin/env bash
# Makes the browser build's font: the characters the game can show, cut out of IPA P-Gothic,
# with the licence it comes under beside it.
# Usage: tools/subset-font.sh FONT_CHARS_TOOL SOURCE_ROOT OUT_DIR
#   FONT_CHARS_TOOL  pekorin-font-chars (tools/web_assets), which lists the characters
#   SOURCE_ROOT      the game's source tree: the string literals of its src/ count too
#   OUT_DIR          gets SUBSET.ttf (the name the languages' row gives it, from the tool),
#                    SUBSET.txt (what it is, how to put the original in its place) and
#                    IPA_Font_License_Agreement_v1.0.txt
# PEKORIN_FULL_FONT names another copy of ipagp.ttf.
set -euo pipefail

tool=$1
root=$2
out=$3
font=${PEKORIN_FULL_FONT:-/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf}
copyright=/usr/share/doc/fonts-ipafont-gothic/copyright
# Debian's fonttools, whichever python3 comes first on the PATH.
python=/usr/bin/python3

for f in "$font" "$copyright"; do
    [ -r "$f" ] || { echo "subset-font: cannot read $f (fonts-ipafont-gothic)" >&2; exit 1; }
done
command -v pyftsubset >/dev/null || { echo "subset-font: no pyftsubset (fonttools)" >&2; exit 1; }

subset=$("$tool" --subset-file)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

find "$root/src" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 "$tool" >"$work/chars.txt"

# The hinting stays (the small sizes are drawn by it), and so do the layout features the text
# shaper applies by default. A character outside the list draws as the original's box.
pyftsubset "$font" --text-file="$work/chars.txt" --output-file="$work/subset.ttf" \
    --notdef-outline --name-IDs=0,2,5,7,8,9,10,11,12,13,14

# A font made from it may bear neither its name nor its file's (the licence, Article 3.1 (4)):
# our own family name, in every record that names the font.
"$python" - "$work/subset.ttf" "$out/$subset" <<'PY'
import sys
from fontTools.ttLib import TTFont
# The original's time stamps kept: the same bytes on every build.
font = TTFont(sys.argv[1], recalcTimestamp=False)
name = font["name"]
family, style = "Pekorin Text", "Regular"
for pid, eid, lid in ((3, 1, 0x409), (1, 0, 0)):
    name.setName(family, 1, pid, eid, lid)
    name.setName(style, 2, pid, eid, lid)
    name.setName("PekorinText-Regular", 3, pid, eid, lid)
    name.setName(family, 4, pid, eid, lid)
    name.setName("PekorinText-Regular", 6, pid, eid, lid)
font.save(sys.argv[2])
PY

# The licence, both its Japanese and English text: the paragraph of Debian's copyright file
# that states it, less its first line and the file format's indent.
awk -v RS= '/^License: IPA-1\n/ { print; exit }' "$copyright" |
    sed -e '1d' -e 's/^ \.$//' -e 's/^ //' >"$out/IPA_Font_License_Agreement_v1.0.txt"
[ -s "$out/IPA_Font_License_Agreement_v1.0.txt" ] ||
    { echo "subset-font: no licence text in $copyright" >&2; exit 1; }

version=$(dpkg-query -W -f='${Version}' fonts-ipafont-gothic 2>/dev/null || echo unknown)
cat >"$out/${subset%.ttf}.txt" <<TXT
${subset} is a Derived Program of IPA P Gothic (ipagp.ttf, Debian package
fonts-ipafont-gothic ${version}) under the IPA Font License Agreement v1.0, beside it in
IPA_Font_License_Agreement_v1.0.txt. It holds just the characters the game shows; its
glyphs, their hinting and its layout tables are the original's, its font names are our own.

It was made with pyftsubset (fonttools) by tools/subset-font.sh of the game's source, which
lists the characters with tools/web_assets/font_chars.cpp.

To put the original in its place, get IPA P Gothic from https://moji.or.jp/ipafont/ (or
Debian's fonts-ipafont-gothic) and copy its ipagp.ttf over ${subset} in this folder.
TXT
