// The help window.
#include "app/qt/help_window.h"

#include "common/interface_texts.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace quenlor {

// Back and Forward start disabled and then follow the browser's history through its availability
// signals. Home returns to the first page the browser loaded. External links open outside the
// window.
HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TForm11");
    setWindowTitle(QString::fromStdString(Tr("Help")));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("WebBrowser1");
    browser_->setOpenExternalLinks(true);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QString::fromStdString(Tr("Web Browser")));
    bar->setMovable(false);
    QAction* back = bar->addAction(QString::fromStdString(Tr("Back")), browser_, &QTextBrowser::backward);
    QAction* forward =
        bar->addAction(QString::fromStdString(Tr("Forward")), browser_, &QTextBrowser::forward);
    bar->addAction(QString::fromStdString(Tr("Home")), browser_, &QTextBrowser::home);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    resize(760, 560);
}

// A path that is not an existing file leaves the window as it was. Otherwise the page loads by
// absolute path, and the window is shown and brought forward even if it was already open.
bool HelpWindow::ShowPage(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) {
        return false;
    }
    browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace quenlor
