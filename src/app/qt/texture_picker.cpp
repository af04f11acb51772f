// The texture picker.
#include "app/qt/texture_picker.h"

#include "app/qt/site_browser.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace quenlor {
namespace {

// Translates an English interface text with Tr and converts it for Qt; every visible label of the
// picker goes through it.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// The textures' data folder, written with backslashes. It is used to find the files through
// ProgramPath and as the prefix of the paths the picker returns, so "wood.jpg" is stored as
// "themes\textures\wood.jpg".
constexpr const char* kFolder = "themes\\textures\\";

// The last component of a data path written with either separator.
std::string fileNameOf(const std::string& path) {
    // Both separators are searched, so either style of path gives its file name: "a/b\c.jpg" cuts
    // at index 3 and yields "c.jpg". A path with no separator comes back whole.
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

TexturePicker::TexturePicker(QWidget* parent, std::function<void()> download) : QDialog(parent) {
    setObjectName("TForm4");
    setWindowTitle(uiText("Choose a texture..."));
    setModal(true);
    setMinimumSize(360, 260);

    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    // The preview follows the current row, including the row that Prepare sets at its end.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { preview(); });
    // A double click has already made its row current, so accepting here makes Choose return that
    // row's path.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    picture_ = new QLabel(this);
    picture_->setObjectName("Image1");
    picture_->setFixedSize(128, 128);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAlignment(Qt::AlignCenter);
    name_ = new QLabel(this);
    name_->setObjectName("Label1");
    name_->setAlignment(Qt::AlignCenter);
    name_->setWordWrap(true);

    auto* link = new QLabel("<a href=\"#\">" + uiText("Download textures...").toHtmlEscaped() + "</a>", this);
    link->setObjectName("Label2");
    // With no callback given, the link falls back to the site's textures page only when a site
    // browser exists. Otherwise download stays empty and the link is disabled.
    if (!download && SiteBrowser() != nullptr) {
        download = [] { ShowSitePage(web::SitePage::Textures); };
    }
    link->setEnabled(static_cast<bool>(download));
    // The lambda holds its own copy of the callback, so the link still works after the constructor
    // returns. The check covers an empty function.
    connect(link, &QLabel::linkActivated, this, [download] {
        if (download) {
            download();
        }
    });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(uiText("OK"), QDialogButtonBox::AcceptRole)->setObjectName("BitBtn1");
    buttons->addButton(uiText("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("BitBtn2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(picture_);
    side->addWidget(name_);
    side->addStretch();
    side->addWidget(link);
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
}

void TexturePicker::Prepare(const std::string& path) {
    list_->clear();
    std::vector<std::string> names;
    // Errors go to ec instead of throwing. A missing textures folder simply ends the loop, and the
    // list keeps only the entries added after it.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ProgramPath(kFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string ext = it->path().extension().string();
        // Only regular files ending in .jpg or .jpeg, in any letter case, are kept. Subfolders and
        // other kinds of picture are skipped.
        if (it->is_regular_file(ec) && (EqualsIgnoreCase(ext, ".jpg") || EqualsIgnoreCase(ext, ".jpeg"))) {
            names.push_back(name);
        }
    }
    // The sort ignores case, so "Oak.jpg" comes before "pine.jpg".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    });
    const std::string current = fileNameOf(path);
    int selected = -1;
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setData(Qt::UserRole, QString::fromStdString(kFolder + name));
        // Both the file name and the resolved full path must match, so a "wood.jpg" from another
        // folder is not taken for the listed one. Only the first match is kept.
        if (selected < 0 && !current.empty() && EqualsIgnoreCase(name, current) &&
            EqualsIgnoreCase(ProgramPath(kFolder + name).string(), ProgramPath(path).string())) {
            selected = list_->count() - 1;
        }
    }
    if (!path.empty() && selected < 0) {
        // Not one of the listed pictures: offered as it is, so that OK does not replace it.
        auto* item = new QListWidgetItem(QString::fromStdString(path));
        item->setData(Qt::UserRole, QString::fromStdString(path));
        // The item is inserted at row 0, so it comes before the sorted pictures, and it becomes
        // the selected row.
        list_->insertItem(0, item);
        selected = 0;
    }
    // The "No texture" entry always comes last and carries an empty data path. SelectedPath
    // returns that empty path, and preview treats it as nothing to show.
    auto* none = new QListWidgetItem(" (" + uiText("No texture") + ")", list_);
    none->setData(Qt::UserRole, QString());
    // An empty path selects the last row, which is "No texture". Otherwise selected is already 0
    // or more, because an unmatched path was inserted at row 0.
    list_->setCurrentRow(path.empty() ? list_->count() - 1 : std::max(selected, 0));
    preview();
}

std::string TexturePicker::SelectedPath() const {
    const QListWidgetItem* item = list_->currentItem();
    // The data path is read from the item's UserRole, not from its text: a listed picture shows
    // "wood.jpg" but returns "themes\textures\wood.jpg". With no current item the result is empty,
    // the same as "No texture".
    return item == nullptr ? std::string() : item->data(Qt::UserRole).toString().toStdString();
}

std::string TexturePicker::Choose(const std::string& path) {
    Prepare(path);
    // Prepare runs before exec so the list matches the folder and the given path. Cancelling
    // returns the given path unchanged.
    return exec() == QDialog::Accepted ? SelectedPath() : path;
}

void TexturePicker::preview() {
    const std::string path = SelectedPath();
    if (path.empty()) {
        picture_->clear();
        name_->clear();
        return;
    }
    // The path is resolved against the program folder. A file that fails to load gives a null
    // pixmap, shown as an empty picture, while the name still appears.
    const QPixmap picture(QString::fromStdString(ProgramPath(path).string()));
    picture_->setPixmap(
        picture.isNull() ? QPixmap()
                         : picture.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Shows the file name without its extension: "themes\textures\wood.jpg" shows "wood".
    name_->setText(QString::fromStdString(std::filesystem::path(fileNameOf(path)).stem().string()));
}

} // namespace quenlor
