// Qt Multimedia behind SoundChannel.
#include "app/sound/qt_sound_channel.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace quenlor {
namespace {

// The longest time, in milliseconds, that Confirm waits for the decoder to report.
constexpr int kConfirmMilliseconds = 3000;

bool isAudioCd(const std::string& source) {
    return source.rfind("cdda://", 0) == 0;
}

float outputVolume(int volume) {
    // The 0..1000 scale is a plain gain, as the volumes were always set; a loudness curve would
    // make the default music level (285) nearly inaudible.
    return static_cast<float>(volume) / 1000.0F;
}

} // namespace

// Each channel has its own player and output. index_ names the channel in every event it reports.
QtSoundChannel::QtSoundChannel(int index, SoundChannelEvents& events) : index_(index), events_(events) {
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // Confirm waits on loaded_ and failed_. Reaching the end of the media also counts as
        // loaded.
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
            loaded_ = true;
        } else if (status == QMediaPlayer::EndOfMedia) {
            loaded_ = true;
            // The end reports the time since the last play started, or 0 if no play has started.
            events_.ChannelEnded(index_, played_.isValid() ? played_.elapsed() : 0);
        } else if (status == QMediaPlayer::InvalidMedia) {
            failed_ = true;
            events_.ChannelFailed(index_);
        }
    });
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError) {
            failed_ = true;
            events_.ChannelFailed(index_);
        }
    });
}

QtSoundChannel::~QtSoundChannel() {
    // The player reports while it closes; nobody listens any more.
    disconnect(&player_, nullptr, this, nullptr);
}

bool QtSoundChannel::Play(const std::string& source, int volume) {
    output_.setVolume(outputVolume(volume));
    // The decoder answers later, through the player's signals; an error of the last source
    // says nothing about this one.
    failed_ = false;
    // A new source sets the track back to 1. The same source is not reloaded; it starts again from
    // position 0.
    if (source != source_) {
        source_ = source;
        track_ = 1;
        // An audio CD source plays track 1 through playTrack and returns true at once.
        if (isAudioCd(source)) {
            playTrack();
            return true;
        }
        loaded_ = false;
        player_.setSource(QUrl::fromLocalFile(QString::fromStdString(source)));
    } else {
        player_.setPosition(0);
    }
    played_.start();
    player_.play();
    // Always returns true: failures arrive later through the signals, and Confirm reads them.
    return true;
}

void QtSoundChannel::playTrack() {
    loaded_ = false;
    player_.setSource(QUrl(QStringLiteral("cdda://%1").arg(track_)));
    played_.start();
    player_.play();
}

bool QtSoundChannel::Confirm() {
    // It waits only when nothing has been reported yet. A nested event loop runs until the player
    // reports loaded or failed, or until 3000 ms pass.
    if (!failed_ && !loaded_) {
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        const auto check = [&] {
            if (failed_ || loaded_) {
                wait.quit();
            }
        };
        // Both connections are queued and tied to wait, so they go away with it at the end of the
        // block.
        connect(&player_, &QMediaPlayer::mediaStatusChanged, &wait, check, Qt::QueuedConnection);
        connect(&player_, &QMediaPlayer::errorOccurred, &wait, check, Qt::QueuedConnection);
        limit.start(kConfirmMilliseconds);
        wait.exec();
    }
    // A timeout leaves both flags false, so the result is false.
    return loaded_ && !failed_;
}

void QtSoundChannel::SetVolume(int volume) {
    output_.setVolume(outputVolume(volume));
}

void QtSoundChannel::Pause() {
    player_.pause();
}

void QtSoundChannel::Stop() {
    player_.stop();
    // Clearing the player's source and source_ makes the next Play load the file again, even if it
    // is the same one.
    player_.setSource(QUrl());
    source_.clear();
}

void QtSoundChannel::Previous() {
    // On a file, or on the first track of a CD, this restarts from the beginning.
    if (isAudioCd(source_) && track_ > 1) {
        --track_;
        playTrack();
    } else {
        player_.setPosition(0);
    }
}

void QtSoundChannel::Next() {
    // Only an audio CD moves to another track; for a file Next does nothing.
    if (isAudioCd(source_)) {
        ++track_;
        playTrack();
    }
}

void QtSoundChannel::Eject() {
    // Only a CD source is stopped and ejected; for a file Eject does nothing.
    if (isAudioCd(source_)) {
        Stop();
        // Without the tool or a drive nothing happens, which is all a failed eject can do.
        QProcess::startDetached(QStringLiteral("eject"), {});
    }
}

bool QtSoundChannel::Playing() const {
    return player_.playbackState() == QMediaPlayer::PlayingState;
}

bool SoundDevicePresent() {
    // Sound counts as present when Qt lists at least one audio output.
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::array<std::unique_ptr<SoundChannel>, 5> MakeQtChannels(SoundChannelEvents& events) {
    std::array<std::unique_ptr<SoundChannel>, 5> channels;
    // Creates five channels, indexed 0 to 4, all reporting to the same events object.
    for (int i = 0; i < 5; ++i) {
        channels[static_cast<std::size_t>(i)] = std::make_unique<QtSoundChannel>(i, events);
    }
    return channels;
}

} // namespace quenlor
