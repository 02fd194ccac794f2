#pragma once
// StatusLine: a window's status line. Its text, however long (a path the
// user chose, a time and a count), shows whole: it wraps at blanks and after
// the separators of a path, and the line keeps the height its text needs at
// its width, so the window grows to show every line.

#include <QLabel>

namespace ui {

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    // Hide QLabel's own: the text as given (the label shows it with break
    // points), and the height follows it.
    QString text() const { return text_; }
    void setText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void fitHeight();
    QString text_;
};

} // namespace ui
