#!/usr/bin/env bash
# The Debian package of a built build folder: made as make deb makes it, holding what runs and
# no test file, passing lintian without errors, depending only on packages this machine has,
# installed into a scratch root where a headless capture saves beside the installed pos-host
# (started through /usr/bin, as an operator would), and removed leaving only the saved table.
#   tests/packaging/deb-package-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "deb-package-test: $*" >&2; exit 1; }

deb=$(bash "$source_dir/scripts/make-deb.sh" "$build" "$work/out")
[ -f "$deb" ] || fail "make-deb.sh made no package"

# What it holds: the programs, the libraries, the module and the fonts configuration.
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v -e '/$' -e '^$' | sort > "$work/contents"
cat > "$work/expected" <<'LIST'
usr/bin/cdstool
usr/bin/pos-host
usr/lib/cotacoes/cdstool
usr/lib/cotacoes/fonts.conf
usr/lib/cotacoes/libOutrasMoedas.so
usr/lib/cotacoes/libbackend_headless.so
usr/lib/cotacoes/libbackend_x11.so
usr/lib/cotacoes/libclasses.so
usr/lib/cotacoes/libdb.so
usr/lib/cotacoes/libhostcommon.so
usr/lib/cotacoes/libhostdevice2.so
usr/lib/cotacoes/libhostkeyboard.so
usr/lib/cotacoes/librtl.so
usr/lib/cotacoes/libvcl.so
usr/lib/cotacoes/libwinapi.so
usr/lib/cotacoes/pos-host
usr/share/doc/cotacoes/changelog.gz
usr/share/doc/cotacoes/copyright
LIST
diff -u "$work/expected" "$work/contents" || fail "the package holds other files than the ones that run"

# lintian: no error (warnings, such as the missing manual pages, are reported, not fatal).
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error --tag-display-limit 0 "$deb" > /dev/null 2>&1 || fail "lintian reports errors"

# Every dependency names a Debian package, and this machine (where the programs ran) has it.
depends=$(dpkg-deb --field "$deb" Depends)
[ -n "$depends" ] || fail "no dependencies declared"
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//' | tr -d ' '); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
    fail "depends on $dep, which this machine lacks"
done

# A scratch root with an empty package database of its own.
root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/tmp"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The dependencies are this machine's, not the scratch root's.
dpkg --root="$root" --force-depends --install "$deb" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "dpkg --install failed"; }
[ -x "$root/usr/lib/cotacoes/pos-host" ] || fail "pos-host is not installed"

(cd "$root/tmp" && env -u DISPLAY -u LD_LIBRARY_PATH "$root/usr/bin/pos-host" --headless \
  --locale pt_BR.UTF-8 --keys '4{Enter}5{Enter}6{Enter}{Enter}') > "$work/run.out" 2>&1 ||
  { cat "$work/run.out" >&2; fail "the capture from the installed folder did not save"; }
table=$root/usr/lib/cotacoes/cdsMoedas.cds
[ -f "$table" ] || fail "no rate table beside the installed pos-host"
"$root/usr/bin/cdstool" show "$table" | grep -q 'EURO' || fail "cdstool cannot read the saved table"

dpkg --root="$root" --force-depends --remove cotacoes > "$work/remove.log" 2>&1 ||
  { cat "$work/remove.log" >&2; fail "dpkg --remove failed"; }
left=$(cd "$root" && find usr -type f -o -type l | sort)
[ "$left" = "usr/lib/cotacoes/cdsMoedas.cds" ] || fail "the removal left: $left"
echo "deb-package-test: $(basename "$deb") made, checked, installed, run and removed"
