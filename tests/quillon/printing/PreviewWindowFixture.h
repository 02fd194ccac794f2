#pragma once
// The preview windows' tests: a VX200 event read from a fixture text, and
// the program's report module on a standards database of the test's own, so
// that its pages find the chosen standard.

#include "quillon/printing/ui/ReportWindows.h"

#include "common/SettingsCache.h"
#include "common/Vx200Reader.h"
#include "common/Vx300Reader.h"
#include "tests/quillon/printing/ProgramStandards.h"
#include "tests/reports/StandardsFile.h"
#include "vxfile/fixture/Fixture.h"
#include "vxfile/fixture/Vx200Fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace previewtest {

namespace fx = vxfile::fixture;

class PreviewWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::Settings_Cache.FreqPlot = QStringLiteral("USBM RI 8507");
        const QString db = dir.filePath(QStringLiteral("KRPBOMI.mdb"));
        programStandards.use(db);
        reporttest::writeStandards(db, {{1, "USBM RI 8507", "USBM Appendix B"}},
                                   {{1, {{1, 1, 0.1}, {1, 10, 1}, {1, 100, 2}}}});
    }

    void loadVx200Event(const fx::Vx200Event &e = fx::numberedVx200Event(12))
    {
        const QString path = dir.path() + QStringLiteral("/EVENT12.ETB");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(fx::vx200Text(e)));
        f.close();
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX200_Event(), 0);
    }
    // A VX300 event of the fixture builder, read as the browser reads it.
    void loadVx300Event(const fx::Event &event)
    {
        qputenv("QUILLON_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(dir.path() + QStringLiteral("/QUILLON.TMP"));
        const QString path = dir.path() + QStringLiteral("/EV000001.VXZ");
        ASSERT_TRUE(fx::writeFile(path.toStdString(), fx::encode(event, fx::Kind::Vxz)));
        common::Current_File = path;
        common::Summary_Only = QStringLiteral("No");
        ASSERT_EQ(common::Read_VX300_Event(), 0);
    }
    // Pixels of the image that are not its back colour.
    static int inkPixels(const QImage &image)
    {
        const QRgb back = image.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != back)
                    ++n;
        return n;
    }

    QTemporaryDir dir;

private:
    printingtest::ProgramStandards programStandards;
};

} // namespace previewtest
