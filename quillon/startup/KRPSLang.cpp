#include "quillon/startup/KRPSLang.h"

#include "quillon/startup/ConfigDatabase.h"
#include "texts/Texts.h"

#include "common/SettingsCache.h"
#include "platform/dialogs/Dialogs.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// What a window frame's title bar takes besides the title: icon and buttons.
constexpr int TitleFrameAllowancePx = 140;
} // namespace

void KRPSLang::buildControls()
{
    setCaption(texts::LoadResString(1092));
    auto *layout = new QVBoxLayout(this);
    Question = ui::makeControl<QLabel>(this, QStringLiteral("Question"));
    Question->setText(texts::LoadResString(1408)); // "Please Choose"
    layout->addWidget(Question);
    auto *group = new QButtonGroup(this);
    auto option = [&](const char *name, const QString &caption) {
        auto *b = ui::makeControl<QRadioButton>(this, QString::fromUtf8(name));
        b->setText(caption);
        group->addButton(b);
        layout->addWidget(b);
        return b;
    };
    KRPEnglish = option("KRPEnglish", QStringLiteral("English"));
    KRPSpanish = option("KRPSpanish", QString());
    KRPGerman = option("KRPGerman", QString());
    KRPItalian = option("KRPItalian", QString());
    KRPFrench = option("KRPFrench", QString());
    KRPEnglish->setChecked(true);

    Command1 = ui::makeControl<QPushButton>(this, QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Command1->setIconSize(QSize(32, 32));
    Command1->setAccessibleName(texts::LoadResString(1206));
    Command1->setDefault(true);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Wide enough for its title beside the frame's icon and buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                    TitleFrameAllowancePx);
}

// Enter confirms, as on the default button of a dialog, whichever option
// has the focus.
void KRPSLang::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Command1->click();
        return;
    }
    Form::keyPressEvent(e);
}

void KRPSLang::Form_Load()
{
    KRPSpanish->setText(QString::fromUtf8("Español"));
    KRPGerman->setText(QStringLiteral("Deutsch"));
    KRPItalian->setText(QStringLiteral("Italiano"));
    KRPFrench->setText(QString::fromUtf8("Français"));
}

void KRPSLang::Command1_Click()
{
    const std::pair<QRadioButton *, const char *> options[] = {
        {KRPEnglish, "English"}, {KRPSpanish, "Spanish"}, {KRPGerman, "German"},
        {KRPItalian, "Italian"}, {KRPFrench, "French"},
    };
    for (const auto &[button, language] : options) {
        if (button && button->isChecked()) {
            common::Settings_Cache.DLang = QString::fromUtf8(language);
            break;
        }
    }
    // The choice is kept for this run even when the row cannot be written;
    // the question then comes again at the next start.
    QString error;
    if (!startup::writeConfiguration({{QStringLiteral("DLang"), common::Settings_Cache.DLang}},
                                     &error))
        platform::dialogs::MsgBox(error, platform::dialogs::vbExclamation,
                                  texts::LoadResString(1212));
    Hide();
}
