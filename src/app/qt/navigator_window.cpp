// The camera navigator window.
#include "app/qt/navigator_window.h"

#include "app/core/camera_commands.h"
#include "common/interface_texts.h"
#include "engine/vue_jeu.h"
#include "options/liste_options.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quenlor {
namespace {

// Passes the English caption through Tr and converts the result for Qt.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// What one event over a hot area asks of MoveCamera, and the arrow it shows.
struct Area {
    const char* name;
    // Camera step along x per event: XUp steps by -0.03 and XDown by +0.03.
    double stepX;
    double stepZ;
    // Downward step: YUp uses -0.03, moving the camera up the room.
    double stepDown;
    double arrowAngle; // degrees, 0 pointing up on the screen
    bool vertical;     // up and down the room rather than across the table
};

// The constructor places these by index, so the order matters: 0 on top, 3 on the left, 2 on the
// right, 1 at the bottom of the cross, and 4 and 5 in a fourth column. Each angle turns the upward
// arrow clockwise, so XUp at 90 points right.
const Area kAreas[] = {
    {"ZUp", 0, 0.03, 0, 0, false},     {"ZDown", 0, -0.03, 0, 180, false}, {"XUp", -0.03, 0, 0, 90, false},
    {"XDown", 0.03, 0, 0, 270, false}, {"YUp", 0, 0, -0.03, 0, true},      {"YDown", 0, 0, 0.03, 180, true},
};

// At 60 ms a held button steps about 16 times a second, about 0.5 units a second at a 0.03 step.
constexpr int kRepeatMilliseconds = 60;

// An arrow that moves the camera on every mouse move over it, and again and again while a
// button is held on it.
class HotArea : public QWidget {
public:
    // area_ is a reference, which is valid here because every Area comes from the static kAreas.
    // Mouse tracking delivers move events even with no button held.
    HotArea(const Area& area, QWidget* parent, std::function<void()> step)
        : QWidget(parent), area_(area), step_(std::move(step)) {
        setObjectName(area.name);
        setMouseTracking(true);
        setCursor(Qt::SizeAllCursor);
        setMinimumSize(30, 30);
        repeat_.setInterval(kRepeatMilliseconds);
        connect(&repeat_, &QTimer::timeout, this, [this] { step_(); });
    }

protected:
    // One step per move event, so quicker or longer mouse motion over the arrow moves the camera
    // further.
    void mouseMoveEvent(QMouseEvent* event) override {
        step_();
        event->accept();
    }
    // One step at once, then the timer repeats it until the release, a leave or a hide stops it.
    void mousePressEvent(QMouseEvent* event) override {
        step_();
        repeat_.start();
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        repeat_.stop();
        event->accept();
    }
    void leaveEvent(QEvent* event) override {
        repeat_.stop();
        hot_ = false;
        update();
        QWidget::leaveEvent(event);
    }
    void enterEvent(QEnterEvent* event) override {
        hot_ = true;
        update();
        QWidget::enterEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        repeat_.stop();
        QWidget::hideEvent(event);
    }
    // s is 0.42 of the shorter side, 12.6 for a 30x30 area. The tip sits at (0, -s), the head
    // spans ±0.9s and the shaft ±0.35s down to s. Vertical areas are blue, the others green, and
    // both are lighter under the mouse.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor fill = area_.vertical ? QColor(70, 120, 200) : QColor(60, 150, 80);
        p.setBrush(hot_ ? fill.lighter(140) : fill);
        p.setPen(QPen(fill.darker(160), 1));
        const double s = std::min(width(), height()) * 0.42;
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(area_.arrowAngle);
        QPainterPath arrow;
        arrow.moveTo(0, -s);
        arrow.lineTo(s * 0.9, 0);
        arrow.lineTo(s * 0.35, 0);
        arrow.lineTo(s * 0.35, s);
        arrow.lineTo(-s * 0.35, s);
        arrow.lineTo(-s * 0.35, 0);
        arrow.lineTo(-s * 0.9, 0);
        arrow.closeSubpath();
        p.drawPath(arrow);
    }

private:
    const Area& area_;
    std::function<void()> step_;
    QTimer repeat_;
    bool hot_ = false;
};

// The centre picture: a target that puts the viewpoint back.
class ResetPicture : public QWidget {
public:
    ResetPicture(QWidget* parent, std::function<void()> reset) : QWidget(parent), reset_(std::move(reset)) {
        setObjectName("Image3");
        setCursor(Qt::PointingHandCursor);
        setMinimumSize(30, 30);
    }

protected:
    // The reset runs only when the left button is released inside the widget, so dragging off the
    // target cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            reset_();
        }
    }
    // Draws three rings around the centre with radii r, 0.45r and 0.12r; the smallest is filled
    // red.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = std::min(width(), height()) * 0.4;
        const QPointF c(width() / 2.0, height() / 2.0);
        p.setPen(QPen(QColor(160, 40, 40), 2));
        p.setBrush(QColor(250, 240, 220));
        p.drawEllipse(c, r, r);
        p.drawEllipse(c, r * 0.45, r * 0.45);
        p.setBrush(QColor(160, 40, 40));
        p.drawEllipse(c, r * 0.12, r * 0.12);
    }

private:
    std::function<void()> reset_;
};

} // namespace

// A tool window that stays above the others. It shares the options and view by reference with its
// owner, and repaint_ asks the owner to redraw.
NavigatorWindow::NavigatorWindow(QWidget* parent, ListeOptions& options, VueJeu& view,
                                 std::function<void()> repaint)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), options_(options), view_(view),
      repaint_(std::move(repaint)) {
    setObjectName("TForm7");
    setWindowTitle(uiText("3D Navigator"));
    setMinimumSize(157, 127);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    const auto make = [&](const Area& area) {
        // Each area passes its name, and Step looks the name up again in kAreas.
        return new HotArea(area, panel, [this, name = QString(area.name)] { Step(name); });
    };
    grid->addWidget(make(kAreas[0]), 0, 1);
    grid->addWidget(make(kAreas[3]), 1, 0);
    grid->addWidget(new ResetPicture(panel, [this] { ResetPreset(); }), 1, 1);
    grid->addWidget(make(kAreas[2]), 1, 2);
    grid->addWidget(make(kAreas[1]), 2, 1);
    grid->addWidget(make(kAreas[4]), 0, 3);
    grid->addWidget(make(kAreas[5]), 2, 3);
    // Finds the reset picture through the object name its constructor sets.
    panel->findChild<QWidget*>("Image3")->setToolTip(uiText("Reset"));

    auto* presets = new QHBoxLayout;
    presets->setSpacing(2);
    for (int k = 1; k <= 4; ++k) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString("BitBtn%1").arg(k));
        button->setText(QString::number(k));
        button->setMinimumSize(21, 21);
        connect(button, &QToolButton::clicked, this, [this, k] { SelectPreset(k); });
        // Button k is stored at index k-1, the index RefreshButtons compares with observerIndex.
        buttons_[static_cast<std::size_t>(k - 1)] = button;
        presets->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel, 1);
    layout->addLayout(presets);
    // The starting size is the layout's size hint, grown to at least the minimum of 157 by 127.
    resize(sizeHint().expandedTo(QSize(157, 127)));
    RefreshButtons();
}

// A name not in kAreas does nothing, not even a repaint.
void NavigatorWindow::Step(const QString& name) {
    for (const Area& area : kAreas) {
        if (name == area.name) {
            view_.MoveCamera(area.stepX, area.stepZ, area.stepDown);
            repaint_();
            return;
        }
    }
}

// After the shared camera command, refreshes the buttons, repaints and then reports the new
// observerIndex.
void NavigatorWindow::SelectPreset(int k) {
    SelectCameraPreset(options_, view_, k);
    RefreshButtons();
    repaint_();
    emit presetChanged(options_.observerIndex);
}

void NavigatorWindow::ResetPreset() {
    ResetCameraPreset(options_, view_);
    RefreshButtons();
    repaint_();
    emit presetChanged(options_.observerIndex);
}

// Button i is disabled when observerIndex equals i; for example, index 0 greys out the button
// labelled 1. The tooltips read cameras[0] to cameras[3], so four camera entries are needed.
void NavigatorWindow::RefreshButtons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setEnabled(static_cast<int>(i) != options_.observerIndex);
        buttons_[i]->setToolTip(QString::fromStdString(options_.cameras[i].name));
    }
}

// Puts the window 20 pixels in from the owner's left edge, with its bottom 29 pixels above the
// owner's bottom. For an owner frame at top 100, height 600, and a window 127 high, y = 100 + 600
// - 127 - 29 = 544.
void NavigatorWindow::PlaceOverOwner() {
    const QWidget* owner = parentWidget();
    if (owner == nullptr) {
        return;
    }
    const QRect frame = owner->frameGeometry();
    move(frame.left() + 20, frame.top() + frame.height() - height() - 29);
    placed_ = true;
}

// Placement happens only on the first show, so later shows keep the position the user left. The
// buttons are refreshed because the options may have changed while the window was hidden.
void NavigatorWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        PlaceOverOwner();
    }
    RefreshButtons();
    QDialog::showEvent(event);
    emit shownChanged(true);
}

// shownChanged(false) lets the owner clear its check mark when the window is hidden or closed.
void NavigatorWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    emit shownChanged(false);
}

} // namespace quenlor
