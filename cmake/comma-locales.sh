#!/bin/sh
# Builds the decimal-comma locales the locale runs of the tests use
# (de_DE.UTF-8, fr_FR.UTF-8) into the folder given, for LOCPATH: the tests
# need neither root nor locales installed on the machine.
set -e
dir=$1
mkdir -p "$dir"
for name in de_DE fr_FR; do
  [ -f "$dir/$name.UTF-8/LC_NUMERIC" ] || localedef -i "$name" -f UTF-8 "$dir/$name.UTF-8"
done
