// The scenery editor's field controls: a colour swatch that opens the colour chooser, and a
// texture preview with its "Choose texture..." button. They show a value; the editor stores it.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QToolButton;

namespace quenlor {

// The modal choices of the editor, which tests answer instead of a person.
class SceneryChoices {
public:
    virtual ~SceneryChoices() = default;
    virtual std::optional<int> ChooseColour(QWidget* parent, int winColour) = 0;
    // The picked texture path, or `path` when cancelled.
    virtual std::string ChooseTexture(QWidget* parent, const std::string& path) = 0;
    virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
};

class ColourField : public QWidget {
    Q_OBJECT

public:
    // `name` is the swatch's objectName (the theme field it shows).
    ColourField(const QString& name, const QString& label, QWidget* parent, std::function<void()> clicked);
    void Show(int winColour);
    int Shown() const { return shown_; }

private:
    QToolButton* swatch_;
    int shown_ = 0;
};

class TextureField : public QWidget {
    Q_OBJECT

public:
    // `name` is the preview's objectName (the theme field it shows).
    TextureField(const QString& name, const QString& label, QWidget* parent, std::function<void()> clicked);
    // Shows the picture when its file exists, nothing otherwise.
    void Show(const std::string& path);
    const std::string& Shown() const { return shown_; }

private:
    QLabel* preview_;
    std::string shown_;
};

} // namespace quenlor
