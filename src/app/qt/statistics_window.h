// The statistics window: the log of one rule as a list of matches, totals and averages, and a
// pie chart of the results; another rule is chosen from the list, and the shown log can be reset.
#pragma once

#include "engine/stat_log.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QTabWidget;
class QTableWidget;
class QPushButton;

class QChartView;
class QPieSeries;

namespace quenlor {

class UserDialogs;

class StatisticsWindow : public QDialog {
    Q_OBJECT

public:
    // `notice` shows a text in the message window. The rule names, the dialogs and the
    // nickname's source outlive the window.
    StatisticsWindow(QWidget* parent, std::vector<std::string> ruleNames, UserDialogs& dialogs,
                     std::function<void(const std::string&)> notice);

    // Shows the log of `rule` for the web nickname `nickname` (empty: none).
    void ShowRule(const std::string& rule, const std::string& nickname);
    // The rule list's choice, as a click on it makes it.
    void ChooseRule(const std::string& rule);
    // "Reset": asks, keeps a copy and empties the shown log.
    void ResetClick();

    const std::string& ShownRule() const { return shownRule_; }
    const std::filesystem::path& LogPath() const { return logPath_; }
    const StatLogs& Log() const { return log_; }
    // The four slices' counts: won, lost, abandoned, followed.
    std::vector<int> SliceCounts() const;

private:
    void buildPages();
    void loadLog();
    void Display();
    void fillDetails();
    void fillGeneral();
    void fillChart();
    void announce(const LogLoadResult& loaded);

    std::vector<std::string> ruleNames_;
    UserDialogs& dialogs_;
    std::function<void(const std::string&)> notice_;
    std::string shownRule_;
    std::string nickname_;
    std::filesystem::path logPath_;
    StatLogs log_;

    QListWidget* ruleList_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableWidget* general_ = nullptr;
    QTableWidget* details_ = nullptr;
    QChartView* chart_ = nullptr;
    QPieSeries* pie_ = nullptr;
};

// A duration in days as elapsed time: hours (any number), minutes and seconds, "H:MM:SS".
std::string ElapsedTime(double days);

} // namespace quenlor
