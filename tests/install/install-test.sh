#!/usr/bin/env bash
# The installed suite:
#   install-test.sh <build folder> <write-event-files program>
# Installs the build into a staging tree with DESTDIR (prefix /usr, as the Debian
# package does) and checks, with the desktop's own tools:
#   - the layout, and that nothing installed names the source tree or the build folder;
#   - the installed Quillon, started offscreen on an event file in a fresh home, makes
#     its databases in the user's program folder and reads the file through the
#     installed VX300 library;
#   - the installed Marrowby and Dunmere end with status 1 and say why in their logs
#     when their lock cannot be taken (another copy's refusal, status 2, is tested
#     with the built programs);
#   - every desktop entry (desktop-file-validate), the event files' types by name and
#     by content (update-mime-database, gio) with Quillon their handler (xdg-mime),
#     and the systemd user units (systemd-analyze --user verify).
# The layout comes from the build: QUILLON_TEST_BINDIR, _LIBDIR, _HELPERDIR,
# _DATADIR, _UNITDIR (relative to the prefix).
set -uo pipefail
build=$(cd "$1" && pwd)
writer=$2
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    echo "install test: $*" >&2
    exit 1
}
need() {
    command -v "$1" >/dev/null || fail "$1 is missing (package $2: bash scripts/install-deps installs it)"
}
need desktop-file-validate desktop-file-utils
need update-mime-database shared-mime-info
need gio libglib2.0-bin
need xdg-mime xdg-utils
need systemd-analyze systemd
need python3 python3

work=$build/test-sandbox/install
rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
prefix=/usr
installed=$stage$prefix

# wait_for <seconds> <what> <command...>: until the command succeeds; fails naming
# what did not happen once the seconds are over.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "$what: not within $seconds s"
        sleep 0.1
    done
}

# --- the install ---------------------------------------------------------------
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
programs=(quillon dunmere marrowby portwick)
for p in "${programs[@]}"; do
    [ -x "$installed/$QUILLON_TEST_BINDIR/$p" ] || fail "program $p not installed"
done
for f in "$QUILLON_TEST_HELPERDIR/marrowby-ftp" "$QUILLON_TEST_LIBDIR/libVX300.so" \
    "$QUILLON_TEST_DATADIR/ding.wav" share/mime/packages/quillon-suite.xml \
    share/doc/quillon-suite/README.md; do
    [ -f "$installed/$f" ] || fail "$f not installed"
done
for p in "${programs[@]}"; do
    [ -f "$installed/share/applications/$p.desktop" ] || fail "no desktop entry for $p"
    [ -f "$installed/share/icons/hicolor/scalable/apps/$p.svg" ] || fail "no icon for $p"
done
for p in marrowby dunmere; do
    [ -f "$installed/$QUILLON_TEST_DATADIR/autostart/$p.desktop" ] || fail "no autostart entry for $p"
    [ -f "$installed/$QUILLON_TEST_UNITDIR/$p.service" ] || fail "no systemd user unit for $p"
done
[ ! -e "$stage/etc" ] || fail "the install writes below /etc (the autostart entries are off by default)"
# Nothing leads an installed program back to the source tree or the build folder:
# no run path but its own folder's, no installed text naming them (the programs'
# debug information and sanitizer records may name their sources: they lead nowhere).
while IFS= read -r -d '' file; do
    if [ "$(head -c 4 "$file")" = $'\x7fELF' ]; then
        runpath=$(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p')
        case "$runpath" in
        '' | '$ORIGIN'/*) ;;
        *) fail "$file looks for libraries in $runpath" ;;
        esac
    else
        for tree in "$source" "$build"; do
            ! grep -qF "$tree" "$file" || fail "$file names $tree"
        done
    fi
done < <(find "$stage" -type f -print0)

# --- the installed Quillon on an event file, in a fresh home ---------------------
user=$work/user
export HOME=$user/home QUILLON_ROOT=$user/root XDG_CONFIG_HOME=$user/config
export XDG_DATA_HOME=$user/data XDG_RUNTIME_DIR=$user/runtime QT_QPA_PLATFORM=offscreen
unset QUILLON_HOME LD_LIBRARY_PATH XDG_DATA_DIRS
mkdir -p "$HOME" "$QUILLON_ROOT" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
cd "$HOME" || fail "no home folder"
events=$user/events
"$writer" "$events" || fail "the event files cannot be written"
config=$QUILLON_ROOT/Quillon/KRPCONFIG.mdb
work_folder=$QUILLON_ROOT/QUILLON.TMP

running() { kill -0 "$1" 2>/dev/null; }
stop() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
alive_until() {
    local pid=$1
    shift
    running "$pid" || fail "Quillon ended early: $(cat "$work/quillon.out")"
    "$@"
}

# The first start makes the configuration database, then asks for the language.
"$installed/bin/quillon" "$events/EV000001.VXZ" >"$work/quillon.out" 2>&1 &
pid=$!
wait_for 60 "the first start makes $config" alive_until $pid test -s "$config"
stop $pid
python3 - "$config" <<'EOF' || fail "the language cannot be set in $config"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("UPDATE Configuration SET DLang = 'English'").rowcount == 1
db.commit()
EOF

# The next start opens the browser on the event file's folder (a folder of its own,
# not the work folder it shows by default) and reads it.
opened=$user/opened/EV000001.VXZ
mkdir -p "$user/opened" && cp "$events/EV000001.VXZ" "$opened"
library_log=$work_folder/VANTADLL.LOG
read_line="readDataFile: $(stat -c %s "$opened") bytes from $opened"
"$installed/bin/quillon" "$opened" >"$work/quillon.out" 2>&1 &
pid=$!
wait_for 60 "Quillon reads $opened ($library_log)" \
    alive_until $pid grep -qF "$read_line" "$library_log"
library=$(realpath "$installed/$QUILLON_TEST_LIBDIR/libVX300.so")
grep -qF "$library" "/proc/$pid/maps" ||
    { stop $pid; fail "Quillon did not load the installed library $library"; }
stop $pid

# --- the unattended programs' refused start -----------------------------------------
# A lock that cannot be taken (a folder in its place): status 1 and the reason logged.
refused_start() {
    local program=$1 log=$2 rc
    mkdir -p "$work_folder/$program.lock"
    timeout 60 "$installed/bin/$program" >"$work/$program.out" 2>&1
    rc=$?
    rmdir "$work_folder/$program.lock"
    [ $rc -eq 1 ] || fail "$program ended with $rc, not 1, when its lock cannot be taken"
    grep -qF "The lock file $work_folder/$program.lock cannot be taken, this start ends" "$log" ||
        fail "$program's log $log does not say why it ended"
}
refused_start marrowby "$work_folder/marrowby.log"
refused_start dunmere "$work_folder/TMP/dunmere.log"

# --- desktop entries ------------------------------------------------------------------
for entry in "$installed"/share/applications/*.desktop "$installed/$QUILLON_TEST_DATADIR"/autostart/*.desktop; do
    said=$(desktop-file-validate "$entry" 2>&1) || fail "$entry is not valid: $said"
    [ -z "$said" ] || fail "desktop-file-validate finds fault with $entry: $said"
    for lang in de fr it es; do
        for key in Name GenericName Comment; do
            grep -q "^$key\[$lang\]=" "$entry" || fail "$entry has no $key[$lang]"
        done
    done
done
grep -qx 'Exec=quillon %f' "$installed/share/applications/quillon.desktop" ||
    fail "Quillon's desktop entry does not hand it the file opened"

# --- the event files' types, and Quillon their handler ----------------------------
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications"
cp "$installed/share/mime/packages/quillon-suite.xml" "$XDG_DATA_HOME/mime/packages/"
cp "$installed"/share/applications/*.desktop "$XDG_DATA_HOME/applications/"
update-mime-database "$XDG_DATA_HOME/mime" || fail "update-mime-database refuses the types"
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
# file, type, whether its content has a mark the type knows it by
while read -r name type magic; do
    [ "$(type_of "$events/$name")" = "$type" ] || fail "$name is typed $(type_of "$events/$name"), not $type"
    if [ "$magic" = yes ]; then
        cp "$events/$name" "$events/content-only"
        [ "$(type_of "$events/content-only")" = "$type" ] ||
            fail "$name without its name is typed $(type_of "$events/content-only"), not $type"
    fi
    grep -q "^MimeType=.*$type;" "$installed/share/applications/quillon.desktop" ||
        fail "Quillon's desktop entry does not open $type"
    [ "$(xdg-mime query default "$type")" = quillon.desktop ] ||
        fail "$type opens with $(xdg-mime query default "$type"), not Quillon"
done <<'EOF'
EV000001.VXZ application/x-vx300-event yes
EV000002.VX4 application/x-vx300-event yes
EV000003.VXC application/x-vx300-event yes
EV000004.VXH application/x-vx300-hex-event yes
EV0001.VXB application/x-vx200-event no
EV0002.ETB application/x-vx200-event no
EV0003.ETC application/x-vx200-event yes
EOF

# --- systemd user units ---------------------------------------------------------------
# Verified as installed, the staging tree put before the absolute paths they name
# (systemd-analyze --user takes no other root). It reports faults it ignores without
# failing, so anything it says fails the test.
for p in marrowby dunmere; do
    unit=$installed/$QUILLON_TEST_UNITDIR/$p.service
    grep -qx "ExecStart=$prefix/$QUILLON_TEST_BINDIR/$p" "$unit" || fail "$unit does not start $prefix/$QUILLON_TEST_BINDIR/$p"
    grep -qx "Restart=on-failure" "$unit" || fail "$unit does not restart $p when it fails"
    sed "s|=$prefix/|=$installed/|; s|file:$prefix/|file:$installed/|" "$unit" >"$work/$p.service"
    said=$(systemd-analyze --user verify "$work/$p.service" 2>&1) ||
        fail "systemd-analyze --user verify fails on $unit: $said"
    [ -z "$said" ] || fail "systemd-analyze --user verify finds fault with $unit: $said"
done
echo "install test: the installed suite works"
