#!/bin/sh
# Logic files hold no window code, so they can be tested without a window
# system: they include nothing from platform/ui and no Qt Widgets header.
# Window files are the windows (KRP...), the standards page of the settings
# window, the program start (RunQuillon) and the thin UI parts (*/ui/).
root=${1:-.}
cd "$root" || exit 2
pattern='#include *[<"](platform/ui/|QtWidgets|QWidget|QApplication|QLabel|QLineEdit|QPushButton|QMessageBox|QDialog|QMainWindow|QTableWidget|QComboBox|QCheckBox)'
found=$(find common vxfile platform quillon dunmere marrowby portwick \
          \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null \
        | grep -v -e '^platform/ui/' -e '/ui/' -e '/KRP[^/]*$' \
                  -e '^quillon/chart/StandardsPage\.' -e '^quillon/startup/RunQuillon\.' \
                  -e '/main\.cpp$' \
        | xargs -r grep -lE "$pattern")
if [ -n "$found" ]; then
  echo "logic files that include window code:"
  echo "$found"
  exit 1
fi
echo "no logic file includes window code"
