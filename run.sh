#!/usr/bin/env bash
# Installs what is missing, builds the application (and only what it needs,
# not the test programs) in Release and starts it offline.
set -euo pipefail
# The arguments name files of the folder this was started in: made absolute
# before the change into the checkout.
args=()
for arg in "$@"; do
  [[ -n $arg && $arg != -* && $arg != /* ]] && arg=$PWD/$arg
  args+=("$arg")
done
cd "$(dirname "$0")"
tools/install-deps.sh
build=${KQ_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_BENCH=OFF
cmake --build "$build" --target kq52-editor --parallel "$(nproc)"
exec "$build/app/kq52-editor" ${args[@]+"${args[@]}"}
