#!/usr/bin/env bash
# scripts/check_platform_boundary.sh [SOURCE_DIR]
# Only the platform layer touches Qt's GUI classes and the operating system's directory services:
# fails when a source file outside platform/ (tests excepted) includes a Qt header, names a Qt GUI
# class, or calls getcwd or std::filesystem.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
pattern='#include <Qt?[A-Z]|\bQ(Painter|PainterPath|Image|Pixmap|Bitmap|Color|Font|FontMetrics|Pen|Brush|Widget|Dialog|MessageBox|GuiApplication|Application)\b|\bQt::|\bgetcwd\b|std::filesystem|#include <filesystem>'
hits=$(find . \( -name '.git' -o -name 'build*' -o -path './platform' -o -name 'tests' \) -prune -o \
            -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
       xargs -0 -r grep -nHE "$pattern" | grep -vE '^[^:]+:[0-9]+:\s*//')
if [ -n "$hits" ]; then
  echo "outside the platform layer:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "the platform boundary holds"
