// quenlor-render: draws the real 3D view of a known table off screen and writes a picture.
#include "common/program_path.h"
#include "table_position.h"
#include "view/scene/viewer_setup.h"

#include <osgDB/WriteFile>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace quenlor;
namespace fs = std::filesystem;

// These exit statuses match the help text. A missing data folder and a table that cannot be set up
// also give kBadArguments.
constexpr int kBadArguments = 2;
constexpr int kRenderFailed = 1;

constexpr const char* kHelp = R"(Usage: quenlor-render [options]

Draws the 3D table view off screen and writes it as a picture. Needs an X display with OpenGL;
on a machine without one run it under xvfb-run -a -s "-screen 0 1280x1024x24".

The table is either a seeded match between computer players stopped after some turns, or a
saved game. The computer plays every seat, the human's seat 1 included.

Options (also written --option=value):
  --theme FILE     scenery of the data folder's themes/, e.g. "Standard Theme.thm"
                   (default: the built-in scenery defaults)
  --rule NAME      rule of the seeded match (default "Block game")
  --players N      number of seats, 2 to 4 (default 4; some rules fix it)
  --seed S         seed of the match (default 1)
  --turns T        turns played before the picture is taken (default 8); play stops
                   earlier when the round ends, and the picture then shows its result
  --game FILE      a saved game (.gme) instead of a seeded match
  --camera K       camera preset 1 to 4: 1 the program's default view, 2 the view of a fresh
                   options file, 3 close and high over the table, 4 low from the left (default 1)
  --hands-up       show every hand face up
  --size WxH       picture size in pixels (default 1280x720)
  --output FILE    picture file; .png or .jpg (default table.png)
  --data DIR       program data folder with games/, players/ and themes/ (default: this
                   program's folder)
  --help           shows this help

Exit status: 0 when the picture was written, 1 when drawing or writing failed, 2 for a bad argument.
)";

// The whole text must be read as a number. "12x", an empty string, a leading + or space, or a
// value out of range all give nullopt.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

struct Arguments {
    TablePosition position;
    fs::path output = "table.png";
    bool help = false;
};

// An empty string means success; anything else is the message for the first bad argument, and
// parsing stops there. Options come as --name value or --name=value, and the = form is split only
// for arguments that start with --.
std::string parseArguments(int argc, char** argv, Arguments& args) {
    TablePosition& p = args.position;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::optional<std::string> value;
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // --help and --hands-up take no value, and a value written after = is dropped.
        if (name == "--help" || name == "-h") {
            args.help = true;
            continue;
        }
        if (name == "--hands-up") {
            p.allHandsUp = true;
            continue;
        }
        // Every other option takes the next argument. A last argument with no value is reported as
        // needing one if it starts with --, and as unexpected otherwise. A bare word earlier takes
        // the next word as its value and then fails as an unknown option.
        if (!value) {
            if (i + 1 >= argc) {
                return name.rfind("--", 0) == 0 ? name + " needs a value"
                                                : "unexpected argument \"" + name + "\"";
            }
            value = argv[++i];
        }
        const std::string& v = *value;
        // Bounds are inclusive. --players 5 gives "--players takes a whole number from 2 to 4, not
        // "5"" and leaves the seat count unchanged.
        const auto whole = [&](int& target, int lowest, int highest) -> std::string {
            const std::optional<int> n = parseNumber<int>(v);
            if (!n || *n < lowest || *n > highest) {
                return name + " takes a whole number from " + std::to_string(lowest) + " to " +
                       std::to_string(highest) + ", not \"" + v + "\"";
            }
            target = *n;
            return {};
        };
        std::string error;
        if (name == "--theme") {
            p.themeFile = v;
        } else if (name == "--rule") {
            p.rule = v;
        } else if (name == "--players") {
            error = whole(p.players, 2, 4);
        } else if (name == "--seed") {
            const std::optional<std::uint64_t> seed = parseNumber<std::uint64_t>(v);
            if (!seed) {
                error = "--seed takes a whole number, not \"" + v + "\"";
            }
            // A bad seed stores 0, but the error set above stops parsing anyway.
            p.seed = seed.value_or(0);
        } else if (name == "--turns") {
            error = whole(p.turns, 0, 1000);
        } else if (name == "--game") {
            p.savedGame = v;
        } else if (name == "--camera") {
            error = whole(p.camera, 1, 4);
        } else if (name == "--size") {
            // Width and height are split at the first lower-case x, so 1280x720 gives 1280 by 720.
            // 1280X720 and 8x8 are both refused.
            const std::size_t x = v.find('x');
            const std::optional<int> w =
                x == std::string::npos ? std::nullopt : parseNumber<int>(v.substr(0, x));
            const std::optional<int> h =
                x == std::string::npos ? std::nullopt : parseNumber<int>(v.substr(x + 1));
            if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels, 16 to 8192 each, not \"" + v + "\"";
            } else {
                p.width = *w;
                p.height = *h;
            }
        } else if (name == "--output") {
            args.output = v;
        } else if (name == "--data") {
            p.dataFolder = v;
        } else {
            error = "unknown option " + name;
        }
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    // The default data folder is set before parsing, so --data overrides it.
    args.position.dataFolder = ExecutableFolder(argv[0]);
    // A bad argument wins over --help, because the error is checked first.
    if (const std::string error = parseArguments(argc, argv, args); !error.empty()) {
        std::cerr << "quenlor-render: " << error << "\nTry --help.\n";
        return kBadArguments;
    }
    if (args.help) {
        std::cout << kHelp;
        return 0;
    }
    std::error_code ec;
    // A data folder is accepted only if it has a games/ folder. ec keeps filesystem errors from
    // throwing, so such a failure ends here as a missing folder.
    args.position.dataFolder = fs::absolute(args.position.dataFolder, ec);
    if (!fs::is_directory(args.position.dataFolder / "games", ec)) {
        std::cerr << "quenlor-render: no data folder with games/ at " << args.position.dataFolder.string()
                  << "\n";
        return kBadArguments;
    }
    if (!args.position.savedGame.empty()) {
        // Relative paths are resolved against the current folder before the table is built.
        args.position.savedGame = fs::absolute(args.position.savedGame, ec);
    }
    const fs::path output = fs::absolute(args.output, ec);

    Table table(args.position);
    // A table that cannot be set up counts as a bad argument, while a viewer that cannot be made
    // counts as a failed render.
    if (!table.status()) {
        std::cerr << "quenlor-render: " << table.status().message() << "\n";
        return kBadArguments;
    }
    scene::OffscreenViewer viewer(table.view().Scene(), args.position.width, args.position.height);
    if (!viewer.Error().empty()) {
        std::cerr << "quenlor-render: " << viewer.Error() << "\n";
        return kRenderFailed;
    }
    // The first frame loads textures and fonts; the layout pass runs after each frame.
    viewer.Frame();
    table.view().RefreshLayout();
    // A missing capture and a failed write both exit with 1. osgDB picks the image format from the
    // output's extension.
    const osg::ref_ptr<osg::Image> picture = viewer.Capture();
    if (!picture || !osgDB::writeImageFile(*picture, output.string())) {
        std::cerr << "quenlor-render: cannot write " << output.string() << "\n";
        return kRenderFailed;
    }
    std::cout << "wrote " << output.string() << "\n";
    return 0;
}
