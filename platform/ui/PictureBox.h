#pragma once
// PictureBox: a picture control that is a drawing surface. It draws into the
// image it owns (AutoRedraw) and paints from that image; drawing only marks
// the region dirty, and one repaint follows when control returns to the
// event loop. Geometry is in twips; there is no border. Mouse coordinates
// are in the picture's user scale, and the picture keeps them coming while a
// button is held outside it.

#include "platform/draw/ImageSurface.h"
#include "platform/draw/Surface.h"
#include "platform/ui/PopupMenu.h"

#include <QWidget>

#include <memory>

namespace ui {

class PictureBox : public QWidget, public draw::Surface {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // Geometry in twips, in the parent's coordinates.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void Move(double left, double top, double width = -1, double height = -1); // -1 keeps

    bool Visible() const { return isVisible(); }
    void setVisible(bool on) override { QWidget::setVisible(on); }
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool on) { QWidget::setEnabled(on); }
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text); // shown at once while the pointer is over the picture
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int code);

    // draw::Surface
    double WidthTwips() const override;
    double HeightTwips() const override;
    draw::Color Point(double x, double y) const override;
    bool keepsPixels() const override { return true; }
    double pixelRowHeight() const override;
    std::optional<draw::PixelColumns> polylineColumns() const override;
    void setBackColor(draw::Color c) override;

    // The picture's image, as last drawn (for tests and screen grabs).
    const QImage &image() const;

signals:
    void MouseDown(int button, int shift, double x, double y); // x, y in user units
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int keyCode, int shift); // 37 left arrow, 39 right arrow ...
    void Click();
    void DblClick();

protected:
    void drawCls() override;
    void drawLine(double x1, double y1, double x2, double y2, draw::Color c) override;
    void drawLines(const std::vector<draw::LineSegment> &segments, draw::Color c) override;
    void drawPolyline(QPointF from, const std::vector<QPointF> &points, draw::Color c) override;
    void drawBox(double x1, double y1, double x2, double y2, draw::Color c, bool filled) override;
    void drawCircle(double x, double y, double radius, draw::Color c) override;
    void drawPoint(double x, double y, draw::Color c) override;
    void drawText(double x, double y, const QString &text) override;

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    int mousePointer_ = 0;
    // The owned image surface, the dirty region and the pending update.
    struct Impl;
    std::unique_ptr<Impl> d_;

    draw::ImageSurface &surfaceInForce() const; // the image surface with this state and scale
    void markDirty(const QRect &deviceRect);
    void markAllDirty();
    void flushDirty();
    QPointF toUser(QPointF pixels) const;
    void emitMouse(void (PictureBox::*signal)(int, int, double, double), int button,
                   QMouseEvent *e);
};

} // namespace ui
