#!/usr/bin/env bash
# Builds tessel and starts it with the example layout. Without a display the example runs headless
# through tessel-cli and the script says where the results are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
bin=build/bin
example=examples/REGELK.LAY
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec "$bin/tessel" "$example"
fi
out=build/example
mkdir -p "$out"
echo "No display: running the example headless with tessel-cli."
"$bin/tessel-cli" dump "$example" > "$out/REGELK.txt"
echo "  listing of every record:           $out/REGELK.txt"
"$bin/tessel-cli" check "$example" > "$out/REGELK-check.txt"
echo "  structure check and calc. order:   $out/REGELK-check.txt"
"$bin/tessel-cli" render "$example" -o "$out/REGELK.png" --grid
echo "  picture of the drawing:            $out/REGELK.png"
rm -f "$out/REGELK.LAY" && cp "$example" "$out/REGELK.LAY"
"$bin/tessel-cli" translate "$out/REGELK.LAY" > /dev/null
echo "  generated source and tables:       $out/REGELK.LC, .LST, .LSG, .LPR"
# Ten seconds of the loop in steps of 10 ms, the PT1 element's output (identifier 5) recorded.
"$bin/tessel-cli" --yes simulate "$out/REGELK.LAY" -D 10 -W 0.01 --record 5 > "$out/REGELK-simulate.txt"
echo "  simulation, 10 s in steps of 10 ms: $out/REGELK-simulate.txt"
"$bin/tessel-cli" export "$out/SaveDat.DAT" -o "$out/REGELK.csv"
echo "  measured values of the PT1 output: $out/SaveDat.DAT, as CSV $out/REGELK.csv"
"$bin/tessel-cli" plot "$out/SaveDat.DAT" -o "$out/REGELK-plot.png" --grid --legend --diagram "$out/REGELK.DIA"
echo "  the step response as a diagram:    $out/REGELK-plot.png, diagram file $out/REGELK.DIA"
"$bin/tessel-cli" print "$out/REGELK.LAY" -o "$out/REGELK.pdf" --area drawn
echo "  the drawing printed:               $out/REGELK.pdf"
echo "results are in $out/"
