// Rule files, players' behaviour files and the rule list, read from a temporary program folder.
#include "players/regle_file.h"

#include "common/program_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlor {
namespace {

using Lines = std::vector<std::string>;

// Ends every line, the last one too, with CR LF. {"a", ""} gives "a\r\n\r\n", and an empty list
// gives an empty string.
std::string crLf(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Takes the left list by value and appends the right one to that copy, so `x + y` leaves both
// operands unchanged and chains from left to right.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A label of `width` characters ending in ":", so that a value read one character too early
// takes the colon and one read too late loses its first character.
std::string label(std::string text, std::size_t width) {
    // Pads with dots or cuts to width - 1 characters, then adds the colon, so the result is
    // exactly `width` characters. "Game time" (9) with width 10 gives "Game time:", and "Rule
    // number" (11) with width 13 gives "Rule number.:". Width must be at least 1.
    text.resize(width - 1, '.');
    return text + ":";
}

// The nine header values are kept as text, so a test can put any malformed value into one field.
// The defaults read back as "12|3|2|2 x 28|true|2|4|-7|15".
struct Header {
    std::string gameTime = "12";
    std::string difficulty = "3";
    std::string ruleNumber3 = "2";
    std::string setLabel = "2 x 28";
    std::string ruleSwitch = "true";
    std::string minPlayers = "2";
    std::string maxPlayers = "4";
    std::string ruleNumber8 = "-7";
    std::string ruleNumber9 = "15";
};

// Each value follows a label of fixed width, since the reader takes the value from a fixed
// position. The last two lines head the oral section, which starts on the next line.
Lines headerLines(const Header& h) {
    return {label("Game time", 10) + h.gameTime,
            label("Difficulty level", 17) + h.difficulty,
            label("Rule number", 13) + h.ruleNumber3,
            label("Set label", 13) + h.setLabel,
            label("Rule switch", 14) + h.ruleSwitch,
            label("Minimum players", 22) + h.minPlayers,
            label("Maximum players", 22) + h.maxPlayers,
            label("Rule number eight", 27) + h.ruleNumber8,
            label("Rule number nine", 27) + h.ruleNumber9,
            "Oral events:",
            "------------"};
}

// Everything up to the tactic event names, which the caller appends in the form it tests.
Lines ruleLinesBeforeTacticNames(const Header& header, const Lines& oral, const Lines& catalogue) {
    // Sections come in file order: the header, the oral lines, a blank line ending them, the
    // tactic word catalogue as pairs of text and note lines, another blank line, then the tactic
    // events heading.
    return headerLines(header) + oral + Lines{"", "Tactic words:"} + catalogue + Lines{"", "Tactic events:"};
}

// A well-formed rule file: an empty line ends its last section.
std::string ruleFile(const Header& header, const Lines& oral, const Lines& catalogue, const Lines& tactics) {
    // The trailing empty line becomes the file's last line, which the reader never uses, so the
    // last tactic name is still read.
    return crLf(ruleLinesBeforeTacticNames(header, oral, catalogue) + tactics + Lines{""});
}

// Oral lines are "name::number". The catalogue gives two entries, the second with an empty note.
// The three tactic names become three tactic events.
const Lines kOral = {"Hello::0", "Win::1", "Lose::2"};
const Lines kCatalogue = {"&double;", "plays a double", "&high;", ""};
const Lines kTactics = {"Opening", "Middle", "Ending"};

// Holds only the name and number of an oral event, so whole lists can be compared with EXPECT_EQ.
struct Event {
    std::string name;
    int number;
    bool operator==(const Event&) const = default;
};

std::vector<Event> oralEventsOf(const Regle& regle) {
    std::vector<Event> events;
    for (const auto& e : regle.oralEvents) {
        events.push_back({e.name, e.number});
    }
    return events;
}

Lines tacticNamesOf(const Regle& regle) {
    Lines names;
    for (const auto& e : regle.tacticEvents) {
        names.push_back(e.name);
    }
    return names;
}

Lines textsOf(const std::vector<Tactic>& tactics) {
    Lines texts;
    for (const auto& t : tactics) {
        texts.push_back(t.text);
    }
    return texts;
}

Lines soundsOf(const EventOral& event) {
    Lines sounds;
    for (const auto& r : event.reactions) {
        sounds.push_back(r.soundPath);
    }
    return sounds;
}

// Header fields set to values no file in these tests gives, to see which ones a load touched.
Regle sentinelRegle(const std::string& name) {
    // 77 lies outside every value these files give, so a field still at 77 after a load was not
    // written by it.
    Regle regle = CreateRegle(name);
    regle.gameTime = regle.difficulty = regle.ruleNumber3 = regle.minPlayers = regle.maxPlayers =
        regle.ruleNumber8 = regle.ruleNumber9 = 77;
    regle.setLabel = "untouched";
    regle.ruleSwitch = true;
    return regle;
}

// Each test runs with the program folder pointed at a fresh temporary folder, and the previous
// folder is put back afterwards.
class RuleFileTest : public ::testing::Test {
protected:
    RuleFileTest() { SetProgramFolder(dir_.path()); }
    ~RuleFileTest() override { SetProgramFolder(savedFolder_); }

    void write(const std::filesystem::path& relative, std::string_view bytes) const {
        // Creates the parent folders first, so nested paths such as players/Ann/... can be written
        // into the empty temporary folder.
        std::filesystem::create_directories((dir_.path() / relative).parent_path());
        testing::WriteBytes(dir_.path() / relative, bytes);
    }

    // Writes games/Test rule.def and loads it into a profile with sentinel header fields.
    std::pair<bool, Regle> load(std::string_view bytes) const {
        // The profile named "Test rule" is looked up as games/Test rule.def under the program
        // folder.
        write("games/Test rule.def", bytes);
        Regle regle = sentinelRegle("Test rule");
        // Returns the result and the profile together, so a test checks both what the load
        // reported and which fields it wrote before stopping.
        const bool loaded = LoadRule(regle);
        return {loaded, std::move(regle)};
    }

    // Declared before dir_, so it is initialised first and saves the folder before the constructor
    // body changes it. The destructor body restores it before dir_ is destroyed.
    const std::filesystem::path savedFolder_ = ProgramFolder();
    const testing::TempDir dir_;
};

// Rule files

TEST_F(RuleFileTest, WellFormedFileLoadsEverySectionAndReloadsWithoutDuplicates) {
    // The folder, name and extension differ in case from the ones LoadRule looks for, and the file
    // still loads.
    write("Games/test RULE.DEF", ruleFile(Header{}, kOral, kCatalogue, kTactics));
    Regle regle = CreateRegle("Test rule");
    ASSERT_TRUE(LoadRule(regle));
    // A second load into the same profile must not append to its lists; the checks below would see
    // duplicates.
    ASSERT_TRUE(LoadRule(regle)) << "the lists are emptied before each load";

    EXPECT_EQ(oralEventsOf(regle), (std::vector<Event>{{"Hello", 0}, {"Win", 1}, {"Lose", 2}}));
    // Four catalogue lines make two text and note pairs; the empty fourth line is the second note.
    ASSERT_EQ(regle.tacticCatalogue.size(), 2u);
    EXPECT_EQ(regle.tacticCatalogue[0].text, "&double;");
    EXPECT_EQ(regle.tacticCatalogue[0].note, "plays a double");
    EXPECT_EQ(regle.tacticCatalogue[1].text, "&high;");
    EXPECT_EQ(regle.tacticCatalogue[1].note, "");
    EXPECT_EQ(tacticNamesOf(regle), kTactics);
    // The rule file alone sets no hand band and no tactics; those come from a player's behaviour
    // file.
    for (const auto& event : regle.tacticEvents) {
        EXPECT_EQ(event.minHand, 0);
        EXPECT_EQ(event.maxHand, 0);
        EXPECT_TRUE(event.tactics.empty());
    }
}

TEST_F(RuleFileTest, HeaderValuesAndClamps) {
    // The nine fields in line order, with "|" between them.
    const auto fieldsOf = [](const Regle& r) {
        return std::to_string(r.gameTime) + "|" + std::to_string(r.difficulty) + "|" +
               std::to_string(r.ruleNumber3) + "|" + r.setLabel + "|" + (r.ruleSwitch ? "true" : "false") +
               "|" + std::to_string(r.minPlayers) + "|" + std::to_string(r.maxPlayers) + "|" +
               std::to_string(r.ruleNumber8) + "|" + std::to_string(r.ruleNumber9);
    };
    struct Case {
        Header header;
        std::string fields;
    };
    // Traced against the expected strings: game time, difficulty and rule number three are raised
    // to at least 1 ("0" and "-3" give 1). Maximum players is cut to 4 ("6" gives 4), but "0"
    // stays 0. Minimum players is raised to 1 and is never checked against the maximum (4 and 1
    // stay 4 and 1). Only the exact text "true" sets the switch, so "True", "true " and " true"
    // give false. The label keeps its spaces.
    const Case cases[] = {
        {Header{}, "12|3|2|2 x 28|true|2|4|-7|15"},
        {{"0", "0", "0", "", "True", "0", "0", "0", "0"}, "1|1|1||false|1|0|0|0"},
        {{"-3", "-3", "-3", " label ", "true ", "-3", "6", "-3", "-3"}, "1|1|1| label |false|1|4|-3|-3"},
        {{"  +5", " 7", "\t9", "x", "TRUE", "+3", " -1", "+0", "  2147483647"},
         "5|7|9|x|false|3|-1|0|2147483647"},
        {{"1", "1", "1", "1", " true", "4", "1", "-2147483648", "1"}, "1|1|1|1|false|4|1|-2147483648|1"},
    };
    // Integers accept leading spaces or a tab and a "+" sign, and take the whole int range from
    // -2147483648 to 2147483647.
    for (const Case& c : cases) {
        const auto [loaded, regle] = load(ruleFile(c.header, kOral, kCatalogue, kTactics));
        EXPECT_TRUE(loaded) << c.fields;
        EXPECT_EQ(fieldsOf(regle), c.fields);
    }
}

// Files made on Windows carry labels in Windows-1252; positions count characters, not bytes.
TEST_F(RuleFileTest, ValuePositionsCountCharactersOfTheLabel) {
    // Both labels are ten characters long, like "Game time:". This UTF-8 one takes eleven bytes,
    // and the literal is split after the escape so that the following "e" is not read as another
    // hex digit.
    const std::string utf8Label = "Dur\xC3\xA9"
                                  "e....:";
    // This Windows-1252 label takes ten bytes. Both lines reading 12 shows that the value's
    // position counts characters, not bytes.
    const std::string windowsLabel = "Dur\xE9"
                                     "e....:";
    for (const std::string& gameTimeLine : {utf8Label + "12", windowsLabel + "12"}) {
        // A complete file whose first line is then replaced by the game time line under test.
        Lines lines = ruleLinesBeforeTacticNames(Header{}, kOral, kCatalogue) + kTactics + Lines{""};
        lines[0] = gameTimeLine;
        const auto [loaded, regle] = load(crLf(lines));
        EXPECT_TRUE(loaded) << gameTimeLine;
        EXPECT_EQ(regle.gameTime, 12) << gameTimeLine;
    }
}

TEST_F(RuleFileTest, HeaderIntegerThatFailsKeepsEarlierFieldsAndReturnsFalse) {
    struct Case {
        int line; // 1-based header line holding the bad value
        std::string value;
    };
    const Case cases[] = {
        {1, "12 "},         {2, "x"},    {3, ""},    {6, "+"},   {7, "4.0"},
        {8, "99999999999"}, {9, "0x10"}, {9, "- 5"}, {9, "+-5"},
    };
    // Pointers to members in header line order, so index line - 1 picks the field that a case
    // corrupts.
    std::string Header::*const fields[] = {&Header::gameTime,   &Header::difficulty,  &Header::ruleNumber3,
                                           &Header::setLabel,   &Header::ruleSwitch,  &Header::minPlayers,
                                           &Header::maxPlayers, &Header::ruleNumber8, &Header::ruleNumber9};
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.value + "\"");
        Header header;
        header.*fields[c.line - 1] = c.value;
        const auto [loaded, regle] = load(ruleFile(header, kOral, kCatalogue, kTactics));
        EXPECT_FALSE(loaded);
        EXPECT_EQ(regle.gameTime, c.line > 1 ? 12 : 77);
        EXPECT_EQ(regle.difficulty, c.line > 2 ? 3 : 77);
        EXPECT_EQ(regle.ruleNumber3, c.line > 3 ? 2 : 77);
        EXPECT_EQ(regle.setLabel, c.line > 4 ? "2 x 28" : "untouched");
        EXPECT_EQ(regle.minPlayers, c.line > 6 ? 2 : 77);
        EXPECT_EQ(regle.maxPlayers, c.line > 7 ? 4 : 77);
        EXPECT_EQ(regle.ruleNumber8, c.line > 8 ? -7 : 77);
        EXPECT_EQ(regle.ruleNumber9, 77);
        // The load stops before the sections, so both lists stay empty.
        EXPECT_TRUE(regle.oralEvents.empty());
        EXPECT_TRUE(regle.tacticEvents.empty());
    }
}

// The header is read line by line without an end-of-file test: a file cut inside it fails at
// its first integer line that is missing.
TEST_F(RuleFileTest, FileCutInsideTheHeaderFails) {
    const Lines header = headerLines(Header{});
    const Lines firstFour(header.begin(), header.begin() + 4);
    const auto [loaded, regle] = load(crLf(firstFour));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(regle.setLabel, "2 x 28");
    EXPECT_EQ(regle.minPlayers, 77);
}

TEST_F(RuleFileTest, MissingFileEmptiesTheListsAndLeavesTheHeader) {
    // A sentinel header and one dummy entry in each list show what a failed open touches: the
    // lists are emptied and the header is left alone.
    Regle regle = sentinelRegle("Nowhere");
    regle.oralEvents.push_back({});
    regle.tacticEvents.push_back({});
    regle.tacticCatalogue.push_back({});
    EXPECT_FALSE(LoadRule(regle));
    EXPECT_TRUE(regle.oralEvents.empty());
    EXPECT_TRUE(regle.tacticEvents.empty());
    EXPECT_TRUE(regle.tacticCatalogue.empty());
    EXPECT_EQ(regle.gameTime, 77);
    EXPECT_EQ(regle.setLabel, "untouched");
}

TEST_F(RuleFileTest, OralEventLines) {
    struct Case {
        Lines oral;
        bool loaded;
        std::vector<Event> events; // what the profile holds afterwards
    };
    // "Start:: 3" shows that a space before the number is allowed, "::5" that a name may be empty,
    // and "Say: hi::-1" that a name may hold a colon. Any bad line fails the load; events before
    // it are kept and none after it are read ("Knock::2" is lost). "Start::a::3" fails, so the
    // name does not end at the last "::".
    const Case cases[] = {
        {{"Start::3", "Play::12"}, true, {{"Start", 3}, {"Play", 12}}},
        {{"Start:: 3", "::5", "Say: hi::-1"}, true, {{"Start", 3}, {"", 5}, {"Say: hi", -1}}},
        {{"Start::3", "Play:3", "Knock::2"}, false, {{"Start", 3}}},
        {{"Start::3", "Play::3 "}, false, {{"Start", 3}}},
        {{"Start::3", "Play::"}, false, {{"Start", 3}}},
        {{"Start::a::3"}, false, {}},
        // Fewer than ten moments load as they are; table talk stays silent for the others.
        {{"Only::0"}, true, {{"Only", 0}}},
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oral.empty() ? "(none)" : c.oral.back());
        const auto [loaded, regle] = load(ruleFile(Header{}, c.oral, kCatalogue, kTactics));
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(oralEventsOf(regle), c.events);
        EXPECT_EQ(regle.gameTime, 12);
        // A failed oral line stops the load before the tactic event section, so no tactic events
        // exist.
        EXPECT_EQ(tacticNamesOf(regle), c.loaded ? kTactics : Lines{});
    }
}

// After each line the reader tests for the end of the file before using it, so the file's last
// line is never used: the last line SplitTextLines gives, with or without a line break after it.
TEST_F(RuleFileTest, LastLineOfTheFileIsNeverUsed) {
    // Prefixes that end just after a section heading, so each case appends only the lines under
    // test.
    const std::string upToTactics = crLf(ruleLinesBeforeTacticNames(Header{}, kOral, kCatalogue));
    const std::string upToOral = crLf(headerLines(Header{}));
    const std::string upToCatalogue = crLf(headerLines(Header{}) + kOral + Lines{"", "Tactic words:"});
    struct Case {
        std::string bytes;
        std::size_t oralEvents;
        Lines catalogue;
        Lines tactics;
    };
    // Traced: "Opening\r\nEnding\r\n" splits into two lines, since a final break adds none, so
    // "Ending" is the last line and is dropped. Adding "\r\n" or "more" after it keeps it. A lone
    // CR or a lone LF also breaks lines. In the catalogue, "last note" is last and dropped, so the
    // unfinished "&high;" pair is dropped too. "Win::1" is dropped the same way, leaving one oral
    // event.
    const Case cases[] = {
        {upToTactics + "Opening\r\nEnding\r\n\r\n", 3, {"&double;", "&high;"}, {"Opening", "Ending"}},
        {upToTactics + "Opening\r\nEnding\r\nmore", 3, {"&double;", "&high;"}, {"Opening", "Ending"}},
        {upToTactics + "Opening\r\nEnding\r\n", 3, {"&double;", "&high;"}, {"Opening"}},
        {upToTactics + "Opening\r\nEnding", 3, {"&double;", "&high;"}, {"Opening"}},
        {upToTactics + "Opening\nEnding\n", 3, {"&double;", "&high;"}, {"Opening"}},
        {upToTactics + "Opening\rEnding\r\r", 3, {"&double;", "&high;"}, {"Opening", "Ending"}},
        {upToTactics, 3, {"&double;", "&high;"}, {}},
        {upToCatalogue + "&double;\r\nnote\r\n&high;\r\nlast note\r\n", 3, {"&double;"}, {}},
        {upToCatalogue + "&double;\r\nnote\r\n&high;", 3, {"&double;"}, {}},
        {upToOral + "Hello::0\r\nWin::1\r\n", 1, {}, {}},
        {upToOral + "Hello::0\r\nWin::1\r\n\r\n", 2, {}, {}},
    };
    // An index loop, so a failure names its case number.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const auto [loaded, regle] = load(c.bytes);
        // Every case loads: running out of lines inside a section is not a failure.
        EXPECT_TRUE(loaded);
        EXPECT_EQ(regle.oralEvents.size(), c.oralEvents);
        EXPECT_EQ(textsOf(regle.tacticCatalogue), c.catalogue);
        EXPECT_EQ(tacticNamesOf(regle), c.tactics);
    }
}

// Behaviour files

class RegleBehaviourTest : public RuleFileTest {
protected:
    // Every behaviour test loads the same rule file, with three oral events and three tactic
    // events that the behaviour blocks match by position.
    RegleBehaviourTest() { write("games/Test rule.def", ruleFile(Header{}, kOral, kCatalogue, kTactics)); }

    // A player's behaviour for the test rule, from `bytes` unless they are null.
    Regle behaviour(const char* bytes) const {
        // With null no file is written, so the player has no behaviour file for the rule.
        if (bytes != nullptr) {
            write("players/Ann/Test rule.def", bytes);
        }
        Regle regle = CreateRegle("Test rule");
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(LoadRule(regle));
        // Runs after LoadRule, since it fills the oral and tactic events that the rule file
        // created.
        LoadPlayerBehaviour(regle, "Ann");
        return regle;
    }
};

// A band line as written, and the tactic lines under it.
struct TacticBlock {
    std::string band;
    Lines tactics;
};

// A title and its underline come first, then one "Moment {" block per oral event. After the
// tactics heading come one "Band" block per tactic event, each in the rule's event order.
Lines behaviourLines(const std::vector<Lines>& oral, const std::vector<TacticBlock>& tactics) {
    Lines lines = {"Behaviour of Ann", "================"};
    for (const Lines& sounds : oral) {
        lines = lines + Lines{"Moment {"} + sounds + Lines{"}", ""};
    }
    lines = lines + Lines{"Tactics", "======="};
    for (const TacticBlock& block : tactics) {
        lines = lines + Lines{"Band", block.band} + block.tactics + Lines{"}"};
    }
    return lines;
}

// Sound blocks for the three oral events; the second is empty, and the third name keeps its
// spaces.
const std::vector<Lines> kSounds = {{"hello.wav", "good game 1.wav", " spaced .wav"}, {}, {"lost.wav"}};

TEST_F(RegleBehaviourTest, ReadsSoundsBandsAndTacticsOfEveryEvent) {
    const std::string bytes = crLf(behaviourLines(
        kSounds,
        {{"Opening:5,7", {"&double;", "pick any"}}, {"Middle:0,48", {}}, {"Ending: 1, 2", {" &high; "}}}));
    // The player folder and the file name differ in case from "Ann" and "Test rule", and the file
    // is still found.
    write("Players/ANN/test rule.DEF", bytes);
    Regle regle = CreateRegle("Test rule");
    ASSERT_TRUE(LoadRule(regle));
    LoadPlayerBehaviour(regle, "Ann");

    // Each sound gets the prefix "players\Ann\" with backslashes and the player name as passed,
    // not as the folder is spelt. Spaces inside names are kept.
    EXPECT_EQ(
        soundsOf(regle.oralEvents[0]),
        (Lines{"players\\Ann\\hello.wav", "players\\Ann\\good game 1.wav", "players\\Ann\\ spaced .wav"}));
    EXPECT_EQ(soundsOf(regle.oralEvents[1]), Lines{});
    EXPECT_EQ(soundsOf(regle.oralEvents[2]), Lines{"players\\Ann\\lost.wav"});
    // The band "1, 2" reads as 1 and 2, so spaces after the colon and the comma are allowed. "
    // &high; " keeps its spaces, and an empty block gives no tactics.
    const std::vector<TacticBlock> expected = {
        {"5/7", {"&double;", "pick any"}}, {"0/48", {}}, {"1/2", {" &high; "}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const EventTactic& event = regle.tacticEvents[i];
        EXPECT_EQ(std::to_string(event.minHand) + "/" + std::to_string(event.maxHand), expected[i].band);
        EXPECT_EQ(textsOf(event.tactics), expected[i].tactics);
    }
}

// With no behaviour file, each tactic event gets the band 0 to 48 and the single tactic
// "&anything;", and no oral event has reactions.
TEST_F(RegleBehaviourTest, MissingFileGivesEveryTacticEventTheDefaultBandAndNoReactions) {
    const Regle regle = behaviour(nullptr);
    for (const auto& event : regle.oralEvents) {
        EXPECT_TRUE(event.reactions.empty());
    }
    ASSERT_EQ(regle.tacticEvents.size(), 3u);
    for (const auto& event : regle.tacticEvents) {
        EXPECT_EQ(event.minHand, 0);
        EXPECT_EQ(event.maxHand, 48);
        EXPECT_EQ(textsOf(event.tactics), Lines{"&anything;"});
    }
}

TEST_F(RegleBehaviourTest, BandLineOfTheSecondEvent) {
    struct Case {
        std::string band;
        bool valid;
        int minHand, maxHand;
    };
    // Valid bands include an empty label and a negative bound. Invalid ones are a non-number, a
    // trailing space, a ";" or a missing colon, an empty bound, a third number, a comma or a
    // second colon in the label, and an empty line.
    const Case cases[] = {
        {"label:5,7", true, 5, 7},  {":0,48", true, 0, 48},      {"Hand size:-1, 3", true, -1, 3},
        {"label:5,x", false, 0, 0}, {"label:5,7 ", false, 0, 0}, {"label:5;7", false, 0, 0},
        {"label5,7", false, 0, 0},  {"label:,7", false, 0, 0},   {"label:5,7,9", false, 0, 0},
        {"a,b:5,7", false, 0, 0},   {"a:b:5,7", false, 0, 0},    {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        const std::string bytes = crLf(behaviourLines(
            kSounds, {{"Opening:5,7", {"&double;"}}, {c.band, {"&high;"}}, {"Ending:1,2", {"&low;"}}}));
        const Regle regle = behaviour(bytes.c_str());
        // A failed band line leaves in place the sound reactions read before it.
        EXPECT_EQ(soundsOf(regle.oralEvents[2]), Lines{"players\\Ann\\lost.wav"}) << "reactions are kept";
        const auto& events = regle.tacticEvents;
        if (c.valid) {
            EXPECT_EQ(events[1].minHand, c.minHand);
            EXPECT_EQ(events[1].maxHand, c.maxHand);
            EXPECT_EQ(textsOf(events[1].tactics), Lines{"&high;"});
            EXPECT_EQ(textsOf(events[2].tactics), Lines{"&low;"});
            continue;
        }
        // What was read stays; then every event, read or not, gets the default band and tactic.
        for (const auto& event : events) {
            EXPECT_EQ(event.minHand, 0);
            EXPECT_EQ(event.maxHand, 48);
        }
        // The first event keeps "&double;" with "&anything;" after it; the failing event's own
        // "&high;" was never read.
        EXPECT_EQ(textsOf(events[0].tactics), (Lines{"&double;", "&anything;"}));
        EXPECT_EQ(textsOf(events[1].tactics), Lines{"&anything;"});
        EXPECT_EQ(textsOf(events[2].tactics), Lines{"&anything;"});
    }
}

TEST_F(RegleBehaviourTest, LastLineOfTheFileIsNeverUsed) {
    // Blocks for the first two tactic events; each case adds the third.
    const std::string head =
        crLf(behaviourLines(kSounds, {{"Opening:5,7", {"&double;"}}, {"Middle:3,4", {}}}));
    struct Case {
        std::string tail; // the last block, after its heading line
        Lines tactics;
    };
    // A band line is used even when it ends the file, as the last case shows, while a tactic line
    // or "}" that ends the file is dropped. So "&low;" is lost and "&high;" is kept.
    const Case cases[] = {
        {"Ending:1,2\r\n&high;\r\n}\r\n", {"&high;"}},
        {"Ending:1,2\r\n&high;\r\n}", {"&high;"}},
        {"Ending:1,2\r\n&high;\r\n&low;\r\n", {"&high;"}},
        {"Ending:1,2\r\n&high;\r\n&low;", {"&high;"}},
        {"Ending:1,2\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const std::string bytes = head + "Band\r\n" + c.tail;
        const Regle regle = behaviour(bytes.c_str());
        EXPECT_EQ(regle.tacticEvents[2].minHand, 1) << "no fall-back: the file ended, nothing failed";
        EXPECT_EQ(regle.tacticEvents[2].maxHand, 2);
        EXPECT_EQ(textsOf(regle.tacticEvents[2].tactics), c.tactics);
        // The earlier blocks are read as written.
        EXPECT_EQ(textsOf(regle.tacticEvents[0].tactics), Lines{"&double;"});
    }
}

// A file cut among the sound blocks leaves the band lines unread, which fails like a bad band.
TEST_F(RegleBehaviourTest, FileCutInsideTheSoundBlocksKeepsItsSoundsAndFallsBack) {
    // The file ends on "bye.wav", its last line, so only hello.wav is kept and the band lines are
    // never reached.
    const Regle regle = behaviour("Behaviour\r\n===\r\nMoment {\r\nhello.wav\r\nbye.wav\r\n");
    EXPECT_EQ(soundsOf(regle.oralEvents[0]), Lines{"players\\Ann\\hello.wav"});
    for (const auto& event : regle.tacticEvents) {
        EXPECT_EQ(event.maxHand, 48);
        EXPECT_EQ(textsOf(event.tactics), Lines{"&anything;"});
    }
}

// Rule list

TEST_F(RuleFileTest, RuleListHasOneProfilePerRuleFileInNameOrder) {
    // Only regular files with a .def extension in any case count; the .txt file, the .def.bak file
    // and the folder named Folder.def are left out.
    write("games/muggins.DEF", ruleFile(Header{}, kOral, kCatalogue, kTactics));
    write("games/Block game.def", ruleFile(Header{}, kOral, kCatalogue, {"Only"}));
    Header broken;
    broken.difficulty = "hard";
    // An unparseable difficulty makes this profile's load fail, yet the profile stays in the list.
    write("games/Broken.def", ruleFile(broken, kOral, kCatalogue, kTactics));
    write("games/notes.txt", "not a rule");
    write("games/Block game.def.bak", "not a rule");
    std::filesystem::create_directories(dir_.path() / "games" / "Folder.def");

    // Profiles come back in name order.
    const std::vector<Regle> rules = BuildRuleList();
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].name, "Block game");
    EXPECT_EQ(tacticNamesOf(rules[0]), Lines{"Only"});
    EXPECT_EQ(rules[1].name, "Broken");
    EXPECT_EQ(rules[1].gameTime, 12) << "kept as far as it was read";
    // The failing field and those after it keep the fresh profile's values, here 0.
    EXPECT_EQ(rules[1].difficulty, 0);
    EXPECT_TRUE(rules[1].oralEvents.empty());
    EXPECT_EQ(rules[2].name, "muggins");
    EXPECT_EQ(tacticNamesOf(rules[2]), kTactics);
}

TEST_F(RuleFileTest, RuleListWithoutGamesFolderIsEmpty) {
    // Nothing has been written, so the temporary folder has no games folder.
    EXPECT_TRUE(BuildRuleList().empty());
}

} // namespace
} // namespace quenlor
