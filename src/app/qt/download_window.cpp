// The download window.
#include "app/qt/download_window.h"

#include "common/interface_texts.h"
#include "content/content_texts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace quenlor {
namespace {

// The translation is looked up on each call, in the language in use at that moment.
QString uiText(std::string_view english) {
    return QString::fromStdString(Tr(std::string(english)));
}

// The bar counts in ints; the content base serves nothing near their limit.
int barValue(qint64 bytes) {
    // Negative counts become 0, and counts past the int limit are capped at it.
    return static_cast<int>(std::clamp<qint64>(bytes, 0, std::numeric_limits<int>::max()));
}

} // namespace

DownloadWindow::DownloadWindow(QWidget* parent, std::unique_ptr<web::ContentDownload> download)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), download_(std::move(download)) {
    setObjectName("TForm10");
    setWindowTitle(uiText(content::kDownloadWindowCaption));
    label_ = new QLabel(this);
    label_->setObjectName("Label1");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("ProgressBar1");
    progress_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    setMinimumWidth(360);

    // Without a target the label stays empty and the bar keeps Qt's default range.
    if (const auto& target = download_->Target()) {
        label_->setText(uiText(content::kFileNameLabel) + QString::fromStdString(target->fileName) + " (" +
                        QString::number(target->expectedSize) + uiText(content::kOctets));
        // An unknown size (0) shows a busy bar.
        progress_->setRange(0, barValue(static_cast<qint64>(target->expectedSize)));
    }
    progress_->setValue(0);
    connect(download_.get(), &web::ContentDownload::progress, this, &DownloadWindow::showReceived);
    connect(download_.get(), &web::ContentDownload::contentChanged, this, &DownloadWindow::contentChanged);
}

DownloadWindow::~DownloadWindow() = default;

void DownloadWindow::showReceived(qint64 received) {
    // A link may announce less than the site sends.
    if (progress_->maximum() > 0 && received > progress_->maximum()) {
        progress_->setMaximum(barValue(received));
    }
    progress_->setValue(barValue(received));
}

void DownloadWindow::DownloadFile() {
    // A second call does nothing, and so does a call that arrives after the window was closed
    // before the transfer began.
    if (started_ || closing_) {
        return;
    }
    started_ = true;
    // Run blocks in its own event loop until the transfer ends, so events such as closeEvent can
    // arrive meanwhile.
    const web::ContentDownload::Outcome outcome = download_->Run();
    if (!outcome.message.empty()) {
        emit notice(uiText(outcome.message));
    }
    // closing_ is set before close(), which calls closeEvent again. By then Running() is false and
    // started_ is true, so only this method schedules the deletion.
    closing_ = true;
    close();
    deleteLater();
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
    closing_ = true;
    // If the transfer is running, it is aborted and DownloadFile deletes the window. If it never
    // started, the window is deleted here, and the pending DownloadFile call bound to it goes with
    // it.
    if (download_->Running()) {
        // DownloadFile returns once the transfer has stopped, and deletes the window then.
        download_->Abort();
    } else if (!started_) {
        deleteLater();
    }
    // A close is always accepted.
    event->accept();
}

} // namespace quenlor
