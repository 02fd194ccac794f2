#include "platform/ui/WindowLook.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/draw/TextMetrics.h"

namespace ui {

namespace {

constexpr char DesignFontName[] = "MS Sans Serif";
constexpr int WindowFontPoints = 8;
constexpr char FollowsProperty[] = "uiShowsTextStart";
constexpr char UserCursorProperty[] = "uiUserPlacedCursor";

bool userInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// Every text box, as it is first polished, follows showTextStart from then
// on; a cursor the user has placed (by key or pointer) stays where it is
// until the box loses the focus or the program sets a new text. Its
// completion (an editable list's) is offered, never put in its text.
class TextStartFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (auto *list = qobject_cast<QComboBox *>(watched))
            box = list->lineEdit(); // a list box hands its keys on to its text box
        if (!box)
            return false;
        if (event->type() == QEvent::Polish) {
            followTextStart(*box);
            offerCompletion(*box);
        } else if (userInput(event->type()))
            box->setProperty(UserCursorProperty, true);
        else if (event->type() == QEvent::FocusOut)
            box->setProperty(UserCursorProperty, false);
        return false;
    }

private:
    // The matches of what is typed show in a list under the box; one is taken
    // only when the user picks it, so Enter or Tab keep the text as typed.
    static void offerCompletion(QLineEdit &box)
    {
        if (QCompleter *completer = box.completer())
            completer->setCompletionMode(QCompleter::PopupCompletion);
    }
    static void followTextStart(QLineEdit &box)
    {
        if (box.property(FollowsProperty).toBool())
            return;
        box.setProperty(FollowsProperty, true);
        showTextStart(box);
        QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] {
            // A completion of what the user types (a list box's) is the user's own text.
            if (box.hasFocus() && box.property(UserCursorProperty).toBool())
                return;
            if (!box.isModified())
                box.setProperty(UserCursorProperty, false);
            showTextStart(box);
        });
        // Setting the text a box already has moves its cursor to the end too.
        QObject::connect(&box, &QLineEdit::cursorPositionChanged, &box, [&box] {
            if (!box.property(UserCursorProperty).toBool())
                showTextStart(box);
        });
    }
};

} // namespace

QFont windowFont()
{
    QFont font(draw::fontFamilyFor(QString::fromLatin1(DesignFontName)), WindowFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont designFont(const QString &name, double points, bool bold, bool italic)
{
    QFont font(name);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void installWindowLook(QApplication &app)
{
    QApplication::setFont(windowFont());
    static QPointer<TextStartFilter> filter;
    if (!filter) {
        filter = new TextStartFilter(&app);
        app.installEventFilter(filter);
    }
}

void showTextStart(QLineEdit &box)
{
    // Typing marks the box modified; a text the program sets does not.
    if (!box.isModified())
        box.setCursorPosition(0);
}

} // namespace ui
