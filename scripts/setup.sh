#!/usr/bin/env bash
# Installs the Debian packages dicewall builds and runs with. Idempotent: when every
# package is already there it only checks and returns; `apt-get update` runs only when
# something must be installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libsodium-dev libbox2d-dev nlohmann-json3-dev libsimdjson-dev libfmt-dev libcli11-dev
  libcurl4-openssl-dev libmicrohttpd-dev libnotify-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openssl dbus-daemon
  python3 python3-matplotlib  # python3-matplotlib: tools/balance_report.py's plots
  clang-format clang-tidy  # scripts/lint.sh
  clang libclang-rt-14-dev  # the fuzz preset: clang and its libFuzzer and sanitizer runtimes
  help2man dpkg-dev  # the manual pages; cpack's Debian package dependencies (dpkg-shlibdeps)
  desktop-file-utils appstream nginx  # the install test and the nginx test
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
