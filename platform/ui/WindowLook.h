#pragma once
// The look every window of the programs shares, set once per program before
// its first window: the window font the layouts were made for, the rule
// that a text box the program fills shows the start of its text, and the rule
// that a list's completion never replaces what the user types.

#include <QFont>

class QApplication;
class QLineEdit;

namespace ui {

// The windows' font: 8 points of the sans face metric-compatible with the
// one the window layouts were drawn for (Liberation Sans for "MS Sans Serif").
QFont windowFont();

// A font a window's design names: the family as named ("Arial", which the
// system's font configuration resolves), its points, bold and italic.
QFont designFont(const QString &name, double points, bool bold = false, bool italic = false);

// Sets the window font as the application's and makes every text box show
// the start of a text the program puts in (the toolkit would show its end).
// An editable list's completion only offers its matches of what is typed:
// the text stays as typed until the user picks one (the toolkit would put
// the first match into the text).
void installWindowLook(QApplication &app);

// The text-box rule on its own: a text set by the program (not typed) is
// shown from its first character.
void showTextStart(QLineEdit &box);

} // namespace ui
