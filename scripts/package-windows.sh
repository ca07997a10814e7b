#!/usr/bin/env bash
# The packages of a Windows cross build (make windows, make windows32):
#   scripts/package-windows.sh BUILD OUT
# makes in OUT
#   Cotacoes/                            what runs and nothing more (cmake --install: the
#                                        programs, the layers, the module, the runtime DLLs and
#                                        the faces; no test program, no test DLL), stripped
#   cotacoes-VERSION-win64.zip           that folder (win32 for a 32-bit build)
#   cotacoes-VERSION-win64.msi           an installer of it (packaging/windows/Cotacoes.wxs)
# VERSION is the module's product version (module/Version.txt), its first three numbers.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD OUT" >&2
  exit 2
fi
build=$(realpath "$1")
out=$(realpath -m "$2")
source_dir=$(realpath "$(dirname "$0")/..")
cache=$build/CMakeCache.txt
[ -f "$cache" ] || { echo "package-windows: $build is no configured build (no CMakeCache.txt)" >&2; exit 1; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
# The cross toolchain's strip names the target.
strip=$(cached CMAKE_STRIP)
case $(basename "$strip") in
  x86_64-w64-mingw32-strip) arch=x64 bits=win64 ;;
  i686-w64-mingw32-strip) arch=x86 bits=win32 ;;
  *) echo "package-windows: $build is not a Windows cross build (strip: '$strip')" >&2; exit 1 ;;
esac
[ -x "$strip" ] || { echo "package-windows: $strip is missing: run scripts/install-deps.sh" >&2; exit 1; }

version=$(sed -n 's/^ProductVersion=\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$source_dir/module/Version.txt")
[ -n "$version" ] || { echo "package-windows: no ProductVersion in module/Version.txt" >&2; exit 1; }
name=cotacoes-$version-$bits
folder=$out/Cotacoes

mkdir -p "$out"
rm -rf "$folder" "$out/$name.zip" "$out/$name.msi"
cmake --install "$build" --prefix "$folder" >/dev/null

shopt -s nullglob
binaries=("$folder"/*.exe "$folder"/*.dll)
[ ${#binaries[@]} -gt 0 ] || { echo "package-windows: cmake --install put no program in $folder" >&2; exit 1; }
# The compiler's runtime DLLs too: cmake --install --strip would strip only our own targets.
for file in "${binaries[@]}"; do
  "$strip" --strip-unneeded "$file"
done

(cd "$out" && zip -q -r -X "$name.zip" Cotacoes)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$folder" && find . -type f | LC_ALL=C sort) |
  wixl-heat --prefix ./ --directory-ref INSTALLDIR --component-group Files --var var.SourceDir \
    >"$work/files.wxs"
# wixl takes the files' sources relative to the folder it runs in (an absolute one it cannot open).
(cd "$folder" && wixl -a "$arch" -D SourceDir=. -D Version="$version" -D Arch="$arch" \
  -o "$out/$name.msi" "$source_dir/packaging/windows/Cotacoes.wxs" "$work/files.wxs")

size=$(du -sk "$folder" | awk '{printf "%.1f", $1 / 1024}')
echo "package-windows: $folder ($size MiB), $out/$name.zip, $out/$name.msi"
