// The largest page the document layer takes: four traces of 920000 samples,
// drawn one segment per sample as the trace blocks do, kept as a recording
// and written as a PDF. Reports the recording's time and size and the PDF's
// time and bytes. Run on demand: document_bench [output.pdf]

#include "platform/app/NumericLocale.h"
#include "platform/draw/RecordingSurface.h"
#include "platform/print/PrintPreview5.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    QTemporaryDir dir;
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("largest.pdf");

    constexpr int Samples = 920000;
    constexpr int Channels = 4;
    QElapsedTimer timer;
    timer.start();
    print::PrintPreview5 doc;
    doc.AddFirstPage("1 cm", "1 cm", "1 cm", "1 cm");
    doc.setDrawWidth(3);
    const double width = doc.PrintWidth() * 0.95 * 0.82;
    for (int c = 0; c < Channels; ++c) {
        doc.setLineColor(c == 0 ? draw::vbBlue : (c == 1 ? draw::vbRed : draw::RGB(34, 139, 34)));
        const double mid = 4000 + 1500 * c;
        double x = 100, y = mid;
        for (int i = 1; i < Samples; ++i) {
            const double nx = 100 + width * i / Samples;
            const double ny = mid + 600 * std::sin(i * 0.003) * std::sin(i * 0.00001);
            doc.DrawLine(x, y, nx, ny);
            x = nx;
            y = ny;
        }
    }
    const double drawSeconds = timer.nsecsElapsed() / 1e9;
    size_t points = 0;
    for (const auto &p : doc.page(0).polylines())
        points += p.points.size();
    std::printf("recorded: %.2f s, %zu records, %zu points (%.1f MB)\n", drawSeconds,
                doc.page(0).ops().size(), points, points * sizeof(QPointF) / 1e6);

    timer.restart();
    doc.PdfFileName(pdf);
    const print::Result r = doc.CloseDocument();
    std::printf("pdf: %.2f s, %lld bytes%s%s\n", timer.nsecsElapsed() / 1e9, QFileInfo(pdf).size(),
                r.ok ? "" : ", failed: ", qPrintable(r.error));
    return r.ok ? 0 : 1;
}
