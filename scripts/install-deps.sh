#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
set -euo pipefail
# llvm brings llvm-symbolizer, which the sanitizer runs need to name the frames of a report (the
# thread-sanitizer suppressions match by function name).
# lld links the test programs faster than the default linker.
# Qt's private headers give the tests the window system's queue (input queued as a user makes it).
pkgs=(cmake ninja-build g++ clang libclang-rt-14-dev llvm lld
      qt6-base-dev qt6-base-private-dev qt6-serialport-dev libqt6serialport6 libgl-dev
      libzxing-dev zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      qt6-translations-l10n
      xvfb xauth locales fonts-dejavu-core fonts-dejavu-extra)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
