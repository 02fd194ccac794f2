#!/bin/sh
# The event filter check on small trees of its own: it must pass filters that
# compare stored plain pointers (or a QPointer<QWidget>), fail a filter or its
# helper that compares a QPointer to a control (naming file and line), and
# stop on a tree without any filter.
#   filter-pointers-test.sh <path of filter-pointers.py> <scratch folder>
lint=$1
scratch=$2
failures=0

# A tree with one window whose filter compares a stored plain pointer.
make_tree() {
    rm -rf "$scratch" && mkdir -p "$scratch/quillon/comms"
    cat > "$scratch/quillon/comms/KRPBox.h" <<'EOF'
class KRPBox : public ui::Form {
    QPointer<QLineEdit> Text1, Text2;  // QPointer<QLabel> in a comment
    std::array<QPointer<QLineEdit>, 3> Fields;
    QPointer<QWidget> keepFocus_;
    const QObject* text1Box_ = nullptr;
};
EOF
    cat > "$scratch/quillon/comms/KRPBox.cpp" <<'EOF'
bool KRPBox::eventFilter(QObject* watched, QEvent* event)
{
    // watched == Text1 would not do
    if (watched == text1Box_ && event->type() == QEvent::FocusOut) Text1_LostFocus();
    if (watched == keepFocus_) keepFocus_.clear();
    return Form::eventFilter(watched, event);
}
EOF
}

# expect <case> <exit code> [text the output must hold]
expect() {
    output=$(python3 "$lint" "$scratch")
    code=$?
    if [ "$code" -ne "$2" ]; then
        echo "FAIL $1: exit $code, expected $2"; echo "$output"; failures=$((failures + 1))
    elif [ -n "${3:-}" ] && ! echo "$output" | grep -qF "$3"; then
        echo "FAIL $1: output lacks \"$3\""; echo "$output"; failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

make_tree
expect "stored plain pointers and a QPointer<QWidget> pass" 0

make_tree
sed -i 's/watched == text1Box_/watched == Text1/' "$scratch/quillon/comms/KRPBox.cpp"
expect "a QPointer<QLineEdit> compared in the filter fails" 1 "quillon/comms/KRPBox.cpp:4: KRPBox::eventFilter"

make_tree
cat >> "$scratch/quillon/comms/KRPBox.cpp" <<'EOF'

bool KRPBox::dispatchEvent(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 3; ++i)
        if (Fields[i] != watched) continue;
    return false;
}
EOF
expect "an array of QPointer compared in the filter's helper fails" 1 "KRPBox::dispatchEvent compares the QPointer Fields[i]"

make_tree
cat >> "$scratch/quillon/comms/KRPBox.cpp" <<'EOF'

bool KRPBox::dispatchEvent(QObject* watched, QEvent*)
{
    QPointer<QPushButton> local = okButton();
    return watched == local;
}
EOF
expect "a local QPointer compared in the filter's helper fails" 1 "compares the QPointer local"

rm -rf "$scratch" && mkdir -p "$scratch/quillon"
printf 'void f() {}\n' > "$scratch/quillon/Plain.cpp"
expect "a tree without a filter stops the check" 2

rm -rf "$scratch"
[ $failures -eq 0 ] && echo "every case holds"
exit $failures
