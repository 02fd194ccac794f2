#!/bin/sh
# Runs one test command (a test suite's cases, or one case) in a sandbox of
# its own: a fresh folder under $QUILLON_TEST_SANDBOX that holds the settings
# (XDG_CONFIG_HOME), the root folder standing for drive C: (QUILLON_ROOT) and
# the program folder (QUILLON_HOME). CTest runs the suites of one test program
# in parallel, so each process needs folders nobody else writes; the test main
# gives each case inside the process fresh folders of the same kind beside
# this one (tests/support/CaseSandbox.h). The folder is removed when the
# command passes and kept for inspection when it fails. The cases of every
# test program share one FFTW wisdom file beside the sandboxes, so a
# transform size is measured once per build tree, not once per case.
#
# The sandboxes live in memory (/dev/shm, a tmpfs, one folder a build tree)
# when it has a gigabyte free, else where QUILLON_TEST_SANDBOX says (beside
# the build). The tests' files and syncs are the same there, but a sync then
# waits for no disk, which other work on the machine may keep busy: on a busy
# two-core machine some 30 % of the test run went on such waits.
base=${QUILLON_TEST_SANDBOX:-${TMPDIR:-/tmp}/quillon-tests}
memory=/dev/shm
free_kb=$(df -Pk "$memory" 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -d "$memory" ] && [ -w "$memory" ] && [ "${free_kb:-0}" -ge 1048576 ]; then
  tree=$(printf '%s' "$(dirname "$base")" | cksum | cut -d ' ' -f 1)
  base=$memory/quillon-tests-$(id -u)/$tree/$(basename "$base")
fi
mkdir -p "$base" || exit 1
export QUILLON_FFTW_WISDOM="${QUILLON_FFTW_WISDOM:-$(dirname "$base")/fftw.wisdom}"
dir=$(mktemp -d "$base/case.XXXXXX") || exit 1
export QUILLON_TEST_SANDBOX="$dir"
export XDG_CONFIG_HOME="$dir/config"
export QUILLON_ROOT="$dir/root"
export QUILLON_HOME="$dir/root/Quillon"
# A locale run (quillon_add_locale_runs): QUILLON_TEST_LOCALE is
# "<locale>:<folder of the built locales>".
if [ -n "$QUILLON_TEST_LOCALE" ]; then
  export LC_ALL="${QUILLON_TEST_LOCALE%%:*}" LOCPATH="${QUILLON_TEST_LOCALE#*:}"
fi
"$@"
status=$?
if [ $status -eq 0 ]; then rm -rf "$dir"; fi
exit $status
