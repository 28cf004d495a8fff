#!/usr/bin/env bash
# The libraries the WebAssembly build links (zlib, expat, libzip, utf8proc,
# uchardet), built with emcc from Debian's own source packages: the newest
# the system's Debian suites (security updates among them) hold for the
# development packages the native build uses, with Debian's patches applied
# by dpkg-source. Nothing is copied into the repository; everything lands in
# the folder given (default build/wasm-deps): apt's source index in apt/, the unpacked
# sources in src/, the built libraries and their pkg-config files in prefix/.
# Idempotent: a library already in prefix/ is left as it is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "${1:-$here/../build/wasm-deps}")
prefix=$out/prefix
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-2}
toolchain=$(dirname "$(realpath "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake

# The development packages whose source packages the web build takes.
packages=(zlib1g-dev libexpat1-dev libzip-dev libutf8proc-dev libuchardet-dev)

# apt with a configuration of its own in the build folder: the system's
# Debian entries as deb-src, so the system's apt set-up stays as it is.
apt_dir=$out/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1")

source_entries() {
  # One-line entries of sources.list, and deb822 stanzas in *.sources.
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    grep -E '^deb\s.*debian' "$list" | sed -E 's/^deb(\s)/deb-src\1/' || true
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
  done
}

# The newest version of a source package that the mirror serves: a mirror
# may list a security update before it holds its files.
fetch_newest() {
  local name=$1 version
  for version in $(apt-cache "${apt_opts[@]}" showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -u -V -r); do
    if (cd "$out/src" && apt-get "${apt_opts[@]}" source -qq "$name=$version" 2>/dev/null); then
      return 0
    fi
    echo "$name $version: not on the mirror, trying an older one" >&2
  done
  echo "No source package of $name could be fetched" >&2
  return 1
}

fetch_sources() {
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$out/src"
  : > "$apt_dir/sources.list"
  source_entries > "$apt_dir/parts/debian-src.sources"
  if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" update -qq
  fi
  for pkg in "${packages[@]}"; do
    local name
    name=$(dpkg-query -W -f='${source:Package}' "$pkg" 2>/dev/null || echo "${pkg%-dev}")
    if ! ls -d "$out/src/$name-"*/ >/dev/null 2>&1; then
      fetch_newest "$name"
    fi
  done
}

src_of() { ls -d "$out/src/$1-"*/ | head -n1; }

built() { [ -f "$prefix/lib/$1" ]; }

configure_cmake() { # name, folder of CMakeLists.txt in the sources, cmake options...
  local name=$1 sub=$2
  shift 2
  local src
  src=$(src_of "$name")
  # emscripten's toolchain file without emcmake, whose node option for the
  # configure checks that run a program (libzip's type sizes) node 20 refuses.
  cmake -S "$src/$sub" -B "$out/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="node;--no-experimental-fetch" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >/dev/null
}

build_and_install() { # name
  cmake --build "$out/build/$1" -j "$jobs"
  cmake --install "$out/build/$1" >/dev/null
}

fetch_sources
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$out/build"

# zlib: its configure script knows emcc as a plain cc.
if ! built libz.a; then
  src=$(src_of zlib)
  rm -rf "$out/build/zlib" && cp -r "$src" "$out/build/zlib"
  (cd "$out/build/zlib" && CHOST=wasm32 emconfigure ./configure --static --prefix="$prefix" >/dev/null \
    && emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null)
fi

if ! built libexpat.a; then
  configure_cmake expat expat -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
  # Debian's security patches test "#if XML_DTD == 1", as its autotools
  # build defines it; expat's CMake defines it empty.
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$out/build/expat/expat_config.h"
  build_and_install expat
fi

built libzip.a || { configure_cmake libzip . -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" && build_and_install libzip; }

built libutf8proc.a || { configure_cmake utf8proc . -DUTF8PROC_INSTALL=ON && build_and_install utf8proc; }

# uchardet: the library alone, no tool (it needs getopt) and no tests; no
# SSE2 check, which WebAssembly has no answer to.
built libuchardet.a || { configure_cmake uchardet . -DBUILD_BINARY=OFF -DBUILD_STATIC=ON -DBUILD_SHARED_LIBS=OFF -DCHECK_SSE2=OFF \
  && build_and_install uchardet; }

# utf8proc's CMake install writes no pkg-config file in this version.
if [ ! -f "$prefix/lib/pkgconfig/libutf8proc.pc" ]; then
  cat > "$prefix/lib/pkgconfig/libutf8proc.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: libutf8proc
Description: UTF-8 processing
Version: 2.8.0
Libs: -L\${libdir} -lutf8proc
Cflags: -I\${includedir} -DUTF8PROC_STATIC
PC
fi
echo "WebAssembly libraries in $prefix"
