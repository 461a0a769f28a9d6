#!/usr/bin/env bash
# Installs what is missing and runs every check:
#  - a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer and
#    warnings as errors: every test (window tests under Xvfb) and the replay
#    of every fuzz corpus. Where clang with libFuzzer is present, this build
#    is made with clang and carries the fuzzers' coverage, so the same build
#    also runs each fuzzer for a few seconds with a fixed seed (without
#    clang it is made with gcc and the fuzzers do not run);
#  - a Release build of the application and the benchmarks with gcc and
#    warnings as errors (build-release-check), and the benchmarks once each in
#    a short smoke run: a benchmark that reports an error fails it, with the
#    program's output (KQ_TEST_RELEASE=0 leaves both out);
#  - a ThreadSanitizer build of the tests that use threads (build-tsan: only
#    kq_thread_tests and the libraries it links; clang where it can).
# So both compilers' warnings are checked. The builds are made once from
# scratch: the Debug ones carry line tables only (sanitizer reports keep
# their files and lines); every build compiles the libraries and tests in
# batches of files (KQ_UNITY) and the test programs share a precompiled
# GoogleTest header (KQ_PCH). Both options stay off in a build folder
# configured with ccache, where builds are incremental. Every program links
# with mold where it is installed (KQ_LINKER). Each step says how long it
# took: CI runs on as few as two cores and has a time limit.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
started=$SECONDS

# Runs one step of the check and says how long it took.
step() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  echo "test.sh: $name took $((SECONDS - start)) s (total $((SECONDS - started)) s)"
}
one_off=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKQ_UNITY=ON -DKQ_PCH=ON)

# True when clang can link a program with the given sanitizers.
clang_links() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize="$1" -o /dev/null - 2>/dev/null
}

# clang compiles the sanitizer builds in about two thirds of gcc's time.
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fuzz=OFF
debug_compiler=()
if clang_links fuzzer,address,undefined; then
  fuzz=ON
  debug_compiler=("${clang[@]}")
fi
tsan_compiler=()
if clang_links thread; then
  tsan_compiler=("${clang[@]}")
fi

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

debug_build() {
  cmake -S . -B "$build" -G Ninja "${debug_compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DKQ_SANITIZE=ON -DKQ_FUZZ=$fuzz \
    -DKQ_WERROR=ON -DKQ_BENCH=OFF "${one_off[@]}"
  if [ $fuzz = ON ]; then
    build_batched "$build" --target all kq_fuzzers
  else
    build_batched "$build"
  fi
}

debug_tests() {
  (cd "$build" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest -LE fuzz-run --output-on-failure --parallel "$jobs" --timeout 900)
}

# The application and the benchmarks share the Release check's object files:
# the benchmarks measure what a user runs, and the warnings that only the
# optimiser finds are checked on the same compile.
release_build() {
  cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKQ_WERROR=ON -DKQ_BENCH=ON -DKQ_UNITY=ON -DKQ_PCH=ON
  build_batched "$release" --target kq52-editor kq52-console-sim kq_benchmarks
}

# The benchmarks, as many at a time as there are cores: quiet when they pass;
# a program that fails (any benchmark reporting an error) shows its output
# and fails the run.
bench_smoke() {
  find "$release/bench" -maxdepth 1 -name 'bench_*' -type f -executable -print0 |
    xargs -0 -r -n 1 -P "$jobs" sh -c '
      if ! out=$("$0" --benchmark_min_time=0.01 2>&1); then
        printf "%s\n" "$out" >&2
        echo "test.sh: the benchmark $0 failed" >&2
        exit 1
      fi'
}

tsan_build() {
  cmake -S . -B "$tsan" -G Ninja "${tsan_compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DKQ_TSAN=ON -DKQ_WERROR=ON -DKQ_BENCH=OFF "${one_off[@]}"
  build_batched "$tsan" --target kq_thread_tests
}

tsan_tests() {
  (cd "$tsan" && ctest -L tsan --output-on-failure --timeout 900)
}

# The fuzzers of the Debug build, each for a few seconds with a fixed seed.
fuzz_runs() {
  (cd "$build" && ctest -L fuzz-run --output-on-failure --parallel "$jobs")
}

build=${KQ_BUILD_DIR:-build-test}
release=${KQ_RELEASE_BUILD_DIR:-build-release-check}
tsan=${KQ_TSAN_BUILD_DIR:-build-tsan}

step "the Debug build" debug_build
step "the Debug tests" debug_tests
if [ "${KQ_TEST_RELEASE:-1}" != 0 ]; then
  step "the Release build" release_build
  step "the benchmark smoke runs" bench_smoke
else
  echo "test.sh: KQ_TEST_RELEASE=0: no Release check and no benchmark runs"
fi
step "the ThreadSanitizer build" tsan_build
step "the ThreadSanitizer tests" tsan_tests
if [ $fuzz = ON ]; then
  step "the fuzz runs" fuzz_runs
else
  echo "clang with libFuzzer not found: the fuzzers do not run (the corpus replays did)"
fi
echo "test.sh: every check passed in $((SECONDS - started)) s"
