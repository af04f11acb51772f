// Frame rate of the 3D view on the software renderer: the fullest table (Cuban block game, four
// seats, double-nine, every hand face up and a long line) against the empty room.
//
// Run by hand from the build folder, under Xvfb with Mesa's software OpenGL:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./quenlor-view-fps [--frames N] [--data DIR] [--size WxH]
//       [--theme "Standard Theme.thm"]
// The camera turns a little every frame, sweeping to and fro, as when the player drags the table
// round. It prints, per window size, the frames per second of both scenes (wall clock, the best of
// three runs, as other load on the machine only lowers them), the processor time per frame of all
// the process's threads (the software renderer's included; steadier on a shared machine), their
// ratio, and the number of parts and triangles in the scene. Every measurement is made in a fresh
// process, as the program itself draws with one context all its life.
#include "common/program_path.h"
#include "table_position.h"
#include "view/scene/viewer_setup.h"

#include <osg/NodeVisitor>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using namespace quenlor;
namespace fs = std::filesystem;

// Counts the parts of the scene (screen items included) and the triangles of their geometry.
class DrawableCounter : public osg::NodeVisitor {
public:
    DrawableCounter() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
    void apply(osg::Drawable& drawable) override {
        ++count;
        if (const osg::Geometry* geometry = drawable.asGeometry()) {
            for (unsigned i = 0; i < geometry->getNumPrimitiveSets(); ++i) {
                const osg::PrimitiveSet* set = geometry->getPrimitiveSet(i);
                if (set->getMode() == GL_TRIANGLES) {
                    triangles += static_cast<int>(set->getNumIndices() / 3);
                }
            }
        }
    }
    int count = 0;
    int triangles = 0;
};

constexpr int kRuns = 3;

struct Measure {
    double fps = 0;
    double cpuMsPerFrame = 0; // all threads of the process, the renderer's included
    int drawables = 0;
    int triangles = 0;
};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Measure measure(const TablePosition& position, int frames) {
    Table table(position);
    if (!table.status()) {
        std::fprintf(stderr, "%s\n", table.status().message().c_str());
        return {};
    }
    scene::OffscreenViewer viewer(table.view().Scene(), position.width, position.height);
    if (!viewer.Error().empty()) {
        std::fprintf(stderr, "%s\n", viewer.Error().c_str());
        return {};
    }
    // A sweep of 15 degrees to each side in steps of half a degree.
    int step = 0;
    const auto turnCamera = [&table, &step] {
        constexpr int kStepsEachWay = 30;
        const int phase = step++ % (4 * kStepsEachWay);
        const bool right = phase < kStepsEachWay || phase >= 3 * kStepsEachWay;
        table.view().RotateCamera(0, right ? 0.5 : -0.5);
    };
    // Warm-up: textures, fonts and buffers are made on the first frames.
    for (int i = 0; i < 10; ++i) {
        viewer.Frame();
        table.view().RefreshLayout();
    }
    // Best of a few runs: other work on a shared machine only ever slows a run down.
    Measure best;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        for (int i = 0; i < frames; ++i) {
            turnCamera();
            viewer.Frame();
            table.view().RefreshLayout();
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const double cpu = 1000 * (processCpuSeconds() - cpuStart) / frames;
        best.fps = std::max(best.fps, frames / elapsed.count());
        best.cpuMsPerFrame = run == 0 ? cpu : std::min(best.cpuMsPerFrame, cpu);
    }
    DrawableCounter counter;
    table.view().Scene().TopNode()->accept(counter);
    best.drawables = counter.count;
    best.triangles = counter.triangles;
    return best;
}

// Each measurement runs in a process of its own: within one process the software renderer draws
// markedly slower (with less processor time) with every further context it makes, which would
// bias every figure after the first.
Measure measureApart(const TablePosition& position, int frames) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return measure(position, frames);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const Measure result = measure(position, frames);
        const bool sent = ::write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    Measure result;
    if (child < 0 || ::read(channel[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
        result = {};
    }
    ::close(channel[0]);
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: quenlor-view-fps [--frames N] [--data DIR] [--size WxH]... [--theme FILE]\n"
                        "Frames per second of the fullest table against the empty room; needs an X display\n"
                        "(xvfb-run -a -s \"-screen 0 1280x1024x24\" quenlor-view-fps).\n");
            return 0;
        }
    }
    int frames = 300;
    fs::path data = ExecutableFolder(argv[0]);
    std::vector<std::pair<int, int>> sizes;
    std::string theme;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--data") == 0) {
            data = argv[i + 1];
        } else if (std::strcmp(argv[i], "--theme") == 0) {
            theme = argv[i + 1];
        } else if (std::strcmp(argv[i], "--size") == 0) {
            int w = 0;
            int h = 0;
            if (std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                sizes.emplace_back(w, h);
            }
        }
    }
    if (sizes.empty()) {
        sizes = {{800, 600}, {1280, 720}};
    }
    std::printf("%-10s %-12s %10s %14s %10s %10s\n", "size", "scene", "fps", "cpu ms/frame", "parts",
                "triangles");
    for (const auto& [width, height] : sizes) {
        TablePosition full;
        full.dataFolder = data;
        full.themeFile = theme;
        full.rule = "Cuban block game";
        full.players = 4;
        full.seed = 7;
        full.turns = 24;
        full.allHandsUp = true;
        full.width = width;
        full.height = height;
        TablePosition empty = full;
        empty.emptyRoom = true;
        const Measure table = measureApart(full, frames);
        const Measure room = measureApart(empty, frames);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        std::printf("%-10s %-12s %10.1f %14.2f %10d %10d\n", size.c_str(), "full table", table.fps,
                    table.cpuMsPerFrame, table.drawables, table.triangles);
        std::printf("%-10s %-12s %10.1f %14.2f %10d %10d\n", size.c_str(), "empty room", room.fps,
                    room.cpuMsPerFrame, room.drawables, room.triangles);
        std::printf("%-10s %-12s %10.2f\n", size.c_str(), "ratio", room.fps > 0 ? table.fps / room.fps : 0.0);
    }
    return 0;
}
