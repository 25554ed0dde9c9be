#!/usr/bin/env bash
# Installs the program folder twice into a scratch folder outside the build
# folder, as scripts/run.sh does, with the user's changes in between: a row
# added by another dBase writer, a line in each ini file, a changed picture
# and template. The second install keeps the user's row and lines and puts
# back the program's own files; nothing installed points into the build.
# Usage: InstallTest.sh <cmake> <build folder> <python3 with dbfread>
set -euo pipefail
cmake=$1 build=$2 python=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
home=$scratch/Kazetovna2000
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$home" >/dev/null

for f in Kazetovna2000 kazetovna_sound.so Kazetovna2000.ini QP4000.ini Data/VideoS.dbf Data/VideoS.dbt \
         Data/Pujcovna.dbf Data/TIPYX.DBF Data/Zaloha/VideoS.dbf Data/Zaloha/VideoS.Dbt \
         Data/Zaloha/VideoI.dbf Obrazky/Drama.bmp Obrazky/Neurceno.bmp Zvuky/Dialog.wav; do
  [ -f "$home/$f" ] || fail "$f was not installed"
done
[ -d "$home/Html" ] || fail "Html was not installed"
[ -x "$home/Kazetovna2000" ] || fail "the program is not executable"

# The user's changes, made by other programs.
"$python" - "$home/Data/VideoS.dbf" <<'PY'
import struct, sys
# appends one row with CISLO 777 as any dBase writer would
with open(sys.argv[1], 'r+b') as f:
    head = f.read(32)
    count, header_length, record_length = struct.unpack('<IHH', head[4:12])
    fields, offset = [], 1
    while True:
        d = f.read(32)
        if d[0] == 0x0D:
            break
        width = d[16]
        fields.append((d[:11].split(b'\0')[0].decode('ascii'), offset, width))
        offset += width
    row = bytearray(b' ' * record_length)
    for name, at, width in fields:
        if name == 'CISLO':
            row[at:at + width] = b'777'.rjust(width)
    f.seek(header_length + count * record_length)
    f.write(bytes(row) + b'\x1a')
    f.seek(4)
    f.write(struct.pack('<I', count + 1))
PY
printf '; kept by the user\r\n' >> "$home/Kazetovna2000.ini"
printf '; kept by the family\r\n' >> "$home/QP4000.ini"
ini_before=$(cat "$home/Kazetovna2000.ini")
family_before=$(cat "$home/QP4000.ini")
printf 'damaged' > "$home/Obrazky/Drama.bmp"
printf 'damaged' > "$home/Data/Zaloha/VideoS.dbf"
rm "$home/Data/Pujcovna.dbf"

"$cmake" --install "$build" --prefix "$home" >/dev/null

[ "$(cat "$home/Kazetovna2000.ini")" = "$ini_before" ] || fail "Kazetovna2000.ini changed"
[ "$(cat "$home/QP4000.ini")" = "$family_before" ] || fail "QP4000.ini changed"
"$python" - "$home/Data/VideoS.dbf" <<'PY' || fail "the added row is gone"
import sys
from dbfread import DBF
rows = list(DBF(sys.argv[1], load=True))
sys.exit(0 if len(rows) == 1 and rows[0]['CISLO'] == 777 else 1)
PY
cmp -s "$build/Kazetovna2000/Obrazky/Drama.bmp" "$home/Obrazky/Drama.bmp" ||
  fail "the picture was not put back"
cmp -s "$build/Kazetovna2000/Data/Zaloha/VideoS.dbf" "$home/Data/Zaloha/VideoS.dbf" ||
  fail "the template was not put back"
[ -f "$home/Data/Pujcovna.dbf" ] || fail "a missing table was not added"

# Nothing installed depends on the build folder, which may be deleted.
[ -z "$(find "$home" -type l)" ] || fail "the program folder holds links"
if command -v readelf >/dev/null; then
  ! readelf -d "$home/Kazetovna2000" | grep -E 'R(UN)?PATH' | grep -qF "$build" ||
    fail "the program looks for libraries in the build folder"
fi
echo "installed and reinstalled $home"
