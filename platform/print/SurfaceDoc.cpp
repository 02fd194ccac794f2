/*
 * Draws a document's pages one after another on a single surface that it borrows by reference,
 * rescaling it for each page and calling the owner between pages.
 */
#include "platform/print/SurfaceDoc.h"

#include "platform/draw/Surface.h"

namespace print {

SurfaceDoc::SurfaceDoc(draw::Surface &surface, std::function<void()> newPage,
                       std::function<Result(int destination)> endDocument)
    : surface_(surface), newPage_(std::move(newPage)), endDocument_(std::move(endDocument))
{}

void SurfaceDoc::beginPage(double widthTwips, double heightTwips, double marginLeft,
                           double marginTop, double marginRight, double marginBottom)
{
    // The first page takes the surface as it stands, so a document of three pages makes two calls.
    if (started_ && newPage_)
        newPage_();
    started_ = true;
    reshapePage(widthTwips, heightTwips, marginLeft, marginTop, marginRight, marginBottom);
}

// The surface shows the whole sheet; twips counted from the printable origin.
void SurfaceDoc::reshapePage(double widthTwips, double heightTwips, double marginLeft,
                             double marginTop, double, double)
{
    // A left margin of 1440 on a sheet 12240 wide gives an x range from -1440 to 10800.
    surface_.Scale(-marginLeft, -marginTop, widthTwips - marginLeft, heightTwips - marginTop);
}

Result SurfaceDoc::EndDocument(int destination, bool wait)
{
    (void)wait;
    return endDocument_ ? endDocument_(destination) : Result::success();
}

Result SurfaceDoc::CloseDocument()
{
    started_ = false;
    forgetPages();
    return Result::success();
}

} // namespace print
