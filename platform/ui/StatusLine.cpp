#include "platform/ui/StatusLine.h"

#include <algorithm>

namespace ui {

namespace {

// A zero-width space after each path separator: a line may break there.
QString withPathBreaks(QString text)
{
    constexpr QChar breakPoint(0x200B);
    for (QChar separator : {QChar(u'/'), QChar(u'\\')})
        text.replace(separator, QString(separator) + breakPoint);
    return text;
}

} // namespace

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void StatusLine::setText(const QString &text)
{
    text_ = text;
    QLabel::setText(withPathBreaks(text));
    fitHeight();
}

void StatusLine::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    fitHeight();
}

// Before the first layout the width is Qt's default: the line's own minimum
// width is the narrowest it is laid out at.
void StatusLine::fitHeight()
{
    setMinimumHeight(heightForWidth(std::max(width(), minimumWidth())));
}

} // namespace ui
