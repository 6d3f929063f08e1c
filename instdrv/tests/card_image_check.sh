#!/bin/sh
# The card image that the DOS card test writes, read back by the image reader of the fixtures
# (written from the card's layout tables): its listing must be the one the test expected and
# every file must come out byte for byte as the PC file the test sent.
# Usage: card_image_check.sh <wine runner> <test program> <image reader> <work folder>
set -u
wine_run=$1
program=$2
image_reader=$3
work=$4

rm -rf "$work"
mkdir -p "$work" || exit 1
trap 'rm -rf "$work"' EXIT
TESSARUN_CARD_IMAGE_DIR="Z:$(printf '%s' "$work" | tr '/' '\\')" \
    "$wine_run" "$program" --gtest_filter='DosCardImage.*' || exit 1
[ -s "$work/card.img" ] || { echo "no card image written"; exit 1; }
python3 "$image_reader" list "$work/card.img" >"$work/listing.got" || exit 1
diff -u "$work/listing.expected" "$work/listing.got" || exit 1
while read -r name size; do
    python3 "$image_reader" extract "$work/card.img" "$name" "$work/extracted" || exit 1
    cmp "$work/extracted" "$work/files/$name" || exit 1
done <"$work/listing.expected"
echo "the reader lists and extracts $(wc -l <"$work/listing.expected") files"
