// The message window: one small window, not modal, that shows a notice for ten seconds.
#pragma once

#include <QDialog>
#include <QTimer>

class QPlainTextEdit;
class QPushButton;

namespace quenlor {

class MessageWindow : public QDialog {
    Q_OBJECT

public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // Shows the text (replacing the one shown) for ten seconds.
    void ShowText(const QString& text);
    QString Text() const;
    int Countdown() const { return countdown_; }

    // One second of the countdown; the timer calls it.
    void Timer1Timer();

private:
    QPlainTextEdit* memo_;
    QPushButton* ok_;
    QTimer timer_;
    int countdown_ = 0;
};

} // namespace quenlor
