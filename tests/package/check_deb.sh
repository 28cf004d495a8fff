#!/usr/bin/env bash
# Builds the Debian packages of a build tree with CPack: `quorlen` (the
# window) and `quorlen-cli` (the command line alone). Unpacks each into a
# scratch root and checks that it holds exactly its installed files, that the
# pictures and desktop files are the ones in resources/, that its
# dependencies were derived from the binary (and, for quorlen-cli, hold
# nothing of Qt), that the installed command line runs, and, when lintian is
# installed, that Debian's checker finds no error and no warning in either.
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
  { cat "$work/cpack.log" >&2; fail "cpack did not build the packages"; }

package() { # name → its .deb
  local debs=("$work"/out/"$1"_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one $1 .deb in $work/out, found: $(ls "$work/out")"
  echo "${debs[0]}"
}
window_deb=$(package quorlen)
cli_deb=$(package quorlen-cli)
[ "$(ls "$work"/out/*.deb | wc -l)" -eq 2 ] || fail "expected two packages, found: $(ls "$work/out")"

# contents ROOT EXPECTED: the files of an unpacked package, exactly.
contents() {
  local actual
  actual=$(cd "$1" && find . -type f -o -type l | sort)
  [ "$actual" = "$(sort <<<"$2")" ] ||
    fail "contents of $1 differ from the expected list:
$(diff <(sort <<<"$2") <(echo "$actual") || true)"
}
binary() { # ROOT PATH: installed, executable, no run path
  [ -x "$1/$2" ] || fail "$2 is not executable"
  if readelf -d "$1/$2" | grep -E 'R(UN)?PATH'; then fail "$2 keeps a run path"; fi
}

# The window's package.
depends=$(dpkg-deb -f "$window_deb" Depends)
echo "quorlen Depends: $depends"
for lib in libc6 libqt6core6 libqt6widgets6; do
  [[ $depends == *"$lib"* ]] || fail "quorlen Depends lacks $lib (shlibdeps not applied?)"
done
# Load reads table files: libzip opens workbooks, expat reads their parts.
for lib in libzip4 libexpat1; do
  [[ $depends == *"$lib"* ]] || fail "quorlen Depends lacks $lib"
done
root=$work/root
dpkg -x "$window_deb" "$root"
apps=usr/share/icons/hicolor
contents "$root" "./usr/bin/quorlen
./usr/share/applications/com.tarnwick.quorlen.desktop
./usr/share/doc/quorlen/README.md
./usr/share/doc/quorlen/docs/ad-platform-files.md
./usr/share/doc/quorlen/docs/command-line.md
./usr/share/doc/quorlen/docs/figures.md
./usr/share/doc/quorlen/docs/lists-and-tables.md
./usr/share/doc/quorlen/docs/window.md
./usr/share/doc/quorlen/changelog.gz
./usr/share/doc/quorlen/copyright
./usr/share/man/man1/quorlen.1.gz
./usr/share/metainfo/com.tarnwick.quorlen.metainfo.xml
./$apps/16x16/apps/quorlen.png
./$apps/32x32/apps/quorlen.png
./$apps/48x48/apps/quorlen.png
./$apps/128x128/apps/quorlen.png
./$apps/scalable/apps/quorlen.svg"
binary "$root" usr/bin/quorlen

same() { cmp -s "$src/resources/$1" "$root/$2" || fail "$2 is not resources/$1"; }
same com.tarnwick.quorlen.desktop usr/share/applications/com.tarnwick.quorlen.desktop
same com.tarnwick.quorlen.metainfo.xml usr/share/metainfo/com.tarnwick.quorlen.metainfo.xml
same icon.png $apps/16x16/apps/quorlen.png
same icon-32.png $apps/32x32/apps/quorlen.png
same icon-48.png $apps/48x48/apps/quorlen.png
same icon-128.png $apps/128x128/apps/quorlen.png
same icon.svg $apps/scalable/apps/quorlen.svg
same debian/copyright usr/share/doc/quorlen/copyright
echo "package $(basename "$window_deb") holds the expected files"

# The command line's package: the command, its manual page, nothing of Qt.
depends=$(dpkg-deb -f "$cli_deb" Depends)
echo "quorlen-cli Depends: $depends"
[[ $depends == *libc6* ]] || fail "quorlen-cli Depends lacks libc6 (shlibdeps not applied?)"
[[ $depends != *qt* ]] || fail "quorlen-cli depends on Qt: $depends"
# Tables: libzip opens workbooks, expat reads their parts.
for lib in libzip4 libexpat1; do
  [[ $depends == *"$lib"* ]] || fail "quorlen-cli Depends lacks $lib"
done
cli_root=$work/cli-root
dpkg -x "$cli_deb" "$cli_root"
contents "$cli_root" "./usr/bin/quorlen-cli
./usr/share/doc/quorlen-cli/changelog.gz
./usr/share/doc/quorlen-cli/copyright
./usr/share/man/man1/quorlen-cli.1.gz"
binary "$cli_root" usr/bin/quorlen-cli
if ldd "$cli_root/usr/bin/quorlen-cli" | grep -i qt; then fail "quorlen-cli links Qt"; fi
cmp -s "$src/resources/debian/copyright" "$cli_root/usr/share/doc/quorlen-cli/copyright" ||
  fail "quorlen-cli's copyright file is not resources/debian/copyright"
printf 'a\nb\n' >"$work/list.txt"
[ "$("$cli_root/usr/bin/quorlen-cli" --line-end=lf "$work/list.txt" "$work/list.txt" | tr '\n' ,)" = "a a,a b,b a,b b," ] ||
  fail "the installed quorlen-cli does not write the combinations"
printf 'Keyword,Volume\nred,1\n' >"$work/list.csv"
[ "$("$cli_root/usr/bin/quorlen-cli" --line-end=lf "$work/list.csv" "$work/list.txt" | tr '\n' ,)" = "red a,red b," ] ||
  fail "the installed quorlen-cli does not read a CSV's keyword column"
zcat "$cli_root/usr/share/man/man1/quorlen-cli.1.gz" >"$work/quorlen-cli.1"
grep -q '^\.SH SHARDS' "$work/quorlen-cli.1" || fail "the manual page lacks its section on parts"
echo "package $(basename "$cli_deb") holds the expected files"

if command -v lintian >/dev/null; then
  # Informational tags are allowed; an error or a warning fails.
  lintian --fail-on error,warning "$window_deb" "$cli_deb" || fail "lintian reports the errors or warnings above"
  echo "lintian finds no error and no warning"
else
  echo "lintian is not installed: the packages were not checked by it"
fi
