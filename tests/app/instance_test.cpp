// The real executable as a process: a second start hands over to the first and ends at once,
// and a stop signal ends the first one in order. CTest runs it under xvfb-run.
#include "program_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <unistd.h>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

// Runs the built program twice against one temporary program folder. The second start must hand
// over, exit with code 0 within two seconds and leave the first running; SIGTERM must then end the
// first normally with its options written.
TEST(InstanceTest, ASecondStartEndsAtOnceAndAStopSignalSavesTheOptions) {
    int argc = 1;
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    TempDir dir;
    MakeProgramFolder(QUENLOR_DATA_FOLDER, dir.path());
    // XDG_RUNTIME_DIR points at this folder below, and the XDG rules want a runtime folder
    // readable by its owner alone.
    fs::permissions(dir.path(), fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The runtime folder is the temporary one, so the socket file lands where the test looks for
    // it and no other running copy is reached.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path().string()));
    const QStringList args{"--program-folder", QString::fromStdString(dir.path().string())};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QUENLOR_PROGRAM, args);
    ASSERT_TRUE(first.waitForStarted());
    // The socket is named after the user and the program folder.
    const std::string prefix = "quenlor-series-" + std::to_string(getuid()) + "-";
    // True once the folder holds a file starting with the user's prefix and ending in .socket.
    const auto listening = [&] {
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
            const std::string file = e.path().filename().string();
            if (file.rfind(prefix, 0) == 0 && e.path().extension() == ".socket") {
                return true;
            }
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms for at most 30 seconds.
    while (!listening() && clock.elapsed() < 30000) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(listening()) << "the first program never began listening";
    QThread::msleep(500);

    QProcess second;
    second.setProcessEnvironment(env);
    clock.restart();
    second.start(QUENLOR_PROGRAM, args);
    ASSERT_TRUE(second.waitForFinished(2000)) << "a second start must end within two seconds";
    // waitForFinished may return early, so the time is also checked against the clock restarted
    // just before the start.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A normal exit with code 0 after SIGTERM means the program handled the signal and ended
    // itself, rather than being killed by it.
    kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    std::ifstream ini(dir.path() / "param.ini");
    const std::string options((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(options.find("[Window]"), std::string::npos) << "the options are saved on the way out";
}

} // namespace
} // namespace quenlor::testing
