// The scenery editor's field controls.
#include "app/qt/scenery_fields.h"

#include "app/qt/colours.h"
#include "common/interface_texts.h"
#include "common/program_path.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

namespace quenlor {
namespace {

QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// Gives every caption the same minimum width, 110, so controls in stacked rows start in line.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(110);
    return label;
}

} // namespace

// The swatch button carries the object name. A click only runs the callback; the field changes its
// picture only when Show is called.
ColourField::ColourField(const QString& name, const QString& label, QWidget* parent,
                         std::function<void()> clicked)
    : QWidget(parent) {
    swatch_ = new QToolButton(this);
    swatch_->setObjectName(name);
    swatch_->setIconSize(QSize(40, 18));
    swatch_->setToolTip(uiText("Choose color..."));
    connect(swatch_, &QToolButton::clicked, this, std::move(clicked));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(label, this));
    layout->addWidget(swatch_);
    layout->addStretch();
}

// Records the value for Shown, fills a pixmap the icon's size (40×18) with the converted colour,
// and outlines it.
void ColourField::Show(int winColour) {
    shown_ = winColour;
    QPixmap pixmap(swatch_->iconSize());
    pixmap.fill(FromWinColor(winColour));
    // The rect is shrunk by one pixel on the right and bottom so the outline stays inside the
    // pixmap. The temporary painter is destroyed at the end of this statement, before the pixmap
    // becomes the icon.
    QPainter(&pixmap).drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    swatch_->setIcon(QIcon(pixmap));
}

TextureField::TextureField(const QString& name, const QString& label, QWidget* parent,
                           std::function<void()> clicked)
    : QWidget(parent) {
    preview_ = new QLabel(this);
    preview_->setObjectName(name);
    preview_->setFixedSize(48, 48);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAlignment(Qt::AlignCenter);
    auto* choose = new QPushButton(uiText("Choose texture..."), this);
    choose->setObjectName(name + "Button");
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, std::move(clicked));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(label, this));
    layout->addWidget(preview_);
    layout->addWidget(choose);
    layout->addStretch();
}

// The tooltip always shows the raw path, even when the file is absent. An empty path, a missing
// file or a filesystem error (reported through ec, not thrown) clears the preview. A file that
// does not load as a picture sets an empty pixmap. Otherwise the picture is scaled to fit 44×44,
// keeping its aspect ratio inside the 48×48 framed label.
void TextureField::Show(const std::string& path) {
    shown_ = path;
    preview_->setToolTip(QString::fromStdString(path));
    std::error_code ec;
    const std::filesystem::path file = ProgramPath(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, ec)) {
        preview_->clear();
        return;
    }
    const QPixmap picture(QString::fromStdString(file.string()));
    preview_->setPixmap(picture.isNull() ? QPixmap()
                                         : picture.scaled(preview_->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

} // namespace quenlor
