// The desktop's dialogs.
#include "app/qt/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quenlor {

bool DesktopDialogs::AskYesNo(QWidget* parent, const QString& title, const QString& question) {
    // No is the default button, so only an explicit Yes returns true; any other answer counts as
    // no.
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> DesktopDialogs::OpenFile(QWidget* parent, const QString& folder,
                                                const QString& filter) {
    // Qt returns an empty string when the dialog is cancelled, and that empty string becomes
    // nullopt.
    const QString file = QFileDialog::getOpenFileName(parent, {}, folder, filter);
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

std::optional<QString> DesktopDialogs::SaveFile(QWidget* parent, const QString& folder,
                                                const QString& filter) {
    // Same mapping as OpenFile: a cancelled save dialog returns an empty name, which gives no
    // value.
    const QString file = QFileDialog::getSaveFileName(parent, {}, folder, filter);
    return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

} // namespace quenlor
