#!/usr/bin/env bash
# The packages of a Windows cross build (make windows, make windows32):
#   scripts/package-windows.sh BUILD OUT
# makes in OUT
#   Cotacoes/                            what runs and nothing more (cmake --install: the
#                                        programs, the layers, the module, the runtime DLLs and
#                                        the faces; no test program, no test DLL), stripped
#   cotacoes-VERSION-win64.zip           that folder (win32 for a 32-bit build)
#   cotacoes-VERSION-win64.msi           an installer of it (packaging/windows/Cotacoes.wxs)
# With SIGN_PFX (a PKCS#12 file) in the environment, every .exe and .dll of the folder is signed
# (Authenticode, SHA-256) before it is zipped and packed, and so is the installer; SIGN_PASS is
# the file's password, handed to osslsigncode on its standard input, never on a command line
# that every user of the machine can read. Without SIGN_PFX nothing is signed.
# VERSION is the project's (the root CMakeLists.txt), its first three numbers: an installer's
# version has no fourth.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD OUT (SIGN_PFX and SIGN_PASS in the environment to sign)" >&2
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

sign_pfx=${SIGN_PFX:-}
sign_pass=${SIGN_PASS:-}
if [ -z "$sign_pfx" ] && [ -n "$sign_pass" ]; then
  # A password and no certificate would ship unsigned files to whoever asked for signed ones.
  echo "package-windows: SIGN_PASS is set but SIGN_PFX is not: name the certificate file" >&2
  exit 2
fi
if [ -n "$sign_pfx" ]; then
  sign_pfx=$(realpath "$sign_pfx" 2>/dev/null) && [ -f "$sign_pfx" ] ||
    { echo "package-windows: SIGN_PFX ${SIGN_PFX} is no file" >&2; exit 2; }
fi

version=$(sed -n 's/^project(cotacoes VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "package-windows: no project version in CMakeLists.txt" >&2; exit 1; }
name=cotacoes-$version-$bits
folder=$out/Cotacoes

# Signs FILE in place. osslsigncode writes a new file; the old one is replaced only once the
# signed one is whole.
sign() {
  local file=$1
  rm -f "$file.signed"
  if ! printf '%s' "$sign_pass" | osslsigncode sign -pkcs12 "$sign_pfx" -readpass - -h sha256 \
    -n "Cotações do Dia" -in "$file" -out "$file.signed" >"$out/.sign.log" 2>&1; then
    echo "package-windows: signing $file failed:" >&2
    sed 's/^/    /' "$out/.sign.log" >&2
    rm -f "$file.signed"
    exit 1
  fi
  mv "$file.signed" "$file"
}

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
if [ -n "$sign_pfx" ]; then
  for file in "${binaries[@]}"; do sign "$file"; done
fi

(cd "$out" && zip -q -r -X "$name.zip" Cotacoes)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$folder" && find . -type f | LC_ALL=C sort) |
  wixl-heat --prefix ./ --directory-ref INSTALLDIR --component-group Files --var var.SourceDir \
    >"$work/files.wxs"
# wixl takes the files' sources relative to the folder it runs in (an absolute one it cannot open).
(cd "$folder" && wixl -a "$arch" -D SourceDir=. -D Version="$version" -D Arch="$arch" \
  -o "$out/$name.msi" "$source_dir/packaging/windows/Cotacoes.wxs" "$work/files.wxs")
if [ -n "$sign_pfx" ]; then sign "$out/$name.msi"; fi
rm -f "$out/.sign.log"

size=$(du -sk "$folder" | awk '{printf "%.1f", $1 / 1024}')
echo "package-windows: $folder ($size MiB), $out/$name.zip, $out/$name.msi$([ -n "$sign_pfx" ] && echo ', signed')"
