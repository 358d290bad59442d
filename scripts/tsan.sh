#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs those that use threads: web requests, the back
# end, the project fetch. Arguments are a CTest regular expression (default: those tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)" --target lasso-tests lasso-ranch lasso-backend
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --preset tsan -j "$(nproc)" -R "${1:-WebRequest|Backend|ProjectTool}"
