/*
 * Builds three button and indicator pairs and, on load, colours green the indicator that matches
 * the event's gain. Two models are display only and end with the buttons disabled. For the others
 * a click goes through choose, which writes the gain to the shared event header, sets Gain_Changed
 * and unloads the window. Loading, or losing the activation, writes neither value.
 */
#include "quillon/startup/KRPChangeAmp.h"

#include "texts/Texts.h"

#include "common/EventRecord.h"
#include "common/SettingsCache.h"
#include "platform/ui/VbColor.h"

#include <QGridLayout>

using texts::LoadResString;

void KRPChangeAmp::buildControls()
{
    auto *layout = new QGridLayout(this);
    int col = 0;
    for (auto [button, box, name, boxName] : {std::tuple{&Command1, &Text1, "Command1", "Text1"},
                                              std::tuple{&Command2, &Text2, "Command2", "Text2"},
                                              std::tuple{&Command3, &Text3, "Command3", "Text3"}}) {
        *button = ui::makeControl<QPushButton>(this, QString::fromUtf8(name));
        *box = ui::makeControl<QLineEdit>(this, QString::fromUtf8(boxName));
        (*box)->setReadOnly(true);
        layout->addWidget(*button, 0, col);
        // The button and its indicator share a column, so col moves on only once both are placed.
        layout->addWidget(*box, 1, col++);
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void KRPChangeAmp::Form_Load()
{
    setCaption(LoadResString(1013));
    Command1->setText(LoadResString(1135));
    Command2->setText(LoadResString(1323));
    Command3->setText(LoadResString(1134));
    constexpr ui::ColorNumber Green = draw::vbGreen;
    const double gain = common::Event_Header.Gain_Setting;
    const QString &type = common::Settings_Cache.VXType;
    if (type == QLatin1String("VX200")) {
        // These gains are exact in binary, so == is reliable; a gain outside the list, such as 8,
        // colours nothing.
        if (gain == 0.5)
            ui::setBackColor(Text1, Green);
        else if (gain == 1)
            ui::setBackColor(Text2, Green);
        else if (gain == 2)
            ui::setBackColor(Text3, Green);
    } else if (type == QLatin1String("VX300")) {
        // The outer pair stands for 2 and 4 here: gain 2 lights Text1, while on a VX200 it lights
        // Text3.
        if (gain == 4)
            ui::setBackColor(Text3, Green);
        else if (gain == 2)
            ui::setBackColor(Text1, Green);
        Command2->setVisible(false);
        Text2->setVisible(false);
    } else {
        return; // the buttons stay usable
    }
    for (QPushButton *b : {Command1.data(), Command2.data(), Command3.data()})
        b->setEnabled(false);
}

void KRPChangeAmp::choose(double gain, const char *changed)
{
    common::Event_Header.Gain_Setting = gain;
    // Tells whether the pick differs from 1, not from the earlier gain: going from 2 back to 1
    // stores "No".
    common::Gain_Changed = QString::fromUtf8(changed);
    Unload();
}

void KRPChangeAmp::Command1_Click()
{
    choose(0.5, "Yes");
}

void KRPChangeAmp::Command2_Click()
{
    choose(1, "No");
}

void KRPChangeAmp::Command3_Click()
{
    choose(2, "Yes");
}

void KRPChangeAmp::Form_Deactivate()
{
    UnloadWhenInactive();
}
