// The scenery editor's pages 0 to 5: one colour swatch or texture preview per theme field, the
// two switches and the two font sizes. Each control names the theme field it shows.
#include "app/qt/scenery_editor.h"

#include "common/interface_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quenlor {
namespace {

// Looks up the interface translation of an English text with Tr and converts it to a QString that
// widgets can show.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// Describes one editing row: a caption, the swatch's object name and the Theme colour member it
// edits. textureName and texture are null together for colour-only rows, and addRow relies on this
// to skip the texture control.
struct FieldRow {
    const char* label;
    const char* colourName;
    WinColor Theme::*colour;
    const char* textureName; // null: the field has no texture
    std::string Theme::*texture;
};

// A row's position in this table is its row number: the Row values and the page builders pick
// fields by index, so reordering entries changes what each page shows. The walls and the ceiling,
// at 1 to 4, have no Row names and are reached as kFloor + 1 to kFloor + 4.
const FieldRow kRows[] = {
    {"Floor", "floorColor", &Theme::floorColor, "floorTexture", &Theme::floorTexture},
    {"Left wall", "leftWallColor", &Theme::leftWallColor, "leftWallTexture", &Theme::leftWallTexture},
    {"Front wall", "frontWallColor", &Theme::frontWallColor, "frontWallTexture", &Theme::frontWallTexture},
    {"Right wall", "rightWallColor", &Theme::rightWallColor, "rightWallTexture", &Theme::rightWallTexture},
    {"Ceiling", "ceilingColor", &Theme::ceilingColor, "ceilingTexture", &Theme::ceilingTexture},
    {"Panel", "infoBackgroundColor", &Theme::infoBackgroundColor, nullptr, nullptr},
    {"Border", "infoBorderColor", &Theme::infoBorderColor, nullptr, nullptr},
    {"Text", "infoTextColor", &Theme::infoTextColor, nullptr, nullptr},
    {"Color", "tableColor", &Theme::tableColor, "tableTexture", &Theme::tableTexture},
    {"Color", "markedFaceColor", &Theme::markedFaceColor, "markedFaceTexture", &Theme::markedFaceTexture},
    {"Border", "dominoBorderColor", &Theme::dominoBorderColor, nullptr, nullptr},
    {"Color", "backColor", &Theme::backColor, "backTexture", &Theme::backTexture},
    {"Border", "backBorderColor", &Theme::backBorderColor, nullptr, nullptr},
    {"Color", "dotsColor", &Theme::dotsColor, "dotsTexture", &Theme::dotsTexture},
    {"Color", "centralPointColor", &Theme::centralPointColor, "centralPointTexture",
     &Theme::centralPointTexture},
    {"Selected domino", "selectedDominoColor", &Theme::selectedDominoColor, nullptr, nullptr},
    {"Moved domino", "movedDominoColor", &Theme::movedDominoColor, nullptr, nullptr},
    {"Normal text", "normalTextColor", &Theme::normalTextColor, nullptr, nullptr},
    {"Highlighted text", "highlightTextColor", &Theme::highlightTextColor, nullptr, nullptr},
};

// Each value must equal its entry's position in kRows. kInfoPanel is pinned to 5 and the rest
// count up from it, so kHighlightText is 18, the last of the 19 entries.
enum Row : int {
    kFloor = 0,
    kInfoPanel = 5,
    kInfoBorder,
    kInfoText,
    kTable,
    kFace,
    kFaceBorder,
    kBack,
    kBackBorder,
    kDots,
    kCentral,
    kSelected,
    kMoved,
    kNormalText,
    kHighlightText,
};

} // namespace

// Adds the colour control, and the texture control when the row has one, to the page layout. Each
// control is recorded with its member pointer so fillControls can refresh it. The click handlers
// capture the member pointer rather than a value, so they always read current_ as it is when
// clicked.
void SceneryEditor::addRow(int row, QWidget* parent, QVBoxLayout* layout) {
    const FieldRow& r = kRows[row];
    auto* colour = new ColourField(r.colourName, uiText(r.label), parent, [this, member = r.colour] {
        // An empty optional means the chooser was cancelled: current_ stays as it was and
        // changed() is not called.
        if (const std::optional<int> chosen = choices_.ChooseColour(this, current_.*member)) {
            current_.*member = *chosen;
            changed();
        }
    });
    colours_.push_back({colour, r.colour});
    layout->addWidget(colour);
    if (r.textureName == nullptr) {
        return;
    }
    auto* texture = new TextureField(r.textureName, uiText("Texture"), parent, [this, member = r.texture] {
        const std::string chosen = choices_.ChooseTexture(this, current_.*member);
        // ChooseTexture returns the old path when cancelled, so this comparison filters out both a
        // cancel and a re-pick of the same file. changed() runs only on a real difference.
        if (chosen != current_.*member) {
            current_.*member = chosen;
            changed();
        }
    });
    textures_.push_back({texture, r.texture});
    layout->addWidget(texture);
}

// Adds one row per index, in the given order. The widget count fixes the layout indexes that the
// page builders insert at: a row with a texture adds two widgets, and a colour-only row adds one.
QWidget* SceneryEditor::buildColoursPage(const std::vector<int>& rows) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (const int row : rows) {
        addRow(row, page, layout);
    }
    // The stretch stays last so the rows sit at the top. Every later insertion uses an index at or
    // before it.
    layout->addStretch();
    return page;
}

// Offers sizes 8 to 16 inclusive, nine items. Each item carries its number as data so fillControls
// can find it with findData. A theme size outside that range makes findData return -1, which
// leaves the list with no selection.
QComboBox* SceneryEditor::fontSizeList(const char* name, int Theme::*field, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (int size = 8; size <= 16; ++size) {
        list->addItem(QString::number(size), size);
    }
    // Any index change writes the size into current_ and reports a change. fillControls blocks
    // this signal while it loads values.
    connect(list, &QComboBox::currentIndexChanged, this, [this, list, field] {
        current_.*field = list->currentData().toInt();
        changed();
    });
    numbers_.push_back({list, field});
    return list;
}

QCheckBox* SceneryEditor::switchBox(const char* name, const char* label, bool Theme::*field,
                                    QWidget* parent) {
    auto* box = new QCheckBox(uiText(label), parent);
    box->setObjectName(name);
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        current_.*field = on;
        changed();
    });
    switches_.push_back({box, field});
    return box;
}

QWidget* SceneryEditor::buildInformationPage() {
    QWidget* page = buildColoursPage({kInfoPanel, kInfoBorder, kInfoText});
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(uiText("Information text font size"), page));
    row->addWidget(fontSizeList("infoFontSize", &Theme::infoFontSize, page));
    row->addStretch();
    // The three information rows are colour-only and take layout indexes 0 to 2. Inserting at 3
    // places the font size row after the text colour and before the stretch.
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(3, row);
    return page;
}

QWidget* SceneryEditor::buildTablePage() {
    QWidget* page = buildColoursPage({kTable});
    static_cast<QVBoxLayout*>(page->layout())
        ->insertWidget(2, switchBox("displayTable", "Display table", &Theme::displayTable, page));
    return page;
}

QWidget* SceneryEditor::buildDominoPage() {
    auto* tabs = new QTabWidget;
    tabs->setObjectName("DominoTabs");
    const struct {
        const char* title;
        std::vector<int> rows;
    } parts[] = {
        {"Marked faces", {kFace, kFaceBorder}},
        {"Backs", {kBack, kBackBorder}},
        {"Dots", {kDots}},
        {"Central dot", {kCentral}},
    };
    for (const auto& part : parts) {
        QWidget* page = buildColoursPage(part.rows);
        // Only the central dot tab gets the switch. Its single row has both colour and texture
        // widgets, so index 2 again places the switch after them.
        if (part.rows.front() == kCentral) {
            static_cast<QVBoxLayout*>(page->layout())
                ->insertWidget(2, switchBox("displayCentralPoint", "Display central dot",
                                            &Theme::displayCentralPoint, page));
        }
        tabs->addTab(page, uiText(part.title));
    }
    return tabs;
}

QWidget* SceneryEditor::buildTextPage() {
    QWidget* page = buildColoursPage({kNormalText, kHighlightText});
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(uiText("Text font size"), page));
    row->addWidget(fontSizeList("textFontSize", &Theme::textFontSize, page));
    row->addStretch();
    // The normal and highlighted text rows are colour-only, at indexes 0 and 1. Inserting at 1
    // puts the size row between the two colours.
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(1, row);
    return page;
}

// Pushes current_ into every control the builders recorded, so it only reaches controls created by
// an earlier buildPages. The colour and texture Show calls just redraw. The combo boxes and check
// boxes are blocked because their setters emit the signals that write back into current_.
void SceneryEditor::fillControls() {
    // Loading is not editing: the controls take the theme's values without storing anything.
    for (const ColourBinding& b : colours_) {
        b.field->Show(current_.*b.member);
    }
    for (const TextureBinding& b : textures_) {
        b.field->Show(current_.*b.member);
    }
    for (const NumberBinding& b : numbers_) {
        const QSignalBlocker block(b.list);
        b.list->setCurrentIndex(b.list->findData(current_.*b.member));
    }
    for (const SwitchBinding& b : switches_) {
        const QSignalBlocker block(b.box);
        b.box->setChecked(current_.*b.member);
    }
}

// Returns the six pages in a fixed order: walls, information, table, domino tabs, selected and
// moved dominoes, text. Each builder appends bindings, so every call adds another set of controls
// to the lists.
std::vector<QWidget*> SceneryEditor::buildPages() {
    return {
        buildColoursPage({kFloor, kFloor + 1, kFloor + 2, kFloor + 3, kFloor + 4}),
        buildInformationPage(),
        buildTablePage(),
        buildDominoPage(),
        buildColoursPage({kSelected, kMoved}),
        buildTextPage(),
    };
}

} // namespace quenlor
