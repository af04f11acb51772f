// The download window "Downloading...": the name and announced size of the file, and a
// progress bar moved by the data received. One window per download; closing it ends the
// transfer and installs nothing. It deletes itself once the download is over.
#pragma once

#include "content/content_kinds.h"
#include "web/content_download.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;

namespace quenlor {

class DownloadWindow : public QDialog {
    Q_OBJECT

public:
    DownloadWindow(QWidget* parent, std::unique_ptr<web::ContentDownload> download);
    ~DownloadWindow() override;

    // Runs the transfer and the install (the event loop running meanwhile), reports the
    // outcome, then closes. Once only.
    void DownloadFile();

    web::ContentDownload& Download() { return *download_; }
    QLabel* Label() const { return label_; }
    QProgressBar* Progress() const { return progress_; }

signals:
    void contentChanged(quenlor::content::ContentKind kind);
    // A text for the message window.
    void notice(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as its close button does, ending the transfer.
    void reject() override { close(); }

private:
    void showReceived(qint64 received);

    std::unique_ptr<web::ContentDownload> download_;
    QLabel* label_;
    QProgressBar* progress_;
    bool started_ = false;
    bool closing_ = false;
};

} // namespace quenlor
