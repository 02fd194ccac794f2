// The file and printer checks of the shared helpers, with the messages they give.
#include "common/Misc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace common;

namespace {
struct Messages {
    Messages() { setMessageSink([this](const QString& t, const QString& c) { shown << t << c; }); }
    ~Messages() { setMessageSink({}); setPrinterProbe({}); }
    QStringList shown;
};
} // namespace

TEST(Misc, CanOpenFileKeepsTheContentAndReportsALockedFile)
{
    QTemporaryDir dir;
    Messages m;
    const QString existing = dir.path() + QStringLiteral("/E1.VXZ");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("event");
    }
    QFile::setPermissions(existing, QFileDevice::ReadOwner);
    const QString fresh = dir.path() + QStringLiteral("/new.LOG");
    const QString unreachable = dir.path() + QStringLiteral("/no folder/E2.VXZ");

    struct Case { QString path; bool ok; };
    for (const Case& c : {Case{existing, true}, Case{fresh, true}, Case{unreachable, false}}) {
        m.shown.clear();
        bool flag = !c.ok;
        Can_Open_File(c.path, flag);
        EXPECT_EQ(flag, c.ok) << c.path.toStdString();
        EXPECT_EQ(Can_Open_File(c.path), c.ok);
        EXPECT_EQ(m.shown.isEmpty(), c.ok);
    }
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("event"));
    EXPECT_EQ(QFile(fresh).size(), 0);
    EXPECT_EQ(m.shown.value(0), QStringLiteral("The file ---> ") + unreachable +
                                    QStringLiteral(" is locked out. PLEASE CONTACT SERVICE."));
}

TEST(Misc, CheckPrinterAnswersInBothForms)
{
    Messages m;
    setPrinterProbe([] { return true; });
    EXPECT_EQ(Check_Printer(), QLatin1String("On"));
    EXPECT_TRUE(m.shown.isEmpty());
    setPrinterProbe([] { return false; });
    QString answer;
    Check_Printer(answer);
    EXPECT_EQ(answer, QLatin1String("Off"));
    EXPECT_EQ(m.shown, (QStringList{QStringLiteral("You have no default printer, use Print Setup to select one."),
                                    QStringLiteral("Printer error")}));
}
