// The scenery editor: opening, the buttons, and "Save as".
#include "app/qt/scenery_editor.h"

#include "app/qt/colours.h"
#include "app/qt/scenery_objects_page.h"
#include "app/qt/texture_picker.h"
#include "app/qt/user_dialogs.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/text_format.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace quenlor {
namespace {

// The English wording is the key; Tr gives the text in force.
QString uiText(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// The colour is packed as red in the low byte, green in the next and blue at bit 16. For example,
// pure blue 255 gives 0xFF0000 (16711680), and pure red gives 255.
int toWinColour(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

std::optional<int> DesktopSceneryChoices::ChooseColour(QWidget* parent, int winColour) {
    // QColorDialog gives an invalid colour when it is cancelled, and that becomes nullopt.
    const QColor chosen = QColorDialog::getColor(FromWinColor(winColour), parent, uiText("Choose color..."));
    return chosen.isValid() ? std::optional<int>(toWinColour(chosen)) : std::nullopt;
}

std::string DesktopSceneryChoices::ChooseTexture(QWidget* parent, const std::string& path) {
    TexturePicker picker(parent);
    return picker.Choose(path);
}

bool DesktopSceneryChoices::AskYesNo(QWidget* parent, const QString& title, const QString& question) {
    return dialogs_.AskYesNo(parent, title, question);
}

// The checks run in order and the first refusal is returned. "a/b" fails on its characters, ".x"
// and "a..b" fail on the dots, and a valid name that is a shipped scenery fails last.
std::string RefusedSceneryName(const std::string& name) {
    if (name.empty()) {
        return Tr("Enter a name for the scenery.");
    }
    for (const char c : name) {
        // The cast to unsigned keeps UTF-8 bytes (0x80 and above) from reading as negative, which
        // would refuse them as control characters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            return Tr("A scenery name cannot hold / \\ : or control characters.");
        }
    }
    // name.front() is only reached for a name the empty check has already let through.
    if (name.find("..") != std::string::npos || name.front() == '.') {
        return Tr("A scenery name cannot begin with a dot nor hold \"..\".");
    }
    if (IsShippedScenery(name)) {
        return Tr("The sceneries of the program cannot be replaced; choose another name.");
    }
    return {};
}

SceneryEditor::SceneryEditor(QWidget* parent, Theme& current, SceneryChoices& choices,
                             SceneryEditorHooks hooks)
    : QDialog(parent), current_(current), choices_(choices), hooks_(std::move(hooks)) {
    build();
}

SceneryEditor::SceneryEditor(QWidget* parent, Theme& current, UserDialogs& dialogs, SceneryEditorHooks hooks)
    : SceneryEditor(parent, current, std::make_unique<DesktopSceneryChoices>(dialogs), std::move(hooks)) {}

// ownChoices_ is declared before choices_, so it is already set when choices_ is bound to
// *ownChoices_.
SceneryEditor::SceneryEditor(QWidget* parent, Theme& current, std::unique_ptr<SceneryChoices> own,
                             SceneryEditorHooks hooks)
    : QDialog(parent), ownChoices_(std::move(own)), current_(current), choices_(*ownChoices_),
      hooks_(std::move(hooks)) {
    build();
}

// The object names set here appear in UntranslatedTexts' report lines.
void SceneryEditor::build() {
    setObjectName("TForm3");
    setModal(true);
    resize(620, 460);
    setMinimumSize(520, 400);

    pageList_ = new QListWidget(this);
    pageList_->setObjectName("ListBox1");
    pageList_->setMaximumWidth(160);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControl1");
    // The row of the page list selects the stack page of the same index, so these six titles must
    // follow the order of the pages that buildPages returns.
    for (const char* title :
         {"Background", "Information panel", "Table", "Domino", "Selected domino", "Text"}) {
        pageList_->addItem(uiText(title));
    }
    for (QWidget* page : buildPages()) {
        pages_->addWidget(page);
    }
    // "Other objects" is added last, pairing it with objects_, the last page pushed onto the
    // stack.
    pageList_->addItem(uiText("Other objects"));
    objects_ = new SceneryObjectsPage(pages_, choices_, [this] { changed(); });
    objects_->setObjectName("ObjectsPage");
    pages_->addWidget(objects_);
    connect(pageList_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);

    saveName_ = new QLineEdit(this);
    saveName_->setObjectName("Edit1");
    saveName_->setPlaceholderText(uiText("Save current scenery as..."));
    saveAs_ = new QPushButton(uiText("Save as..."), this);
    saveAs_->setObjectName("BitBtnSaveAs");
    // Without autoDefault, Enter in the name field does not also click a default button such as
    // OK.
    saveAs_->setAutoDefault(false);
    // Save as stays disabled until the typed name holds more than spaces.
    saveAs_->setEnabled(false);
    connect(saveName_, &QLineEdit::textChanged, this,
            [this](const QString& text) { saveAs_->setEnabled(!text.trimmed().isEmpty()); });
    connect(saveName_, &QLineEdit::returnPressed, this, [this] { SaveAsClick(saveName_->text()); });
    connect(saveAs_, &QPushButton::clicked, this, [this] { SaveAsClick(saveName_->text()); });

    // Captions are translated when the buttons are built; a later language switch relies on
    // LearnTexts and Retranslate.
    const auto button = [this](const char* name, const char* caption, void (SceneryEditor::*click)()) {
        auto* b = new QPushButton(uiText(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveName_, 1);
    buttons->addWidget(saveAs_);
    buttons->addSpacing(12);
    buttons->addWidget(button("BitBtnOK", "OK", &SceneryEditor::OkClick));
    buttons->addWidget(button("BitBtnCancel", "Cancel", &SceneryEditor::CancelClick));
    buttons->addWidget(button("BitBtnApply", "Apply", &SceneryEditor::ApplyClick));

    auto* top = new QHBoxLayout;
    top->addWidget(pageList_);
    top->addWidget(pages_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
}

// before_ is snapshotted before the load replaces current_ in place, so the view reads the working
// copy from here on.
void SceneryEditor::Open(const std::string& editedFile) {
    editedFile_ = editedFile;
    before_ = current_;
    // A theme without a base directory is loaded against the program folder plus "/".
    current_ = Theme::Load(editedFile_, current_.baseDirectory.empty() ? ProgramFolder().string() + "/"
                                                                       : current_.baseDirectory);
    // An invalid file still opens; the editor then works on the defaults Load left in current_.
    if (!current_.loaded) {
        hooks_.notice(Tr("This scenery is not valid") + " (" + editedFile_ + ")");
    }
    open_ = true;
    setWindowTitle(uiText("Scenery Edition") + " - " + QString::fromStdString(current_.fileName));
    fillControls();
    objects_->Fill(current_);
    pageList_->setCurrentRow(0);
    hooks_.apply();
    show();
    raise();
}

void SceneryEditor::ShowPage(int page) {
    pageList_->setCurrentRow(page);
}

// Every field edit refreshes the controls and repaints the table, so the table follows the edits
// live.
void SceneryEditor::changed() {
    fillControls();
    hooks_.apply();
}

void SceneryEditor::ApplyClick() {
    hooks_.apply();
}

// Only a theme that loaded is saved; a failed save is told with its message.
bool SceneryEditor::saveWorkingCopy() {
    // The defaults that stand in for a theme that could not be read never replace a file.
    if (!current_.loaded) {
        hooks_.notice(Tr("This scenery is not valid") + " (" + editedFile_ + ")");
        return false;
    }
    const Status saved = current_.Save();
    if (!saved) {
        hooks_.notice(Tr("The scenery could not be saved.") + "\n" + saved.message());
    }
    return saved.ok();
}

void SceneryEditor::OkClick() {
    // When the save fails, the dialog stays open with the edits kept.
    if (!saveWorkingCopy()) {
        return;
    }
    hooks_.apply();
    // open_ is cleared before accept, so a later CancelClick does not bring back before_.
    open_ = false;
    accept();
}

void SceneryEditor::CancelClick() {
    // The open_ guard keeps a second Cancel, or a Cancel after OK, from restoring an older
    // snapshot.
    if (open_) {
        // The theme in use was never written while the editor was open: nothing to write back.
        current_ = before_;
        hooks_.apply();
        open_ = false;
    }
    QDialog::reject();
}

// Escape and closing the window call reject, so they also restore the theme that was in use.
void SceneryEditor::reject() {
    CancelClick();
}

bool SceneryEditor::SaveAsClick(const QString& typedName) {
    // For example, " Blue.THM " becomes "Blue". A bare ".thm" is only 4 characters, so it is not
    // cut and is refused by the dot rule.
    std::string name = typedName.trimmed().toStdString();
    if (name.size() > 4 && EqualsIgnoreCase(name.substr(name.size() - 4), ".thm")) {
        name.resize(name.size() - 4);
    }
    if (const std::string refused = RefusedSceneryName(name); !refused.empty()) {
        hooks_.notice(refused);
        return false;
    }
    const std::string file = name + ".thm";
    std::error_code ec;
    // The error_code overload does not throw; when the check fails it gives false, and no question
    // is asked.
    if (std::filesystem::exists(ProgramPath("themes\\" + file), ec) &&
        !choices_.AskYesNo(this, windowTitle(),
                           uiText("This scenery already exists. Do you want to replace it?") + "\n" +
                               QString::fromStdString(file))) {
        return false;
    }
    // The copy is saved before current_ changes, so a failed save leaves the working copy as it
    // was. Marking it loaded lets even defaults from an invalid file be stored under the new name.
    Theme copy = current_;
    copy.fileName = file;
    copy.themeName = name;
    copy.loaded = true;
    if (const Status saved = copy.Save(); !saved) {
        hooks_.notice(Tr("The scenery could not be saved.") + "\n" + saved.message());
        return false;
    }
    current_ = std::move(copy);
    editedFile_ = file;
    // From now on the saved copy is the theme in use, and Cancel comes back to it.
    before_ = current_;
    setWindowTitle(uiText("Scenery Edition") + " - " + QString::fromStdString(file));
    // Clearing the name fires textChanged, which disables Save as again.
    saveName_->clear();
    // themeFileChanged is the one hook checked before it is called; apply and notice are called
    // without a check.
    if (hooks_.themeFileChanged) {
        hooks_.themeFileChanged(file);
    }
    return true;
}

} // namespace quenlor
