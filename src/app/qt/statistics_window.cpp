// The statistics window.
#include "app/qt/statistics_window.h"

#include "app/qt/user_dialogs.h"
#include "common/interface_texts.h"
#include "common/regional_format.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace quenlor {
namespace {

// Looks an English wording up through Tr and returns it as a QString.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// A cell that sorts by a number of its own (dates, durations, scores) rather than by its text.
class SortedItem : public QTableWidgetItem {
public:
    // The sort key is stored in Qt::UserRole, and a compared cell without one reads as 0. The cell
    // is read-only.
    SortedItem(const QString& text, double key) : QTableWidgetItem(text) {
        setData(Qt::UserRole, key);
        setFlags(flags() & ~Qt::ItemIsEditable);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// A plain read-only cell that sorts by its text.
QTableWidgetItem* textCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Date and long time, the time also at midnight so that a column reads alike.
QString dateTime(double value) {
    // When the value formats the same as the start of its day, the text is taken to lack the time
    // of day, and the long time is appended to it.
    std::string text = FormatDateTime(value);
    if (text == FormatDateTime(std::floor(value))) {
        text += " " + FormatLongTime(value);
    }
    return QString::fromStdString(text);
}

// Fixed notation with exactly two decimals: 3.5 gives "3.50".
QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

// A pie slice: its English legend name, the result code matched against the log entries, and its
// colour.
struct Slice {
    const char* name;
    const char* result;
    QColor colour;
};

// The order of this table is the order of the counts, the slices and the legend markers.
const Slice kSlices[] = {
    {"Won Matches", "W", QColor(101, 171, 78)},
    {"Lost Matches", "L", QColor(125, 108, 91)},
    {"Abandoned Matches", "A", QColor(221, 211, 89)},
    {"Followed Matches", "F", QColor(118, 145, 192)},
};

} // namespace

// The days become whole seconds, rounded, with negatives clamped to 0, and the hours are not
// wrapped. For example, 0.0421875 days is 3645 seconds, giving "1:00:45", and 1.25 days gives
// "30:00:00".
std::string ElapsedTime(double days) {
    const long long seconds = std::llround(std::max(0.0, days) * 86400.0);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The window is modal, so the rest of the program waits while it is open.
StatisticsWindow::StatisticsWindow(QWidget* parent, std::vector<std::string> ruleNames, UserDialogs& dialogs,
                                   std::function<void(const std::string&)> notice)
    : QDialog(parent), ruleNames_(std::move(ruleNames)), dialogs_(dialogs), notice_(std::move(notice)) {
    setObjectName("TForm6");
    setWindowTitle(uiText("Statistics..."));
    setModal(true);
    // Room for the seven columns of the details and the chart's legend.
    setMinimumSize(632, 358);
    // The starting size; the minimum above is how far the user can shrink it.
    resize(800, 420);

    ruleList_ = new QListWidget(this);
    ruleList_->setObjectName("TreeView1");
    ruleList_->setToolTip(uiText("Choose the rule..."));
    ruleList_->setMaximumWidth(170);
    for (const std::string& name : ruleNames_) {
        ruleList_->addItem(QString::fromStdString(name));
    }
    // The item's text is passed on as the rule name, so the list must show the names exactly as
    // the logs are named.
    connect(ruleList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseRule(item->text().toStdString()); });

    // Must run before the layout below, which places pages_.
    buildPages();

    auto* reset = new QPushButton(uiText("Reset"), this);
    reset->setObjectName("BitBtn1");
    // Not auto-default, so Enter presses Close, the default button, rather than Reset.
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, [this] { ResetClick(); });
    auto* close = new QPushButton(uiText("Close"), this);
    close->setObjectName("BitBtn2");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(reset);
    buttons->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ruleList_);
    layout->addLayout(right, 1);
}

void StatisticsWindow::buildPages() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");

    // Eight rows by two columns, one row for each of fillGeneral's entries: the wording column
    // stretches and the value column fits its contents.
    general_ = new QTableWidget(8, 2, pages_);
    general_->setObjectName("StringGrid1");
    general_->horizontalHeader()->hide();
    general_->verticalHeader()->hide();
    general_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    general_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    general_->setSelectionMode(QAbstractItemView::NoSelection);
    pages_->addTab(general_, uiText("General"));

    // Seven columns, in the order of the headers below and of the cells fillDetails writes.
    details_ = new QTableWidget(0, 7, pages_);
    details_->setObjectName("StringGrid2");
    QStringList headers;
    for (const char* header :
         {"Start date", "Duration", "End date", "Result", "Points", "Players", "Level"}) {
        headers << uiText(header);
    }
    details_->setHorizontalHeaderLabels(headers);
    details_->verticalHeader()->hide();
    // The two dates share what the short columns leave, so that all seven fit the page.
    details_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    details_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    details_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pages_->addTab(details_, uiText("Details"));

    // The chart owns the series once it is added, and the view owns the chart.
    pie_ = new QPieSeries;
    auto* chart = new QChart;
    chart->addSeries(pie_);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setVisible(true);
    // No animation, so a refilled pie shows at once.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart_ = new QChartView(chart, pages_);
    chart_->setObjectName("Chart1");
    chart_->setRenderHint(QPainter::Antialiasing);
    pages_->addTab(chart_, uiText("Summary"));
}

// The selection is cleared first, so a rule missing from the list leaves nothing selected; if a
// name appears twice, the later row wins. The General page is brought to the front each time.
void StatisticsWindow::ShowRule(const std::string& rule, const std::string& nickname) {
    shownRule_ = rule;
    nickname_ = nickname;
    ruleList_->setCurrentRow(-1);
    for (int row = 0; row < ruleList_->count(); ++row) {
        if (ruleList_->item(row)->text().toStdString() == rule) {
            ruleList_->setCurrentRow(row);
        }
    }
    loadLog();
    pages_->setCurrentIndex(0);
}

// Keeps the nickname of the last ShowRule and leaves the current page as it is.
void StatisticsWindow::ChooseRule(const std::string& rule) {
    shownRule_ = rule;
    loadLog();
}

// A fresh StatLogs replaces the old one, so nothing from the previous rule remains. logPath_ is
// set before announce, which names the file from it.
void StatisticsWindow::loadLog() {
    log_ = StatLogs(nickname_);
    logPath_ = StatLogPath(shownRule_, nickname_);
    announce(log_.LoadLog(logPath_));
    Display();
}

// Missing and Read logs say nothing. Every other state names the file: StoppedEarly adds the line
// where reading stopped, and Damaged adds the copy if one was kept. A failed status adds its
// message, and without a notice callback nothing is shown.
void StatisticsWindow::announce(const LogLoadResult& loaded) {
    const std::string file = logPath_.filename().string();
    std::string text;
    switch (loaded.state) {
    case LogState::Missing:
    case LogState::Read:
        return;
    case LogState::StoppedEarly:
        text = Tr("The statistics log could not be read to its end; the matches before the damaged line are "
                  "shown.") +
               " (" + file + ", " + std::to_string(loaded.stoppedAtLine) + ")";
        break;
    case LogState::Damaged:
        text = Tr("The statistics log was damaged and has been reset.") + " (" + file + ")";
        if (!loaded.backupPath.empty()) {
            text += "\n" + Tr("A copy was kept:") + " " + loaded.backupPath.filename().string();
        }
        break;
    case LogState::Unreadable:
        text = Tr("The statistics log cannot be read.") + " (" + file + ")";
        break;
    }
    if (!loaded.status) {
        text += "\n" + loaded.status.message();
    }
    if (notice_) {
        notice_(text);
    }
}

// An empty log with no rule title has nothing to reset, so no question is asked. The backup path
// that ResetLogAt fills is not used here.
void StatisticsWindow::ResetClick() {
    if (log_.entries.empty() && log_.ruleTitle.empty()) {
        return;
    }
    const QString question = uiText("Do you really want to reset the statistics of this rule?") + "\n" +
                             QString::fromStdString(shownRule_);
    if (!dialogs_.AskYesNo(this, windowTitle(), question)) {
        return;
    }
    std::filesystem::path backup;
    const Status reset = log_.ResetLogAt(logPath_, backup);
    if (!reset && notice_) {
        notice_(reset.message());
    }
    // What the file now holds, whether or not the reset went through.
    loadLog();
}

// Each entry counts in the slice whose code matches its result exactly; any other result counts
// nowhere. Results W, W, L and X give {2, 1, 0, 0}.
std::vector<int> StatisticsWindow::SliceCounts() const {
    std::vector<int> counts(std::size(kSlices), 0);
    for (const LogEntry& entry : log_.entries) {
        for (std::size_t k = 0; k < std::size(kSlices); ++k) {
            if (entry.result == kSlices[k].result) {
                ++counts[k];
            }
        }
    }
    return counts;
}

// Each page is rebuilt from log_ as it stands.
void StatisticsWindow::Display() {
    fillDetails();
    fillGeneral();
    fillChart();
}

void StatisticsWindow::fillDetails() {
    // Sorting is off while filling, because a sorting table can move rows while cells are being
    // set into them.
    details_->setSortingEnabled(false);
    details_->clearContents();
    // An empty log shows a single "None" row.
    if (log_.entries.empty()) {
        details_->setRowCount(1);
        details_->setItem(0, 0, textCell(uiText("None")));
        return;
    }
    details_->setRowCount(static_cast<int>(log_.entries.size()));
    int row = 0;
    for (const LogEntry& e : log_.entries) {
        details_->setItem(row, 0, new SortedItem(dateTime(e.start), e.start));
        details_->setItem(row, 1,
                          new SortedItem(QString::fromStdString(ElapsedTime(e.duration)), e.duration));
        details_->setItem(row, 2, new SortedItem(dateTime(e.end), e.end));
        details_->setItem(row, 3, textCell(QString::fromStdString(e.result)));
        details_->setItem(row, 4, new SortedItem(QString::number(e.score), e.score));
        details_->setItem(row, 5, new SortedItem(QString::number(e.playerCount), e.playerCount));
        // A match without opponents has no mean level: an empty cell that sorts first.
        if (e.levels.empty()) {
            details_->setItem(row, 6, new SortedItem({}, -1e9));
        } else {
            double sum = 0;
            for (const int level : e.levels) {
                sum += level;
            }
            // The mean is rounded to two decimals before it becomes the sort key, so the shown and
            // sorted values agree. Levels 3, 4 and 4 give 11 / 3, shown and sorted as 3.67.
            const double mean = std::round(sum / static_cast<double>(e.levels.size()) * 100) / 100;
            details_->setItem(row, 6, new SortedItem(twoDecimals(mean), mean));
        }
        ++row;
    }
    // In the log's order until the user sorts a column.
    details_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    details_->setSortingEnabled(true);
}

// "o " marks the main rows, and the blank prefix indents the won, lost and dropped counts under
// the number of matches. The averages stay blank for an empty log, and the average level also
// stays blank when it is not finite.
void StatisticsWindow::fillGeneral() {
    const bool any = !log_.entries.empty();
    const struct {
        const char* prefix;
        const char* label;
        QString value;
    } rows[] = {
        {"o ", "Total number of points", QString::number(log_.totalScore)},
        {"o ", "Number of matches", QString::number(log_.matches)},
        {"   ", "Won matches", QString::number(log_.wins)},
        {"   ", "Lost matches", QString::number(log_.losses)},
        {"   ", "Dropped matches", QString::number(log_.abandons)},
        {"o ", "Average matches duration",
         any ? QString::fromStdString(ElapsedTime(log_.averagePlayTime)) : QString()},
        {"o ", "Average players number", any ? twoDecimals(log_.averagePlayers) : QString()},
        {"o ", "Average level",
         any && std::isfinite(log_.averageLevel) ? twoDecimals(log_.averageLevel) : QString()},
    };
    int row = 0;
    for (const auto& r : rows) {
        general_->setItem(row, 0, textCell(QString::fromLatin1(r.prefix) + uiText(r.label)));
        QTableWidgetItem* value = textCell(r.value);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        general_->setItem(row, 1, value);
        ++row;
    }
}

// All four slices are added even at zero, so the legend always lists them. With no counted match,
// the pie stays empty under the title "None".
void StatisticsWindow::fillChart() {
    pie_->clear();
    const std::vector<int> counts = SliceCounts();
    int total = 0;
    for (const int n : counts) {
        total += n;
    }
    chart_->chart()->setTitle(total == 0 ? uiText("None") : QString());
    if (total == 0) {
        return;
    }
    for (std::size_t k = 0; k < std::size(kSlices); ++k) {
        QPieSlice* slice = pie_->append(uiText(kSlices[k].name), counts[k]);
        slice->setColor(kSlices[k].colour);
        // An empty slice, or one that is the whole pie, would draw its edge as a line from the centre.
        slice->setPen(counts[k] > 0 && counts[k] < total ? QPen(Qt::white) : QPen(Qt::NoPen));
        // Counts {3, 1, 0, 0} give 75.0 %, 25.0 % and two 0.0 % labels, which stay hidden.
        const double percent = 100.0 * counts[k] / total;
        slice->setLabel(QString("%1 %").arg(percent, 0, 'f', 1));
        slice->setLabelVisible(counts[k] > 0);
    }
    // The legend names each slice with its count; the pie itself shows the percentages.
    const QList<QLegendMarker*> markers = chart_->chart()->legend()->markers(pie_);
    // The markers come in append order, which is the order of kSlices; the loop stops at the
    // shorter of the two.
    for (int k = 0; k < markers.size() && k < static_cast<int>(std::size(kSlices)); ++k) {
        markers[k]->setLabel(uiText(kSlices[static_cast<std::size_t>(k)].name) +
                             QString(" (%1)").arg(counts[static_cast<std::size_t>(k)]));
    }
}

} // namespace quenlor
