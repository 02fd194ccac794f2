#pragma once
// TestGraphics: the graph window of the event in memory, shown modeless in
// the mode PassVar ("Displacement" or "Acceleration"): the three seismic
// channels as velocity above, their calibration pulses on the right, and
// below them the same channels derived to displacement or acceleration
// (MotionDerivation) with their peak labels. Its print and preview buttons
// make the displacement or acceleration report page of the Print Mode.
//
// The picture is built at the first showing after each load (GraphDrawing.h, on a recording
// replayed onto picGraph) from a copy of the event in memory taken then; a
// resize (the window opens maximised; restored, it is back at the size it
// opened from) lays the picture out on the new size and draws that copy
// again, so the picture fills the window and shows the event of its caption
// whatever is in memory since. The pointer reads nothing out.

#include "quillon/analysis/GraphDrawing.h"

#include "platform/draw/RecordingSurface.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <vector>

class TestGraphics : public ui::Form {
    Q_OBJECT
public:
    TestGraphics() : Form(QStringLiteral("TestGraphics")) {}

    QString PassVar; // "Displacement" or "Acceleration"

    QPointer<ui::PictureBox> picGraph;
    QPointer<QToolButton> cmdPrint, cmdPreview;
    QPointer<QLabel> FilterMode;

    void cmdPrint_Click();
    void cmdPreview_Click();
    void picGraph_MouseMove(int button, int shift, double x, double y);

    // The picture as last built, in the order it was drawn.
    const draw::RecordingSurface &picture() const { return picture_; }
    // The inputs of the picture from the event in memory and the analysis
    // window (reading a control loads it hidden).
    static analysis::graphs::GraphInputs inputsInMemory();

protected:
    void buildControls() override;
    void Form_Activate() override;
    void Form_Resize() override;

private:
    bool built_ = false;
    void build();
    // The inputs of the picture with the channels and pulses copied.
    void keepInputs(const analysis::graphs::GraphInputs &in);
    void drawPicture();
    analysis::graphs::GraphInputs drawn_;
    bool kept_ = false; // drawn_ holds this load's event
    QString drawnMode_;
    std::array<std::vector<std::int32_t>, 3> samples_, pulses_;
    draw::RecordingSurface picture_;
    void sizeAgainstBrowser();
    void layOut();
    void printPage(bool preview);
};

namespace Forms {
inline TestGraphics &TestGraphics()
{
    return ui::form<::TestGraphics>();
}
} // namespace Forms
