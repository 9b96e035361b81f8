#!/usr/bin/env bash
# `cmake --install` into a throw-away prefix: exactly the program, its menu
# entry, its AppStream metainfo, its icon at every hicolor size, its manual
# page, its licence and its changelog; the desktop
# tools accept the entry and the metainfo; the entry, the metainfo and the
# icons name one another correctly; the icons are the program's own drawing.
#
# usage: install_test.sh BUILD_DIR CONFIG ICON_TOOL APP_ID
set -euo pipefail

build="$1" config="$2" icon_tool="$3" app_id="$4"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in desktop-file-validate appstreamcli readelf; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (scripts/bootstrap --test installs it)"
done

# Its own folder, so parallel runs and other tests never meet it.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"

echo "+ cmake --install $build --config $config --prefix $prefix"
cmake --install "$build" --config "$config" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }

sizes=(16 24 32 48 64 128 256)
{
  echo "bin/coinlark"
  echo "share/applications/coinlark.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  for n in "${sizes[@]}"; do echo "share/icons/hicolor/${n}x${n}/apps/coinlark.png"; done
  echo "share/man/man1/coinlark.1.gz"
  echo "share/doc/coinlark/copyright"
  echo "share/doc/coinlark/changelog.gz"
} | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "installed files differ from the list above"
echo "ok: the install holds exactly the ${#sizes[@]} icons, the entry, the metainfo, the program and its documents"

[[ -x "$prefix/bin/coinlark" ]] || fail "bin/coinlark is not executable"
if readelf -d "$prefix/bin/coinlark" | grep -E 'RPATH|RUNPATH'; then
  fail "the installed program carries a library search path"
fi
echo "ok: the program is executable and carries no library search path"

desktop="$prefix/share/applications/coinlark.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

# desktop-file-validate exits 0 on mere hints; any remark at all fails here.
echo "+ desktop-file-validate $desktop"
remarks="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $remarks"
[[ -z "$remarks" ]] || fail "desktop-file-validate: $remarks"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Name)" == "Coinlark" ]] || fail "Name=$(entry Name)"
[[ -n "$(entry Comment)" && -n "$(entry 'Comment\[ko\]')" ]] ||
  fail "the entry needs an English and a Korean Comment"
LC_ALL=C.UTF-8 grep -qP '\p{Hangul}' <<<"$(entry 'Comment\[ko\]')" || fail "Comment[ko] is not Korean"
[[ "$(entry Categories)" == Utility\;* ]] || fail "Categories=$(entry Categories)"
exec_program="$(entry Exec | cut -d' ' -f1)"
[[ -x "$prefix/bin/$exec_program" ]] || fail "Exec=$(entry Exec) names no installed program"
icon_name="$(entry Icon)"
for n in "${sizes[@]}"; do
  [[ -f "$prefix/share/icons/hicolor/${n}x${n}/apps/$icon_name.png" ]] ||
    fail "Icon=$icon_name has no ${n}x${n} picture"
done
echo "ok: desktop entry valid; its program and its icon are installed"

echo "+ appstreamcli validate --pedantic --no-net $metainfo"
remarks="$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)" ||
  fail "appstreamcli validate: $remarks"
if grep -E '^[EWI]: ' <<<"$remarks"; then fail "appstreamcli validate has remarks"; fi
# The tree check also ties the metainfo to its desktop entry and icon.
echo "+ appstreamcli validate-tree --no-net $prefix"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q '<launchable type="desktop-id">coinlark.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch coinlark.desktop"
echo "ok: metainfo valid and launches the installed entry"

echo "+ $(basename "$icon_tool") check $prefix/share/icons/hicolor"
"$icon_tool" check "$prefix/share/icons/hicolor" || fail "icon check"
