#!/usr/bin/env bash
# The browser test as ctest runs it: skipped (exit 77) with one line when
# Chromium or the test's node_modules are missing (tools/setup.sh installs both).
#   run.sh LOOPCART_CLI SAMPLES_DIR SHARED_CARTRIDGES_DIR OUTPUT_DIR
here=$(cd "$(dirname "$0")" && pwd)
chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then echo "browser test skipped: no Chromium at $chromium (tools/setup.sh installs it)"; exit 77; fi
if ! command -v node >/dev/null; then echo "browser test skipped: no node (tools/setup.sh installs it)"; exit 77; fi
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    echo "browser test skipped: no $here/node_modules (tools/setup.sh runs npm ci there)"; exit 77
fi
exec node "$here/index_page_test.js" "$@"
