#!/usr/bin/env bash
# Builds the release game and runs it; arguments go to drapa (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target drapa
exec build/release/drapa "$@"
