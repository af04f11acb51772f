// One download of site content, without widgets: the file named by a download link is fetched
// from the content base into a temporary file beside its target, renamed into place only when
// complete, and then installed (an archive is unpacked, anything else stays as written and is
// never run).
#pragma once

#include "content/archive_install.h"
#include "content/download_link.h"
#include "web/http_slot.h"
#include "web/web_requests.h"

#include <QObject>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quenlor::web {

class ContentDownload : public QObject {
    Q_OBJECT

public:
    // The largest file the site may send; the content base serves nothing larger.
    static constexpr qint64 kMaxBytes = 128ll * 1024 * 1024;

    enum class Status {
        Installed,     // an archive was unpacked into place
        KeptAsIs,      // not an archive: the file stays where it was written
        NotDownloaded, // the link names no file, or the transfer failed
        NotInstalled,  // the archive was refused or could not be unpacked; nothing was written
        Aborted,       // Abort() ended the transfer; nothing was written
    };
    struct Outcome {
        Status status = Status::NotDownloaded;
        std::string message;            // the text to show the user; empty when there is none
        HttpResult transfer;            // how the transfer went
        content::InstallResult install; // how the install went, once the file had arrived
    };

    // `link` is the address the browser reached; the file goes below `programFolder`.
    ContentDownload(std::string_view link, const std::filesystem::path& programFolder,
                    const WebEndpoints& site, QObject* parent = nullptr);

    // None when the link names no kind of content (a number outside 0 to 3) or a file name that
    // would leave its folder.
    const std::optional<content::DownloadTarget>& Target() const { return target_; }
    // The content base address of the file, encoded.
    const std::string& SourceUrl() const { return sourceUrl_; }

    // Fetches and installs; returns when done, the event loop running meanwhile. Once only.
    Outcome Run();
    // Ends the transfer in flight: Run returns Aborted and nothing is written or installed.
    void Abort();
    bool Running() const { return running_; }
    HttpSlot& Slot() { return slot_; }

signals:
    // Bytes received so far.
    void progress(qint64 received);
    // Files of this kind were added: the lists that show them must be read again.
    void contentChanged(quenlor::content::ContentKind kind);

private:
    Outcome Finish(HttpResult transfer);

    std::optional<content::DownloadTarget> target_;
    std::string sourceUrl_;
    HttpSlot slot_;
    bool running_ = false;
    bool aborted_ = false;
    bool ran_ = false;
};

} // namespace quenlor::web
