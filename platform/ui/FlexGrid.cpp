/*
 * Gives a table in which heading rows and columns are addressed like other cells, counted from 0,
 * on top of a QTableWidget whose model holds the data cells. The innermost fixed row and column
 * live in the table's heading items, fixed cells further out in the map hidden_, and the rest in
 * the model; peek, editCell, place and takeCell translate an address into one of these stores.
 * Text, colours and alignment are written through them, and sorting takes items out and puts them
 * back by the same route. The current cell and the far end of the selection change in moveCurrent,
 * which shows them and raises the signals. Mouse events of the viewport and both heading strips
 * are caught by an event filter and turned into cell addresses before Qt acts on them.
 */
#include "platform/ui/FlexGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionHeader>

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/ui/Twips.h"

namespace ui {

namespace {

// These roles keep the numbers as they were given, beside the brushes and the Qt alignment used
// for drawing, so that the getters return the same number and an alignment can be worked out again
// when the text changes.
constexpr int BackRole = Qt::UserRole + 1; // colour number set on the cell
constexpr int ForeRole = Qt::UserRole + 2;
constexpr int AlignRole = Qt::UserRole + 3; // alignment set on the cell itself

// The leading number of a text ("12.5 mm" is 12.5, "abc" is 0).
double leadingNumber(const QString &text, bool *isNumber = nullptr)
{
    // Spaces at either end do not count, so " 12.5 " is a number as a whole.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i].isDigit(); ++i) {
        }
    // At least one digit is needed: "-" ends where it began and "." is a lone period, so both give
    // 0, while ".5" passes.
    const bool anyDigit = i > digitsFrom && !(i == digitsFrom + 1 && t[digitsFrom] == '.');
    // The exponent is taken when a digit follows it: "2e3" is 2000, but in "2em" the scan stays
    // after the 2 and the result is 2.
    if (anyDigit && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && t[j].isDigit()) {
            while (j < t.size() && t[j].isDigit())
                ++j;
            i = j;
        }
    }
    if (isNumber)
        *isNumber = anyDigit && i == t.size();
    return anyDigit ? t.left(i).toDouble() : 0.0;
}

// General alignment depends on the text: a text that is a number as a whole goes right, others
// left, so "12" stands right and "12 mm" left. It must be worked out again whenever the text
// changes.
Qt::Alignment qtAlignment(int flexAlign, const QString &text)
{
    if (flexAlign == flexAlignGeneral) {
        bool number = false;
        leadingNumber(text, &number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static constexpr Qt::Alignment horizontal[3] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                    Qt::AlignRight};
    static constexpr Qt::Alignment vertical[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The nine alignments run column by column: the quotient by 3 is the horizontal place, the
    // remainder the vertical one. 7 gives 2 and 1, right and centred vertically; numbers beyond 0
    // to 8 take the nearest end.
    const int a = std::clamp(flexAlign, 0, 8);
    return horizontal[a / 3] | vertical[a % 3];
}

// Sort comparison of two cell texts: negative, zero or positive.
int compareTexts(const QString &a, const QString &b, int order)
{
    switch (order) {
    case flexSortNumericAscending:
    case flexSortNumericDescending: {
        // Trailing text does not matter here: "10 mm" comes after "9 mm", and a text with no
        // leading number counts as 0.
        const double x = leadingNumber(a), y = leadingNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case flexSortStringAscending:
    case flexSortStringDescending:
        return a.compare(b, Qt::CaseSensitive);
    case flexSortGenericAscending:
    case flexSortGenericDescending: {
        bool na = false, nb = false;
        const double x = leadingNumber(a, &na), y = leadingNumber(b, &nb);
        if (na && nb)
            return x < y ? -1 : (x > y ? 1 : 0);
        return a.compare(b, Qt::CaseInsensitive);
    }
    default:
        return a.compare(b, Qt::CaseInsensitive);
    }
}

// compareTexts gives the ascending result for both directions, and sortRows turns it round when
// this is true. It reads the direction from the number itself: 2 is descending, 3 is not, so the
// sort constants must keep that pattern.
bool descending(int order)
{
    return order > 0 && order % 2 == 0;
}

// Changes to many cells of model rows top .. bottom made as one change: the
// model's signals held while they are made, and one change over the rows
// (and one for their heading cells) announced at the end. A change a cell
// would cost each view a look-up and the heading strip a new layout.
class OneChange {
public:
    // The rows are model rows, both ends included. A range that starts in the headings has a
    // negative top, which is raised to 0. While this object lives the views hear nothing from the
    // model, so rows and columns must not be added or removed meanwhile.
    OneChange(QTableWidget &grid, int top, int bottom)
        : grid_(grid), quiet_(grid.model()), top_(std::max(top, 0)), bottom_(bottom)
    {}
    ~OneChange()
    {
        // The signals must be let through first, since a blocked model would drop the two
        // announcements below.
        quiet_.unblock();
        QAbstractItemModel &m = *grid_.model();
        // With no data row in the range, or no column, there is no valid index to announce.
        if (bottom_ < top_ || grid_.columnCount() == 0)
            return;
        emit m.dataChanged(m.index(top_, 0), m.index(bottom_, grid_.columnCount() - 1));
        emit m.headerDataChanged(Qt::Vertical, top_, bottom_);
    }
    OneChange(const OneChange &) = delete;
    OneChange &operator=(const OneChange &) = delete;

private:
    QTableWidget &grid_;
    QSignalBlocker quiet_;
    int top_, bottom_;
};

// The heading strips of the fixed rows and columns. A fixed cell with a
// colour of its own gets its section a palette made anew at every paint, and
// the style caches the section's pixmap under that palette, so each repaint
// stored new pixmaps until the pixmap cache was full. Here the sections of
// the same colours share one palette, and the style finds its pixmaps again.
class FixedCellStrip : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The base class has filled in the palette with the cell's own colours by now; only the
        // palette object is exchanged, the colours stay equal.
        option->palette = sharedPalette(option->palette);
    }
    void changeEvent(QEvent *event) override
    {
        // Palettes kept from before a theme or style change would no longer be asked for and would
        // only fill the list.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            palettes_.clear();
        QHeaderView::changeEvent(event);
    }

private:
    static constexpr std::size_t MostPalettes = 64; // a grid of many colours starts again
    QPalette sharedPalette(const QPalette &palette) const
    {
        // The search compares colours, but what the style's cache sees is the palette's own key,
        // which copies share. Returning the stored copy rather than the equal one passed in is
        // what makes the key repeat.
        const auto known = std::find(palettes_.begin(), palettes_.end(), palette);
        if (known != palettes_.end())
            return *known;
        if (palettes_.size() == MostPalettes)
            palettes_.clear();
        palettes_.push_back(palette);
        return palette;
    }
    // Mutable because the style option is filled in by a const method.
    mutable std::vector<QPalette> palettes_;
};
// Sets a cell's back (BackRole) or fore colour; colour 0 gives it back the
// grid's own colour.
void paintItem(QTableWidgetItem &item, int role, ColorNumber c)
{
    item.setData(role, qlonglong(c));
    // An empty brush takes the cell's own colour away, so the view's palette shows through again.
    const QBrush brush = c == 0 ? QBrush() : QBrush(toQColor(c));
    if (role == BackRole)
        item.setBackground(brush);
    else
        item.setForeground(brush);
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    // The strips are replaced before the loop below, which sets up whichever headers the table has
    // at that moment.
    setHorizontalHeader(new FixedCellStrip(Qt::Horizontal, this));
    setVerticalHeader(new FixedCellStrip(Qt::Vertical, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    for (QHeaderView *h : {horizontalHeader(), verticalHeader()}) {
        // Clicks on the headings are handled by handleMouse; Qt's own section selection would
        // compete with it.
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setMinimumSectionSize(1);
        h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Mouse events on a heading go to that strip's viewport and not to the grid, so each of
        // the three viewports needs the filter.
        h->viewport()->installEventFilter(this);
        // Without tracking, moves would arrive only while a button is held, and MouseMove and the
        // row under the pointer would stand still.
        h->viewport()->setMouseTracking(true);
    }
    verticalHeader()->setDefaultSectionSize(toPixelsY(240));
    viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);
    setRowCount(1); // two rows and two columns, one of each fixed
    setColumnCount(1);
    // Alignments are kept by grid column, headings included, hence two entries for one model
    // column.
    colAlign_.assign(2, flexAlignGeneral);
    prepareHeadings();
}

FlexGrid::~FlexGrid()
{
    // Items in this map belong to the grid; those handed to the table are deleted by the table.
    for (auto &[key, item] : hidden_)
        delete item;
}

// Cell storage ---------------------------------------------------------------

bool FlexGrid::inside(int row, int col) const
{
    return row >= 0 && col >= 0 && row < Rows() && col < Cols();
}

// Finds a cell's item without giving up ownership; null when the cell has none or lies outside.
// With two fixed rows and one fixed column, (5,3) is model item (3,2), (1,3) is column heading 2,
// (5,0) is row heading 3, and (0,3) and the corner (1,0) are in hidden_. place and takeCell must
// split addresses in the same way.
QTableWidgetItem *FlexGrid::peek(int row, int col) const
{
    if (!inside(row, col))
        return nullptr;
    const bool fr = row < fixedRows_, fc = col < fixedCols_;
    if (fr && !fc && row == fixedRows_ - 1)
        return horizontalHeaderItem(col - fixedCols_);
    if (fc && !fr && col == fixedCols_ - 1)
        return verticalHeaderItem(row - fixedRows_);
    if (fr || fc) {
        auto it = hidden_.find({row, col});
        return it == hidden_.end() ? nullptr : it->second;
    }
    return item(row - fixedRows_, col - fixedCols_);
}

// Changes the item of one cell, made when the cell has none. An item the
// model holds is changed on a copy that then takes its place: a change to a
// held item makes the model look up where the item is, which for a heading
// item (and for a cell whose row has moved) is a search through every row.
template <class F> void FlexGrid::editCell(int row, int col, F change)
{
    // A cell outside the grid is ignored without calling change.
    if (!inside(row, col))
        return;
    QTableWidgetItem *held = peek(row, col);
    const bool fr = row < fixedRows_, fc = col < fixedCols_;
    const bool offModel = (fr || fc) && !(fr && !fc && row == fixedRows_ - 1) &&
                          !(fc && !fr && col == fixedCols_ - 1);
    // No model knows the items in hidden_, so they can be changed in place.
    if (held && offModel) {
        change(*held);
        return;
    }
    // The clone carries the text, colours and own alignment, so change need touch only its part.
    // place then makes the table delete the held item: pointers got from peek for this cell are
    // dead afterwards.
    QTableWidgetItem *item = held ? held->clone() : new QTableWidgetItem;
    change(*item);
    place(row, col, item);
}

// Takes ownership of the item, whichever store it goes to, and deletes what the cell held before.
void FlexGrid::place(int row, int col, QTableWidgetItem *item)
{
    // The caller has given the item away already, so one that has no cell must be deleted here.
    if (!inside(row, col)) {
        delete item;
        return;
    }
    const bool fr = row < fixedRows_, fc = col < fixedCols_;
    if (fr && !fc && row == fixedRows_ - 1) {
        setHorizontalHeaderItem(col - fixedCols_, item);
    } else if (fc && !fr && col == fixedCols_ - 1) {
        setVerticalHeaderItem(row - fixedRows_, item);
    } else if (fr || fc) {
        QTableWidgetItem *&slot = hidden_[{row, col}];
        // Putting back the item the slot already holds must not delete it.
        if (slot != item)
            delete slot;
        slot = item;
    } else {
        setItem(row - fixedRows_, col - fixedCols_, item);
    }
}

// The counterpart of place: the caller owns the returned item, and the cell is left without one. A
// heading emptied this way shows its section number until prepareHeadings runs.
QTableWidgetItem *FlexGrid::takeCell(int row, int col)
{
    if (!inside(row, col))
        return nullptr;
    const bool fr = row < fixedRows_, fc = col < fixedCols_;
    if (fr && !fc && row == fixedRows_ - 1)
        return takeHorizontalHeaderItem(col - fixedCols_);
    if (fc && !fr && col == fixedCols_ - 1)
        return takeVerticalHeaderItem(row - fixedRows_);
    if (fr || fc) {
        auto it = hidden_.find({row, col});
        if (it == hidden_.end())
            return nullptr;
        QTableWidgetItem *item = it->second;
        hidden_.erase(it);
        return item;
    }
    return takeItem(row - fixedRows_, col - fixedCols_);
}

void FlexGrid::prepareHeadings()
{
    prepareHeadings(0, rowCount(), 0, columnCount());
}

// Empty heading items for the model rows [rowFrom, rowTo) and columns
// [colFrom, colTo) that have none, so the strips show no section numbers.
// A grid that grows prepares only its new rows and columns.
void FlexGrid::prepareHeadings(int rowFrom, int rowTo, int colFrom, int colTo)
{
    // The ranges are cut to the table's size, and an empty one such as 0, 0 leaves that strip's
    // items alone.
    for (int c = std::max(colFrom, 0); c < std::min(colTo, columnCount()); ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = std::max(rowFrom, 0); r < std::min(rowTo, rowCount()); ++r)
        if (!verticalHeaderItem(r))
            setVerticalHeaderItem(r, new QTableWidgetItem);
    // This runs for empty ranges too, so the strips follow the number of fixed rows and columns at
    // each call.
    horizontalHeader()->setVisible(fixedRows_ > 0);
    verticalHeader()->setVisible(fixedCols_ > 0);
}

void FlexGrid::shiftHiddenRows(int from, int delta)
{
    // Only the cells from row `from` on move; the map keeps them in row order.
    std::vector<decltype(hidden_)::node_type> moving;
    // All moving cells are taken out before the first goes back, so a shifted key cannot meet one
    // that has yet to move. The smallest column number makes the search start at the first cell of
    // the row. The iterator is advanced before its node is extracted, as it would no longer belong
    // to the map afterwards.
    for (auto it = hidden_.lower_bound({from, std::numeric_limits<int>::min()});
         it != hidden_.end();)
        moving.push_back(hidden_.extract(it++));
    for (auto &node : moving) {
        node.key().first += delta;
        hidden_.insert(std::move(node));
    }
}

// Changes how many rows and columns are fixed while the cells keep their addresses. Going from one
// fixed row to two, the text at (1,2) moves from the model into the column headings and is still
// read at (1,2).
void FlexGrid::remap(int fixedRows, int fixedCols)
{
    // More fixed rows or columns than the grid has make it grow, possibly leaving no data row or
    // column.
    const int rows = std::max(Rows(), fixedRows), cols = std::max(Cols(), fixedCols);
    struct Taken {
        int row, col;
        QTableWidgetItem *item;
    };
    std::vector<Taken> taken;
    std::vector<int> widths;
    // Widths and items must be collected under the old split, because ColWidth and takeCell use
    // the fixed counts that change below.
    for (int c = 0; c < Cols(); ++c)
        widths.push_back(ColWidth(c));
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (QTableWidgetItem *it = takeCell(r, c))
                taken.push_back({r, c, it});
    fixedRows_ = fixedRows;
    fixedCols_ = fixedCols;
    setRowCount(rows - fixedRows_);
    setColumnCount(cols - fixedCols_);
    colAlign_.resize(size_t(cols), flexAlignGeneral);
    for (const Taken &t : taken) {
        place(t.row, t.col, t.item);
        // A cell that has crossed between headings and data takes another default alignment:
        // headings stand left, data cells follow their column.
        applyAlignment(t.row, t.col);
    }
    prepareHeadings();
    for (int c = 0; c < int(widths.size()); ++c)
        if (widths[size_t(c)] > 0) // a column that was not shown keeps the default width
            setColWidth(c, widths[size_t(c)]);
    // The current cell and the selection shrink to one cell, moved out of the headings when these
    // have grown over it.
    moveCurrent(std::max(row_, fixedRows_), std::max(col_, fixedCols_), std::max(row_, fixedRows_),
                std::max(col_, fixedCols_));
}

// Size -------------------------------------------------------------------------

void FlexGrid::setRows(int n)
{
    // The fixed rows cannot be cut away; the smallest grid is its headings alone.
    n = std::max(n, fixedRows_);
    // Hidden cells are ordered by row: those of the rows that go are the last.
    const auto gone = hidden_.lower_bound({n, std::numeric_limits<int>::min()});
    for (auto it = gone; it != hidden_.end(); ++it)
        delete it->second;
    hidden_.erase(gone, hidden_.end());
    const int before = rowCount();
    setRowCount(n - fixedRows_);
    // When the grid has shrunk this range is empty and no item is made.
    prepareHeadings(before, rowCount(), 0, 0);
    // With no data row left this is the row just below the headings, which does not exist; peek
    // and editCell cope with such an address.
    const int last = std::max(fixedRows_, n - 1);
    if (row_ > last || rowSel_ > last)
        moveCurrent(std::min(row_, last), col_, std::min(rowSel_, last), colSel_);
}

void FlexGrid::setCols(int n)
{
    n = std::max(n, fixedCols_);
    // The map is ordered by row first, so the cells of the columns that go are spread through it
    // and the whole map is walked.
    for (auto it = hidden_.begin(); it != hidden_.end();)
        if (it->first.second >= n) {
            delete it->second;
            it = hidden_.erase(it);
        } else {
            ++it;
        }
    const int before = columnCount();
    setColumnCount(n - fixedCols_);
    colAlign_.resize(size_t(n), flexAlignGeneral);
    prepareHeadings(0, 0, before, columnCount());
    const int last = std::max(fixedCols_, n - 1);
    if (col_ > last || colSel_ > last)
        moveCurrent(row_, std::min(col_, last), rowSel_, std::min(colSel_, last));
}

// A negative or unchanged number is ignored, which spares the costly rebuilding in remap.
void FlexGrid::setFixedRows(int n)
{
    if (n >= 0 && n != fixedRows_)
        remap(n, fixedCols_);
}

void FlexGrid::setFixedCols(int n)
{
    if (n >= 0 && n != fixedCols_)
        remap(fixedRows_, n);
}

// Cells ------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    const QTableWidgetItem *it = peek(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    editCell(row, col, [&](QTableWidgetItem &it) {
        it.setText(text);
        // The alignment comes after the text, since general alignment reads the text the item now
        // holds.
        it.setTextAlignment(alignmentOf(it, row, col));
    });
}

// The alignment of the cell's own setting, else its column's (a heading:
// left), for the text the item holds.
Qt::Alignment FlexGrid::alignmentOf(const QTableWidgetItem &item, int row, int col) const
{
    // Whether there is a setting is asked of the variant and not of its number, because 0 is a
    // proper alignment (left and top).
    const QVariant own = item.data(AlignRole);
    int align = flexAlignLeftCenter;
    if (own.isValid())
        align = own.toInt();
    else if (row >= fixedRows_ && col < int(colAlign_.size()))
        align = colAlign_[size_t(col)];
    return qtAlignment(align, item.text());
}

void FlexGrid::applyAlignment(int row, int col)
{
    const QTableWidgetItem *it = peek(row, col);
    if (!it)
        return;
    const Qt::Alignment wanted = alignmentOf(*it, row, col);
    // editCell would replace the item by a copy and signal a change, so cells that already stand
    // right are left alone.
    if (qvariant_cast<Qt::Alignment>(it->data(Qt::TextAlignmentRole)) != wanted)
        editCell(row, col, [&](QTableWidgetItem &item) { item.setTextAlignment(wanted); });
}

// Writes text and back colour from firstCol on; tool tips, fore colours and own alignments stay.
// Faces beyond the last column are dropped by editCell.
void FlexGrid::writeRow(int row, int firstCol, const std::vector<CellFace> &cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int col = firstCol + int(i);
        const QTableWidgetItem *held = peek(row, col);
        if (held && held->text() == cells[i].text && cellBackColorAt(row, col) == cells[i].back &&
            qvariant_cast<Qt::Alignment>(held->data(Qt::TextAlignmentRole)) ==
                alignmentOf(*held, row, col))
            continue; // the cell shows it already
        editCell(row, col, [&](QTableWidgetItem &it) {
            it.setText(cells[i].text);
            it.setTextAlignment(alignmentOf(it, row, col));
            paintItem(it, BackRole, cells[i].back);
        });
    }
}

// Writes count rows from first on, with facesOf supplying each row. The rows must exist already,
// and facesOf must not add or remove any, since the model's signals are held throughout.
void FlexGrid::writeRows(int first, int count, int firstCol, const FacesOf &facesOf)
{
    const OneChange change(*this, first - fixedRows_, first - fixedRows_ + count - 1);
    std::vector<CellFace> faces;
    for (int row = first; row < first + count; ++row) {
        // The same vector serves each row and still holds the previous row's faces, so the
        // callback must replace its contents; faces left over would be written again.
        facesOf(row, faces);
        writeRow(row, firstCol, faces);
    }
}

// With the repeating fill style a setting goes to the whole selection, otherwise to the current
// cell alone. The selection may run backwards, hence the smaller and larger ends: from (4,1) to
// (2,3) it covers rows 2 to 4 and columns 1 to 3, nine cells.
template <class F> void FlexGrid::forTargetCells(F f)
{
    if (fillStyle_ != flexFillRepeat) {
        f(row_, col_);
        return;
    }
    for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r)
        for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c)
            f(r, c);
}

QString FlexGrid::Text() const
{
    return TextMatrix(row_, col_);
}

void FlexGrid::setText(const QString &text)
{
    forTargetCells([&](int r, int c) { setTextMatrix(r, c, text); });
}

ColorNumber FlexGrid::cellBackColorAt(int row, int col) const
{
    const QTableWidgetItem *it = peek(row, col);
    // 0 stands for a missing item and for an item without a colour alike, as an unset role reads
    // as 0.
    return it ? ColorNumber(it->data(BackRole).toLongLong()) : 0;
}

ColorNumber FlexGrid::cellForeColorAt(int row, int col) const
{
    const QTableWidgetItem *it = peek(row, col);
    return it ? ColorNumber(it->data(ForeRole).toLongLong()) : 0;
}

ColorNumber FlexGrid::CellBackColor() const
{
    return cellBackColorAt(row_, col_);
}
ColorNumber FlexGrid::CellForeColor() const
{
    return cellForeColorAt(row_, col_);
}

void FlexGrid::setCellBackColor(ColorNumber c)
{
    forTargetCells([&](int r, int col) {
        editCell(r, col, [&](QTableWidgetItem &it) { paintItem(it, BackRole, c); });
    });
}

void FlexGrid::setCellForeColor(ColorNumber c)
{
    forTargetCells([&](int r, int col) {
        editCell(r, col, [&](QTableWidgetItem &it) { paintItem(it, ForeRole, c); });
    });
}

int FlexGrid::CellAlignment() const
{
    const QTableWidgetItem *it = peek(row_, col_);
    const QVariant own = it ? it->data(AlignRole) : QVariant();
    // Returns the number as it was set, even one that qtAlignment would draw as the nearest valid
    // alignment.
    if (own.isValid())
        return own.toInt();
    return row_ >= fixedRows_ ? ColAlignment(col_) : flexAlignLeftCenter;
}

void FlexGrid::setCellAlignment(int flexAlign)
{
    forTargetCells([&](int r, int c) {
        editCell(r, c, [&](QTableWidgetItem &it) {
            // The setting must be stored first, because alignmentOf reads it from the item.
            it.setData(AlignRole, flexAlign);
            it.setTextAlignment(alignmentOf(it, r, c));
        });
    });
}

QString FlexGrid::cellToolTip(int row, int col) const
{
    const QTableWidgetItem *it = peek(row, col);
    return it ? it->toolTip() : QString();
}

void FlexGrid::setCellToolTip(int row, int col, const QString &text)
{
    editCell(row, col, [&](QTableWidgetItem &it) { it.setToolTip(text); });
}

// Current cell and selection -------------------------------------------------

void FlexGrid::moveCurrent(int row, int col, int rowSel, int colSel)
{
    // Compared before the fields are overwritten, so that each signal is raised for a real change
    // only.
    const bool cellMoved = row != row_ || col != col_;
    const bool selMoved = rowSel != rowSel_ || colSel != colSel_;
    // The fields are set and shown before the signals, so a slot that asks for the current cell
    // gets the new one.
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    showSelection();
    if (cellMoved)
        emit RowColChange();
    if (!cellMoved && !selMoved)
        return;
    // While the left button is down the selection may change many times; SelChange is then raised
    // once, at the release. RowColChange is not held back.
    if (selChangeHeld_)
        selChangePending_ = true;
    else
        emit SelChange();
}

void FlexGrid::showSelection()
{
    QItemSelectionModel *sm = selectionModel();
    if (!sm)
        return;
    // Heading rows are cut off, as the model has no index for them. With one fixed row, a
    // selection of rows 0 to 3 shows as model rows 0 to 2; one that lies wholly in the headings
    // gets a negative end and shows nothing.
    const int r0 = std::max(std::min(row_, rowSel_), fixedRows_) - fixedRows_;
    const int r1 = std::max(row_, rowSel_) - fixedRows_;
    const int c0 = std::max(std::min(col_, colSel_), fixedCols_) - fixedCols_;
    const int c1 = std::max(col_, colSel_) - fixedCols_;
    // A single selected cell is shown by the focus frame only, so the colours
    // the windows give the current cell stay visible.
    if (r1 >= 0 && c1 >= 0 && (r1 > r0 || c1 > c0) && r0 < rowCount() && c0 < columnCount())
        sm->select(
            QItemSelection(model()->index(r0, c0), model()->index(std::min(r1, rowCount() - 1),
                                                                  std::min(c1, columnCount() - 1))),
            QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
    // NoUpdate moves the focus frame without touching the selection made above. A current cell in
    // the headings has no index, so the frame stays where it was.
    if (row_ >= fixedRows_ && col_ >= fixedCols_ && row_ < Rows() && col_ < Cols())
        sm->setCurrentIndex(model()->index(row_ - fixedRows_, col_ - fixedCols_),
                            QItemSelectionModel::NoUpdate);
}

// Moving the current cell folds the selection into it, so the far end must be set afterwards with
// setRowSel or setColSel. Heading rows are allowed; rows outside the grid are ignored.
void FlexGrid::setRow(int r)
{
    if (r >= 0 && r < Rows())
        moveCurrent(r, col_, r, col_);
}

void FlexGrid::setCol(int c)
{
    if (c >= 0 && c < Cols())
        moveCurrent(row_, c, row_, c);
}

void FlexGrid::setRowSel(int r)
{
    if (r >= 0 && r < Rows())
        moveCurrent(row_, col_, r, colSel_);
}

void FlexGrid::setColSel(int c)
{
    if (c >= 0 && c < Cols())
        moveCurrent(row_, col_, rowSel_, c);
}

int FlexGrid::TopRow() const
{
    // With no row at the top edge the answer is the first place below the headings.
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + fixedRows_;
}

void FlexGrid::setTopRow(int r)
{
    if (r >= fixedRows_ && r < Rows() && columnCount() > 0)
        scrollTo(model()->index(r - fixedRows_, 0), QAbstractItemView::PositionAtTop);
}

void FlexGrid::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// Columns and rows -------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // Of the fixed columns only the innermost has a width, that of the row heading strip. The
    // others are not shown and give 0, which remap takes as having no width to restore.
    if (col < fixedCols_)
        return col == fixedCols_ - 1 ? toTwipsX(verticalHeader()->width()) : 0;
    return toTwipsX(columnWidth(col - fixedCols_));
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col == -1) {
        for (int c = 0; c < Cols(); ++c)
            setColWidth(c, twips);
        return;
    }
    if (col < 0 || col >= Cols())
        return;
    const int px = std::max(0, toPixelsX(twips));
    // Widths for fixed columns further out than the innermost are dropped, as nothing shows them.
    if (col >= fixedCols_)
        setColumnWidth(col - fixedCols_, px);
    else if (col == fixedCols_ - 1)
        verticalHeader()->setFixedWidth(px);
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    if (row < fixedRows_)
        return row == fixedRows_ - 1 ? toTwipsY(horizontalHeader()->height()) : 0;
    return toTwipsY(rowHeight(row - fixedRows_));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    if (row == -1) {
        for (int r = 0; r < Rows(); ++r)
            setRowHeight(r, twips);
        // The default is changed too, so rows added later get the same height. It is kept to at
        // least one pixel.
        verticalHeader()->setDefaultSectionSize(std::max(1, toPixelsY(twips)));
        return;
    }
    if (row < 0 || row >= Rows())
        return;
    const int px = std::max(0, toPixelsY(twips));
    // Qt's method of the same name counts model rows and pixels; without the class name this
    // method would call itself with the wrong units.
    if (row >= fixedRows_)
        QTableWidget::setRowHeight(row - fixedRows_, px);
    else if (row == fixedRows_ - 1)
        horizontalHeader()->setFixedHeight(px);
}

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < int(colAlign_.size()) ? colAlign_[size_t(col)] : flexAlignGeneral;
}

void FlexGrid::setColAlignment(int col, int flexAlign)
{
    if (col < 0 || col >= Cols())
        return;
    colAlign_[size_t(col)] = flexAlign;
    // Headings do not follow the column's alignment, so only data rows are visited. Cells with a
    // setting of their own keep it.
    for (int r = fixedRows_; r < Rows(); ++r)
        applyAlignment(r, col);
}

// Content ------------------------------------------------------------------

void FlexGrid::Clear()
{
    // Empties the cells, headings included, while the size, column widths, column alignments and
    // current cell stay.
    clearContents();
    // New empty items rather than none, because a missing heading item would show the section
    // number.
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < rowCount(); ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem);
    for (auto &[key, item] : hidden_)
        delete item;
    hidden_.clear();
}

void FlexGrid::AddItem(const QString &tabbedText, int index)
{
    // A negative index adds at the end and others are kept between the headings and the end: with
    // one fixed row and five rows in all, 0 becomes 1 and 9 becomes 5.
    const int at = index < 0 ? Rows() : std::clamp(index, fixedRows_, Rows());
    insertRow(at - fixedRows_);
    // The hidden cells must move down before the text is written, or the new row's own fields
    // would move with them.
    shiftHiddenRows(at, 1);
    prepareHeadings(at - fixedRows_, at - fixedRows_ + 1, 0, 0);
    const QStringList fields = tabbedText.split('\t');
    // Fields fill the row from column 0, headings included. Fields beyond the last column are
    // dropped.
    for (int c = 0; c < Cols() && c < fields.size(); ++c)
        setTextMatrix(at, c, fields[c]);
}

bool FlexGrid::RemoveItem(int index)
{
    // The last data row stays: a grid always keeps one row below its headings.
    if (index < fixedRows_ || index >= Rows() || Rows() - fixedRows_ <= 1)
        return false;
    // The innermost heading item leaves with its model row. Fixed cells further out are the grid's
    // own and must go here, which also frees their keys for the shift below.
    for (int c = 0; c < Cols(); ++c)
        if (c < fixedCols_ && c != fixedCols_ - 1)
            delete takeCell(index, c);
    removeRow(index - fixedRows_);
    shiftHiddenRows(index + 1, -1);
    const int last = Rows() - 1;
    moveCurrent(std::min(row_, last), col_, std::min(rowSel_, last), colSel_);
    return true;
}

void FlexGrid::Sort(int col, int order)
{
    if (col >= 0 && col < Cols())
        sortRows(fixedRows_, Rows() - 1, {col}, order);
}

// Sorts the selected rows by the selected columns, the leftmost being the first key whichever way
// the selection was made.
void FlexGrid::Sort(int order)
{
    std::vector<int> keys;
    for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c)
        keys.push_back(c);
    sortRows(std::min(row_, rowSel_), std::max(row_, rowSel_), keys, order);
}

void FlexGrid::sortRows(int first, int last, const std::vector<int> &keyCols, int order)
{
    first = std::max(first, fixedRows_);
    last = std::min(last, Rows() - 1);
    if (order == flexSortNone || last <= first || keyCols.empty())
        return;
    // The texts are copied once, so the comparisons need no cell look-ups and no item moves while
    // the order is worked out.
    std::vector<QStringList> keys;
    for (int r = first; r <= last; ++r) {
        QStringList line;
        for (int c : keyCols)
            line << TextMatrix(r, c);
        keys.push_back(std::move(line));
    }
    std::vector<std::size_t> rows(keys.size());
    std::iota(rows.begin(), rows.end(), std::size_t(0));
    const bool down = descending(order);
    // Rows equal in every key keep their order, in descending sorts too, since both directions
    // test for strictly greater or less. Texts 3, 1, 2 sorted upwards give the order 1, 2, 0: each
    // entry is the old offset of the row that goes there.
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        for (qsizetype k = 0; k < keys[a].size(); ++k) {
            const int cmp = compareTexts(keys[a][k], keys[b][k], order);
            if (cmp != 0)
                return down ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    reorderRows(first, rows);
}

// Row first + i receives the row that was at first + order[i]. The order must name each offset
// from 0 to n - 1 exactly once: a repeated one would put the same item into two cells, and a
// missing one would lose its items. Whole rows move, heading columns included.
void FlexGrid::reorderRows(int first, const std::vector<std::size_t> &order, const BackOf &back)
{
    const int n = int(order.size()), cols = Cols();
    if (first < 0 || n == 0 || first + n > Rows())
        return;
    const OneChange change(*this, first - fixedRows_, first - fixedRows_ + n - 1);
    std::vector<QTableWidgetItem *> cells; // row by row, as they were
    cells.reserve(order.size() * std::size_t(cols));
    for (int r = first; r < first + n; ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back(takeCell(r, c));
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < cols; ++c) {
            // The items lie row after row: with four columns, old row offset 2 and column 1 are
            // found at 2 * 4 + 1 = 9.
            QTableWidgetItem *it =
                cells[order[std::size_t(i)] * std::size_t(cols) + std::size_t(c)];
            // With back given, the colour is asked for in the new order, row by row and left to
            // right, empty cells included, and replaces the one the item brought along. Without
            // it, items keep their colours.
            const ColorNumber colour = back ? back(c, it ? it->text() : QString()) : 0;
            if (it) {
                // Off the grid's model: a change here makes no signal.
                if (back && ColorNumber(it->data(BackRole).toLongLong()) != colour)
                    paintItem(*it, BackRole, colour);
                place(first + i, c, it);
            } else if (colour != 0) {
                // A cell without an item needs one to carry a colour.
                editCell(first + i, c, [&](QTableWidgetItem &made) {
                    made.setTextAlignment(alignmentOf(made, first + i, c));
                    paintItem(made, BackRole, colour);
                });
            }
        }
    // Rows that came without a heading item would show their section number; this still runs while
    // the signals are held.
    prepareHeadings(first - fixedRows_, first - fixedRows_ + n, 0, 0);
}

// Mouse and keys -----------------------------------------------------------

QPoint FlexGrid::cellAt(QPoint gridPos) const
{
    // The answer carries the column in x and the row in y, or -1 in both where there is no cell,
    // such as below the last row or in the corner between the strips.
    const QWidget *vp = viewport();
    const QPoint p = vp->mapFrom(this, gridPos);
    if (vp->rect().contains(p)) {
        const int r = rowAt(p.y()), c = columnAt(p.x());
        if (r < 0 || c < 0)
            return {-1, -1};
        return {c + fixedCols_, r + fixedRows_};
    }
    const QHeaderView *hh = horizontalHeader();
    if (hh->isVisible()) {
        const QPoint hp = hh->viewport()->mapFrom(this, gridPos);
        if (hh->viewport()->rect().contains(hp)) {
            const int c = hh->logicalIndexAt(hp.x());
            // A strip shows just the innermost fixed row, so its height within the strip does not
            // matter.
            return c < 0 ? QPoint(-1, -1) : QPoint(c + fixedCols_, fixedRows_ - 1);
        }
    }
    const QHeaderView *vh = verticalHeader();
    if (vh->isVisible()) {
        const QPoint vp2 = vh->viewport()->mapFrom(this, gridPos);
        if (vh->viewport()->rect().contains(vp2)) {
            const int r = vh->logicalIndexAt(vp2.y());
            return r < 0 ? QPoint(-1, -1) : QPoint(fixedCols_ - 1, r + fixedRows_);
        }
    }
    return {-1, -1};
}

// Gives the widget that draws a cell, with the rectangle in that widget's own coordinates. Fixed
// cells that are not shown give null and an empty rectangle; for an address outside the grid the
// rectangle is left untouched.
QWidget *FlexGrid::cellSurface(int row, int col, QRect *rect) const
{
    if (!inside(row, col))
        return nullptr;
    const bool fr = row < fixedRows_, fc = col < fixedCols_;
    QRect r;
    QWidget *w = nullptr;
    if (!fr && !fc) {
        w = viewport();
        r = visualRect(model()->index(row - fixedRows_, col - fixedCols_));
    } else if (fr && !fc && row == fixedRows_ - 1) {
        const QHeaderView *h = horizontalHeader();
        w = h->viewport();
        const int s = col - fixedCols_;
        r = QRect(h->sectionViewportPosition(s), 0, h->sectionSize(s), h->viewport()->height());
    } else if (fc && !fr && col == fixedCols_ - 1) {
        const QHeaderView *h = verticalHeader();
        w = h->viewport();
        const int s = row - fixedRows_;
        r = QRect(0, h->sectionViewportPosition(s), h->viewport()->width(), h->sectionSize(s));
    }
    if (rect)
        *rect = r;
    return w;
}

// Sets the selection for a press and remembers in dragMode_ what a drag then extends: 1 cells, 2
// whole columns from a heading, 3 whole rows, 0 nothing. Shift extends from the current cell in
// the data area; on headings it makes no difference.
void FlexGrid::pressAt(int row, int col, bool extend)
{
    const int lastRow = Rows() - 1, lastCol = Cols() - 1;
    if (row < fixedRows_ && col < fixedCols_)
        return;             // the corner
    if (row < fixedRows_) { // a heading: the whole column
        if (lastRow >= fixedRows_)
            moveCurrent(fixedRows_, col, lastRow, col);
        dragMode_ = 2;
    } else if (col < fixedCols_) { // a row heading: the whole row
        if (lastCol >= fixedCols_)
            moveCurrent(row, fixedCols_, row, lastCol);
        dragMode_ = 3;
    } else if (extend) {
        moveCurrent(row_, col_, row, col);
        dragMode_ = 1;
    } else {
        if (selectionMode_ == flexSelectionByRow)
            moveCurrent(row, fixedCols_, row, lastCol);
        else if (selectionMode_ == flexSelectionByColumn)
            moveCurrent(fixedRows_, col, lastRow, col);
        else
            moveCurrent(row, col, row, col);
        dragMode_ = 1;
    }
}

bool FlexGrid::handleMouse(QWidget *source, QMouseEvent *e)
{
    // The event may come from any of three widgets, so its position is first turned into the
    // grid's coordinates, which the signals report in twips.
    const QPoint gridPos = source->mapTo(this, e->position().toPoint());
    const QPoint at = cellAt(gridPos);
    const int row = at.y(), col = at.x();
    // Off the cells the last row and column under the pointer are kept.
    if (row >= 0) {
        mouseRow_ = row;
        mouseCol_ = col;
    }
    const int shift = vbShift(e->modifiers());
    const int x = toTwipsX(gridPos.x()), y = toTwipsY(gridPos.y());
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // Only the left button moves the current cell; the right button
        // leaves it, and windows read MouseRow for the row under the pointer.
        if (e->button() == Qt::LeftButton && row >= 0) {
            // Must be set before pressAt, whose move would otherwise raise SelChange at once.
            selChangeHeld_ = true;
            pressAt(row, col, shift & vbShiftMask);
        }
        setFocus(Qt::MouseFocusReason);
        emit MouseDown(vbButton(e->button()), shift, x, y);
        // Reporting the event as handled keeps Qt's own press handling from changing the selection
        // a second time.
        return true;
    }
    case QEvent::MouseMove:
        if (dragMode_ && (e->buttons() & Qt::LeftButton) && row >= 0) {
            // Only the far end moves, and it is kept out of the headings: with one fixed row,
            // dragging up onto row 0 selects up to row 1. In the row and column modes the other
            // direction stays as the press set it, so the full width or height remains selected.
            if (dragMode_ == 1 && selectionMode_ == flexSelectionFree)
                moveCurrent(row_, col_, std::max(row, fixedRows_), std::max(col, fixedCols_));
            else if (dragMode_ == 1 && selectionMode_ == flexSelectionByRow)
                moveCurrent(row_, col_, std::max(row, fixedRows_), colSel_);
            else if (dragMode_ == 2 || (dragMode_ == 1 && selectionMode_ == flexSelectionByColumn))
                moveCurrent(row_, col_, rowSel_, std::max(col, fixedCols_));
            else if (dragMode_ == 3)
                moveCurrent(row_, col_, std::max(row, fixedRows_), colSel_);
        }
        emit MouseMove(vbButtons(e->buttons()), shift, x, y);
        return true;
    case QEvent::MouseButtonRelease: {
        dragMode_ = 0;
        // Read before the flag is cleared on the next line, so the release that ends a double
        // click raises no Click.
        const bool click = e->button() == Qt::LeftButton && !afterDoubleClick_;
        afterDoubleClick_ = false;
        if (e->button() == Qt::LeftButton) {
            selChangeHeld_ = false;
            // The flag is cleared before the signal, so a slot that moves the selection again
            // starts from a clear state. The order at a release is SelChange, MouseUp, Click.
            if (std::exchange(selChangePending_, false))
                emit SelChange();
        }
        emit MouseUp(vbButton(e->button()), shift, x, y);
        if (click)
            emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Down, up, click, double click, up: the second press raises only
        // the double click, and its release no click.
        afterDoubleClick_ = true;
        if (e->button() == Qt::LeftButton)
            emit DblClick();
        return true;
    default:
        return false;
    }
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *e)
{
    const bool ours = watched == viewport() || watched == horizontalHeader()->viewport() ||
                      watched == verticalHeader()->viewport();
    if (ours) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return handleMouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(e));
        default:
            break;
        }
    }
    // Other events, and other watched objects, still go to the table, whose scroll area relies on
    // its own filtering.
    return QTableWidget::eventFilter(watched, e);
}

namespace {

// The character code a key press types; 0 for a key that types none.
int keyAsciiOf(const QKeyEvent *e)
{
    if (e->key() == Qt::Key_Backspace)
        return vbKeyBack;
    const QString text = e->text();
    // The value is the UTF-16 unit, so "é" gives 233. Keys without text, such as the function
    // keys, and texts of several units give 0.
    return text.size() == 1 && text[0].unicode() > 0 ? text[0].unicode() : 0;
}

} // namespace

void FlexGrid::keyPressEvent(QKeyEvent *e)
{
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    // With Shift the keys move the far end of the selection, otherwise the current cell.
    int r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
    // A page is counted in rows of the first row's height: 300 pixels of 20 pixel rows make 15.
    // The inner bound avoids a division by zero when there is no row, the outer one makes a page
    // move at least one row.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    switch (e->key()) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_Home:
        c = fixedCols_;
        break;
    case Qt::Key_End:
        c = Cols() - 1;
        break;
    case Qt::Key_PageUp:
        r -= page;
        break;
    case Qt::Key_PageDown:
        r += page;
        break;
    default:
        if (const int ascii = keyAsciiOf(e))
            emit KeyPress(ascii);
        // QWidget's handler is called past the table's own, which would search for the typed text
        // and move Qt's current cell without row_ and col_ knowing.
        QWidget::keyPressEvent(e);
        return;
    }
    // The upper bound is raised to the lower one for a grid without data rows, as clamp needs its
    // bounds in order. Arrow keys therefore never enter the headings.
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, Rows() - 1));
    c = std::clamp(c, fixedCols_, std::max(fixedCols_, Cols() - 1));
    if (extend)
        moveCurrent(row_, col_, r, c);
    else
        moveCurrent(r, c, r, c);
    // Without data rows or columns the clamped address has no index to scroll to.
    if (r >= fixedRows_ && c >= fixedCols_ && r < Rows() && c < Cols())
        scrollTo(model()->index(r - fixedRows_, c - fixedCols_));
}

} // namespace ui
