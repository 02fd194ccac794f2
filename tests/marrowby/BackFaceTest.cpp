// The service's window BackFace under the offscreen platform: every control in its design
// state, and what the sweep's logic shows through it (the hidden PDF path, the progress
// bar set and redrawn at once).
#include "marrowby/Globals.h"
#include "marrowby/ServiceView.h"
#include "marrowby/ui/BackFace.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/VbColor.h"
#include "platform/ui/VbTimer.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class BackFaceWindow : public ::testing::Test {
protected:
    void TearDown() override { ui::Forms::unloadAll(); }

    BackFace &shown()
    {
        BackFace &w = Forms::BackFace();
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
};

QString textOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QPushButton *>(w)) return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
    return QStringLiteral("<no text>");
}

QStringList listOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

TEST_F(BackFaceWindow, EveryControlStartsInItsDesignState)
{
    BackFace &w = shown();
    EXPECT_EQ(w.Caption(), QStringLiteral("Marrowby"));

    const struct {
        QWidget *control;
        const char *name;
        QString text;
        bool visible;
    } controls[] = {
        {w.cmdRunServe, "cmdRunServe", QStringLiteral("Run File Sweep"), true},
        {w.Label1[0], "Label1(0)", QStringLiteral("Hours"), true},
        {w.Label1[1], "Label1(1)", QStringLiteral("Minutes"), true},
        {w.txtStatus, "txtStatus", QString(), true},
        {w.Label2, "Label2", QString(), true},
        {w.lblUrgent, "lblUrgent", QString(), false},
        {w.Label4, "Label4", QString(), false},
        {w.lblSMSPath, "lblSMSPath", QStringLiteral("SMS"), true},
        {w.lblEmail, "lblEmail", QString(), true},
        {w.cmdEmail, "cmdEmail", QStringLiteral("Setup"), true},
        {w.PDFName, "PDFName", QString(), false},
    };
    for (const auto &c : controls) {
        ASSERT_NE(c.control, nullptr) << c.name;
        EXPECT_EQ(textOf(c.control), c.text) << c.name;
        EXPECT_EQ(c.control->isVisible(), c.visible) << c.name;
    }

    const struct {
        QComboBox *box;
        QStringList list;
    } periods[] = {
        {w.cmbHours, {"0", "1", "2", "3", "4", "5", "6", "12", "24"}},
        {w.cmbMinutes, {"5", "10", "15", "30", "45"}},
    };
    for (const auto &p : periods) {
        EXPECT_EQ(listOf(p.box), p.list) << p.box->objectName().toStdString();
        EXPECT_TRUE(p.box->isEditable()) << "a period may be typed";
        EXPECT_TRUE(p.box->currentText().isEmpty());
    }

    EXPECT_TRUE(w.lblUrgent->font().bold());
    EXPECT_TRUE(w.lblEmail->font().bold());
    EXPECT_EQ(ui::backColor(w.lblSMSPath), ui::vbWhite);
    EXPECT_EQ(ui::backColor(w.lblEmail), ui::vbWhite);
    EXPECT_EQ(ui::foreColor(w.Label4), ui::RGB(128, 0, 0));

    ASSERT_NE(w.Timer1, nullptr);
    EXPECT_FALSE(w.Timer1->Enabled());
    EXPECT_EQ(w.Timer1->Interval(), 60000);

    ASSERT_NE(w.File1, nullptr);
    EXPECT_FALSE(w.File1->isVisible());
    EXPECT_EQ(w.File1->ListCount(), 0);

    ASSERT_NE(w.ProgressBar1, nullptr);
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 100);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum() - 1) << "no value before a sweep sets one";
    ASSERT_NE(w.Picture1, nullptr);
    EXPECT_TRUE(w.Picture1->isVisible());
}

TEST_F(BackFaceWindow, ThePdfPathGoesIntoTheHiddenBox)
{
    BackFace &w = shown();
    const QString path = QStringLiteral("C:\\Sites\\Quarry\\WWW\\E0000042.pdf");
    marrowby::setPdfName(w, path);
    EXPECT_EQ(marrowby::PDFName, path);
    EXPECT_EQ(w.PDFName->text(), path);
    EXPECT_FALSE(w.PDFName->isVisible());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(BackFaceWindow, ProgressIsClampedAndRedrawnAtOnce)
{
    BackFace &w = shown();
    PaintCounter counter;
    w.ProgressBar1->installEventFilter(&counter);
    const struct {
        float percent;
        int shown;
    } cases[] = {{42.6f, 43}, {180, 100}, {-3, 0}, {100, 100}, {0, 0}, {50, 50}, {50.2f, 50}};
    for (const auto &c : cases) {
        const int before = counter.paints;
        marrowby::setProgress(w, c.percent);  // no event loop runs in between
        EXPECT_EQ(w.ProgressBar1->value(), c.shown) << c.percent;
        EXPECT_GT(counter.paints, before) << "redrawn at once for " << c.percent;
    }
    w.ProgressBar1->removeEventFilter(&counter);
}

} // namespace
