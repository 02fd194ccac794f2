#pragma once
// SurfaceDoc: the report document drawn straight onto a surface, for the
// on-screen previews (a picture box) and the program-wide Printer. Every page
// goes to the same surface; AddPageTemplate asks the owner for the next sheet
// (newPage callback: a printer's NewPage, a preview's clear). The surface
// stands for the whole sheet: its user scale is set to the sheet in twips,
// counted from the printable origin. Pen widths and marks are in twips of
// that scale.

#include "platform/print/PageDoc.h"

#include <functional>

namespace print {

class SurfaceDoc : public PageDoc {
public:
    // surface: where pages are drawn; its user scale is set per page so that
    // (0, 0) is the printable origin. finish: what EndDocument and
    // CloseDocument do (nothing when empty).
    explicit SurfaceDoc(draw::Surface &surface, std::function<void()> newPage = {},
                        std::function<Result(int destination)> endDocument = {});

    Result EndDocument(int destination, bool wait = true) override;
    Result CloseDocument() override;

protected:
    draw::Surface &pageSurface() override { return surface_; }
    void beginPage(double widthTwips, double heightTwips, double marginLeft, double marginTop,
                   double marginRight, double marginBottom) override;
    void reshapePage(double widthTwips, double heightTwips, double marginLeft, double marginTop,
                     double marginRight, double marginBottom) override;

private:
    draw::Surface &surface_;
    std::function<void()> newPage_;
    std::function<Result(int)> endDocument_;
    bool started_ = false;
};

} // namespace print
