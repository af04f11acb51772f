// The game window's tool windows: the camera navigator, the statistics window and the scenery
// editor, made when first needed and kept for the rest of the run.
#include "app/qt/main_window.h"
#include "app/qt/navigator_window.h"
#include "app/qt/scenery_editor.h"
#include "app/qt/statistics_window.h"
#include "view/qt/view_widget.h"

namespace quenlor {

NavigatorWindow& MainWindow::Navigator() {
    if (navigator_ == nullptr) {
        navigator_ = new NavigatorWindow(this, options_, *view_, [this] { viewWidget_->update(); });
        connect(navigator_, &NavigatorWindow::shownChanged, this,
                [this](bool shown) { Action("Navigator3D1")->setChecked(shown); });
    }
    return *navigator_;
}

StatisticsWindow& MainWindow::Statistics() {
    if (statistics_ == nullptr) {
        std::vector<std::string> names;
        for (const Regle& rule : ruleList_) {
            names.push_back(rule.name);
        }
        statistics_ = new StatisticsWindow(this, std::move(names), dialogs_,
                                           [this](const std::string& text) { ShowNotice(text); });
    }
    return *statistics_;
}

void MainWindow::Statistiques1Click() {
    // Before any game, the log of the rule the options would play.
    const std::string rule = loop_->Game() != nullptr ? loop_->Game()->ruleName : options_.rule;
    StatisticsWindow& window = Statistics();
    window.ShowRule(rule, options_.surname);
    window.show();
    window.raise();
}

SceneryEditor& MainWindow::SceneryEdit() {
    if (sceneryEditor_ == nullptr) {
        SceneryEditorHooks hooks;
        hooks.apply = [this] { showTheme(); };
        hooks.notice = [this](const std::string& text) { ShowNotice(text); };
        hooks.themeFileChanged = [this](const std::string& file) {
            options_.themeFile = file;
            saveOptions();
            rebuildThemesMenu();
        };
        sceneryEditor_ = new SceneryEditor(this, theme_, dialogs_, std::move(hooks));
    }
    return *sceneryEditor_;
}

void MainWindow::EditScenery(const std::string& file) {
    SceneryEdit().Open(file);
}

void MainWindow::showTheme() {
    view_->ApplyTheme();
    view_->RebuildScene(true);
    applyThemeColours();
    viewWidget_->update();
}

} // namespace quenlor
