// The message window.
#include "app/qt/message_window.h"

#include "common/interface_texts.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenlor {
namespace {

// ShowText resets the countdown to this many one-second ticks.
constexpr int kSecondsShown = 10;

QString uiText(const char* english) {
    return QString::fromStdString(Tr(english));
}

} // namespace

MessageWindow::MessageWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm15");
    setWindowTitle(uiText("Message"));
    setModal(false);
    setMinimumSize(251, 191);

    auto* frame = new QFrame(this);
    frame->setObjectName("Shape1");
    frame->setFrameShape(QFrame::Box);
    memo_ = new QPlainTextEdit(frame);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    QFont bold = memo_->font();
    bold.setBold(true);
    memo_->setFont(bold);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(memo_);

    // The "&" makes the first letter of the translated caption the button's Alt shortcut.
    ok_ = new QPushButton("&" + uiText("OK"), this);
    ok_->setObjectName("Button2");
    ok_->setDefault(true);
    // The timer is stopped before hiding, so no tick can run on a closed window.
    connect(ok_, &QPushButton::clicked, this, [this] {
        timer_.stop();
        hide();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);

    timer_.setObjectName("Timer1");
    // One tick a second, each handled by Timer1Timer.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &MessageWindow::Timer1Timer);
}

void MessageWindow::ShowText(const QString& text) {
    // Stopping and restarting the timer starts a fresh one-second phase, so a new text gets its
    // full ten ticks even if an earlier one was still counting.
    timer_.stop();
    countdown_ = kSecondsShown;
    memo_->setPlainText(text);
    show();
    raise();
    timer_.start();
}

QString MessageWindow::Text() const {
    return memo_->toPlainText();
}

// The window hides on the tick that brings the count to exactly zero, which is the tenth tick
// after ShowText.
void MessageWindow::Timer1Timer() {
    --countdown_;
    if (countdown_ == 0) {
        hide();
    }
}

} // namespace quenlor
