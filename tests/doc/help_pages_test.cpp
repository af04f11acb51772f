// The help pages and preview pictures of data/: for every rule and both languages, the rule page and
// the preview page exist and every local link in them (and in the guide and the controls page) leads
// to a file, and to an anchor of that file, that exists.
#include "variants/variant_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifdef QUENLOR_DOC_WITH_QT
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTextDocument>
#endif

namespace {

namespace fs = std::filesystem;

const fs::path kData = QUENLOR_SOURCE_DATA;
const std::vector<std::string> kLanguages = {"us", "fr"};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path guideOf(const std::string& language) {
    return kData / "doc" / ("Quenlor Series - The Guide (" + language + ").html");
}

fs::path helpFolder(const std::string& language) {
    return kData / "doc" / ("html_" + language);
}

// The rule names as the rule files spell them: each file's name without ".def".
std::vector<std::string> ruleFileNames() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData / "games")) {
        if (entry.path().extension() == ".def") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Percent-encoded bytes decoded; false when an escape is malformed.
bool percentDecode(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) {
            return false;
        }
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    return true;
}

std::vector<std::string> attributeValues(const std::string& html, const std::string& pattern) {
    const std::regex attribute(pattern, std::regex::icase);
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute); it != std::sregex_iterator();
         ++it) {
        values.push_back((*it)[1].str());
    }
    return values;
}

std::vector<std::string> links(const std::string& html) {
    return attributeValues(html, R"re(\b(?:href|src)\s*=\s*"([^"]*)")re");
}

std::set<std::string> anchors(const std::string& html) {
    const std::vector<std::string> names = attributeValues(html, R"re(\b(?:name|id)\s*=\s*"([^"]*)")re");
    return {names.begin(), names.end()};
}

bool isExternal(const std::string& link) {
    return link.find("://") != std::string::npos || link.rfind("mailto:", 0) == 0;
}

// A page's own problems and those of its local links, one line each; empty when all is well.
std::vector<std::string> pageProblems(const fs::path& page) {
    std::vector<std::string> problems;
    if (!fs::is_regular_file(page)) {
        return {"missing page " + page.string()};
    }
    const std::string html = readFile(page);
    const std::string name = page.filename().string();
    if (html.find("<meta charset=\"utf-8\">") == std::string::npos) {
        problems.push_back(name + ": no <meta charset=\"utf-8\">");
    }
    std::smatch title;
    if (!std::regex_search(html, title,
                           std::regex(R"re(<title>([^<]*\S[^<]*)</title>)re", std::regex::icase))) {
        problems.push_back(name + ": no title");
    }
    if (!std::regex_search(html, std::regex(R"re(<body>[\s\S]*\S[\s\S]*</body>)re", std::regex::icase))) {
        problems.push_back(name + ": no body");
    }
    // The help window shows the pages as they are: no script runs there.
    if (std::regex_search(html, std::regex("<script", std::regex::icase))) {
        problems.push_back(name + ": has a script");
    }
    for (const std::string& link : links(html)) {
        if (isExternal(link)) {
            continue;
        }
        const std::size_t hash = link.find('#');
        std::string file;
        if (!percentDecode(link.substr(0, hash), file)) {
            problems.push_back(name + ": malformed escape in \"" + link + "\"");
            continue;
        }
        const fs::path target = file.empty() ? page : (page.parent_path() / file).lexically_normal();
        const std::string relative = target.lexically_relative(kData).generic_string();
        if (relative.empty() || relative.rfind("..", 0) == 0) {
            problems.push_back(name + ": \"" + link + "\" leads out of the program folder");
            continue;
        }
        if (!fs::is_regular_file(target)) {
            problems.push_back(name + ": \"" + link + "\" leads to no file");
            continue;
        }
        if (hash != std::string::npos) {
            const std::string anchor = link.substr(hash + 1);
            if (anchors(readFile(target)).count(anchor) == 0) {
                problems.push_back(name + ": \"" + link + "\" names no anchor of its page");
            }
        }
    }
    return problems;
}

std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) {
        out << line << "\n";
    }
    return out.str();
}

// The names of the local files a page links to, decoded.
std::set<std::string> linkedFiles(const fs::path& page) {
    std::set<std::string> files;
    for (const std::string& link : links(readFile(page))) {
        std::string file;
        if (!isExternal(link) && percentDecode(link.substr(0, link.find('#')), file) && !file.empty()) {
            files.insert(
                (page.parent_path() / file).lexically_normal().lexically_relative(kData).generic_string());
        }
    }
    return files;
}

#ifdef QUENLOR_DOC_WITH_QT
// The help window's rich text needs a GUI application; offscreen, since nothing is shown.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = new QGuiApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "help_pages_test";
    char* argv_[2] = {name_, nullptr};
    QGuiApplication* app_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// What the help window would show: the title and some text.
void expectRichTextLoads(const fs::path& page) {
    QTextDocument document;
    document.setHtml(QString::fromUtf8(readFile(page)));
    const QString title = document.metaInformation(QTextDocument::DocumentTitle).trimmed();
    EXPECT_FALSE(title.isEmpty()) << page;
    EXPECT_FALSE(title.contains(QChar::ReplacementCharacter)) << page;
    EXPECT_FALSE(document.toPlainText().trimmed().isEmpty()) << page;
}
#endif

// The rules the program plays and the rules its data folder describes are the same list.
TEST(HelpPages, RuleFilesAreTheVariantsThatCanBeBuilt) {
    std::vector<std::string> variants = quenlor::VariantNames();
    std::sort(variants.begin(), variants.end());
    EXPECT_EQ(ruleFileNames(), variants);
}

struct RulePage {
    std::string rule;
    std::string language;
};

void PrintTo(const RulePage& page, std::ostream* out) {
    *out << page.rule << " (" << page.language << ")";
}

std::vector<RulePage> everyRulePage() {
    std::vector<RulePage> pages;
    for (const std::string& rule : ruleFileNames()) {
        for (const std::string& language : kLanguages) {
            pages.push_back({rule, language});
        }
    }
    return pages;
}

class RulePages : public ::testing::TestWithParam<RulePage> {};

TEST_P(RulePages, RuleAndPreviewPagesExistAndTheirLinksLeadSomewhere) {
    const RulePage& p = GetParam();
    for (const char* kind : {"rule_", "preview_"}) {
        const fs::path page = helpFolder(p.language) / (std::string(kind) + p.rule + ".htm");
        const std::vector<std::string> problems = pageProblems(page);
        EXPECT_TRUE(problems.empty()) << joined(problems);
#ifdef QUENLOR_DOC_WITH_QT
        if (problems.empty()) {
            expectRichTextLoads(page);
        }
#endif
    }
}

TEST_P(RulePages, RulePageShowsThePreviewPictureAndLinksItsPreviewPage) {
    const RulePage& p = GetParam();
    const std::set<std::string> linked = linkedFiles(helpFolder(p.language) / ("rule_" + p.rule + ".htm"));
    EXPECT_EQ(linked.count("games/" + p.rule + "_preview.jpg"), 1u);
    EXPECT_EQ(linked.count("doc/html_" + p.language + "/preview_" + p.rule + ".htm"), 1u);
    EXPECT_EQ(linked.count("doc/html_" + p.language + "/quenlorseries_3_2.htm"), 1u);
}

TEST_P(RulePages, GuideOfTheLanguageLinksTheRuleAndPreviewPages) {
    const RulePage& p = GetParam();
    const std::set<std::string> linked = linkedFiles(guideOf(p.language));
    EXPECT_EQ(linked.count("doc/html_" + p.language + "/rule_" + p.rule + ".htm"), 1u);
    EXPECT_EQ(linked.count("doc/html_" + p.language + "/preview_" + p.rule + ".htm"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryRuleAndLanguage, RulePages, ::testing::ValuesIn(everyRulePage()),
                         [](const ::testing::TestParamInfo<RulePage>& info) {
                             std::string name = info.param.rule + "_" + info.param.language;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

class LanguagePages : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguagePages, GuideAndControlsPagesExistAndTheirLinksLeadSomewhere) {
    for (const fs::path& page : {guideOf(GetParam()), helpFolder(GetParam()) / "quenlorseries_3_2.htm"}) {
        const std::vector<std::string> problems = pageProblems(page);
        EXPECT_TRUE(problems.empty()) << joined(problems);
#ifdef QUENLOR_DOC_WITH_QT
        if (problems.empty()) {
            expectRichTextLoads(page);
        }
#endif
    }
}

TEST_P(LanguagePages, GuideLinksTheControlsPage) {
    EXPECT_EQ(linkedFiles(guideOf(GetParam())).count("doc/html_" + GetParam() + "/quenlorseries_3_2.htm"),
              1u);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguagePages, ::testing::ValuesIn(kLanguages));

// The French pages are translations, not copies of the English ones.
TEST(HelpPages, FrenchPagesDifferFromTheEnglishOnes) {
    std::vector<fs::path> pages = {"quenlorseries_3_2.htm"};
    for (const std::string& rule : ruleFileNames()) {
        pages.push_back("rule_" + rule + ".htm");
        pages.push_back("preview_" + rule + ".htm");
    }
    for (const fs::path& page : pages) {
        EXPECT_NE(readFile(helpFolder("us") / page), readFile(helpFolder("fr") / page)) << page;
    }
    EXPECT_NE(readFile(guideOf("us")), readFile(guideOf("fr")));
}

class PreviewPictures : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewPictures, RuleHasItsPreviewPicture) {
    const fs::path picture = kData / "games" / (GetParam() + "_preview.jpg");
    ASSERT_TRUE(fs::is_regular_file(picture)) << picture;
    const std::string bytes = readFile(picture);
    // A JPEG starts with its start-of-image marker.
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\xFF\xD8\xFF", 3)) << picture;
#ifdef QUENLOR_DOC_WITH_QT
    const QImage image(QString::fromStdString(picture.string()));
    EXPECT_EQ(image.width(), 640) << picture;
    EXPECT_EQ(image.height(), 360) << picture;
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryRule, PreviewPictures, ::testing::ValuesIn(ruleFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

} // namespace
