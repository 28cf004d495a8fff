#!/usr/bin/env bash
# Builds the Debian package of a build tree with CPack, unpacks it into a
# scratch root and checks that it holds exactly the installed files, that the
# pictures and desktop files are the ones in resources/, that its
# dependencies were derived from the binary, and, when lintian is installed,
# that Debian's checker finds no error and no warning in it.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR WORK_DIR
# CMAKE and CPACK name the tools of the build tree's CMake (default: from PATH).
set -euo pipefail
build=$1 src=$2 work=$3
cmake=${CMAKE:-cmake} cpack=${CPACK:-cpack}
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
# CTest normally runs after a full build; this only makes sure of it.
"$cmake" --build "$build"
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }

debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in $work/out, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libqt6core6 libqt6widgets6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib (shlibdeps not applied?)"
done

root=$work/root
dpkg -x "$deb" "$root"

apps=usr/share/icons/hicolor
expected=$(sort <<LIST
./usr/bin/quorlen
./usr/share/applications/com.tarnwick.quorlen.desktop
./usr/share/doc/quorlen/README.md
./usr/share/doc/quorlen/changelog.gz
./usr/share/doc/quorlen/copyright
./usr/share/man/man1/quorlen.1.gz
./usr/share/metainfo/com.tarnwick.quorlen.metainfo.xml
./$apps/16x16/apps/quorlen.png
./$apps/32x32/apps/quorlen.png
./$apps/48x48/apps/quorlen.png
./$apps/128x128/apps/quorlen.png
./$apps/scalable/apps/quorlen.svg
LIST
)
actual=$(cd "$root" && find . -type f -o -type l | sort)
[ "$actual" = "$expected" ] ||
  fail "package contents differ from the expected list:
$(diff <(echo "$expected") <(echo "$actual") || true)"

[ -x "$root/usr/bin/quorlen" ] || fail "usr/bin/quorlen is not executable"
if readelf -d "$root/usr/bin/quorlen" | grep -E 'R(UN)?PATH'; then
  fail "the installed binary keeps a run path"
fi

same() { cmp -s "$src/resources/$1" "$root/$2" || fail "$2 is not resources/$1"; }
same com.tarnwick.quorlen.desktop usr/share/applications/com.tarnwick.quorlen.desktop
same com.tarnwick.quorlen.metainfo.xml usr/share/metainfo/com.tarnwick.quorlen.metainfo.xml
same icon.png $apps/16x16/apps/quorlen.png
same icon-32.png $apps/32x32/apps/quorlen.png
same icon-48.png $apps/48x48/apps/quorlen.png
same icon-128.png $apps/128x128/apps/quorlen.png
same icon.svg $apps/scalable/apps/quorlen.svg
same debian/copyright usr/share/doc/quorlen/copyright
echo "package $(basename "$deb") holds the expected files"

if command -v lintian >/dev/null; then
  # Informational tags are allowed; an error or a warning fails.
  lintian --fail-on error,warning "$deb" || fail "lintian reports the errors or warnings above"
  echo "lintian finds no error and no warning"
else
  echo "lintian is not installed: the package was not checked by it"
fi
