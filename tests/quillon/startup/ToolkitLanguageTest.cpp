// The message boxes' standard buttons speak the language of the text tables
// in use, in each of the five, as the programs' start puts it in force.

#include "platform/app/UserLanguage.h"
#include "platform/ui/QtDialogs.h"
#include "tests/support/QtTestSupport.h"
#include "texts/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

using texts::Language;

// The buttons' captions of the next message box, read once it is shown,
// without their shortcut marks; the box is then answered with Cancel.
QStringList captionsOfTheNextBox(int style)
{
    QStringList captions;
    testsupport::whenModal<QMessageBox>([&captions](QMessageBox *box) {
        for (QMessageBox::StandardButton b :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
            if (QAbstractButton *button = box->button(b))
                captions << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::Cancel)->click();
    });
    ui::QtDialogs().msgBox(QStringLiteral("Proceed?"), style, QStringLiteral("Confirm"));
    return captions;
}

class ToolkitLanguage : public ::testing::Test {
protected:
    void TearDown() override { texts::setTableLanguage(Language::English); }
};

TEST_F(ToolkitLanguage, TheStandardButtonsSpeakTheTablesLanguage)
{
    const struct {
        Language language;
        QStringList yesNoCancel, okCancel;
    } cases[] = {
        {Language::English, {"Yes", "No", "Cancel"}, {"OK", "Cancel"}},
        {Language::German, {"Ja", "Nein", "Abbrechen"}, {"OK", "Abbrechen"}},
        {Language::French, {"Oui", "Non", "Annuler"}, {"OK", "Annuler"}},
        {Language::Italian, {"Sì", "No", "Annulla"}, {"OK", "Annulla"}},
        {Language::Spanish, {"Sí", "No", "Cancelar"}, {"Aceptar", "Cancelar"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(texts::displayLanguageName(c.language).toStdString());
        texts::setTableLanguage(c.language);
        EXPECT_EQ(captionsOfTheNextBox(platform::dialogs::vbYesNoCancel).join(u'|').toStdString(),
                  c.yesNoCancel.join(u'|').toStdString());
        EXPECT_EQ(captionsOfTheNextBox(platform::dialogs::vbOKCancel).join(u'|').toStdString(),
                  c.okCancel.join(u'|').toStdString());
    }
    // A program's start puts the words of the table in use in force.
    texts::setTableLanguage(Language::German);
    platform::app::useToolkitLanguage(QStringLiteral("en"));
    ASSERT_EQ(captionsOfTheNextBox(platform::dialogs::vbOKCancel).join(u'|').toStdString(),
              "OK|Cancel");
    texts::useTableLanguageForToolkit();
    EXPECT_EQ(captionsOfTheNextBox(platform::dialogs::vbYesNoCancel).join(u'|').toStdString(),
              "Ja|Nein|Abbrechen");
}

} // namespace
