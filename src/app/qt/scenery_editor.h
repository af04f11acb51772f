// The scenery editor: edits a working copy of a scenery theme while the table behind shows it.
// "OK" saves the copy, "Cancel" brings back the theme that was in use, "Save as" stores the copy
// under a new name and makes it the theme in use.
#pragma once

#include "app/qt/scenery_fields.h"
#include "view/theme.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quenlor {

class SceneryObjectsPage;
class UserDialogs;

// The colour dialog and the texture picker of the desktop.
class DesktopSceneryChoices : public SceneryChoices {
public:
    explicit DesktopSceneryChoices(UserDialogs& dialogs) : dialogs_(dialogs) {}
    std::optional<int> ChooseColour(QWidget* parent, int winColour) override;
    std::string ChooseTexture(QWidget* parent, const std::string& path) override;
    bool AskYesNo(QWidget* parent, const QString& title, const QString& question) override;

private:
    UserDialogs& dialogs_;
};

struct SceneryEditorHooks {
    // The table shows the current theme again (rebuilt and recoloured).
    std::function<void()> apply;
    // A notice in the message window.
    std::function<void(const std::string&)> notice;
    // "Save as" made this file the theme in use: the options and the menus follow.
    std::function<void(const std::string&)> themeFileChanged;
};

class SceneryEditor : public QDialog {
    Q_OBJECT

public:
    // `current` is the theme the view reads; the editor works in it while it is open.
    SceneryEditor(QWidget* parent, Theme& current, SceneryChoices& choices, SceneryEditorHooks hooks);
    // With the desktop's colour dialog and texture picker.
    SceneryEditor(QWidget* parent, Theme& current, UserDialogs& dialogs, SceneryEditorHooks hooks);

    // Loads `editedFile` ("Name.thm") as the working copy and shows the editor.
    void Open(const std::string& editedFile);
    void ApplyClick();
    void OkClick();
    void CancelClick();
    // Refusals and failures are told in the message window; true when the copy was saved.
    bool SaveAsClick(const QString& typedName);
    void ShowPage(int page);

    const std::string& EditedFile() const { return editedFile_; }

protected:
    void reject() override;

private:
    SceneryEditor(QWidget* parent, Theme& current, std::unique_ptr<SceneryChoices> own,
                  SceneryEditorHooks hooks);
    void build();

    // Pages
    std::vector<QWidget*> buildPages();
    QWidget* buildColoursPage(const std::vector<int>& rows);
    QWidget* buildDominoPage();
    QWidget* buildInformationPage();
    QWidget* buildTablePage();
    QWidget* buildTextPage();
    QComboBox* fontSizeList(const char* name, int Theme::*field, QWidget* parent);
    QCheckBox* switchBox(const char* name, const char* label, bool Theme::*field, QWidget* parent);
    void addRow(int row, QWidget* parent, QVBoxLayout* layout);

    // Showing and storing
    void fillControls();
    void changed();
    bool saveWorkingCopy();

    std::unique_ptr<SceneryChoices> ownChoices_;
    Theme& current_;
    SceneryChoices& choices_;
    SceneryEditorHooks hooks_;
    std::string editedFile_;
    Theme before_;
    bool open_ = false;

    struct ColourBinding {
        ColourField* field;
        WinColor Theme::*member;
    };
    struct TextureBinding {
        TextureField* field;
        std::string Theme::*member;
    };
    struct NumberBinding {
        QComboBox* list;
        int Theme::*member;
    };
    struct SwitchBinding {
        QCheckBox* box;
        bool Theme::*member;
    };
    std::vector<ColourBinding> colours_;
    std::vector<TextureBinding> textures_;
    std::vector<NumberBinding> numbers_;
    std::vector<SwitchBinding> switches_;

    QListWidget* pageList_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    SceneryObjectsPage* objects_ = nullptr;
    QLineEdit* saveName_ = nullptr;
    QPushButton* saveAs_ = nullptr;
};

// Why a typed "Save as" name cannot be a scenery file name; empty when it can. `name` is the
// trimmed name without ".thm".
std::string RefusedSceneryName(const std::string& name);

} // namespace quenlor
