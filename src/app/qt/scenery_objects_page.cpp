// The scenery editor's objects page.
#include "app/qt/scenery_objects_page.h"

#include "app/qt/scenery_fields.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"
#include "view/theme.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quenlor {
namespace {

QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// The whole-number editors: their label, control name, range and the field they edit.
struct Editor {
    const char* label;
    const char* name;
    int minimum;
    int maximum;
    // The fields are doubles but spin boxes hold ints. loadSelected rounds with lround, and
    // editorChanged stores whole numbers.
    double Objet3D::*field;
};

constexpr int kFar = 1000000;
// The order here fixes each editor's index in editors_ and its place in the grid: index i goes to
// row i % 3 and column pair i / 3. So X, Y and Z form the first column pair, Rx, Ry and Rz the
// second, and Scale (1 to 200) sits alone at row 0 of the third.
const Editor kEditors[] = {
    {"X", "SpinX", -kFar, kFar, &Objet3D::x},        {"Y", "SpinY", -kFar, kFar, &Objet3D::y},
    {"Z", "SpinZ", -kFar, kFar, &Objet3D::z},        {"Rx", "SpinRx", -kFar, kFar, &Objet3D::turn},
    {"Ry", "SpinRy", -kFar, kFar, &Objet3D::pitch},  {"Rz", "SpinRz", -kFar, kFar, &Objet3D::roll},
    {"Scale", "SpinScale", 1, 200, &Objet3D::scale},
};

// Fill lists this folder, and objectFileExists looks for files in the same folder name, so every
// listed file also passes that check.
std::filesystem::path objectsFolder() {
    return ProgramPath("themes\\objects");
}

// Uses the error-code overload: a missing file or a filesystem error gives false instead of
// throwing.
bool objectFileExists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(ProgramPath("themes\\objects\\" + file), ec);
}

} // namespace

// Builds the widgets and connections, then disables the editors until a displayed object is
// selected.
SceneryObjectsPage::SceneryObjectsPage(QWidget* parent, SceneryChoices& choices,
                                       std::function<void()> changed)
    : QWidget(parent), choices_(choices), changed_(std::move(changed)) {
    available_ = new QListWidget(this);
    available_->setObjectName("ListBoxAvailable");
    displayed_ = new QListWidget(this);
    displayed_->setObjectName("ListBoxDisplayed");
    // Choosing a displayed row reloads the editors. Fill blocks this signal while it rebuilds and
    // calls loadSelected itself.
    connect(displayed_, &QListWidget::currentRowChanged, this, [this] { loadSelected(); });
    add_ = new QPushButton(">", this);
    add_->setObjectName("BitBtnAdd");
    add_->setToolTip(uiText("Add the current available object"));
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, [this] { AddClick(); });
    remove_ = new QPushButton("<", this);
    remove_->setObjectName("BitBtnRemove");
    remove_->setToolTip(uiText("Delete the current displayed object"));
    remove_->setAutoDefault(false);
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveClick(); });

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(uiText("Available objects"), this), 0, 0);
    lists->addWidget(new QLabel(uiText("Displayed objects"), this), 0, 2);
    lists->addWidget(available_, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add_);
    moves->addWidget(remove_);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(displayed_, 1, 2);

    auto* values = new QGridLayout;
    for (std::size_t i = 0; i < std::size(kEditors); ++i) {
        const Editor& e = kEditors[i];
        auto* spin = new QSpinBox(this);
        spin->setObjectName(e.name);
        spin->setRange(e.minimum, e.maximum);
        // With keyboard tracking off, valueChanged fires when editing finishes (Enter, focus loss
        // or arrows). Typing 120 therefore stores one value, not 1, then 12, then 120.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int value) { editorChanged(i, value); });
        editors_[i] = spin;
        const int row = static_cast<int>(i % 3);
        const int column = static_cast<int>(i / 3) * 2;
        values->addWidget(new QLabel(uiText(e.label), this), row, column);
        values->addWidget(spin, row, column + 1);
    }
    // Ignores clicks with no theme or no selection, and maps the list row to the theme index
    // through shownObjects_. A cancelled chooser leaves the object alone. The swatch is redrawn
    // here because Fill does not run after this edit.
    colour_ = new ColourField("objectColor", uiText("Color"), this, [this] {
        const int row = displayed_->currentRow();
        if (theme_ == nullptr || row < 0) {
            return;
        }
        Objet3D& object = theme_->objects[shownObjects_[static_cast<std::size_t>(row)]];
        if (const std::optional<int> colour = choices_.ChooseColour(this, object.color)) {
            object.color = *colour;
            colour_->Show(object.color);
            changed_();
        }
    });
    // ChooseTexture returns the old path on cancel, so an unchanged path stores nothing and
    // reports nothing.
    texture_ = new TextureField("objectTexture", uiText("Texture"), this, [this] {
        const int row = displayed_->currentRow();
        if (theme_ == nullptr || row < 0) {
            return;
        }
        Objet3D& object = theme_->objects[shownObjects_[static_cast<std::size_t>(row)]];
        const std::string chosen = choices_.ChooseTexture(this, object.texture);
        if (chosen != object.texture) {
            object.texture = chosen;
            texture_->Show(object.texture);
            changed_();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(values);
    layout->addWidget(colour_);
    layout->addWidget(texture_);
    enableEditors(false);
}

// Remembers the available selection by its text and the displayed selection by its row, then
// blocks both lists' signals while it refills them. Available files are the .3ds files in the
// objects folder (extension matched ignoring case), sorted ignoring case. The previous choice is
// restored by an exact text match, and no choice is made when that file has disappeared.
void SceneryObjectsPage::Fill(Theme& theme) {
    theme_ = &theme;
    const QString wasAvailable = available_->currentItem() ? available_->currentItem()->text() : QString();
    const int wasDisplayed = displayed_->currentRow();
    QSignalBlocker blockAvailable(available_);
    QSignalBlocker blockDisplayed(displayed_);

    available_->clear();
    QStringList files;
    std::error_code ec;
    // Iteration stops at the first error, so a missing folder simply leaves the available list
    // empty.
    for (std::filesystem::directory_iterator it(objectsFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && EqualsIgnoreCase(it->path().extension().string(), ".3ds")) {
            files << QString::fromStdString(it->path().filename().string());
        }
    }
    files.sort(Qt::CaseInsensitive);
    available_->addItems(files);
    const auto found = available_->findItems(wasAvailable, Qt::MatchExactly);
    available_->setCurrentItem(found.isEmpty() ? nullptr : found.front());

    displayed_->clear();
    shownObjects_.clear();
    // Only objects whose file exists get a row, so row numbers and theme indexes can differ.
    // shownObjects_ keeps the mapping.
    for (std::size_t i = 0; i < theme.objects.size(); ++i) {
        if (objectFileExists(theme.objects[i].file)) {
            shownObjects_.push_back(i);
            displayed_->addItem(QString::fromStdString(theme.objects[i].file));
        }
    }
    // Restores the old row, clamped to the new list: row 4 with three rows left becomes 2. An
    // empty list gives -1 (no selection), and an old -1 stays -1.
    displayed_->setCurrentRow(std::min(wasDisplayed, displayed_->count() - 1));
    // Called directly because the blocked list emitted no currentRowChanged.
    loadSelected();
}

void SceneryObjectsPage::SelectDisplayed(int row) {
    displayed_->setCurrentRow(row);
}

// Checks the row against shownObjects_ before indexing. Without a selection, the editors are
// disabled and show a default Objet3D. The object is copied, so nothing here touches the theme.
void SceneryObjectsPage::loadSelected() {
    const int row = displayed_->currentRow();
    const bool selected = theme_ != nullptr && row >= 0 && row < static_cast<int>(shownObjects_.size());
    enableEditors(selected);
    const Objet3D shown =
        selected ? theme_->objects[shownObjects_[static_cast<std::size_t>(row)]] : Objet3D{};
    // Loading is not editing: nothing is stored while the editors take the object's values.
    for (std::size_t i = 0; i < editors_.size(); ++i) {
        // Blocking stops editorChanged from storing the rounded value: an x of 2.6 is shown as 3,
        // but 2.6 stays in the theme.
        const QSignalBlocker block(editors_[i]);
        editors_[i]->setValue(static_cast<int>(std::lround(shown.*kEditors[i].field)));
    }
    colour_->Show(shown.color);
    texture_->Show(shown.texture);
}

// Writes the spin box's whole number into the selected object's double field, found through
// shownObjects_, and reports the change.
void SceneryObjectsPage::editorChanged(std::size_t editor, int value) {
    const int row = displayed_->currentRow();
    if (theme_ == nullptr || row < 0) {
        return;
    }
    theme_->objects[shownObjects_[static_cast<std::size_t>(row)]].*kEditors[editor].field = value;
    changed_();
}

// The remove button follows the selection. The add button is never disabled here; AddClick checks
// for an available choice itself.
void SceneryObjectsPage::enableEditors(bool enabled) {
    for (QSpinBox* spin : editors_) {
        spin->setEnabled(enabled);
    }
    colour_->setEnabled(enabled);
    texture_->setEnabled(enabled);
    remove_->setEnabled(enabled);
}

// Appends a new object with only its file set, then rebuilds both lists. The new object's file
// comes from the same folder that the rebuild checks, so it normally appears as the last row.
// Selecting that row is not blocked, so it also loads the editors.
void SceneryObjectsPage::AddClick() {
    const QListWidgetItem* item = available_->currentItem();
    if (theme_ == nullptr || item == nullptr) {
        return;
    }
    Objet3D object;
    object.file = item->text().toStdString();
    theme_->objects.push_back(object);
    Fill(*theme_);
    displayed_->setCurrentRow(displayed_->count() - 1);
    changed_();
}

// Erases by theme index, not by row, because objects with missing files have no row. For example,
// if object 0 is hidden and objects 1 and 2 are shown, row 0 removes object 1. Fill then keeps the
// same row number, clamped, so the selection moves to the next object.
void SceneryObjectsPage::RemoveClick() {
    const int row = displayed_->currentRow();
    if (theme_ == nullptr || row < 0) {
        return;
    }
    theme_->objects.erase(theme_->objects.begin() +
                          static_cast<std::ptrdiff_t>(shownObjects_[static_cast<std::size_t>(row)]));
    Fill(*theme_);
    changed_();
}

} // namespace quenlor
