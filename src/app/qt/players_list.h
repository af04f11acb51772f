// The players list window in its choose mode: every installed player who knows a rule, with
// photo, name, country and level; a double-click or "Select" chooses one.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QListWidget;

namespace quenlor {

class PlayersList : public QDialog {
    Q_OBJECT

public:
    explicit PlayersList(QWidget* parent = nullptr);

    // Fills the list with the players of `rule`, `current` (a player file) selected.
    void Fill(const std::string& rule, const std::string& current);
    // The player file of the chosen entry ("hiro.omb"); nothing before a choice.
    std::optional<std::string> Chosen() const;
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace quenlor
