// The configuration window's controls in their design state: the tab strip
// over seven frames stacked in one place, the pages' controls laid out in
// grids (so nothing overlaps and no text is cut in any language), the hidden
// state boxes and the three timers.

#include "quillon/instrument/KRPQNConfig.h"

#include "quillon/instrument/InstrumentFields.h"

#include "platform/ui/FolderLists.h"
#include "platform/ui/VbTimer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Creates a control under its design name and tags it with an "Index" property when it belongs to
// a control array. KRPQNConfig::control finds controls by exactly this pair, so name and index
// together must be unique in the window. The default of -1 leaves the tag off.
template <class T> T *named(QWidget *parent, const char *name, int index = -1)
{
    T *w = ui::makeControl<T>(parent, QString::fromLatin1(name));
    if (index >= 0)
        w->setProperty("Index", index);
    return w;
}

QLabel *indexedLabel(QWidget *parent, const char *name, int index, const QString &text)
{
    auto *l = named<QLabel>(parent, name, index);
    l->setText(text);
    return l;
}

// A maxLength of 0 leaves the line edit's own default limit in place.
QLineEdit *box(QWidget *parent, const char *name, int index = -1, int maxLength = 0)
{
    auto *b = named<QLineEdit>(parent, name, index);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

// A text box that is never laid out and serves to hold a piece of state as text.
QLineEdit *hiddenBox(QWidget *parent, const char *name, const QString &text = QString())
{
    QLineEdit *b = box(parent, name);
    b->setText(text);
    b->hide();
    return b;
}

// An index of -1 makes a plain button outside any control array, as for Command1.
QPushButton *indexedButton(QWidget *parent, const char *name, int index, const QString &text)
{
    auto *b = named<QPushButton>(parent, name, index);
    b->setText(text);
    return b;
}

// A group of option buttons with the design captions; one exclusive group.
void options(QWidget *parent, KRPQNConfig::Array<QRadioButton> &array, const char *name,
             std::initializer_list<std::pair<int, const char *>> items)
{
    // Without a group of their own, Qt would treat all option buttons with the same parent as one
    // exclusive set, and choosing in one pair would clear another pair on the page. The parent
    // owns the group.
    auto *group = new QButtonGroup(parent);
    for (const auto &[index, text] : items) {
        array[index] = named<QRadioButton>(parent, name, index);
        array[index]->setText(QString::fromLatin1(text));
        group->addButton(array[index]);
    }
}

// Lays widgets side by side, packed to the left by the stretch at the end. The layout has no
// parent yet, so the caller must add it to another layout, which then takes ownership of it.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        r->addWidget(w);
    r->addStretch(1);
    return r;
}

// A box at least as wide as `text` in its font, with room for its frame.
void fitBoxToText(QLineEdit *box, const QString &text)
{
    // This only sets a minimum; the layout may still make the box wider.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(text) + 16);
}

// A hidden control keeps its place in its layout.
void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy policy = w->sizePolicy();
    // Qt normally gives a hidden widget's space to its neighbours; this flag keeps it reserved.
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

QGroupBox *captionedFrame(QWidget *parent, const char *name, const QString &caption)
{
    auto *f = named<QGroupBox>(parent, name);
    f->setTitle(caption);
    return f;
}

} // namespace

// Finds a control by design name and array index among all descendants, or returns null. A
// negative index matches just untagged controls and any other index just an equal tag:
// control("sys", 101) gives the first box of channel 1, while control("sys") gives nothing because
// each of those boxes is tagged.
QWidget *KRPQNConfig::control(const QString &name, int index) const
{
    for (QWidget *w : findChildren<QWidget *>(name)) {
        const QVariant i = w->property("Index");
        if ((index < 0 && !i.isValid()) || (i.isValid() && i.toInt() == index))
            return w;
    }
    return nullptr;
}

// Events for the control go to the window's eventFilter before the control handles them.
void KRPQNConfig::watch(QWidget *w)
{
    w->installEventFilter(this);
}

// Creates the list for one numbered field and registers it in cmbFields under that number. Placing
// it in a layout is left to the caller. A field may be created once only, since a second call
// would replace the pointer and leave two controls with the same name and index.
QComboBox *KRPQNConfig::listField(QWidget *parent, int field)
{
    auto *c = named<QComboBox>(parent, "cmbFields", field);
    c->setEditable(true); // a value the list does not hold can still be shown
    // Otherwise pressing Enter would add the typed text to the list as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Keeps a usable width while the list is still empty.
    c->setMinimumContentsLength(4);
    cmbFields[field] = c;
    watch(c);
    // The signal also comes when code changes the selection, so filling_ has to be set during such
    // changes to keep them from counting as the user's choice. Typing that leaves the index as it
    // was does not arrive here.
    connect(c, &QComboBox::currentIndexChanged, this, [this, field] {
        if (!filling_)
            cmbFields_Click(field);
    });
    return c;
}

// Creates the step buttons of one field and stores them under its number; the caller lays out sub1
// and add1 afterwards. One mouse click on a visible button sends pressed, released and clicked in
// that order, so the handlers run as MouseDown, MouseUp, Click.
void KRPQNConfig::stepPair(QWidget *parent, int field)
{
    sub1[field] = indexedButton(parent, "sub1", field, QStringLiteral("<"));
    add1[field] = indexedButton(parent, "add1", field, QStringLiteral(">"));
    // The steps by ten and, for the start day and year, the larger steps are
    // hidden in the design.
    sub10[field] = indexedButton(parent, "sub10", field, QStringLiteral("<<"));
    add10[field] = indexedButton(parent, "add10", field, QStringLiteral(">>"));
    for (auto *b : {sub10[field].data(), add10[field].data()})
        b->hide();
    // Sized for two characters although the caption has one, so both buttons come out equally
    // narrow.
    for (auto *b : {sub1[field].data(), add1[field].data()})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance("<>") + 16);
    connect(sub1[field], &QPushButton::pressed, this, [this, field] { sub1_MouseDown(field); });
    connect(add1[field], &QPushButton::pressed, this, [this, field] { add1_MouseDown(field); });
    // Both directions share one release handler, which needs no field number.
    for (auto *b : {sub1[field].data(), add1[field].data()})
        connect(b, &QPushButton::released, this, [this] { StepButton_MouseUp(); });
    connect(sub1[field], &QPushButton::clicked, this, [this, field] { sub1_Click(field); });
    connect(add1[field], &QPushButton::clicked, this, [this, field] { add1_Click(field); });
}

// Creates the three parts of one level: the value box, a small scroll bar for stepping and a label
// beside it. Slot 1 is the trigger, slots 2 and 3 are the alarms. The seismic flag picks which
// trio of arrays gets them, so the same slot exists once for seismic and once for air.
void KRPQNConfig::levelBox(QWidget *parent, bool seismic, int slot)
{
    QLineEdit *b = box(parent, seismic ? "txtEST" : "txtEAT", slot);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00.00000")) + 16);
    auto *spin = named<QScrollBar>(parent, seismic ? "VScroll1" : "VScroll2", slot);
    spin->setOrientation(Qt::Vertical);
    // With just -1, 0 and 1 available and a start at 0, one arrow step tells the handler the
    // direction: up gives -1, down gives 1. At either end a further step the same way sends no
    // signal, so the value has to return to 0 between steps.
    spin->setRange(-1, 1);
    spin->setValue(0);
    spin->setFixedHeight(b->sizeHint().height());
    QLabel *step = indexedLabel(parent, seismic ? "lblEST" : "lblEAT", slot, QString());
    // Reserves the width of a full step text, so the row does not shift when the label is filled.
    step->setMinimumWidth(step->fontMetrics().horizontalAdvance(QStringLiteral(".000000")));
    (seismic ? txtEST : txtEAT)[slot] = b;
    (seismic ? VScroll1 : VScroll2)[slot] = spin;
    (seismic ? lblEST : lblEAT)[slot] = step;
    watch(b);
    connect(spin, &QScrollBar::valueChanged, this,
            [this, seismic, slot] { seismic ? VScroll1_Change(slot) : VScroll2_Change(slot); });
}

// Creates everything in its design state. The order matters: the tab strip and frames first, then
// the pages inside the frames, then the lists' contents, and the tab strip's signal near the end.
// Set_Config_Captions relies on all of it, because it writes to these controls without checking
// that they exist.
void KRPQNConfig::buildControls()
{
    // Just the prefix; Set_Config_Captions appends the translated rest.
    setCaption(QStringLiteral("Quillon - "));
    auto *outer = new QVBoxLayout(this);
    TabStrip1 = named<QTabBar>(this, "TabStrip1");
    // The tabs start without text. Their data holds the page number, 0 to 6, which is also the
    // index in MainFrame.
    for (int i = 0; i < 7; ++i)
        TabStrip1->setTabData(TabStrip1->addTab(QString()), i);
    // The tab strip is hidden until a read ends and while an erase runs; it
    // keeps its place meanwhile, so the window never grows when it shows.
    // The erase's warning stands in that place while the strip is hidden.
    keepPlaceWhenHidden(TabStrip1);
    // Shares the grid cell of the tab strip, so the two must not be visible at the same time.
    EraseEventsSizeWarning = box(this, "EraseEventsSizeWarning");
    EraseEventsSizeWarning->setReadOnly(true);
    EraseEventsSizeWarning->hide();
    auto *head = new QGridLayout;
    head->addWidget(TabStrip1, 0, 0);
    head->addWidget(EraseEventsSizeWarning, 0, 0);
    outer->addLayout(head);

    auto *pages = new QGridLayout;
    // The pages take all spare height; the head and foot rows keep their own.
    outer->addLayout(pages, 1);
    for (int i = 0; i < 7; ++i) {
        MainFrame[i] = named<QGroupBox>(this, "MainFrame", i);
        pages->addWidget(MainFrame[i], 0,
                         0); // every page in the same place, of the largest one's size
        keepPlaceWhenHidden(MainFrame[i]);
        watch(MainFrame[i]);
    }
    // Each builder fills one frame and enters its controls in the member arrays. Some arrays are
    // shared between pages, such as Label4 by the status, timer and printer pages, so a new index
    // must be free across all pages and not just on its own.
    buildStatusPage(MainFrame[0]);
    buildParametersPage(MainFrame[1]);
    buildAlarmPage(MainFrame[2]);
    buildTimerPage(MainFrame[3]);
    buildPrinterPage(MainFrame[4]);
    buildModemPage(MainFrame[5]);
    buildProfilesPage(MainFrame[6]);

    // par[2] is the caption and par[1] the clock beside it. Both are read-only boxes and are
    // watched like the input fields.
    par[2] = box(this, "par", 2);
    par[2]->setText(QStringLiteral("PC System Time:"));
    par[1] = box(this, "par", 1);
    for (auto *p : {par[1].data(), par[2].data()}) {
        p->setReadOnly(true);
        watch(p);
    }
    // A sample of the longest clock text fixes the width, so the foot row does not move as the
    // time changes.
    fitBoxToText(par[1], QStringLiteral("12/31/2099 @ 12:59:59 PM"));
    // The clock's caption takes the width of its text in the language in use.
    fitBoxToText(par[2], par[2]->text());
    // The raw pointer captured here cannot outlive its box, because the same box is the
    // connection's context and the connection ends with it.
    connect(par[2], &QLineEdit::textChanged, par[2],
            [box = par[2].data()](const QString &text) { fitBoxToText(box, text); });
    text5 = box(this, "text5");
    text5->setReadOnly(true);
    Command1 =
        indexedButton(this, "Command1", -1, QStringLiteral("Write Configuration to Tremlog"));
    Command4 = named<QPushButton>(this, "Command4");
    Command4->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command4->setToolTip(QStringLiteral("Downloadable Events"));
    Picture1 = named<QPushButton>(this, "Picture1");
    Picture1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    Picture1->setFlat(true);
    auto *foot = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{par[2], par[1], text5})
        foot->addWidget(w);
    foot->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{Command1, Command4, Picture1})
        foot->addWidget(w);
    outer->addLayout(foot);
    for (QWidget *w : std::initializer_list<QWidget *>{this, TabStrip1, text5, Command1})
        watch(w);
    // A pointer move over these hides the attention notice.
    for (QWidget *w :
         std::initializer_list<QWidget *>{this, TabStrip1, text5, Command1, par[1], par[2]})
        w->setMouseTracking(true);
    // Mouse tracking is not inherited from the window. Without it a frame would report pointer
    // moves just while a button is held down, and the notice would stay up over the pages.
    for (auto &f : MainFrame)
        f->setMouseTracking(true);

    // In no layout, so it floats over the other controls and its position has to be set by code.
    txtDing = box(this, "txtDing");
    txtDing->setText(QStringLiteral("Attention!"));
    txtDing->setAlignment(Qt::AlignCenter);
    txtDing->setReadOnly(true);
    txtDing->setStyleSheet(QStringLiteral("background-color: red;"));
    txtDing->hide();
    watch(txtDing);

    // State is kept as text in hidden boxes. For txtChanges, writing a different text is what
    // calls txtChanges_Change through the connection below; writing the same text again sends no
    // signal.
    txtChanges = hiddenBox(this, "txtChanges");
    txtChangeDT = hiddenBox(this, "txtChangeDT", QStringLiteral("No"));
    FormDex = hiddenBox(this, "FormDex", QStringLiteral("No"));
    ButtCounter = hiddenBox(this, "ButtCounter");
    GraphDateSet = hiddenBox(this, "GraphDateSet");
    GraphTimeSet = hiddenBox(this, "GraphTimeSet");
    connect(txtChanges, &QLineEdit::textChanged, this, [this] { txtChanges_Change(); });

    // Both timers start disabled, so nothing ticks while the window is being built. The interval
    // of ButtTimer is not set here.
    TimerTime = new ui::VbTimer(this, QStringLiteral("TimerTime"));
    TimerTime->setEnabled(false);
    TimerTime->setInterval(15000);
    TimerTime->Timer = [this] { TimerTime_Timer(); };
    ButtTimer = new ui::VbTimer(this, QStringLiteral("ButtTimer"));
    ButtTimer->setEnabled(false);
    ButtTimer->Timer = [this] { ButtTimer_Timer(); };

    // Needs the list fields, so it has to follow the page builders.
    appendLists(instrument::cfg::fixedLists());
    // Connected this late on purpose of order: a tab bar sends currentChanged when its first tab
    // is added, and TabStrip1_Click would then run before the pages exist.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // The picture button is a second way to the same command as Command4.
    connect(Picture1, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

// Page 1: the instrument's state on the left, in columns 0 to 3, and the channel table on the
// right, in columns 4 to 9.
void KRPQNConfig::buildStatusPage(QGroupBox *page)
{
    auto *g = new QGridLayout(page);
    // Registers the label in sys1 and returns it too, so a caption can be created in the same call
    // that places it. The other pages have similar helpers for their own label arrays.
    const auto caption = [&](int i, const char *text) {
        return sys1[i] = indexedLabel(page, "sys1", i, QString::fromLatin1(text));
    };
    // The user cannot type here, so textChanged comes from code that fills the boxes, and
    // sys_Change(i) reacts to each new text. The channel boxes further down, numbered from 101,
    // share the array but have no such connection.
    for (int i = 0; i <= 7; ++i) {
        sys[i] = box(page, "sys", i);
        sys[i]->setReadOnly(true);
        connect(sys[i], &QLineEdit::textChanged, this, [this, i] { sys_Change(i); });
    }
    sys[1]->hide();
    sys[6]->hide();
    cmdCM = indexedButton(page, "cmdCM", -1, QStringLiteral("Change"));
    cmdSS = indexedButton(page, "cmdSS", -1, QStringLiteral("Start/Halt"));
    Command3 = indexedButton(page, "Command3", -1, QStringLiteral("Erase all Events"));
    Command2 = indexedButton(page, "Command2", -1, QStringLiteral("Restart Graph"));
    connect(cmdCM, &QPushButton::clicked, this, [this] { cmdCM_Click(); });
    connect(cmdSS, &QPushButton::clicked, this, [this] { cmdSS_Click(); });
    g->addWidget(caption(0, "Graph Mode:"), 0, 0);
    g->addWidget(sys[0], 0, 1);
    g->addWidget(cmdCM, 0, 2);
    g->addWidget(caption(1, "Status:"), 1, 0);
    g->addWidget(sys[2], 1, 1);
    g->addWidget(cmdSS, 1, 2);
    g->addWidget(caption(2, "Seismic Sensor Type:"), 2, 0);
    g->addWidget(sys[3], 2, 1);
    g->addWidget(caption(3, "Air Sensor Type:"), 3, 0);
    g->addWidget(sys[4], 3, 1, 1, 2);
    g->addWidget(caption(4, "Number of Channels:"), 4, 0);
    g->addWidget(sys[5], 4, 1);
    // Hidden parts keep a place in the grid, so showing one never lands it on another.
    g->addLayout(row({sys[6], sys[1]}), 10, 0, 1, 4);
    g->addWidget(caption(6, "Bit Accuracy:"), 5, 0);
    cmbBits = named<QComboBox>(page, "cmbBits");
    cmbBits->addItems({"10", "12", "14", "16"});
    // Adding items to an empty list selects the first one; -1 takes that back, so no accuracy is
    // shown before one is known.
    cmbBits->setCurrentIndex(-1);
    // Unlike currentIndexChanged, activated is sent just for the user's own choice, so setting the
    // list from code needs no guard here.
    connect(cmbBits, &QComboBox::activated, this, [this] { cmbBits_Click(); });
    g->addLayout(row({sys[7], cmbBits}), 5, 1, 1, 2);
    g->addWidget(caption(16, "Pre-Trigger:"), 6, 0);
    // Has to come before the loop below, which reads both buttons from the array. Button 0 is
    // hidden but stays in the group.
    options(page, optawayt, "optawayt", {{0, "Linear"}, {1, "aWeighting"}});
    optawayt[0]->hide();
    // A VX400's read enables the air scale; a VX300 has none.
    for (QWidget *w :
         std::initializer_list<QWidget *>{caption(5, "Air Scale:"), optawayt[0], optawayt[1]})
        w->setEnabled(false);
    // The pre-trigger list, field 25, shares its row with the air scale; sys1[5] was created in
    // the loop above.
    g->addLayout(row({listField(page, 25), sys1[5], optawayt[0], optawayt[1]}), 6, 1, 1, 3);

    Label4[1] = indexedLabel(page, "Label4", 1, QStringLiteral("Date/Time:"));
    GraphTime = box(page, "GraphTime");
    GraphTime->setReadOnly(true);
    // Wide enough for the widest day of a week of September in the user's language.
    int widest = 0;
    // Seven days in a row cover each weekday name once, and all of these dates have two digits.
    for (int day = 24; day <= 30; ++day)
        widest = std::max(widest,
                          GraphTime->fontMetrics().horizontalAdvance(
                              instrument::cfg::shownClockText(QDate(2099, 9, day), QTime(0, 0))));
    GraphTime->setMinimumWidth(widest + 16);
    g->addWidget(Label4[1], 7, 0);
    g->addWidget(GraphTime, 7, 1, 1, 3);
    Label5[2] = indexedLabel(page, "Label5", 2, QStringLiteral("/"));
    g->addWidget(caption(15, "Set:"), 8, 0);
    // The lists do not stand in numeric order: field 41 comes before 40, and the slash separates
    // 42 from 51.
    g->addLayout(row({listField(page, 41), listField(page, 40), listField(page, 42), Label5[2],
                      listField(page, 51), listField(page, 52)}),
                 8, 1, 1, 3);

    // The channel table: rows 1-4 transducer group A, 5-8 group B.
    for (int group = 0; group < 2; ++group) {
        // Each group takes three columns: group 0 uses 4 to 6, group 1 uses 7 to 9. Column 10
        // stays empty and takes up the spare width.
        const int col = 4 + group * 3;
        g->addWidget(caption(7 + group, group ? "Transducer Group B" : "Transducer Group A"), 0,
                     col, 1, 3);
        g->addWidget(caption(group ? 13 : 10, "Channel #:"), 1, col);
        g->addWidget(caption(group ? 14 : 9, "Type:"), 1, col + 1);
        g->addWidget(caption(group ? 12 : 11, "Options:"), 1, col + 2);
        for (int r = 1; r <= 4; ++r) {
            // Channels run from 1 to 8 and a box number is channel * 100 + column. For group 1,
            // row 3 the channel is 7, so the boxes are 701 to 703 in grid row 4, columns 7 to 9.
            const int channel = group * 4 + r;
            for (int c = 1; c <= 3; ++c) {
                QLineEdit *b = box(page, "sys", channel * 100 + c);
                b->setReadOnly(true);
                b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Geophone")) +
                                   16);
                // Equal minimum and maximum fix the width, so the columns of the table line up
                // whatever the boxes hold.
                b->setMaximumWidth(b->minimumWidth());
                sys[channel * 100 + c] = b;
                g->addWidget(b, 1 + r, col + c - 1);
            }
        }
    }
    g->addLayout(row({Command3, Command2}), 9, 0, 1, 4);
    g->setColumnStretch(10, 1);
    g->setRowStretch(11, 1);
}

// Page 2: waveform settings in columns 0 and 1, bar graph and switch settings in columns 2 and 3,
// and the text fields below across the width.
void KRPQNConfig::buildParametersPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Waveform or BarGraph"));
    auto *g = new QGridLayout(page);
    const auto caption = [&](int i, const char *text) {
        return Label2[i] = indexedLabel(page, "Label2", i, QString::fromLatin1(text));
    };
    // Just slot 1 belongs here; buildAlarmPage creates slots 2 and 3.
    for (int slot = 1; slot <= 1; ++slot) {
        levelBox(page, true, slot);
        levelBox(page, false, slot);
    }
    // One group; neither is chosen when the window opens.
    optdBL = named<QRadioButton>(page, "optdBL");
    optmb = named<QRadioButton>(page, "optmb");
    // The two unit buttons have separate names, so options() cannot build them; they still need a
    // common group to exclude each other.
    auto *unit = new QButtonGroup(page);
    for (QRadioButton *o : {optdBL.data(), optmb.data()})
        unit->addButton(o);
    // A change of unit makes both buttons send toggled, one going off and one going on. Acting on
    // the one going on runs a single handler for each change, also when code sets the choice.
    connect(optdBL, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optdBL_Click();
    });
    connect(optmb, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optmb_Click();
    });
    WPDField = box(page, "WPDField");
    DistField = box(page, "DistField");
    for (QLineEdit *b : {WPDField.data(), DistField.data()}) {
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("999999")) + 16);
        watch(b);
    }

    g->addWidget(caption(0, "Waveform Specific:"), 0, 0, 1, 2);
    g->addWidget(caption(11, "Seismic Trigger:"), 1, 0);
    // Reads what levelBox stored for slot 1 above, so that call must come first.
    g->addLayout(row({txtEST[1], VScroll1[1], lblEST[1]}), 1, 1);
    g->addWidget(caption(10, "Air Trigger (dBL):"), 2, 0);
    g->addLayout(row({txtEAT[1], VScroll2[1], lblEAT[1], optdBL, caption(3, "dBL"), optmb,
                      caption(4, "mb")}),
                 2, 1);
    // The unit choice shows with firmware that has it (the main record's decoding).
    for (QWidget *w : std::initializer_list<QWidget *>{optdBL, Label2[3], optmb, Label2[4]})
        w->hide();
    // The triggers as firmware below 1.52 takes them: hidden, kept in step
    // with the trigger boxes.
    auto *oldTriggers = row({listField(page, instrument::cfg::field::OldSeismicTrigger),
                             listField(page, instrument::cfg::field::OldAirTrigger)});
    for (int f : {instrument::cfg::field::OldSeismicTrigger, instrument::cfg::field::OldAirTrigger})
        cmbFields[f]->hide();
    // The hidden lists get a row of their own, so they cannot land on another control if they are
    // shown.
    g->addLayout(oldTriggers, 12, 0);
    // Copies each change of the trigger box, whether typed or set by code. setEditText works here
    // because listField makes its lists editable, and the value need not be in the list.
    connect(txtEST[1], &QLineEdit::textChanged, this, [this](const QString &t) {
        cmbFields[instrument::cfg::field::OldSeismicTrigger]->setEditText(t);
    });
    connect(txtEAT[1], &QLineEdit::textChanged, this, [this](const QString &t) {
        cmbFields[instrument::cfg::field::OldAirTrigger]->setEditText(t);
    });
    g->addWidget(caption(9, "Record Duration:"), 3, 0);
    // The comma expression runs stepPair before sub1[2] is read, and a braced list is evaluated
    // from left to right, so add1[2] exists by then as well. Moving the call further right would
    // put empty pointers into the row.
    g->addLayout(row({listField(page, 2), (stepPair(page, 2), sub1[2]), add1[2]}), 3, 1);
    g->addWidget(caption(7, "Wgt. Per Delay"), 4, 0);
    // The number 25 here belongs to the step buttons of WPDField. It is unrelated to
    // cmbFields[25], the pre-trigger list on the status page. DistField below uses 27 in the same
    // way.
    g->addLayout(row({WPDField, (stepPair(page, 25), sub1[25]), add1[25]}), 4, 1);

    g->addWidget(caption(1, "BarGraph Specific:"), 0, 2, 1, 2);
    g->addWidget(caption(6, "Bar Interval (sec):"), 1, 2);
    g->addLayout(row({listField(page, 3), (stepPair(page, 3), sub1[3]), add1[3]}), 1, 3);
    g->addWidget(caption(5, "Summary Interval:"), 2, 2);
    g->addLayout(row({listField(page, 4), (stepPair(page, 4), sub1[4]), add1[4]}), 2, 3);
    g->addWidget(caption(2, "Bar Scale %"), 3, 2);
    g->addLayout(row({listField(page, 35), (stepPair(page, 35), sub1[35]), add1[35]}), 3, 3);

    g->addWidget(caption(16, "Sample Rate (/sec.):"), 5, 0);
    g->addLayout(row({listField(page, 26), (stepPair(page, 26), sub1[26]), add1[26]}), 5, 1);
    g->addWidget(caption(17, "Distance to Source"), 6, 0);
    g->addLayout(row({DistField, (stepPair(page, 27), sub1[27]), add1[27]}), 6, 1);
    options(page, optSAMP, "optSAMP", {{0, "High"}, {1, "Low"}});
    g->addWidget(caption(8, "Seismic Sensitivity:"), 4, 2);
    g->addLayout(row({optSAMP[0], optSAMP[1]}), 4, 3);
    // Each call makes its own group, so these three pairs on one page are chosen independently.
    options(page, optExtTrig, "optExtTrig", {{0, "On"}, {1, "Off"}});
    options(page, optRS232, "optRS232", {{0, "On"}, {1, "Off"}});
    options(page, optDRIFT, "optDRIFT", {{0, "On Temp Drift"}, {1, "No"}});
    g->addWidget(caption(20, "External Trigger:"), 5, 2);
    g->addLayout(row({optExtTrig[0], optExtTrig[1]}), 5, 3);
    g->addWidget(caption(19, "RS232 Power:"), 6, 2);
    g->addLayout(row({optRS232[0], optRS232[1]}), 6, 3);
    g->addWidget(caption(18, "Recalibrate:"), 7, 2);
    g->addLayout(row({optDRIFT[0], optDRIFT[1]}), 7, 3);
    // Has to follow all four options() calls, since it walks the buttons already in the arrays.
    for (auto *array : {&optSAMP, &optExtTrig, &optRS232, &optDRIFT})
        for (auto &[i, o] : *array)
            watch(o);

    // These three fields accept at most 30 characters each.
    Text4 = box(page, "Text4", -1, 30);
    Text3 = box(page, "Text3", -1, 30);
    Text2 = box(page, "Text2", -1, 30);
    Text1 = named<QTextEdit>(page, "Text1");
    // Pasted text loses its formatting, so the notes stay plain text.
    Text1->setAcceptRichText(false);
    // Room for two lines of text plus the margins; longer notes scroll.
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 2 + 12);
    // A QTextEdit has no maximum length setting like the line edits above, so each change is
    // handed to Text1_Change.
    connect(Text1, &QTextEdit::textChanged, this, [this] { Text1_Change(); });
    g->addWidget(caption(12, "Company Name:"), 8, 0);
    g->addWidget(Text4, 8, 1, 1, 3);
    g->addWidget(caption(13, "Location:"), 9, 0);
    g->addWidget(Text3, 9, 1, 1, 3);
    g->addWidget(caption(14, "Operator:"), 10, 0);
    g->addWidget(Text2, 10, 1, 1, 3);
    g->addWidget(caption(15, "Notes:"), 11, 0);
    g->addWidget(Text1, 11, 1, 1, 3);
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text2, Text3, Text4})
        watch(w);
    g->setColumnStretch(4, 1);
    // Row 13 lies below the hidden row 12 and takes up the spare height, which keeps the controls
    // at the top.
    g->setRowStretch(13, 1);
}

// Page 3: two alarms side by side, built by one loop from numbers that depend on the slot.
void KRPQNConfig::buildAlarmPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Configured Alarms"));
    auto *g = new QGridLayout(page);
    const auto caption = [&](int i, const char *text) {
        return Label3[i] = indexedLabel(page, "Label3", i, QString::fromLatin1(text));
    };
    // Slot 2 is the first alarm (labels 8-13), slot 3 the second (labels 2-7).
    for (int slot = 2; slot <= 3; ++slot) {
        // For slot 3 this gives grid columns 2 and 3, label base 2, mode field 6 and time field
        // 16. The labels are then 7 for the mode, 6 for seismic, 4 for air and 2 for the time;
        // slot 2 has 13, 12, 10 and 8.
        const int col = (slot - 2) * 2;
        const int base = slot == 2 ? 8 : 2;
        const int modeField = slot == 2 ? 5 : 6, timeField = slot == 2 ? 15 : 16;
        // These three calls fill the arrays that the rows below read, so they have to stay ahead
        // of them.
        levelBox(page, true, slot);
        levelBox(page, false, slot);
        stepPair(page, timeField);
        g->addWidget(caption(slot == 2 ? 0 : 1, slot == 2 ? "First Alarm:" : "Second Alarm:"), 0,
                     col, 1, 2);
        g->addWidget(caption(base + 5, "Mode:"), 1, col);
        g->addLayout(row({listField(page, modeField)}), 1, col + 1);
        g->addWidget(caption(base + 4, "Seismic Level:"), 2, col);
        g->addLayout(row({txtEST[slot], VScroll1[slot], lblEST[slot]}), 2, col + 1);
        g->addWidget(caption(base + 2, "Air Level (dBL):"), 3, col);
        g->addLayout(row({txtEAT[slot], VScroll2[slot], lblEAT[slot]}), 3, col + 1);
        g->addWidget(caption(base, "Time (sec):"), 4, col);
        g->addLayout(row({listField(page, timeField), sub1[timeField], add1[timeField]}), 4,
                     col + 1);
        // Hidden: fields 7, 8 (11, 12) and the minimum levels 9, 13 (10, 14) with their labels.
        const int first = slot == 2 ? 0 : 1;
        // The second alarm, with first at 1, gets fields 11 and 12, label 15 with field 10, and
        // label 17 with field 14. The labels have to exist although they are hidden, because
        // Set_Config_Captions writes to all of them.
        QWidget *hidden[] = {listField(page, 7 + 4 * first),      listField(page, 8 + 4 * first),
                             caption(14 + first, "Seismic Min:"), listField(page, 9 + first),
                             caption(16 + first, "Air Min:"),     listField(page, 13 + first)};
        for (QWidget *w : hidden)
            w->hide();
        g->addLayout(row({hidden[0], hidden[1], hidden[2], hidden[3], hidden[4], hidden[5]}), 5,
                     col, 1, 2);
    }
    g->setColumnStretch(4, 1);
    g->setRowStretch(6, 1);
}

// Page 4. Its labels go into Label4, where index 1 is taken by the status page and index 7 by the
// printer page.
void KRPQNConfig::buildTimerPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Automated Functions"));
    auto *g = new QGridLayout(page);
    const auto caption = [&](int i, const char *text) {
        return Label4[i] = indexedLabel(page, "Label4", i, QString::fromLatin1(text));
    };
    g->addWidget(caption(0, "Automatic Monitoring (min):"), 0, 0);
    g->addLayout(row({listField(page, 17)}), 0, 1);
    g->addWidget(caption(8, "Automatic Calibration (hr):"), 1, 0);
    g->addLayout(row({listField(page, 18)}), 1, 1);
    options(page, Option2, "Option2", {{0, "Enabled"}, {1, "Disabled"}});
    for (auto &[i, o] : Option2) {
        watch(o);
        // Runs Option2_Click once for each change, for the button that is switched on. It also
        // fires when code checks a button.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Option2_Click();
        });
    }
    g->addWidget(caption(6, "Timer Mode:"), 2, 0);
    g->addLayout(row({Option2[0], Option2[1]}), 2, 1);
    g->addWidget(caption(5, "Timer Frequency:"), 3, 0);
    g->addLayout(row({listField(page, 19)}), 3, 1);
    // Index 2 of this array is the slash on the status page.
    Label5[0] = indexedLabel(page, "Label5", 0, QStringLiteral("@"));
    Label5[1] = indexedLabel(page, "Label5", 1, QStringLiteral("@"));
    g->addWidget(caption(3, "Timer Start:"), 4, 0);
    // Three lists, the "@" and two more lists form the start; the stop below has the same shape
    // with its own field numbers.
    g->addLayout(row({listField(page, 20), listField(page, 21), listField(page, 22), Label5[0],
                      listField(page, 31), listField(page, 32)}),
                 4, 1);
    g->addWidget(caption(2, "Timer Stop:"), 5, 0);
    g->addLayout(row({listField(page, 28), listField(page, 29), listField(page, 30), Label5[1],
                      listField(page, 33), listField(page, 34)}),
                 5, 1);
    // Its design name is "auto", which control() needs for the lookup; the member is called
    // autoBox because auto is a C++ keyword.
    autoBox[3] = box(page, "auto", 3);
    autoBox[3]->setReadOnly(true);
    // The larger steps of the start day and year; hidden in the design.
    for (int f : {instrument::cfg::field::StartDay, instrument::cfg::field::StartYear}) {
        // The row below reads these buttons as subhr[21] and subhr[22], so the two field constants
        // have to be 21 and 22.
        subhr[f] = indexedButton(page, "subhr", f, QStringLiteral("<<<"));
        addhr[f] = indexedButton(page, "addhr", f, QStringLiteral(">>>"));
    }
    QWidget *hidden[] = {
        caption(4, "Timer active for:"), autoBox[3], subhr[21], addhr[21], subhr[22], addhr[22]};
    for (QWidget *w : hidden)
        w->hide();
    g->addLayout(row({hidden[0], hidden[1], hidden[2], hidden[3], hidden[4], hidden[5]}), 6, 0, 1,
                 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(7, 1);
}

// Page 5: general printer choices on top, then one frame for waveform and one for bar graph
// printouts.
void KRPQNConfig::buildPrinterPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Printer Settings"));
    auto *g = new QGridLayout(page);
    // Takes the parent as well, because the labels of this page sit in three different containers
    // but share the array Label1.
    const auto caption = [&](QWidget *parent, int i, const char *text) {
        return Label1[i] = indexedLabel(parent, "Label1", i, QString::fromLatin1(text));
    };
    Label4[7] = indexedLabel(page, "Label4", 7, QStringLiteral("Printer:"));
    options(page, Option1, "Option1", {{0, "On:"}, {1, "Off:"}});
    g->addWidget(Label4[7], 0, 0);
    g->addLayout(row({Option1[0], Option1[1]}), 0, 1);
    g->addWidget(caption(page, 0, "Printed Language:"), 1, 0);
    g->addLayout(row({listField(page, 23)}), 1, 1);
    options(page, Option3, "Option3", {{0, "Imperial"}, {1, "Metric"}});
    g->addWidget(caption(page, 3, "Units:"), 2, 0);
    g->addLayout(row({Option3[0], Option3[1]}), 2, 1);

    Frame5 = captionedFrame(page, "Frame5", QStringLiteral("Waveform"));
    auto *wave = new QGridLayout(Frame5);
    options(Frame5, Option4, "Option4", {{0, "Yes"}, {1, "No"}});
    // Just the first two options of the array; the remaining three are created in the bar graph
    // frame below.
    options(Frame5, Option5, "Option5", {{0, "Yes"}, {1, "No"}});
    wave->addWidget(caption(Frame5, 2, "Print Frequency Plot?"), 0, 0);
    wave->addLayout(row({Option4[0], Option4[1]}), 0, 1);
    wave->addWidget(caption(Frame5, 1, "Frequency Plot Standard:"), 1, 0);
    wave->addLayout(row({listField(Frame5, 24)}), 1, 1);
    wave->addWidget(caption(Frame5, 4, "Vector Sum?"), 2, 0);
    wave->addLayout(row({Option5[0], Option5[1]}), 2, 1);
    g->addWidget(Frame5, 3, 0, 1, 2);

    Frame4 = captionedFrame(page, "Frame4", QStringLiteral("BarGraph"));
    auto *bar = new QGridLayout(Frame4);
    // Options 2 to 4 exclude each other in a group of their own, so choosing a channel here leaves
    // the Yes/No pair at 0 and 1 untouched.
    auto *channels = new QButtonGroup(Frame4);
    for (const auto &[index, text] : {std::pair{2, "Both"}, {3, "Seismic"}, {4, "Air"}}) {
        Option5[index] = named<QRadioButton>(Frame4, "Option5", index);
        Option5[index]->setText(QString::fromLatin1(text));
        channels->addButton(Option5[index]);
    }
    bar->addWidget(caption(Frame4, 5, "Channels?:"), 0, 0);
    bar->addLayout(row({Option5[2], Option5[3], Option5[4]}), 0, 1);
    g->addWidget(Frame4, 4, 0, 1, 2);
    // Comes last so that Option5 is complete with all five buttons.
    for (auto *array : {&Option1, &Option3, &Option4, &Option5})
        for (auto &[i, o] : *array)
            watch(o);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
}

// Page 6: modem access and command strings, retries and flash wrapping side by side, and the
// memory figures at the bottom.
void KRPQNConfig::buildModemPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Modem/Memory Configuration"));
    auto *g = new QGridLayout(page);
    const auto caption = [&](QWidget *parent, int i, const char *text) {
        return Label7[i] = indexedLabel(parent, "Label7", i, QString::fromLatin1(text));
    };
    options(page, ModemOnOff, "ModemOnOff", {{0, "Enabled"}, {1, "Disabled"}});
    Label6 = indexedLabel(page, "Label6", -1, QStringLiteral("Unlock code:"));
    // Takes at most four characters. The echo mode hides them on screen only; text() still returns
    // what was typed.
    ModemUnlock = box(page, "ModemUnlock", -1, 4);
    ModemUnlock->setEchoMode(QLineEdit::Password);
    ModemUnlock->setMaximumWidth(
        ModemUnlock->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    watch(ModemUnlock);
    g->addLayout(row({ModemOnOff[0], ModemOnOff[1], Label6, ModemUnlock}), 0, 0, 1, 2);

    Frame8 = captionedFrame(page, "Frame8", QStringLiteral("Modem Initialization"));
    auto *init = new QGridLayout(Frame8);
    // Both tables follow the same order as the rows and the Text7 indexes: 0 takes up to 63
    // characters, 1 up to 31, 2 up to 15.
    const int lengths[] = {63, 31, 15};
    const char *names[] = {"Modem Init:", "Modem Dial:", "Modem Reset:"};
    for (int i = 0; i < 3; ++i) {
        Text7[i] = box(Frame8, "Text7", i, lengths[i]);
        // A third of the limit plus four, in widths of the letter M and with whole-number
        // division: 63 gives 25, 31 gives 14, 15 gives 9.
        Text7[i]->setMinimumWidth(Text7[i]->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                                  (lengths[i] / 3 + 4));
        watch(Text7[i]);
        init->addWidget(caption(Frame8, i, names[i]), i, 0);
        init->addWidget(Text7[i], i, 1);
    }
    g->addWidget(Frame8, 1, 0, 1, 2);

    Frame9 = captionedFrame(page, "Frame9", QStringLiteral("Retries"));
    auto *retries = new QHBoxLayout(Frame9);
    // Called just to create the labels; the loop below places them, each after its list.
    caption(Frame9, 3, "Attempts");
    caption(Frame9, 4, "(Min)");
    for (QWidget *w : std::initializer_list<QWidget *>{listField(Frame9, 53), Label7[3],
                                                       listField(Frame9, 54), Label7[4]})
        retries->addWidget(w);
    retries->addStretch(1);
    g->addWidget(Frame9, 2, 0);

    Frame11 = captionedFrame(page, "Frame11", QStringLiteral("Flash Wrapping?"));
    // The buttons must exist before the next statement reads them. The layout made there needs no
    // variable, because constructing it with the frame installs it and gives the frame ownership.
    options(Frame11, FlashOnOff, "FlashOnOff", {{0, "Yes"}, {1, "No"}});
    (new QHBoxLayout(Frame11))->addLayout(row({FlashOnOff[0], FlashOnOff[1]}));
    g->addWidget(Frame11, 2, 1);

    Frame10 = captionedFrame(page, "Frame10",
                             QStringLiteral("Remaining FLASH, based on current settings:"));
    auto *flash = new QGridLayout(Frame10);
    flash->addWidget(caption(Frame10, 17, "Flash Memory"), 0, 0, 1, 2);
    const std::pair<int, const char *> figures[] = {{5, "Bytes Used:"},
                                                    {6, "Bytes Free:"},
                                                    {7, "Wave Events Left:"},
                                                    {8, "Bar Hours Left:"},
                                                    {9, "Manual Calibrations Left:"}};
    // Each row pairs a caption with a value label: row r has caption 5 + r and value 11 + r. Row 0
    // is Label7[5], "Bytes Used:", next to Label7[11], which Command3_Click reads to choose the
    // erase warning.
    for (int r = 0; r < 5; ++r) {
        flash->addWidget(caption(Frame10, figures[r].first, figures[r].second), r + 1, 0);
        QLabel *value = caption(Frame10, 11 + r, "");
        // Wide enough for a large figure with its percentage, so the frame keeps its width when
        // the empty labels are filled.
        value->setMinimumWidth(
            value->fontMetrics().horizontalAdvance(QStringLiteral("99,999,999 = 100%")) + 8);
        flash->addWidget(value, r + 1, 1);
    }
    g->addWidget(Frame10, 3, 0, 1, 2);
    for (auto *array : {&ModemOnOff, &FlashOnOff})
        for (auto &[i, o] : *array)
            watch(o);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
}

// Page 7: the profile list on the left, the active configuration and its two commands on the
// right.
void KRPQNConfig::buildProfilesPage(QGroupBox *page)
{
    page->setTitle(QStringLiteral("Profiles"));
    auto *g = new QGridLayout(page);
    List1 = named<QListWidget>(page, "List1");
    // Sent for mouse clicks on an entry, not when code or the arrow keys move the selection.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    File1 = named<ui::FileListBox>(page, "File1");
    File1->hide(); // lists the profile files; List1 shows them
    lblActive = indexedLabel(page, "lblActive", -1, QStringLiteral("ACTIVE  Configuration:"));
    txtActive = box(page, "txtActive");
    txtActive->setReadOnly(true);
    cmdLoadConfig =
        indexedButton(page, "cmdLoadConfig", -1, QStringLiteral("Download Current Configuration"));
    cmdSaveProfile =
        indexedButton(page, "cmdSaveProfile", -1, QStringLiteral("Save ACTIVE to Profile"));
    connect(cmdLoadConfig, &QPushButton::clicked, this, [this] { cmdLoadConfig_Click(); });
    connect(cmdSaveProfile, &QPushButton::clicked, this, [this] { cmdSaveProfile_Click(); });
    // The list spans the four rows on the right, and its column takes the spare width.
    g->addWidget(List1, 0, 0, 4, 1);
    g->addWidget(lblActive, 0, 1);
    g->addWidget(txtActive, 1, 1);
    g->addWidget(cmdLoadConfig, 2, 1);
    g->addWidget(cmdSaveProfile, 3, 1);
    g->setColumnStretch(0, 1);
}
