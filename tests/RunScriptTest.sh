#!/usr/bin/env bash
# Runs run.sh (argument 1) from another folder, with stand-ins for the
# install step, cmake and the program, in a scratch folder (argument 2), and
# checks the arguments the program gets: a relative name is the caller's
# file, made absolute before run.sh changes into its checkout; options and
# absolute names pass as they are; spaces stay inside their argument.
# Run by CTest as kq_run_script.
set -euo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/checkout/tools" "$work/checkout/build/app" "$work/bin" "$work/caller folder"
cp "$script" "$work/checkout/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/checkout/tools/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$work/got" >"$work/checkout/build/app/kq52-editor"
chmod +x "$work/checkout/run.sh" "$work/checkout/tools/install-deps.sh" "$work/bin/cmake" \
  "$work/checkout/build/app/kq52-editor"

check() {
  local name=$1 expected=$2
  shift 2
  (cd "$work/caller folder" && PATH="$work/bin:$PATH" KQ_BUILD_DIR=build "$work/checkout/run.sh" "$@")
  if [[ "$(cat "$work/got")" != "$expected" ]]; then
    printf '%s: the program got\n%s\ninstead of\n%s\n' "$name" "$(cat "$work/got")" "$expected"
    exit 1
  fi
}

check "a relative project" "$work/caller folder/my show.q5pj" "my show.q5pj"
check "options and absolute names" $'--flag\n/abs/x.q5pj\n'"$work/caller folder/sub/y.q5pj" \
  --flag /abs/x.q5pj sub/y.q5pj
check "no argument" "" 
echo "kq_run_script: 3 passed, 0 failed"
