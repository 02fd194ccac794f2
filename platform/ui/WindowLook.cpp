#include "platform/ui/WindowLook.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

#include "platform/draw/TextMetrics.h"

namespace ui {

namespace {

constexpr char DesignFontName[] = "MS Sans Serif";
constexpr int WindowFontPoints = 8;
constexpr char FollowsProperty[] = "uiShowsTextStart";

// Every text box, as it is first polished, follows showTextStart from then on.
class TextStartFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                followTextStart(*box);
        return false;
    }

private:
    static void followTextStart(QLineEdit& box)
    {
        if (box.property(FollowsProperty).toBool())
            return;
        box.setProperty(FollowsProperty, true);
        showTextStart(box);
        QObject::connect(&box, &QLineEdit::textChanged, &box, [&box] { showTextStart(box); });
    }
};

}  // namespace

QFont windowFont()
{
    QFont font(draw::fontFamilyFor(QString::fromLatin1(DesignFontName)), WindowFontPoints);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void installWindowLook(QApplication& app)
{
    QApplication::setFont(windowFont());
    static QPointer<TextStartFilter> filter;
    if (!filter) {
        filter = new TextStartFilter(&app);
        app.installEventFilter(filter);
    }
}

void showTextStart(QLineEdit& box)
{
    // Typing marks the box modified; a text the program sets does not.
    if (!box.isModified())
        box.setCursorPosition(0);
}

}  // namespace ui
