// What the service's logic writes of its window: the program-wide PDF path with its
// hidden box, and the progress bar's value, clamped to 0 to 100.

#include "marrowby/ServiceView.h"
#include "marrowby/Globals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Records what the logic showed, in order.
class RecordingView : public marrowby::ServiceView {
public:
    std::vector<QString> pdfNames;
    std::vector<int> progress;
    void showPdfName(const QString &path) override { pdfNames.push_back(path); }
    void showProgress(int value) override { progress.push_back(value); }
};

TEST(ServiceView, PdfNameSetsTheProgramWideValueAndShowsIt)
{
    RecordingView view;
    const QString path = QStringLiteral("D:\\Sites\\North\\WWW\\E0012345.pdf");
    marrowby::setPdfName(view, path);
    EXPECT_EQ(marrowby::PDFName, path);
    ASSERT_EQ(view.pdfNames.size(), 1u);
    EXPECT_EQ(view.pdfNames.front(), path);
    marrowby::setPdfName(view, QString());
    EXPECT_TRUE(marrowby::PDFName.isEmpty());
}

TEST(ServiceView, ProgressIsRoundedAndClampedToTheBarsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float percent;
        int shown;
    } cases[] = {{0, 0},     {37.4f, 37}, {37.5f, 38}, {99.6f, 100}, {100, 100}, {100.4f, 100},
                 {250, 100}, {-0.4f, 0},  {-12, 0},    {nan, 0},     {inf, 100}, {-inf, 0}};
    RecordingView view;
    for (const auto &c : cases) {
        EXPECT_EQ(marrowby::progressValue(c.percent), c.shown) << c.percent;
        marrowby::setProgress(view, c.percent);
        EXPECT_EQ(view.progress.back(), c.shown) << c.percent;
    }
}

} // namespace
