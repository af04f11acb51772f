// The footprint of a laid domino and the free table area, as docs/match-log.md gives them.
#include "sim/line_layout_check.h"

#include "sim/log_json.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace quenlor::testing {
namespace {

constexpr double kUnit = 0.24;
// Shared edges and rounding to 6 decimals in the log are no overlap.
constexpr double kTolerance = 1e-5;

// What the check reads of a line: its type and the place of the domino it lays. Read as events
// rather than into a document, since the proof reads millions of lines and needs two fields of
// each: building every line's hands, ends and scores took more time than playing the matches.
class MeasuredFields : public nlohmann::json_sax<Json> {
public:
    std::string type;
    bool hasType = false;
    std::vector<double> pos;
    bool hasPos = false;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t v) override { return number(static_cast<double>(v)); }
    bool number_unsigned(number_unsigned_t v) override { return number(static_cast<double>(v)); }
    bool number_float(number_float_t v, const string_t&) override { return number(v); }
    bool string(string_t& v) override {
        if (depth_ == 1 && key_ == "type") {
            type = v;
            hasType = true;
        }
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            object_ = true;
        }
        return open();
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && key_ == "pos") {
            hasPos = true;
        }
        return open();
    }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) {
            key_ = k;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
    // Whether the line is a JSON object.
    bool object() const { return object_; }

private:
    bool open() {
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool value() { return true; }
    bool number(double v) {
        if (depth_ == 2 && key_ == "pos") {
            pos.push_back(v);
        }
        return true;
    }

    int depth_ = 0;
    bool object_ = false;
    std::string key_; // the line's member being read
};

} // namespace

LineLayoutCheck::LineLayoutCheck(int seats)
    : free_{seats >= 3 ? -1.5 : -2.15, 1.5, -0.7, seats == 4 ? 1.5 : 2.15} {}

void LineLayoutCheck::fail(int& count, const std::string& why, std::string_view line) {
    ++count;
    if (violations_.size() < 10) {
        violations_.push_back("match " + std::to_string(match_) + ", log line " +
                              std::to_string(lineNumber_) + ": " + why + ": " + std::string(line));
    }
}

void LineLayoutCheck::Line(std::string_view line) {
    ++lineNumber_;
    MeasuredFields fields;
    if (!Json::sax_parse(line, &fields) || !fields.object() || !fields.hasType) {
        violations_.push_back("log line " + std::to_string(lineNumber_) + " is not a JSON object");
        return;
    }
    if (fields.type == "match") {
        ++match_;
    }
    if (fields.type == "deal") {
        round_.clear();
        return;
    }
    if (!fields.hasPos || fields.pos.size() != 3) {
        return;
    }
    ++laid_;
    const double x = fields.pos[0];
    const double z = fields.pos[1];
    const int direction = static_cast<int>(fields.pos[2]);
    // u long along its heading, u/2 across, centred u/8 behind its place.
    const double dx = direction == 0 ? 1 : direction == 2 ? -1 : 0;
    const double dz = direction == 1 ? 1 : direction == 3 ? -1 : 0;
    const double cx = x - dx * kUnit / 8;
    const double cz = z - dz * kUnit / 8;
    const double halfX = dx != 0 ? kUnit / 2 : kUnit / 4;
    const double halfZ = dz != 0 ? kUnit / 2 : kUnit / 4;
    const Rect r{cx - halfX, cx + halfX, cz - halfZ, cz + halfZ};

    if (r.minX < free_.minX - kTolerance || r.maxX > free_.maxX + kTolerance ||
        r.minZ < free_.minZ - kTolerance || r.maxZ > free_.maxZ + kTolerance) {
        fail(outside_, "a domino outside the free table area", line);
    }
    const bool onAnother = std::any_of(round_.begin(), round_.end(), [&](const Rect& o) {
        return std::min(r.maxX, o.maxX) - std::max(r.minX, o.minX) > kTolerance &&
               std::min(r.maxZ, o.maxZ) - std::max(r.minZ, o.minZ) > kTolerance;
    });
    if (onAnother) {
        fail(overlaps_, "a domino on or across another", line);
    }
    round_.push_back(r);
}

} // namespace quenlor::testing
