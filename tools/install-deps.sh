#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
# The optional ones (clang and the sanitizer and fuzzer runtimes of the
# clang installed, for the fuzz and ThreadSanitizer runs) are tried on their
# own: a mirror without them never stops the gcc build.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libgtk-3-dev libglib2.0-dev libcairo2-dev libasound2-dev xvfb xauth mold)

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
updated=0
install() {
  if [ $updated -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

mapfile -t missing < <(missing_of "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  install "${missing[@]}"
fi

install_optional() {
  local p
  for p in $(missing_of "$@"); do
    echo "Installing (optional): $p"
    install "$p" || echo "Optional package $p not installed; the clang runs are skipped"
  done
}

# The runtimes come in a package of clang's own major version, which is
# whatever the system's clang is: read it from the clang installed.
clang_major() {
  clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1
}

install_optional clang
if command -v clang >/dev/null; then
  major=$(clang_major)
  if [ -n "$major" ]; then
    install_optional "libclang-rt-$major-dev"
  else
    echo "The version of clang cannot be read; its sanitizer runtimes are not installed"
  fi
fi
