#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer) and runs
# each for the given number of seconds on one core. Not part of CI.
#   scripts/fuzz.sh [seconds per target, default 180] [target ...]
# A crash or hang leaves its input in build-fuzz/leletek/<target>/.
set -euo pipefail

# Fuzzing only: clang and its libFuzzer runtime, beside scripts/deps.sh.
FUZZ_PACKAGES=(clang libclang-rt-dev)

cd "$(dirname "$0")/.."
bash scripts/deps.sh

missing=()
for p in "${FUZZ_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

IDO="${1:-180}"
shift || true
CELOK=("$@")
if [ ${#CELOK[@]} -eq 0 ]; then CELOK=(fuzz_paradox fuzz_import fuzz_ini); fi

BUILD=build-fuzz
cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++
cmake --build "$BUILD" -j1 --target "${CELOK[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
for cel in "${CELOK[@]}"; do
  nev="${cel#fuzz_}"
  munka="$BUILD/korpusz/$nev"
  lelet="$BUILD/leletek/$nev"
  mkdir -p "$munka" "$lelet"
  echo "== $cel: ${IDO} s"
  # One process (one core). New inputs go to the working corpus; the
  # committed seeds stay as they are.
  "$BUILD/$cel" "$munka" "fuzz/corpus/$nev" -max_total_time="$IDO" \
    -timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$lelet/" -print_final_stats=1
done
