#!/usr/bin/env bash
# Makes the tour's media files: a chime, a short tune and a picture. Needs sox, python3 and
# ImageMagick; the files it makes are kept in media/, so running it again is optional.
set -euo pipefail
cd "$(dirname "$0")/media"

# A two-note chime, 1.2 seconds.
sox -n -r 44100 -c 2 -b 16 chime.wav synth 0.6 sine 880 fade q 0.01 0.6 0.3 : \
    synth 0.6 sine 1318.5 fade q 0.01 0.6 0.4 vol 0.6

# A short tune as a standard MIDI file (format 0, one track, piano).
python3 - <<'PY'
import struct
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)
ticks = 480
notes = [60, 64, 67, 72, 67, 64, 60]
track = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # 120 beats a minute
track += b"\x00\xc0\x00"                            # piano
for note in notes:
    track += b"\x00" + bytes([0x90, note, 96])
    track += vlq(ticks // 2) + bytes([0x80, note, 0])
track += b"\x00\xff\x2f\x00"
with open("tune.mid", "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks))
    f.write(b"MTrk" + struct.pack(">I", len(track)) + track)
PY

# A picture wider than most screens, so that the tour shows it fitted.
convert -size 2400x1200 gradient:'#1e3c72-#2a5298' \
    -fill '#ffd166' -draw 'circle 1800,360 1800,560' \
    -fill '#06d6a0' -draw 'polygon 0,1200 700,500 1300,1200' \
    -fill '#118ab2' -draw 'polygon 900,1200 1600,650 2400,1200' \
    -quality 88 landscape.jpg
