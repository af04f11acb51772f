// The web game's "Message" window: the chat history, a line to type in and "Send". Other
// players' lines open it; the main window's "Send a message" button opens it too.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quenlor {

class WebChatWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxLength = 254;

    explicit WebChatWindow(QWidget* parent = nullptr);

    // A line of the history ("name: text"); another player's line shows the window.
    void AddLine(const QString& line, bool show);
    void Clear();
    QString History() const;

    // "Send" (`Button1`) and Enter in the line.
    void Button1Click();

signals:
    // The text as typed; the window empties the line and hides.
    void Send(const QString& text);

private:
    QPlainTextEdit* memo1_;
    QLineEdit* edit1_;
    QPushButton* button1_;
};

} // namespace quenlor
