// The players list window.
#include "app/qt/players_list.h"

#include "app/qt/site_browser.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "players/joueur_profile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenlor {
namespace {

QString ui(const char* english) {
    return QString::fromStdString(Tr(english));
}

// At most seven stars here: levels are clamped to 0..7, so level 3 shows three stars and 9 shows
// seven. A level of 123 shows seven stars and a plus.
QString levelStars(int level) {
    return level == 123 ? QString::fromUtf8("\u2605\u2605\u2605\u2605\u2605\u2605\u2605 +")
                        : QString(std::clamp(level, 0, 7), QChar(0x2605));
}

} // namespace

// A modal window. A double-click accepts like Select, and Chosen then reads the entry that is
// current.
PlayersList::PlayersList(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm9");
    setWindowTitle(ui("Players list"));
    setModal(true);
    auto* hint = new QLabel(ui("Double click on it to select"), this);
    list_ = new QListWidget(this);
    list_->setObjectName("ListProfiles");
    list_->setIconSize(QSize(56, 56));
    list_->setMinimumSize(420, 360);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(ui("Select"));
    buttons->button(QDialogButtonBox::Cancel)->setText(ui("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The href is a placeholder: activating the link opens the site's players page instead.
    auto* download = new QLabel("<a href=\"#\">" + ui("Download players").toHtmlEscaped() + "</a>", this);
    download->setObjectName("LabelDownload");
    connect(download, &QLabel::linkActivated, this, [] { ShowSitePage(web::SitePage::Players); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(list_, 1);
    layout->addWidget(download);
    layout->addWidget(buttons);
}

// Each base name is loaded as players\<base>.omb under the rule, to show its name on one line and
// its country, level and author on a second. The lower-case file name goes into UserRole, so
// "Hiro" stores "hiro.omb". The entry whose file equals current, ignoring case, becomes current;
// with no match none is.
void PlayersList::Fill(const std::string& rule, const std::string& current) {
    list_->clear();
    for (const std::string& base : ListProfiles(rule)) {
        const Joueur player = CreateComputer("players\\" + base + ".omb", rule, false, false, 0);
        QString file = QString::fromStdString(base + ".omb").toLower();
        auto* item = new QListWidgetItem(list_);
        item->setText(QString::fromStdString(player.name) + "\n" + QString::fromStdString(player.country) +
                      "   " + ui("Level") + " " + levelStars(player.level) + "   " + ui("Edited by") + " " +
                      QString::fromStdString(player.author));
        const QPixmap photo(QString::fromStdString(ProgramPath(player.previewPath).string()));
        // A picture that fails to load leaves the entry without an icon.
        if (!photo.isNull()) {
            item->setIcon(QIcon(photo));
        }
        item->setData(Qt::UserRole, file);
        if (file.compare(QString::fromStdString(current), Qt::CaseInsensitive) == 0) {
            list_->setCurrentItem(item);
        }
    }
}

// Empty when no entry is current; otherwise the lower-case file name that Fill stored.
std::optional<std::string> PlayersList::Chosen() const {
    const QListWidgetItem* item = list_->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    return item->data(Qt::UserRole).toString().toStdString();
}

} // namespace quenlor
