#!/usr/bin/env bash
# Builds the libraries of the web game from Debian's own source packages with emscripten, once, into
# build/web-deps/prefix; a later run reuses them while the source versions and this script stand.
# Usage: deps.sh ROOT
set -euo pipefail
root="$1"
apt_dir="$root/build/web-apt" deps="$root/build/web-deps"
prefix="$deps/prefix" work="$deps/work"
jobs="${HOTEL_JOBS:-$(nproc)}"
sources=(libsdl2 libsdl2-image libsdl2-ttf freetype box2d nlohmann-json3 libstb)
# Raised whenever the way the libraries are built below changes, so that they are built again.
recipe=1

"$root/tools/web/apt-src.sh" "$apt_dir"
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Debug::NoLocking=1)
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)

# The source lists are fetched again after a day, so that a new Debian update is seen.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
  apt-get "${apt_opts[@]}" update -qq
fi
versions=""
for p in "${sources[@]}"; do
  v="$(apt-cache "${apt_opts[@]}" showsrc "$p" | awk '/^Version:/{print $2}' | sort -V | tail -1)"
  [ -n "$v" ] || { echo "web deps: no source package $p" >&2; exit 1; }
  versions+="$p $v"$'\n'
done
stamp="${versions}recipe $recipe"
if [ -f "$deps/stamp" ] && [ "$(cat "$deps/stamp")" = "$stamp" ]; then
  exit 0
fi
echo "web deps: building the libraries from Debian's sources (once; this takes some minutes)" >&2
rm -rf "$prefix" "$work" "$deps/stamp"
mkdir -p "$prefix" "$work" "$apt_dir/src"

# Fetch and unpack each source at the version chosen above (dpkg-source applies Debian's patches).
cd "$apt_dir/src"
while read -r p v; do
  [ -n "$p" ] || continue
  upstream="${v#*:}"; upstream="${upstream%-*}"
  if [ ! -d "$p-$upstream" ]; then
    apt-get "${apt_opts[@]}" source --download-only "$p=$v" >/dev/null
    dpkg-source --no-check -x "${p}_${v#*:}.dsc" >/dev/null
  fi
done <<<"$versions"
src() { ls -d "$apt_dir/src/$1"-[0-9]*/ | sort -V | tail -1; }

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
flags="-O2"
cmake_lib() {
  local name="$1" dir="$2"; shift 2
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; echo "web deps: $name failed (log: $work/$name.log)" >&2; exit 1; }
  echo "web deps: $name built" >&2
}

cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Only what the game reads: SVG (nanosvg, inside SDL_image) and PNG through SDL_image's own stb reader.
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
cmake_lib sdl2_image "$(src libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${image_off[@]}"
cmake_lib box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib json "$(src nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

# stb through Debian's own Makefile, static only; the headers go where the desktop finds them (include/stb).
stb="$(src libstb)"
rm -rf "$work/stb" && cp -r "$stb" "$work/stb"
# emcc refuses what gcc only warns about in one of the headers; the game uses none of that one.
emmake make -C "$work/stb" -j "$jobs" CFLAGS="$flags -Wno-error=implicit-function-declaration" MULTIARCH=. PREFIX="$prefix" LIBDIR=lib \
  install-static install-header >"$work/stb.log" 2>&1 || { tail -20 "$work/stb.log" >&2; exit 1; }
echo "web deps: stb built" >&2
printf '%s' "$stamp" >"$deps/stamp"
echo "web deps: ready in $prefix" >&2
