// The web game's chat window.
#include "app/qt/web_chat_window.h"

#include "common/interface_texts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenlor {

WebChatWindow::WebChatWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm23");
    setWindowTitle(QString::fromStdString(Tr("Message")));
    // The window stays above the game window, so an incoming line that opens it is not hidden
    // behind the board.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName("Memo1");
    memo1_->setReadOnly(true);
    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    // Typing stops at kMaxLength, 254 characters, so a sent line is never longer than that.
    edit1_->setMaxLength(kMaxLength);
    button1_ = new QPushButton(QString::fromStdString(Tr("Send")), this);
    button1_->setObjectName("Button1");
    // Enter in the line sends; the button is not a default button, so Enter elsewhere does not.
    button1_->setAutoDefault(false);

    auto* line = new QHBoxLayout;
    line->addWidget(edit1_, 1);
    line->addWidget(button1_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo1_, 1);
    layout->addLayout(line);
    resize(360, 220);

    connect(button1_, &QPushButton::clicked, this, &WebChatWindow::Button1Click);
    connect(edit1_, &QLineEdit::returnPressed, this, &WebChatWindow::Button1Click);
}

void WebChatWindow::AddLine(const QString& line, bool show) {
    memo1_->appendPlainText(line);
    if (show) {
        // The window opens only when the caller asks, so the player's own lines are added quietly.
        // raise also brings an already visible window to the front.
        QDialog::show();
        raise();
    }
}

void WebChatWindow::Clear() {
    // Clears both the history and any half-typed text; a new web game calls this so it starts with
    // an empty window.
    memo1_->clear();
    edit1_->clear();
}

QString WebChatWindow::History() const {
    return memo1_->toPlainText();
}

void WebChatWindow::Button1Click() {
    // The text is read and the line cleared before the window hides. An empty line hides the
    // window without emitting Send.
    const QString text = edit1_->text();
    edit1_->clear();
    hide();
    if (!text.isEmpty()) {
        emit Send(text);
    }
}

} // namespace quenlor
