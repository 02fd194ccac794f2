#pragma once
// Controls placed at their design position and size in twips. Every size is
// at least one twip: a small work area must not give the toolkit a negative
// or empty size.

#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

#include <QString>
#include <QWidget>

#include <algorithm>

namespace ui::design {

// A design position and size, twips.
struct Twips {
    double Left, Top, Width, Height;
};

inline void place(QWidget *w, const Twips &t)
{
    w->setGeometry(toPixelsX(t.Left), toPixelsY(t.Top), toPixelsX(std::max(1.0, t.Width)),
                   toPixelsY(std::max(1.0, t.Height)));
}

// A picture keeps its twips as they are given.
inline void place(PictureBox *p, const Twips &t)
{
    p->Move(t.Left, t.Top, std::max(1.0, t.Width), std::max(1.0, t.Height));
}

// A new control of `parent` named `name`, placed at `t`.
template <class T> T *control(QWidget *parent, const QString &name, const Twips &t)
{
    T *w = makeControl<T>(parent, name);
    place(w, t);
    return w;
}

template <class T> T *control(QWidget *parent, const char *name, const Twips &t)
{
    return control<T>(parent, QString::fromLatin1(name), t);
}

} // namespace ui::design
