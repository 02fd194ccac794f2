/*
 * Runs popup menus with choices scripted in advance and checks what happens in which order. The
 * fixture's menus and actions append to one log, so the joined text shows menus opening, the
 * menu's own triggered signal and the action's handler in sequence. A choice has to be queued
 * before ui::popupMenu is called, as the call returns only after the popup is over.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMenu>

#include "platform/ui/PopupMenu.h"
#include "tests/support/ScriptedPopup.h"

namespace {

// A popup with a command and a submenu whose command is enabled and named
// only when the submenu is about to show, as the programs' popups do.
struct PopupFixture : ::testing::Test {
    QMenu menu;
    QMenu *sub = menu.addMenu("Change");
    QAction *top = menu.addAction("Open");
    QAction *deep = sub->addAction("");
    QStringList log;

    void SetUp() override
    {
        menu.setObjectName("popmnu");
        sub->setObjectName("popCEF");
        top->setObjectName("popOpen");
        deep->setObjectName("popCEF1");
        // Stays disabled until the submenu's aboutToShow, so choosing it works only if that signal
        // is really sent first.
        deep->setEnabled(false);
        QObject::connect(&menu, &QMenu::aboutToShow, [this] { log << "show popmnu"; });
        QObject::connect(sub, &QMenu::aboutToShow, [this] {
            log << "show popCEF";
            deep->setText("Change to A.VXZ");
            deep->setEnabled(true);
        });
        QObject::connect(deep, &QAction::triggered, [this] { log << "run " + deep->text(); });
        QObject::connect(top, &QAction::triggered, [this] { log << "run Open"; });
        // The top menu's triggered also reports actions of its submenus, which is why popCEF1
        // appears here.
        QObject::connect(&menu, &QMenu::triggered,
                         [this](QAction *a) { log << "menu " + a->objectName(); });
    }
};

TEST_F(PopupFixture, TheChosenActionRunsInsideThePopupAfterItsMenusShowed)
{
    testsupport::choosePopupAction("popCEF1");
    ui::popupMenu(&menu);
    EXPECT_EQ(log.join(" | "), "show popmnu | show popCEF | menu popCEF1 | run Change to A.VXZ");

    log.clear();
    testsupport::choosePopupAction("popOpen");
    // Queued behind popOpen: the first popup takes the choice, the second is dismissed and logs
    // only its showing.
    testsupport::dismissPopup();
    ui::popupMenu(&menu);
    ui::popupMenu(&menu);
    EXPECT_EQ(log.join(" | "), "show popmnu | menu popOpen | run Open | show popmnu");
    EXPECT_EQ(testsupport::popupsShown(), (std::vector<QString>{"popmnu", "popmnu", "popmnu"}));
}

TEST_F(PopupFixture, AnActionTheUserCannotChooseFailsTheTest)
{
    testsupport::choosePopupAction("popNothing");
    // The macro swallows the expected failure and itself fails if none with this text occurs.
    EXPECT_NONFATAL_FAILURE(ui::popupMenu(&menu), "has no action popNothing");
    top->setEnabled(false);
    testsupport::choosePopupAction("popOpen");
    EXPECT_NONFATAL_FAILURE(ui::popupMenu(&menu), "cannot be chosen");
    EXPECT_FALSE(log.contains("run Open"));
}

} // namespace
