/*
 * Declares the dialogs that block until answered and hand the user's choice straight back to the
 * caller.
 */
#pragma once
// The on-screen dialogs: QMessageBox, QInputDialog, QFileDialog. Every
// program's main installs them before its first window:
//     platform::dialogs::setDialogs(std::make_unique<ui::QtDialogs>());

#include "platform/dialogs/Dialogs.h"

namespace ui {

class QtDialogs : public platform::dialogs::DialogsImpl {
public:
    // Closing the box without one of the style's buttons yields the cancel result of that style.
    int msgBox(const QString &prompt, int style, const QString &title) override;
    // Cancelling gives nullopt, which differs from an empty string accepted with OK.
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText, bool masked,
                                    const platform::dialogs::DialogPosition &position) override;
    // An absolute fileName wins over initialDir.
    QString openFile(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName) override;
    QString saveFile(const QString &title, const QString &filter, const QString &initialDir,
                     const QString &fileName) override;
    QString folder(const QString &title, const QString &initialDir) override;
};

} // namespace ui
