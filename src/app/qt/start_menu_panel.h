// The start menu panel: a small frame over the table with large links to the main commands.
// It lives inside the main window, above the 3D view.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>

#include <functional>
#include <vector>

namespace quenlor {

class Theme;

class StartMenuPanel : public QFrame {
    Q_OBJECT

public:
    struct Link {
        const char* name;              // the control's name (Label5 ...)
        const char* caption;           // English wording, looked up in the interface texts
        std::function<void()> command; // empty: the window it opens does not exist yet
    };

    StartMenuPanel(QWidget* parent, std::vector<Link> links);

    // Colours of the frame and the links from the scenery.
    void ApplyTheme(const Theme& theme);
    // Shows the panel centred over its parent, links in their resting colour.
    void ShowCentred();
    void Centre();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintLink(QLabel* label, const QColor& text);

    std::vector<Link> commands_;
    std::vector<QLabel*> links_;
    QLabel* title_;
    QColor background_ = Qt::white;
    QColor border_ = QColor(128, 0, 0);
    QColor text_ = Qt::black;
    QColor highlight_ = Qt::green;
};

} // namespace quenlor
