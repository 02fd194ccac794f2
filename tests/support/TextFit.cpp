/*
 * Measures each text against the room its control leaves for it and collects the ones that do not
 * fit. textCuts() walks the window's descendants and hands each shown one to Checker::widget(),
 * which picks the measuring method by the control's class. Those methods work out a needed and an
 * available size in pixels, and all of them report through note(), which alone decides what counts
 * as cut. describe() turns the result into text.
 */
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace testsupport {

namespace {

// Walks up from the control to the window, putting each name in front, which gives for example
// "Form/frame/label". Unnamed widgets and those named "qt_..." are left out, so a control without
// a name shows up under its nearest named parent.
QString pathOf(const QWidget &w, const QWidget &window)
{
    QStringList names;
    for (const QWidget *p = &w; p && p != &window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(p->objectName());
    names.prepend(window.objectName());
    return names.join(QLatin1Char('/'));
}

// The widest line of a plain text, pixels.
int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a visible one, so it is parked as \x01 while the single ones,
    // which only mark the shortcut letter, are removed. "Save && E&xit" becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Serves one textCuts() call: it refers to the window, which must outlive it, and gathers the cuts
// in the order they are found.
struct Checker {
    const QWidget &window;
    std::vector<TextCut> cuts;

    void note(const QWidget &w, const QString &where, const QString &text, int needed, int room)
    {
        // A text exactly as wide as its room fits, and a text of blanks only is never reported.
        if (!text.trimmed().isEmpty() && needed > room)
            cuts.push_back({pathOf(w, window) + where, text, needed, room});
    }

    void label(const QLabel &l)
    {
        // A label that shows a picture has no text to cut.
        if (l.text().isEmpty() || !l.pixmap().isNull())
            return;
        const QRect inside =
            l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        // In AutoText mode the label decides from the text itself whether it is rich, so the same
        // Qt test is applied here.
        const bool rich = l.textFormat() == Qt::RichText ||
                          (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l.font());
            doc.setDocumentMargin(0);
            doc.setHtml(l.text());
            // Wrapped text takes the width it is given, so what can be cut is its height;
            // unwrapped text is checked for width. The ideal width is a fraction and is rounded
            // up: 80.2 needs 81 pixels.
            if (l.wordWrap()) {
                doc.setTextWidth(inside.width());
                note(l, QStringLiteral(" (height)"), doc.toPlainText(), int(doc.size().height()),
                     inside.height());
            } else {
                note(l, QString(), doc.toPlainText(), int(std::ceil(doc.idealWidth())),
                     inside.width());
            }
            return;
        }
        const QFontMetrics fm(l.font());
        if (l.wordWrap()) {
            // The rectangle is far higher than any label, so only the width shapes the wrapping
            // and the height comes out as the text needs it.
            const QRect need =
                fm.boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, l.text());
            note(l, QStringLiteral(" (height)"), l.text(), need.height(), inside.height());
            return;
        }
        note(l, QString(), l.text(), widest(fm, l.text()), inside.width());
        // Two line ends make three lines; at a font height of 15 they need 45 pixels.
        const int lines = int(l.text().count(QLatin1Char('\n'))) + 1;
        note(l, QStringLiteral(" (height)"), l.text(), lines * fm.height(), inside.height());
    }

    void lineEdit(const QLineEdit &e)
    {
        // In the other echo modes the box does not plainly show its text, so the text's width says
        // nothing about a cut.
        if (e.echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame option;
        option.initFrom(&e);
        option.lineWidth =
            e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &e) : 0;
        // The style tells where the contents go inside the frame; the box's own text margins and
        // its fixed clearance come off that. A contents width of 100 with no text margins leaves
        // 96.
        const QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &option, &e);
        const QMargins m = e.textMargins();
        constexpr int HorizontalMargin =
            2; // the box keeps this much clear of its frame on each side
        const int room = r.width() - m.left() - m.right() - 2 * HorizontalMargin;
        note(e, QString(), e.text(), QFontMetrics(e.font()).horizontalAdvance(e.text()), room);
    }

    void button(const QAbstractButton &b)
    {
        const QString text = withoutMnemonic(b.text());
        if (text.isEmpty())
            return;
        const QFontMetrics fm(b.font());
        // An icon takes its width and a gap of 4 from the text's line, so a 16 pixel icon adds 20
        // to what is needed.
        const int icon = b.icon().isNull() ? 0 : b.iconSize().width() + 4;
        // The full width stands for button classes not handled below; for the known ones the style
        // says how much is left beside the frame or the indicator.
        int room = b.width();
        if (auto *push = qobject_cast<const QPushButton *>(&b)) {
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = text;
            room =
                push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        } else if (auto *check = qobject_cast<const QCheckBox *>(&b)) {
            QStyleOptionButton option;
            option.initFrom(check);
            room =
                check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
        } else if (auto *radio = qobject_cast<const QRadioButton *>(&b)) {
            QStyleOptionButton option;
            option.initFrom(radio);
            room = radio->style()
                       ->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)
                       .width();
        } else if (auto *tool = qobject_cast<const QToolButton *>(&b)) {
            // Such a button draws its icon alone, so its text cannot be cut.
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            room = tool->width() - 6;
        }
        note(b, QString(), text, widest(fm, text) + icon, room);
    }

    void comboBox(const QComboBox &c)
    {
        QStyleOptionComboBox option;
        option.initFrom(&c);
        option.editable = c.isEditable();
        // The edit field is what remains beside the arrow, and its width is the limit for the
        // entries too.
        const int room =
            c.style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &c)
                .width() -
            2;
        const QFontMetrics fm(c.font());
        // Every entry is measured, not just the current one, since any of them may be selected
        // later.
        for (int i = 0; i < c.count(); ++i)
            note(c, QStringLiteral(" [item %1]").arg(i), c.itemText(i),
                 fm.horizontalAdvance(c.itemText(i)), room);
    }

    void groupBox(const QGroupBox &g)
    {
        const QString title = withoutMnemonic(g.title());
        note(g, QStringLiteral(" (title)"), title,
             QFontMetrics(g.font()).horizontalAdvance(title) + 12, g.width());
    }

    void table(const QTableWidget &t)
    {
        // The margin counts on both sides of a cell: a style value of 2 gives 3 here, so a column
        // of 100 pixels leaves 94 for text.
        const int margin = t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
        for (int c = 0; c < t.columnCount(); ++c) {
            if (t.isColumnHidden(c) || t.columnWidth(c) <= 0)
                continue;
            const int room = t.columnWidth(c) - 2 * margin;
            // Headings have a font and a margin of their own, so they are not measured against the
            // cells' room. A hidden header is not checked.
            if (const QTableWidgetItem *h = t.horizontalHeaderItem(c);
                h && t.horizontalHeader()->isVisible()) {
                const int headerMargin =
                    t.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &t);
                note(t, QStringLiteral(" [heading %1]").arg(c), h->text(),
                     QFontMetrics(t.horizontalHeader()->font()).horizontalAdvance(h->text()),
                     t.columnWidth(c) - 2 * headerMargin);
            }
            for (int r = 0; r < t.rowCount(); ++r) {
                if (t.isRowHidden(r))
                    continue;
                // A cell that was never given an item has none, which is not an error.
                const QTableWidgetItem *item = t.item(r, c);
                if (!item)
                    continue;
                // An item without a font of its own is drawn in the table's font; item->font()
                // would give a default font instead.
                const QFont font = item->data(Qt::FontRole).isValid() ? item->font() : t.font();
                note(t, QStringLiteral(" [%1,%2]").arg(r).arg(c), item->text(),
                     QFontMetrics(font).horizontalAdvance(item->text()), room);
            }
        }
        // Row headings share one width, that of the vertical header, so it is read once. This
        // stands outside the column loop so that each heading is reported once.
        if (t.verticalHeader()->isVisible()) {
            const int width = t.verticalHeader()->width();
            const int headerMargin = t.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &t);
            for (int r = 0; r < t.rowCount(); ++r)
                if (const QTableWidgetItem *h = t.verticalHeaderItem(r); h && !t.isRowHidden(r))
                    note(t, QStringLiteral(" [row heading %1]").arg(r), h->text(),
                         QFontMetrics(t.verticalHeader()->font()).horizontalAdvance(h->text()),
                         width - 2 * headerMargin);
        }
    }

    void widget(const QWidget &w)
    {
        if (auto *l = qobject_cast<const QLabel *>(&w))
            label(*l);
        else if (auto *e = qobject_cast<const QLineEdit *>(&w)) {
            // The text box inside an editable combo box is skipped here, as comboBox() checks the
            // entries against that same field.
            if (!qobject_cast<const QComboBox *>(w.parentWidget()))
                lineEdit(*e);
        } else if (auto *b = qobject_cast<const QAbstractButton *>(&w))
            button(*b);
        else if (auto *c = qobject_cast<const QComboBox *>(&w))
            comboBox(*c);
        else if (auto *t = qobject_cast<const QTableWidget *>(&w))
            table(*t);
        if (auto *g = qobject_cast<const QGroupBox *>(&w))
            groupBox(*g);
    }
};

} // namespace

std::vector<TextCut> textCuts(const QWidget &window)
{
    Checker checker{window, {}};
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        // isVisibleTo asks whether the control would show if the window did, so the window itself
        // need not be on the screen. A child that is a window of its own, such as a dialog, is not
        // part of this one's layout.
        if (!w->isVisibleTo(&window) || w->isWindow())
            continue;
        if (qobject_cast<const QAbstractButton *>(w) && w->parentWidget() &&
            (qobject_cast<const QHeaderView *>(w->parentWidget()) ||
             w->objectName().startsWith(QLatin1String("qt_"))))
            continue; // the corner button of a table and the like
        checker.widget(*w);
    }
    return checker.cuts;
}

QString describe(const std::vector<TextCut> &cuts)
{
    QStringList lines;
    // A line reads, for example, Form/total: "Amount" needs 48 px, has 40. No cuts give an empty
    // string.
    for (const TextCut &c : cuts)
        lines << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                     .arg(c.control, c.text)
                     .arg(c.needed)
                     .arg(c.room);
    return lines.join(QLatin1Char('\n'));
}

} // namespace testsupport
