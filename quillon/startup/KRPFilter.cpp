/*
 * Lets the user pick a filter type, cutoffs and order, and runs the choice in an analysis window.
 * The handlers write type, cutoffs, Advanced and order to the settings store as they change, and
 * Form_Load reads them back at the next opening. Arrange_Filter_Fields decides which fields the
 * chosen type shows. On Submit, submitFilter judges the values, the results go to the shared
 * Filter_Settings, and the window for the configured model is shown and told to draw. closing_
 * keeps the change of activation this causes from closing the form too early.
 */
#include "quillon/startup/KRPFilter.h"

#include "quillon/analysis/KRPAnalyzeVX200.h"
#include "quillon/analysis/KRPAnalyzeVX300.h"
#include "quillon/startup/FilterSettings.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/vb/Convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using startup::storedFilterValue;
using startup::storeFilterValue;
using texts::LoadResString;

void KRPFilter::buildControls()
{
    setCaption(QStringLiteral("Quillon - ") + LoadResString(1678));
    auto *layout = new QGridLayout(this);
    Label6 = ui::makeControl<QLabel>(this, QStringLiteral("Label6"));
    layout->addWidget(Label6, 0, 0, 1, 2);
    Frame1 = ui::makeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    auto *types = new QVBoxLayout(Frame1);
    for (int i = 0; i < 5; ++i) {
        Option1[i] = ui::makeControl<QRadioButton>(Frame1, QStringLiteral("Option1"));
        // The five buttons share one object name, so this property is what tells them apart.
        Option1[i]->setProperty("Index", i);
        types->addWidget(Option1[i]);
        // clicked fires when the user clicks, not on setChecked, so code that checks an option
        // must also call Option1_Click itself. The same holds for Check1 and Check1_Click.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[4]->setText(QStringLiteral("A-Weighting"));
    layout->addWidget(Frame1, 1, 0, 3, 1);

    KRPValues = ui::makeControl<QGroupBox>(this, QStringLiteral("KRPValues"));
    auto *values = new QGridLayout(KRPValues);
    auto label = [&](const char *name, const QString &text) {
        auto *l = ui::makeControl<QLabel>(KRPValues, QString::fromUtf8(name));
        l->setText(text);
        return l;
    };
    auto box = [&](const char *name) {
        return ui::makeControl<QLineEdit>(KRPValues, QString::fromUtf8(name));
    };
    Label8 = label("Label8", QString());
    Text3 = box("Text3");
    Label1 = label("Label1", QStringLiteral(">>>>"));
    Text1 = box("Text1");
    Label9 = label("Label9", QString());
    Text2 = box("Text2");
    Label2 = label("Label2", QStringLiteral(">>>>"));
    Text4 = box("Text4");
    int col = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label8, Text3, Label1, Text1})
        values->addWidget(w, 0, col++);
    col = 0;
    for (QWidget *w : std::initializer_list<QWidget *>{Label9, Text2, Label2, Text4})
        values->addWidget(w, 1, col++);
    layout->addWidget(KRPValues, 1, 1);

    Check1 = ui::makeControl<QCheckBox>(this, QStringLiteral("Check1"));
    Label3 = ui::makeControl<QLabel>(this, QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("Order:"));
    Combo1 = ui::makeControl<QComboBox>(this, QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    for (int i = 1; i <= 9; ++i)
        Combo1->addItem(QString::number(i));
    Combo1->addItem(QStringLiteral("Infinity"));
    // The order list shows only while Advanced is ticked.
    Label3->setVisible(false);
    Combo1->setVisible(false);
    Check2 = ui::makeControl<QCheckBox>(this, QStringLiteral("Check2"));
    Check2->setText(LoadResString(1654));
    auto *options = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{Check1, Label3, Combo1, Check2})
        options->addWidget(w);
    layout->addLayout(options, 2, 1);

    FilterA = ui::makeControl<QLineEdit>(this, QStringLiteral("FilterA"));
    FilterO = ui::makeControl<QLineEdit>(this, QStringLiteral("FilterO"));
    FilterA->setVisible(false);
    FilterO->setVisible(false);
    KRPCancel = ui::makeControl<QPushButton>(this, QStringLiteral("KRPCancel"));
    KRPSubmit = ui::makeControl<QPushButton>(this, QStringLiteral("KRPSubmit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(KRPCancel);
    buttons->addWidget(KRPSubmit);
    layout->addLayout(buttons, 3, 1);

    Text1->installEventFilter(this);
    Text3->installEventFilter(this);
    // Plain addresses for the comparison in eventFilter; they are not dereferenced.
    text1Box_ = Text1;
    text3Box_ = Text3;
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    // currentTextChanged also fires on changes made by code. It is connected after the list is
    // filled, because the first item added becomes the current text, and "1" would then overwrite
    // the stored order.
    connect(Combo1, &QComboBox::currentTextChanged, this, [this] { Combo1_Change(); });
    connect(KRPCancel, &QPushButton::clicked, this, [this] { KRPCancel_Click(); });
    connect(KRPSubmit, &QPushButton::clicked, this, [this] { KRPSubmit_Click(); });
}

bool KRPFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as plain objects: a box's destructor still sends events, and a
    // QPointer<QLineEdit> would cast an object that is no longer one.
    if (event->type() == QEvent::FocusOut) {
        if (watched == text1Box_)
            Text1_LostFocus();
        else if (watched == text3Box_)
            Text3_LostFocus();
    }
    // The event is passed on in every case, so the box still does its own focus handling.
    return Form::eventFilter(watched, event);
}

void KRPFilter::Set_Filter_Captions()
{
    Frame1->setTitle(LoadResString(1122));
    Option1[0]->setText(LoadResString(1453));
    Option1[1]->setText(LoadResString(1454));
    Option1[2]->setText(LoadResString(1455));
    Option1[3]->setText(LoadResString(1457) + QStringLiteral(" - ") + LoadResString(1456));
    Label6->setText(LoadResString(1022));
    KRPValues->setTitle(LoadResString(1202));
    Label8->setText(LoadResString(1085));
    Label9->setText(LoadResString(1086));
    KRPCancel->setText(LoadResString(1078));
    KRPSubmit->setText(LoadResString(1224));
    Check1->setText(LoadResString(1083));
    // An empty or zero value hides the option; Val gives 0 for text that does not start with a
    // number.
    if (vb::Val(storedFilterValue("aWeighting")) == 0)
        Option1[4]->setVisible(false);
}

void KRPFilter::Form_Load()
{
    // Must come before Option1_Click, which copies the option's caption into Filter_Type.
    Set_Filter_Captions();
    FilterA->setText(storedFilterValue("FilterA"));
    // A stored type outside 0-4 can only come from outside: low-pass then.
    int type = int(vb::Val(storedFilterValue("FilterT")));
    if (type < 0 || type > 4)
        type = 0;
    Option1[type]->setChecked(true);
    Option1_Click(type);
    Text1->setText(storedFilterValue("FilterL"));
    Text3->setText(storedFilterValue("FilterH"));
    const bool advanced = vb::Val(FilterA->text()) != 0;
    // Check1_Click is needed only when the tick changes. With "1" stored and the box still
    // unticked, the box is ticked and the handler loads the order; with "0" stored there is
    // nothing to do.
    if (advanced != Check1->isChecked()) {
        Check1->setChecked(advanced);
        Check1_Click();
    }
}

int KRPFilter::selectedType() const
{
    for (int i = 0; i < 5; ++i)
        if (Option1[i]->isChecked())
            return i;
    // Falls back to the first type when no option is checked, so the result stays within 0 to 4.
    return 0;
}

void KRPFilter::Option1_Click(int index)
{
    startup::Filter_Settings.Filter_Type = Option1[index]->text();
    storeFilterValue("FilterT", QString::number(index));
    Arrange_Filter_Fields(index);
}

void KRPFilter::Arrange_Filter_Fields(int index)
{
    if (index <= startup::BandPass) {
        // Text1 holds the low-pass cutoff and Text3 the high-pass one. Low-pass shows only Text1,
        // high-pass only Text3, and band-pass shows both with "<<->>" between them.
        Text1->setVisible(index != startup::HighPass);
        Text3->setVisible(index != startup::LowPass);
        Label1->setText(index == startup::LowPass    ? QStringLiteral("<<<<<")
                        : index == startup::HighPass ? QStringLiteral(">>>>>")
                                                     : QStringLiteral("<<->>"));
        Check1->setVisible(true);
        KRPValues->setVisible(true);
        // Brings back the order list that a weighting had hidden, but only while Advanced is
        // ticked. Hiding it did not clear the tick.
        if (Check1->isChecked() && !Option1[startup::FrenchWeighting]->isChecked()) {
            Label3->setVisible(true);
            Combo1->setVisible(true);
        }
    } else {
        for (QWidget *w :
             std::initializer_list<QWidget *>{Text1, KRPValues, Text3, Check1, Combo1, Label3})
            w->setVisible(false);
    }
    update();
}

void KRPFilter::Check1_Click()
{
    const bool on = Check1->isChecked();
    storeFilterValue("FilterA", on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on) {
        FilterO->setText(storedFilterValue("FilterO"));
        // If this changes the text, Combo1_Change runs and writes the same order back to the
        // store.
        Combo1->setCurrentText(FilterO->text());
        // Form_Load can get here with a weighting selected, for example stored type 4 with
        // Advanced "1". The order list, which Arrange_Filter_Fields has just hidden, must then
        // stay hidden.
        if (!Option1[startup::FrenchWeighting]->isChecked() &&
            !Option1[startup::AWeighting]->isChecked()) {
            Label3->setVisible(true);
            Combo1->setVisible(true);
        }
    } else {
        Label3->setVisible(false);
        Combo1->setVisible(false);
    }
}

void KRPFilter::Combo1_Change()
{
    storeFilterValue("FilterO", Combo1->currentText());
}

void KRPFilter::Text1_LostFocus()
{
    // Rounded before it is stored, so the box and the store hold the same text.
    Text1->setText(startup::roundedCutoffText(Text1->text()));
    storeFilterValue("FilterL", Text1->text());
    KRPSubmit->setFocus();
}

void KRPFilter::Text3_LostFocus()
{
    Text3->setText(startup::roundedCutoffText(Text3->text()));
    storeFilterValue("FilterH", Text3->text());
    KRPSubmit->setFocus();
}

void KRPFilter::Check2_Click()
{
    // Ticking takes A-weighting off the list and moves to low-pass, since the option being hidden
    // may be the selected one. That choice is stored like a click, and unticking does not bring
    // the earlier type back.
    if (Check2->isChecked()) {
        Label8->setText(LoadResString(1086));
        Option1[startup::AWeighting]->setVisible(false);
        Option1[startup::LowPass]->setChecked(true);
        Option1_Click(startup::LowPass);
    } else {
        Label8->setText(LoadResString(1085));
        Option1[startup::AWeighting]->setVisible(true);
    }
}

void KRPFilter::KRPCancel_Click()
{
    // Nothing is rolled back: choices the handlers have already stored stay and appear again at
    // the next opening. Only the work of Submit is skipped.
    Unload();
}

void KRPFilter::KRPSubmit_Click()
{
    startup::FilterChoice choice;
    choice.type = selectedType();
    choice.text1 = Text1->text();
    choice.text3 = Text3->text();
    choice.advanced = Check1->isChecked();
    choice.orderText = Combo1->currentText();
    const startup::FilterSubmit r = startup::submitFilter(choice);
    if (r.refused) {
        platform::dialogs::MsgBox(QStringLiteral("Zero (0) not allowed."),
                                  platform::dialogs::vbCritical | platform::dialogs::vbOKOnly,
                                  LoadResString(1340));
        // The form stays open with the user's entries, and the cutoffs and order in
        // Filter_Settings keep their earlier values.
        return;
    }
    Text1->setText(r.text1);
    Text3->setText(r.text3);
    // Filled before the analysis window is shown and asked to draw. Filter_Type is already set, by
    // Option1_Click.
    startup::Filter_Settings.Filter_Low = r.low;
    startup::Filter_Settings.Filter_High = r.high;
    startup::Filter_Settings.Filter_Order = r.order;

    int advanced = Check1->isChecked() ? 1 : 0;
    int airOnly = Check2->isChecked() ? 1 : 0;
    closing_ = true; // the analysis window takes the activation
    if (common::Settings_Cache.VXType == QLatin1String("VX300")) {
        KRPAnalyzeVX300 &w = Forms::KRPAnalyzeVX300();
        w.Show(ui::vbModeless);
        if (w.ZoomPrint->isChecked())
            for (QWidget *c : std::initializer_list<QWidget *>{w.ZoomLeft, w.ZoomRight, w.LWave,
                                                               w.TWave, w.VWave, w.AWave})
                c->setEnabled(false);
        // Types up to BandPass run as filters with the Advanced and air-only flags; the two
        // weightings have their own drawing calls, which take neither.
        if (choice.type <= startup::BandPass)
            w.FilterWave(advanced, airOnly);
        else if (choice.type == startup::FrenchWeighting)
            w.Graph_Ponderation();
        else
            w.Graph_AWeighting2();
    } else {
        // Every model other than VX300 is handled here, and the air-only flag is not passed on.
        KRPAnalyzeVX200 &w = Forms::KRPAnalyzeVX200();
        w.Show(ui::vbModeless);
        if (choice.type <= startup::BandPass)
            w.FilterWave(advanced);
        else if (choice.type == startup::FrenchWeighting)
            w.Graph_Ponderation();
        else
            w.Graph_AWeighting2();
    }
    Unload();
    // Cleared only after Unload, so that a deactivation during the hand-over is ignored and later
    // ones close the form again.
    closing_ = false;
}

void KRPFilter::Form_Deactivate()
{
    if (closing_)
        return;
    UnloadWhenInactive();
}
