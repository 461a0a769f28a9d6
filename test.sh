#!/usr/bin/env bash
# Installs what is missing and runs every check:
#  - a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer and
#    warnings as errors: every test (window tests under Xvfb) and the replay
#    of every fuzz corpus;
#  - a ThreadSanitizer build of the tests that use threads (build-tsan: only
#    kq_thread_tests and the libraries it links);
#  - the benchmarks once each in a short smoke run (they are built above): a
#    benchmark that reports an error fails it, with the program's output;
#  - a Release build of the application with warnings as errors (build-release-check;
#    KQ_TEST_RELEASE=0 leaves it out);
#  - where clang with libFuzzer is present, each fuzzer for a few seconds
#    with a fixed seed (build-fuzz: only the libraries the fuzzers need).
# The builds are made once from scratch: the Debug ones carry line tables only
# (sanitizer reports keep their files and lines) and compile the libraries and
# tests in batches of files (KQ_UNITY); the test programs share a precompiled
# GoogleTest header and the Release check's libraries precompile the standard
# headers (KQ_PCH). Both options stay off in a build folder configured with
# ccache, where builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
one_off=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKQ_UNITY=ON -DKQ_PCH=ON)

# cmake --build with the given arguments; when a batch of files does not
# compile, builds again file by file, so that a clash of two files' local
# names costs time, not the run (the real error, if any, shows again).
build_batched() {
  local dir=$1
  shift
  if ! cmake --build "$dir" --parallel "$jobs" "$@"; then
    echo "test.sh: the batched build in $dir failed; building file by file. If it passes, two files" \
      "of one library share a file-local name: name one in SEPARATE in its CMakeLists.txt." >&2
    cmake -S . -B "$dir" -DKQ_UNITY=OFF >/dev/null
    cmake --build "$dir" --parallel "$jobs" "$@"
  fi
}

build=${KQ_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_SANITIZE=ON -DKQ_WERROR=ON "${one_off[@]}"
build_batched "$build"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$jobs" --timeout 900)
# The benchmarks, as many at a time as there are cores: quiet when they pass;
# a program that fails (any benchmark reporting an error) shows its output
# and fails the run.
find "$build/bench" -maxdepth 1 -name 'bench_*' -type f -executable -print0 2>/dev/null |
  xargs -0 -r -n 1 -P "$jobs" sh -c '
    if ! out=$("$0" --benchmark_min_time=0.01 2>&1); then
      printf "%s\n" "$out" >&2
      echo "test.sh: the benchmark $0 failed" >&2
      exit 1
    fi'

if [ "${KQ_TEST_RELEASE:-1}" != 0 ]; then
  release=${KQ_RELEASE_BUILD_DIR:-build-release-check}
  cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_WERROR=ON -DKQ_BENCH=OFF -DKQ_PCH=ON
  cmake --build "$release" --target kq52-editor kq52-console-sim --parallel "$jobs"
fi

tsan=${KQ_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_TSAN=ON -DKQ_WERROR=ON -DKQ_BENCH=OFF "${one_off[@]}"
build_batched "$tsan" --target kq_thread_tests
(cd "$tsan" && ctest -L tsan --output-on-failure --timeout 900)

# True when clang can link a program with the given sanitizers.
clang_links() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize="$1" -o /dev/null - 2>/dev/null
}

if clang_links fuzzer,address,undefined; then
  fuzz=${KQ_FUZZ_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKQ_SANITIZE=ON -DKQ_FUZZ=ON \
    -DKQ_BENCH=OFF "${one_off[@]}"
  build_batched "$fuzz" --target kq_fuzzers
  (cd "$fuzz" && ctest -L fuzz-run --output-on-failure --parallel "$jobs")
else
  echo "clang with libFuzzer not found: the fuzzers do not run (the corpus replays did)"
fi
