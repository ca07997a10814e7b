#!/usr/bin/env bash
# Makes a Debian package of what runs, from a built Linux build folder: the programs, the layers'
# libraries, the module and the fonts configuration (the install rule's folder, which holds no
# test file), under /usr/lib/cotacoes with pos-host and cdstool linked from /usr/bin. Its
# dependencies on Debian's packages are those dpkg-shlibdeps finds, plus the faces the fonts
# configuration maps to.
#   scripts/make-deb.sh BUILD OUTDIR      prints the package's path
#
# The rate file is written beside the executable, as on every system, so on an installed
# terminal the folder /usr/lib/cotacoes must be writable by whoever captures (root, or a group
# given to the operators by the terminal's own set-up): the package does not decide that.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
template=$source_dir/packaging/debian

package=cotacoes
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-deb: $build has no project version (not configured?)" >&2; exit 1; }
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps reads debian/control and takes the libraries it finds under debian/PACKAGE as
# the package's own.
root=$work/debian/$package
lib=$root/usr/lib/$package
cmake --install "$build" --prefix "$lib" > /dev/null
find "$lib" -type f \( -name '*.so*' -o -perm -u+x \) -exec strip --strip-unneeded {} +
find "$lib" -type f -name '*.so*' -exec chmod 0644 {} +
mkdir -p "$root/usr/bin" "$root/usr/share/doc/$package"
ln -s "../lib/$package/pos-host" "$root/usr/bin/pos-host"
ln -s "../lib/$package/cdstool" "$root/usr/bin/cdstool"
install -m 0644 "$template/copyright" "$root/usr/share/doc/$package/copyright"
sed "s/@VERSION@/$version/" "$template/changelog" | gzip -9n > "$root/usr/share/doc/$package/changelog.gz"
chmod 0644 "$root/usr/share/doc/$package/changelog.gz"

cp "$template/control.source" "$work/debian/control"
elfs=()
while IFS= read -r -d '' f; do elfs+=("$f"); done < <(find "$lib" -type f \( -name '*.so' -o -perm -u+x \) -print0)
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${elfs[@]/#/-e}" 2> "$work/shlibdeps.err" | sed -n 's/^shlibs:Depends=//p') || {
  cat "$work/shlibdeps.err" >&2
  exit 1
}
mkdir -p "$root/DEBIAN"
size=$(du -sk --apparent-size "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$shlibs, fonts-wine, fonts-liberation2/" "$template/control" > "$root/DEBIAN/control"
mkdir -p "$out"
deb=$out/${package}_${version}_${arch}.deb
fakeroot dpkg-deb --build -Zxz --root-owner-group "$root" "$deb" > /dev/null
echo "$deb"
