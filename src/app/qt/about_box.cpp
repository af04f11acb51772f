// The about box.
#include "app/qt/about_box.h"

#include "common/interface_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quenlor {

// Every text passes through Tr once, here, so the box is in the language in use when it is made.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm2");
    setWindowTitle(QString::fromStdString(Tr("About...")));
    setModal(true);

    auto* title = new QLabel("<h2>Quenlor Series</h2>", this);
    title->setAlignment(Qt::AlignCenter);
    // The version is glued to " " as adjacent string literals, so QUENLOR_VERSION has to expand to
    // a string literal.
    auto* version = new QLabel(QString::fromStdString(Tr("Version")) + " " QUENLOR_VERSION, this);
    version->setObjectName("LabelVersion");
    version->setAlignment(Qt::AlignCenter);

    auto* credits = new QTextBrowser(this);
    credits->setObjectName("Credits");
    // The credits are fixed HTML and are not translated.
    credits->setHtml("<p align=center>A 3D dominoes game: fourteen rules on one engine, computer players, "
                     "sceneries and languages you can exchange.</p>"
                     "<p align=center><b>Made by the Quenlor Series team</b><br>"
                     "rules engine, computer players, 3D table, sceneries, pictures and voices</p>"
                     "<p align=center>Built with Qt and OpenSceneGraph.</p>");
    credits->setMinimumSize(360, 150);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(Tr("OK")));
    // Only OK is wired; closing the window or pressing Escape rejects the dialog through QDialog's
    // own handling.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version);
    // With a stretch of 1, the credits take all the extra height when the box grows.
    layout->addWidget(credits, 1);
    layout->addWidget(buttons);
}

} // namespace quenlor
