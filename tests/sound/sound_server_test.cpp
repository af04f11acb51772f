// The Qt channels on a real sound server: the test starts its own PulseAudio with a null output,
// plays a voice through the sound part and records the null output back.
#include "app/sound/qt_sound_channel.h"
#include "app/sound/sound_system.h"
#include "common/program_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace quenlor {
namespace {

// One rate serves the tone, the null sink and the recorder, so recorded samples come back at the
// rate they were written.
constexpr int kRate = 22050;

// A second of a 440 Hz tone, as a mono 16-bit WAV file.
void writeTone(const std::filesystem::path& path) {
    // One second of samples with an amplitude of 12000. For example, sample 12 is 12000 × sin(2π ×
    // 440 × 12 / 22050) ≈ 12000 × 0.998 ≈ 11975.
    const std::uint32_t samples = kRate;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440 * i / kRate));
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    const auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", the 24-byte fmt
    // chunk and the 8-byte data header make the 36. The fmt chunk gives PCM, one channel, the
    // rate, two bytes per sample for the byte rate and block size, and 16 bits.
    const std::string header = "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " +
                               u32(16) + u16(1) + u16(1) + u32(kRate) + u32(kRate * 2) + u16(2) + u16(16) +
                               "data" + u32(static_cast<std::uint32_t>(data.size()));
    testing::WriteBytes(path, header + data);
}

// A short arpeggio on the piano, as a standard MIDI file.
void writeTune(const std::filesystem::path& path) {
    std::string events = {0, '\xC0', 0};
    for (const char note : {60, 64, 67, 72}) {
        events += {0, '\x90', note, 110, '\x81', '\x70', '\x80', note, 0};
    }
    events += {0, '\xFF', '\x2F', 0};
    const std::string header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, '\xE0'};
    // The track length is written into the last of its four bytes only, which holds while the
    // events stay short. Each note adds nine bytes, so here the events total 3 + 4 × 9 + 4 = 43
    // bytes.
    const auto size = static_cast<char>(events.size());
    testing::WriteBytes(path, header + std::string{'M', 'T', 'r', 'k', 0, 0, 0, size} + events);
}

// Our own sound server in a temporary folder, stopped by its process id.
class SoundServer {
public:
    // The configuration loads a null sink at kRate and a native-protocol socket inside the
    // temporary folder that accepts clients without authentication. It also makes the null sink
    // the default.
    explicit SoundServer(const std::filesystem::path& folder) : folder_(folder) {
        const std::string socket = (folder / "native").string();
        std::ofstream(folder / "server.pa")
            << "load-module module-null-sink sink_name=quenlor_null rate=" << kRate
            << "\nload-module module-native-protocol-unix auth-anonymous=1 socket=" << socket
            << "\nset-default-sink quenlor_null\n";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing the home, runtime and state folders at the temporary folder keeps this server
        // away from the files and sockets of any server the user runs.
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"}) {
            env.insert(name, QString::fromStdString(folder.string()));
        }
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The -n flag skips the default configuration so only the file above is loaded. The server
        // stays in the foreground so QProcess owns it, never exits when idle and writes no pid
        // file.
        server_.start("pulseaudio",
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                       "--disable-shm=yes", "-F", QString::fromStdString((folder / "server.pa").string())});
        server_.waitForStarted(5000);
        QElapsedTimer waited;
        waited.start();
        // The socket appears once the server accepts clients. The loop polls every 20 ms for up to
        // 10 seconds and gives up early if the process ends, leaving ready_ false if the socket
        // never appears.
        while (server_.state() == QProcess::Running && !std::filesystem::exists(socket) &&
               waited.elapsed() < 10000) {
            QThread::msleep(20);
        }
        address_ = "unix:" + socket;
        ready_ = std::filesystem::exists(socket);
    }
    ~SoundServer() {
        // terminate asks the server to quit; kill follows only if it has not finished after 3
        // seconds.
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Address() const { return address_; }

private:
    std::filesystem::path folder_;
    QProcess server_;
    std::string address_;
    bool ready_ = false;
};

// Largest sample recorded, of mono 16-bit samples.
int peakOf(const QByteArray& raw) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        std::int16_t v = 0;
        std::memcpy(&v, raw.constData() + i, 2);
        // The sample is widened to int before abs because -32768 has no positive 16-bit
        // counterpart; its peak is 32768. A trailing odd byte is never read.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

// Sleeping alone would not let QProcess collect the recorder's output or Qt deliver its audio
// events. The loop therefore processes events in short slices until the time is up.
void runEventsFor(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Records the null output's monitor.
class Recorder {
public:
    explicit Recorder(const std::string& server) {
        // The null sink's monitor carries whatever is played on it. Raw mono signed 16-bit
        // little-endian at kRate is the layout peakOf reads.
        process_.start("parec", {"--server", QString::fromStdString(server), "-d", "quenlor_null.monitor",
                                 "--format=s16le", "--rate", QString::number(kRate), "--channels=1", "--raw",
                                 "--latency-msec=20"});
        process_.waitForStarted(5000);
    }
    ~Recorder() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    // The loudest sample recorded within `milliseconds`, or as soon as one exceeds `enough`.
    int Peak(int milliseconds, int enough = 1 << 16) {
        QByteArray heard;
        QElapsedTimer listening;
        listening.start();
        // A 16-bit sample's magnitude is at most 32768, so the default enough of 65536 is never
        // exceeded and the loop listens for the whole time.
        while (peakOf(heard) <= enough && listening.elapsed() < milliseconds) {
            runEventsFor(100);
            // Bytes are appended as they arrive, and the peak is taken over everything heard so
            // far.
            heard += process_.readAllStandardOutput();
        }
        return peakOf(heard);
    }

private:
    QProcess process_;
};

TEST(SoundServerTest, AVoiceAndAMidiTunePlayThroughTheServerAndABadFileIsRefused) {
    testing::TempDir folder;
    SoundServer server(folder.path());
    ASSERT_TRUE(server.Ready()) << "pulseaudio did not start";
    // Qt and the recorder both reach our server, never the user's.
    qputenv("PULSE_SERVER", QByteArray::fromStdString(server.Address()));

    int argc = 1;
    char name[] = "sound_server_test";
    char* argv[] = {name, nullptr};
    // The application is built after PULSE_SERVER is set, so Qt's audio connects to the test's
    // server. argc and argv live in this scope because QGuiApplication keeps referring to them.
    QGuiApplication app(argc, argv);
    ASSERT_TRUE(SoundDevicePresent());

    std::filesystem::create_directories(folder.path() / "players" / "Test");
    writeTone(folder.path() / "players" / "Test" / "hello.wav");
    writeTune(folder.path() / "players" / "Test" / "tune.mid");
    testing::WriteBytes(folder.path() / "players" / "Test" / "noise.wav", "this is not a sound file at all");
    SetProgramFolder(folder.path());

    ListeOptions options;
    options.masterMute = options.voicesMute = options.musicMute = false;
    // Full master and channel volumes make the played volume 1000, their product per thousand.
    options.masterVolume = options.voicesVolume = options.musicVolume = 1000;
    SoundSystem sound(options, MakeQtChannels);
    ASSERT_TRUE(sound.Available());

    Recorder voice(server.Address());
    // 300 ms recorded before anything plays gives the silent baseline, which is checked after
    // Speak.
    const int before = voice.Peak(300);
    ASSERT_TRUE(sound.Speak(2, "players\\Test\\hello.wav"));
    EXPECT_LT(before, 100) << "the null output is silent before the voice";
    // The tone peaks near 12000, so passing 3000 shows it was heard. Peak returns as soon as that
    // happens instead of waiting the full 5 seconds.
    EXPECT_GT(voice.Peak(5000, 3000), 3000) << "the voice was heard on the server";

    // "Listen to..." checks with the decoder: a file that is no sound is refused.
    EXPECT_EQ(sound.Listen("players\\Test\\noise.wav"), ListenResult::Invalid);
    EXPECT_EQ(sound.Listen("players\\Test\\hello.wav"), ListenResult::Plays);
    sound.StopAll();

    // MIDI goes through the software synthesizer and its General MIDI sound font.
    Recorder music(server.Address());
    EXPECT_EQ(sound.Listen("players\\Test\\tune.mid"), ListenResult::Plays);
    // A lower threshold than the voice's is enough to show the tune reached the server.
    EXPECT_GT(music.Peak(5000, 300), 300) << "the MIDI tune was heard on the server";
    sound.StopAll();
}

} // namespace
} // namespace quenlor
