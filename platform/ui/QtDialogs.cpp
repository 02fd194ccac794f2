// The on-screen dialogs: QMessageBox, QInputDialog and QFileDialog.

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include "platform/ui/Form.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Twips.h"

namespace ui {

namespace {

// The window a dialog belongs to: the program's active window (the one whose
// handler asks), so that closing the dialog hands the activation back to it,
// even when the window system has not yet moved its own activation there;
// else the toolkit's active window.
QWidget *dialogParent()
{
    if (Form *f = Forms::ActiveForm(); f && f->isVisible())
        return f;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton qtButton(int result)
{
    switch (result) {
    case platform::dialogs::vbOK:
        return QMessageBox::Ok;
    case platform::dialogs::vbCancel:
        return QMessageBox::Cancel;
    case platform::dialogs::vbAbort:
        return QMessageBox::Abort;
    case platform::dialogs::vbRetry:
        return QMessageBox::Retry;
    case platform::dialogs::vbIgnore:
        return QMessageBox::Ignore;
    case platform::dialogs::vbYes:
        return QMessageBox::Yes;
    case platform::dialogs::vbNo:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon qtIcon(int style)
{
    switch (platform::dialogs::iconOf(style)) {
    case platform::dialogs::vbCritical:
        return QMessageBox::Critical;
    case platform::dialogs::vbQuestion:
        return QMessageBox::Question;
    case platform::dialogs::vbExclamation:
        return QMessageBox::Warning;
    case platform::dialogs::vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// "*.vxz" -> "*.[vV][xX][zZ]": file names match without regard to letter case.
QString caseFreePattern(const QString &pattern)
{
    QString out;
    for (QChar ch : pattern) {
        if (ch.isLetter() && ch.toLower() != ch.toUpper())
            out += QStringLiteral("[%1%2]").arg(ch.toLower(), ch.toUpper());
        else
            out += ch;
    }
    return out;
}

QString caseFreeFilter(const QString &vbFilter)
{
    QStringList entries =
        platform::dialogs::qtFilterOf(vbFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    static const QRegularExpression patternsRe(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    for (QString &e : entries) {
        const QRegularExpressionMatch m = patternsRe.match(e);
        if (!m.hasMatch())
            continue;
        QStringList patterns = m.captured(1).split(' ', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            if (p != QLatin1String("*.*") && p != QLatin1String("*"))
                p = caseFreePattern(p);
        e = e.left(m.capturedStart(1)) + patterns.join(' ') + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString startPath(const QString &initialDir, const QString &fileName)
{
    if (fileName.isEmpty())
        return initialDir;
    if (initialDir.isEmpty() || QFileInfo(fileName).isAbsolute())
        return fileName;
    return QDir(initialDir).filePath(fileName);
}

// Once the window system has placed the box, moves it to the coordinates
// asked for, keeping its own for the others.
void placeOnScreen(QWidget &box, const platform::dialogs::DialogPosition &position)
{
    if (!position.left && !position.top)
        return;
    QTimer::singleShot(0, &box, [&box, position] {
        const QRect screen = box.screen() ? box.screen()->geometry() : QRect();
        const int x = position.left ? screen.left() + toPixelsX(*position.left) : box.x();
        const int y = position.top ? screen.top() + toPixelsY(*position.top) : box.y();
        box.move(x, y);
    });
}

// A box at least as wide as its title with the title bar's buttons beside
// it, so that a short message or prompt does not cut its title ("Com...ed"):
// a spacer of that width in the box's own layout, which sets its size.
void keepTitleWhole(QDialog &box)
{
    constexpr int TitleBarButtons = 120; // the window manager's buttons and margins, pixels
    QFont titleFont = box.font();
    titleFont.setBold(true); // title bars draw their text bold
    const int wanted =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarButtons;
    auto *spacer = new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    (void)box.sizeHint(); // a dialog may build its layout only when first measured
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else if (box.layout())
        box.layout()->addItem(spacer);
    else
        delete spacer;
}

} // namespace

int QtDialogs::msgBox(const QString &prompt, int style, const QString &title)
{
    QMessageBox box(qtIcon(style), title, prompt, QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText); // texts with "<" are messages, not markup
    for (int result : platform::dialogs::buttonsOf(style))
        box.addButton(qtButton(result));
    box.setDefaultButton(qtButton(platform::dialogs::defaultResult(style)));
    box.setEscapeButton(box.button(qtButton(platform::dialogs::cancelResult(style))));
    if (style & platform::dialogs::vbSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepTitleWhole(box);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (int result : platform::dialogs::buttonsOf(style))
        if (clicked && clicked == box.button(qtButton(result)))
            return result;
    return platform::dialogs::cancelResult(style);
}

std::optional<QString> QtDialogs::inputBox(const QString &prompt, const QString &title,
                                           const QString &defaultText, bool masked,
                                           const platform::dialogs::DialogPosition &position)
{
    QInputDialog d(dialogParent());
    placeOnScreen(d, position);
    d.setWindowTitle(title);
    d.setLabelText(prompt);
    d.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    d.setTextValue(defaultText);
    for (QLabel *label : d.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    keepTitleWhole(d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.textValue();
}

QString QtDialogs::openFile(const QString &title, const QString &filter, const QString &initialDir,
                            const QString &fileName)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, startPath(initialDir, fileName),
                                        caseFreeFilter(filter));
}

QString QtDialogs::saveFile(const QString &title, const QString &filter, const QString &initialDir,
                            const QString &fileName)
{
    return QFileDialog::getSaveFileName(dialogParent(), title, startPath(initialDir, fileName),
                                        caseFreeFilter(filter));
}

QString QtDialogs::folder(const QString &title, const QString &initialDir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, initialDir);
}

} // namespace ui
