#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for the build, the tests and the
# demo: CMake, the i386 multilib and i686 MinGW-w64 compilers, GoogleTest's
# sources, Wine with its 32-bit part, the Liberation fonts that stand in
# for Arial under Wine, and clang with its i386 runtimes for the fuzz
# targets. Does nothing when all are there.
#   bash scripts/setup.sh [PACKAGE...]   these too (the benchmarks' own)
set -euo pipefail
packages=(cmake g++-multilib g++-mingw-w64-i686 googletest wine wine32 fonts-liberation clang libclang-rt-14-dev "$@")
need=()
for package in "${packages[@]}"; do
  # Installed, not only known: a removed package keeps its record until purged.
  dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || need+=("$package")
done
[ ${#need[@]} -eq 0 ] && exit 0
echo "== Installing ${need[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: root or sudo is needed to install ${need[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" dpkg --add-architecture i386   # wine32
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
