// Fetching and installing one piece of site content.
#include "web/content_download.h"

#include "content/content_texts.h"
#include "web/url_encoding.h"

namespace quenlor::web {

ContentDownload::ContentDownload(std::string_view link, const std::filesystem::path& programFolder,
                                 const WebEndpoints& site, QObject* parent)
    : QObject(parent),
      target_(content::TargetOf(content::ReadDownloadLink(link), programFolder, site.ContentBase())) {
    if (target_) {
        // The name as one path segment: a '?' or '#' in it must not start a query or a fragment.
        sourceUrl_ = site.ContentBase() + std::string(content::InfoOf(target_->kind).baseFolder) +
                     EncodePathSegment(target_->fileName);
    }
    slot_.SetProgress([this](qint64 received) { emit progress(received); });
}

void ContentDownload::Abort() {
    if (running_) {
        aborted_ = true;
        slot_.Close();
    }
}

ContentDownload::Outcome ContentDownload::Run() {
    Outcome outcome;
    outcome.message = content::kNotDownloadedText;
    if (!target_ || ran_) {
        return outcome;
    }
    ran_ = true;
    std::error_code ec;
    std::filesystem::create_directories(target_->targetPath.parent_path(), ec);
    if (ec) {
        outcome.transfer.error = HttpError::File;
        outcome.transfer.message = ec.message();
        return outcome;
    }
    running_ = true;
    HttpResult transfer = slot_.GetToFile(sourceUrl_, target_->targetPath, kMaxBytes);
    running_ = false;
    return Finish(std::move(transfer));
}

ContentDownload::Outcome ContentDownload::Finish(HttpResult transfer) {
    Outcome outcome;
    const bool complete = transfer.ok && !aborted_;
    outcome.transfer = std::move(transfer);
    if (!complete) {
        // GetToFile has left nothing behind; an abort is the user's wish and says nothing.
        outcome.status = aborted_ || outcome.transfer.error == HttpError::Aborted ? Status::Aborted
                                                                                  : Status::NotDownloaded;
        if (outcome.status == Status::NotDownloaded) {
            outcome.message = content::kNotDownloadedText;
        }
        return outcome;
    }
    outcome.install = content::FinishDownload(*target_);
    outcome.message = content::InstallMessage(outcome.install.outcome);
    switch (outcome.install.outcome) {
    case content::InstallOutcome::Installed:
        outcome.status = Status::Installed;
        break;
    case content::InstallOutcome::KeptAsIs:
        outcome.status = Status::KeptAsIs;
        break;
    case content::InstallOutcome::Empty:
    case content::InstallOutcome::UnsafeEntry:
    case content::InstallOutcome::TooLarge: {
        // A refused archive is of no use to anyone and may be hostile: it goes too.
        std::error_code ec;
        std::filesystem::remove(target_->targetPath, ec);
        outcome.status = Status::NotInstalled;
        return outcome;
    }
    case content::InstallOutcome::Unreadable:
    case content::InstallOutcome::WriteFailed:
        // Kept, as the message asks the user to unpack it by hand.
        outcome.status = Status::NotInstalled;
        return outcome;
    }
    // A language file kept as it came is new content as much as an unpacked archive.
    emit contentChanged(target_->kind);
    return outcome;
}

} // namespace quenlor::web
