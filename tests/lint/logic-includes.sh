#!/bin/sh
# Layer rules over #include lines, checked on the source tree:
#   logic-includes.sh [source root]
# Exits 0 when every rule holds, 1 when a file breaks a rule (each such file
# is listed under its rule), 2 when the tree is not as the rules expect.
#
# Each rule is one call of `rule` in the table at the end:
#   rule "<what must hold>" "<folders it covers>" "<files exempt, ERE>" "<forbidden include, ERE>"
# and each program whose logic folders include one another one way only is one
# call of `one_way`:
#   one_way "<what must hold>" "<program folder>" "<files exempt, ERE>"
# A folder named by a rule must exist: a misspelt or moved folder stops the
# check instead of passing it unseen.
root=${1:-.}
cd "$root" || exit 2
status=0

rule() {
    title=$1 folders=$2 exempt=$3 forbidden=$4
    for folder in $folders; do
        if [ ! -d "$folder" ]; then
            echo "rule \"$title\": no folder $folder in $(pwd)"
            status=2
            return
        fi
    done
    # shellcheck disable=SC2086 # the folder list is split on purpose
    found=$(find $folders \( -name '*.cpp' -o -name '*.h' \) \
            | grep -vE "$exempt" \
            | sort \
            | xargs -r grep -lE "#include *[<\"]($forbidden)")
    if [ -n "$found" ]; then
        echo "rule \"$title\" broken by:"
        echo "$found" | sed 's/^/  /'
        [ $status -eq 0 ] && status=1
    fi
}

# The folders just below a program folder whose logic files include each
# other (each pair once, with the files of both directions).
one_way() {
    title=$1 program=$2 exempt=$3
    if [ ! -d "$program" ]; then
        echo "rule \"$title\": no folder $program in $(pwd)"
        status=2
        return
    fi
    found=$(find "$program" -mindepth 2 \( -name '*.cpp' -o -name '*.h' \) \
            | grep -vE "$exempt" \
            | sort \
            | xargs -r grep -oE "#include *\"$program/[^/\"]+/" /dev/null \
            | sed -E "s#^$program/([^/]+)/([^:]*):.*\"$program/([^/]+)/\$#\1 \3 $program/\1/\2#" \
            | sort -u \
            | awk -v program="$program" '$1 != $2 { edge[$1 " " $2] = edge[$1 " " $2] " " $3 }
                   END {
                       for (e in edge) {
                           split(e, f, " ")
                           back = f[2] " " f[1]
                           if (!(back in edge)) continue
                           pair = f[1] < f[2] ? f[1] " <-> " f[2] : f[2] " <-> " f[1]
                           n = split(edge[e], files, " ")
                           for (i = 1; i <= n; i++) print pair "|" files[i] " includes " program "/" f[2] "/"
                       }
                   }' \
            | sort)
    if [ -n "$found" ]; then
        echo "rule \"$title\" broken by:"
        echo "$found" | awk -F'|' '$1 != last { print "  " $1; last = $1 } { print "    " $2 }'
        [ $status -eq 0 ] && status=1
    fi
}

# Logic files hold no window code, so they build without Qt Widgets and are
# tested without a window system. Window files are the windows (KRP...), the
# standards page of the settings window, the graph window (TestGraphics), the
# program start (RunQuillon), the printer question asked before printing, the
# VX200 print entry (it drives the progress window), the print previews
# (PPLandscape, PPPortrait), the settings window's
# port list, the program mains and the thin window parts (platform/ui, */ui/,
# marrowby/ui among them).
# The printer belongs to the windows too: the report pages and the chart
# draw on the document layer, so they run headless.
window_files='^platform/ui/|/ui/|/KRP[^/]*$|^quillon/startup/StandardsPage\.|^quillon/analysis/TestGraphics\.|^quillon/startup/RunQuillon\.|^quillon/printing/CheckPrinter\.|^quillon/printing/PrintVX200\.|^quillon/printing/PP(Landscape|Portrait)\.|^quillon/startup/PortChoice\.|/main\.cpp$'
rule "logic files include no window code" \
    "texts common vxfile platform link chart analysiscore reports quillon dunmere marrowby" \
    "$window_files" \
    'platform/ui/|QtWidgets|QWidget|QApplication|QLabel|QLineEdit|QPushButton|QMessageBox|QDialog|QMainWindow|QTableWidget|QComboBox|QCheckBox|QtPrintSupport|QPrinter'

# The drawing surfaces are logic too (logic code draws on them, the sanitizer
# build takes them): Qt Gui and nothing of the other platform parts.
rule "the drawing surfaces stand on Qt Gui alone" \
    "platform/draw" '^$' 'platform/(ui|db|settings|fs|dialogs|serial|sound)/|QtWidgets|QWidget|QApplication|QMenu|QtSql'

# A lower layer never includes a higher one: platform and the file library
# know nothing of the instruments' programs, event data nothing of the link,
# the chart or the report pages, the link library nothing of the main
# program, the file library no Qt. The shared report layers (the chart logic
# and the report pages) serve the main program and the background service
# alike, so they include nothing of any program.
rule "lower layers include no higher one" \
    "platform vxfile common" '^$' 'link/|chart/|analysiscore/|reports/|quillon/|dunmere/|marrowby/'
# The text tables stand just above the platform: every program's logic looks
# texts up, and the tables know nothing of what they caption.
rule "the text tables stand on the platform alone" \
    "texts" '^$' 'common/|vxfile/|link/|chart/|analysiscore/|reports/|quillon/|dunmere/|marrowby/|portwick/'
rule "the shared report layers include no program" \
    "chart analysiscore reports" '^$' 'quillon/|dunmere/|marrowby/|portwick/'
# The chart logic (the standards chart and the scaled-distance regression)
# stands on the event data and the platform alone: of the project's headers it
# includes only chart/, common/ and platform/ ones.
rule "the chart logic includes only the chart, the event data and the platform" \
    "chart" '^$' 'link/|vxfile/|analysiscore/|reports/|quillon/|dunmere/|marrowby/|portwick/|tests/'

# The background service stands on the shared layers alone: it reuses the
# report pages, the chart logic, the event data and the call database, and
# nothing of the other programs.
rule "the background service includes no other program" \
    "marrowby" '^$' 'quillon/|dunmere/|portwick/'
rule "the link library includes no program" \
    "link" '^$' 'quillon/'
rule "the file library stays free of Qt" \
    "vxfile" '^$' 'Q[A-Za-z]*|common/|texts/|platform/(ui|db|settings|fs|dialogs|serial)/'

# The terminal program: its logic holds no window code, and it stands on the
# platform alone, sharing nothing with the other programs.
rule "the terminal's logic includes no window code" \
    "portwick" '^portwick/(Form1\.|main\.cpp$|ui/)' \
    'platform/ui/|QtWidgets|QWidget|QApplication|QLabel|QLineEdit|QPushButton|QMessageBox|QDialog|QMainWindow|QTableWidget|QComboBox|QCheckBox|QPlainTextEdit'
rule "the terminal shares nothing with the other programs" \
    "portwick" '^$' 'texts/|common/|link/|quillon/|vxfile/'

# The main program's logic folders stand in layers among themselves: two
# folders whose logic files include each other are one concern split in two
# (the VX200 analysis's rules live in quillon/analysis/ beside the VX300's).
# Its windows call one another across folders and are left out (they are one
# library, quillon_lib).
one_way "quillon's logic folders include one another one way only" "quillon" "$window_files"

[ $status -eq 0 ] && echo "every layer rule holds"
exit $status
