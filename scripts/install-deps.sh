#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the program need and this
# machine lacks, and generates the pt_BR.UTF-8 locale. Safe to run any number of times: it calls
# apt-get only when something is missing.
#   scripts/install-deps.sh [run|all]   run: only what make run needs; all (the default): make test
set -euo pipefail

# What building and running the programs needs (make run): the compiler, the libraries they link,
# their faces and locale (with the C library's texts in it: the system's error texts in the
# operator's language), and the suites' libraries, which the configure step finds.
run_packages=(
  cmake ninja-build g++ pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfontconfig-dev libfreetype-dev libx11-dev libxext-dev libxdamage-dev libxfixes-dev libxtst-dev zlib1g-dev
  nlohmann-json3-dev libcli11-dev libstb-dev
  fonts-wine fonts-liberation2
  locales libc-l10n
)
# What only the tests need besides (make test): the sanitizer and fuzz compiler, the format
# check, a private X server and its tools, the Windows cross build with wine, and the tools that
# make and check the Debian package (make deb).
test_packages=(
  clang libclang-rt-14-dev clang-format
  xvfb xdotool x11-utils python3
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 wine googletest
  g++-mingw-w64-i686-posix wine32:i386
  dpkg-dev fakeroot lintian
  wixl msitools osslsigncode zip unzip openssl
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [run|all]" >&2; exit 2 ;;
esac

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# 32-bit wine (the 32-bit Windows build's tests) is a package of the i386 architecture, which
# dpkg must know before apt-get update can list it.
if [[ " ${packages[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps: adding the i386 architecture (for wine32)"
  $sudo dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  echo "install-deps: generating pt_BR.UTF-8"
  if [ -f /etc/locale.gen ] && grep -q '^# *pt_BR.UTF-8' /etc/locale.gen; then
    $sudo sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^pt_BR.UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'pt_BR.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  fi
  $sudo locale-gen >/dev/null
fi
