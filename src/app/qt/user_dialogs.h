// The modal questions and file dialogs of the program, behind one small service so that tests
// answer them instead of a person.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace quenlor {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    // A file to open or to save, starting in `folder`; nothing when cancelled.
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& folder,
                                            const QString& filter) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const QString& folder,
                                            const QString& filter) = 0;
};

// The desktop's own dialogs.
class DesktopDialogs : public UserDialogs {
public:
    bool AskYesNo(QWidget* parent, const QString& title, const QString& question) override;
    std::optional<QString> OpenFile(QWidget* parent, const QString& folder, const QString& filter) override;
    std::optional<QString> SaveFile(QWidget* parent, const QString& folder, const QString& filter) override;
};

} // namespace quenlor
