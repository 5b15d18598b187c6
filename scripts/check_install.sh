#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks what a desktop needs of it:
# scripts/check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tessel-install-XXXXXX")
trap 'rm -rf -- "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install: $*" >&2; exit 1; }

for program in tessel tessel-cli tessel-view; do
  [ -x "$build/bin/$program" ] || continue
  [ -x "$prefix/bin/$program" ] || fail "no launcher bin/$program"
  [ -x "$prefix/lib/tessel/$program" ] || fail "no lib/tessel/$program"
  page="$prefix/share/man/man1/$program.1"
  [ -s "$page" ] || fail "no manual page $page"
  if command -v man >/dev/null; then
    text=$(MANWIDTH=80 man -l "$page" 2>&1) || fail "$page does not format: $text"
    grep -q "$program" <<<"$text" || fail "$page does not name $program"
  fi
  [ "$program" = tessel-cli ] && continue
  entry="$prefix/share/applications/$program.desktop"
  [ -s "$entry" ] || fail "no desktop entry $entry"
  grep -qx "Exec=$program %f" "$entry" || fail "$entry does not start $program"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  fi
done

if [ -x "$build/bin/tessel" ]; then
  [ -s "$prefix/share/icons/hicolor/scalable/apps/tessel.svg" ] || fail "no icon"
  mime="$prefix/share/mime/packages/tessel.xml"
  [ -s "$mime" ] || fail "no shared-MIME types"
  if command -v xmllint >/dev/null; then xmllint --noout "$mime" || fail "$mime is no XML"; fi
  for type in application/x-tessel-layout application/x-tessel-macro application/x-tessel-measured-values; do
    grep -q "type=\"$type\"" "$mime" || fail "$mime lacks $type"
  done
  grep -q "MimeType=application/x-tessel-layout;application/x-tessel-macro;" "$prefix/share/applications/tessel.desktop" ||
    fail "tessel.desktop does not open layouts and macros"
  # The database a file manager reads: a ".LAY" is a layout.
  if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the types"
    grep -q '^application/x-tessel-layout:\*\.LAY$' "$prefix/share/mime/globs" || fail "*.LAY is not a layout"
    grep -q '^application/x-tessel-macro:\*\.MAK$' "$prefix/share/mime/globs" || fail "*.MAK is not a macro"
  fi
fi
echo "install tree complete"
