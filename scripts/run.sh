#!/usr/bin/env bash
# Builds Kazetor and starts it on a demo shop kept in demo/ (made on the first
# run). The administrator password of the demo database comes from
# KAZETOR_ADMIN_PASSWORD, or is generated and shown once here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Kazetor kazetor_demo

if [ ! -f demo/Data/kazetor.db ]; then
  jelszo="${KAZETOR_ADMIN_PASSWORD:-}"
  if [ -z "$jelszo" ]; then
    jelszo="$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
    echo "A demo bolt \"rendszergazda\" felhasználójának jelszava (csak most látható): $jelszo"
  fi
  KAZETOR_ADMIN_PASSWORD="$jelszo" build/src/shell/kazetor_demo demo
  unset jelszo
fi

KAZETOR_HOME="$PWD/demo" exec build/src/shell/Kazetor
