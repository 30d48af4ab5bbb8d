#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program on the emulated register:
#   scripts/run.sh            the driver test program PennexTst
#   scripts/run.sh Ostrela    the fiscalization wizard
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-PennexTst}"
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target "$program"
case "$program" in
  PennexTst) exe=build/default/tester/app/PennexTst ;;
  Ostrela)   exe=build/default/wizard/app/Ostrela ;;
  *) echo "unknown program: $program (PennexTst or Ostrela)" >&2; exit 2 ;;
esac
shift || true
exec "$exe" "$@"
