#pragma once
// The browser's language texts as a list of assignments: which control gets
// which text in which property, in the order they are made. The window
// applies the list; tests read it for any language table.

#include <QAction>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace browse {

enum class CaptionProperty {
    MenuCaption,
    ButtonToolTip, // a toolbar button, by index 1..15
    LabelCaption,
    PictureToolTip,
    CommandButtonToolTip, // a button of the regression frame, by index 0..5
};

struct CaptionAssignment {
    QString control; // the control's name: "PDEdit", "Toolbar1", "RegrFuncs", ...
    int index = -1;  // toolbar button or RegrFuncs index; -1 for a single control
    CaptionProperty property = CaptionProperty::MenuCaption;
    QString text;
};

// The text of a number of the language table.
using TextLookup = std::function<QString(int number)>;

// Every assignment of the menu captions, the toolbar tooltips 1 to 15, the
// four detail labels and the regression grid's and chart icon's tooltips, in
// order.
std::vector<CaptionAssignment> browserCaptions(const TextLookup &text);
// The same with the table in use (texts::LoadResString).
std::vector<CaptionAssignment> browserCaptions();

// The tooltips of the drive, folder and file lists, in every window that has
// them, in the table in use.
QString drivesToolTip();
QString foldersToolTip();
QString filesToolTip();
// The caption of the event detail frame of the browsers and analysis windows.
QString eventFrameCaption();
// The frequency axis caption of the charts in the windows, "Frequency (Hz)".
QString frequencyAxisCaption();

// The analysis windows' captions that the tables hold (menus, the detail
// labels, the scale and zoom frame), for both models; a window applies those
// of its controls with applyCaptions (ui/Captions.h).
std::vector<CaptionAssignment> analysisCaptions(const TextLookup &text);

// The VX200 browser's menus, toolbar tooltips and detail labels.
std::vector<CaptionAssignment> vx200BrowserCaptions(const TextLookup &text);

// The number of the table text that a toolbar caption of the window
// definitions stands for (as "Print" 1008), or 0 for one that stays as it is
// ("FFT", "PDF").
int toolbarCaptionText(const QString &caption);

// The toolbar buttons whose captions the tables hold take the table's text.
template <class Buttons> void captionToolbar(Buttons &buttons, const TextLookup &text)
{
    for (const QPointer<QAction> &b : buttons)
        if (b)
            if (const int number = toolbarCaptionText(b->text()))
                b->setText(text(number));
}

} // namespace browse
