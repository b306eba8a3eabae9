#!/usr/bin/env bash
# Installs the build into a scratch prefix and validates what a desktop finds there.
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for file in bin/quorvel share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man1/quorvel.1; do
    [[ -f $prefix/$file ]] || fail "$file is not installed"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "metainfo does not validate"
grep -qx "Exec=quorvel" "$prefix/share/applications/$id.desktop" || fail "Exec"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "Icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "launchable"
echo "1 passed, 0 failed"
