// The help window: shows the local help pages (rules, controls, the guide) and follows the links
// between them.
#pragma once

#include <QMainWindow>

class QTextBrowser;

namespace quenlor {

class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens a page file and shows the window; false when the file does not exist.
    bool ShowPage(const QString& file);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace quenlor
