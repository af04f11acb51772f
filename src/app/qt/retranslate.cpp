// Retranslating the windows.
#include "app/qt/retranslate.h"

#include "common/interface_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <functional>

namespace quenlor {
namespace {

// Prefixes the program puts before an interface text.
const char* const kPrefixes[] = {"&", "<< ", ""};

// One text-bearing place of an object, read and written by name.
struct Slot {
    // Each slot's name also names its note property (see keyProperty) and is the place label in
    // UntranslatedTexts' report.
    const char* name;
    // Gives an empty string for objects that do not carry this kind of text.
    std::function<QString(QObject*)> get;
    std::function<void(QObject*, const QString&)> set;
};

// The list is built once, on first use, and holds three slots; each slot keeps its own note
// property, so their order does not matter.
const std::vector<Slot>& slotsOf() {
    static const std::vector<Slot> all = {
        {"text",
         [](QObject* o) -> QString {
             if (auto* l = qobject_cast<QLabel*>(o)) {
                 // A rich-text label gives an empty text in place of its markup.
                 return l->textFormat() == Qt::RichText ? QString() : l->text();
             }
             if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                 return b->text();
             }
             if (auto* a = qobject_cast<QAction*>(o)) {
                 return a->isSeparator() ? QString() : a->text();
             }
             if (auto* m = qobject_cast<QMenu*>(o)) {
                 return m->title();
             }
             if (auto* g = qobject_cast<QGroupBox*>(o)) {
                 return g->title();
             }
             return {};
         },
         [](QObject* o, const QString& t) {
             if (auto* l = qobject_cast<QLabel*>(o)) {
                 l->setText(t);
             } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
                 b->setText(t);
             } else if (auto* a = qobject_cast<QAction*>(o)) {
                 a->setText(t);
             } else if (auto* m = qobject_cast<QMenu*>(o)) {
                 m->setTitle(t);
             } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
                 g->setTitle(t);
             }
         }},
        {"toolTip",
         [](QObject* o) -> QString {
             if (auto* a = qobject_cast<QAction*>(o)) {
                 // A QAction's tool tip falls back to its text when none is set, so such a tooltip
                 // counts as absent and is not noted a second time beside the text.
                 return a->toolTip() == a->text() ? QString() : a->toolTip();
             }
             auto* w = qobject_cast<QWidget*>(o);
             return w != nullptr ? w->toolTip() : QString();
         },
         [](QObject* o, const QString& t) {
             if (auto* a = qobject_cast<QAction*>(o)) {
                 a->setToolTip(t);
             } else if (auto* w = qobject_cast<QWidget*>(o)) {
                 w->setToolTip(t);
             }
         }},
        {"windowTitle",
         [](QObject* o) -> QString {
             auto* w = qobject_cast<QWidget*>(o);
             // Only a top-level window's title is read; a child widget's windowTitle is not shown
             // as a title.
             return w != nullptr && w->isWindow() ? w->windowTitle() : QString();
         },
         [](QObject* o, const QString& t) { qobject_cast<QWidget*>(o)->setWindowTitle(t); }},
    };
    return all;
}

// Every object that can show a text: widgets, and the actions they own.
std::vector<QObject*> everything() {
    // The same action can be collected more than once, once from a widget's actions() and again as
    // a child of a window. LearnTexts skips it the second time because its note is already set,
    // and Retranslate writes the same text twice.
    std::vector<QObject*> objects;
    for (QWidget* w : QApplication::allWidgets()) {
        objects.push_back(w);
        for (QAction* a : w->actions()) {
            objects.push_back(a);
        }
    }
    // This reaches actions that sit under a window without being added to any widget.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QAction* a : top->findChildren<QAction*>()) {
            objects.push_back(a);
        }
    }
    return objects;
}

// The interface text behind a shown text, with the prefix before it.
std::optional<std::pair<QString, std::string>> match(const QString& shown,
                                                     const std::set<std::string>& english) {
    // The first prefix whose remainder is an interface text wins. For example, "<< Back" with
    // "Back" in `english` gives the pair {"<< ", "Back"}. The empty prefix is tried last and
    // matches the whole text.
    for (const char* prefix : kPrefixes) {
        const QString p = QString::fromUtf8(prefix);
        if (!shown.startsWith(p)) {
            continue;
        }
        // The prefix is cut off, and the rest is compared as UTF-8 with the English keys.
        const std::string rest = shown.mid(p.size()).toStdString();
        if (english.count(rest) != 0) {
            return std::make_pair(p, rest);
        }
    }
    return std::nullopt;
}

// For example, "text" becomes "uiKey_text", one dynamic property per slot.
QByteArray keyProperty(const char* slot) {
    return QByteArray("uiKey_") + slot;
}

// Tabs and table headers hold several texts each; their notes are lists.
void forEachListText(QObject* o, const std::function<QString(int, const QString*)>& visit) {
    if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString t = tabs->tabText(i);
            tabs->setTabText(i, visit(i, &t));
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(o)) {
        for (int i = 0; i < table->columnCount(); ++i) {
            // Header columns without an item are skipped and keep no note.
            if (QTableWidgetItem* h = table->horizontalHeaderItem(i)) {
                const QString t = h->text();
                h->setText(visit(i, &t));
            }
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
        if (QTreeWidgetItem* h = tree->headerItem()) {
            for (int i = 0; i < h->columnCount(); ++i) {
                const QString t = h->text(i);
                h->setText(i, visit(i, &t));
            }
        }
    }
}

// Tree items keep their note beside their text.
constexpr int kKeyRole = Qt::UserRole + 77;

void forEachTreeItem(QObject* o, const std::function<void(QTreeWidgetItem*)>& visit) {
    if (auto* tree = qobject_cast<QTreeWidget*>(o)) {
        // The iterator walks every item of the tree, children included.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            visit(*it);
        }
    }
}

} // namespace

// A note is a two-string list {prefix, English key}. Texts that already have a note are skipped,
// so calling this again after a language switch leaves the old notes alone and learns only windows
// made since.
void LearnTexts(const std::set<std::string>& english) {
    for (QObject* o : everything()) {
        for (const Slot& slot : slotsOf()) {
            if (o->property(keyProperty(slot.name)).isValid()) {
                continue;
            }
            if (const auto found = match(slot.get(o), english)) {
                o->setProperty(keyProperty(slot.name),
                               QStringList{found->first, QString::fromStdString(found->second)});
            }
        }
        // The list notes are indexed by tab or column; an invalid entry means that position has no
        // interface text.
        QVariantList notes = o->property("uiKey_list").toList();
        bool learned = false;
        forEachListText(o, [&](int i, const QString* t) {
            // The list is padded with invalid entries so that index `i` always exists.
            while (notes.size() <= i) {
                notes.append(QVariant());
            }
            if (!notes[i].isValid()) {
                if (const auto found = match(*t, english)) {
                    notes[i] = QStringList{found->first, QString::fromStdString(found->second)};
                    learned = true;
                }
            }
            return *t;
        });
        // The property is written only when something new was learned, so objects without list
        // texts never get one.
        if (learned) {
            o->setProperty("uiKey_list", notes);
        }
        forEachTreeItem(o, [&](QTreeWidgetItem* item) {
            if (!item->data(0, kKeyRole).isValid()) {
                if (const auto found = match(item->text(0), english)) {
                    item->setData(0, kKeyRole,
                                  QStringList{found->first, QString::fromStdString(found->second)});
                }
            }
        });
    }
}

void Retranslate() {
    // A note {"&", "Open"} becomes "&" followed by Tr("Open"). A note of any other shape gives an
    // empty text.
    const auto translated = [](const QVariant& note) {
        const QStringList parts = note.toStringList();
        return parts.size() == 2 ? parts[0] + QString::fromStdString(Tr(parts[1].toStdString())) : QString();
    };
    for (QObject* o : everything()) {
        for (const Slot& slot : slotsOf()) {
            const QVariant note = o->property(keyProperty(slot.name));
            if (note.isValid()) {
                slot.set(o, translated(note));
            }
        }
        const QVariantList notes = o->property("uiKey_list").toList();
        // Tabs and headers of objects with no list notes are left untouched.
        if (!notes.isEmpty()) {
            forEachListText(o, [&](int i, const QString* t) {
                // Positions past the end of the notes, or without a note, keep their shown text.
                return i < notes.size() && notes[i].isValid() ? translated(notes[i]) : *t;
            });
        }
        forEachTreeItem(o, [&](QTreeWidgetItem* item) {
            const QVariant note = item->data(0, kKeyRole);
            if (note.isValid()) {
                item->setText(0, translated(note));
            }
        });
    }
}

// This checks what is shown now, not the notes. A text is reported when it still reads as an
// English key that Tr maps to something else. Under the English texts, Tr returns the key itself,
// so nothing is reported.
std::vector<std::string> UntranslatedTexts(const std::set<std::string>& english) {
    std::vector<std::string> left;
    const auto check = [&](QObject* o, const QString& shown, const char* where) {
        const auto found = match(shown, english);
        if (found && Tr(found->second) != found->second) {
            // Each entry reads "class objectName place: shown text", for example "QPushButton
            // BitBtnOK text: OK".
            left.push_back(o->metaObject()->className() + std::string(" ") + o->objectName().toStdString() +
                           " " + where + ": " + shown.toStdString());
        }
    };
    for (QObject* o : everything()) {
        for (const Slot& slot : slotsOf()) {
            check(o, slot.get(o), slot.name);
        }
        // Tab and header texts are reported as "item" and written back unchanged.
        forEachListText(o, [&](int, const QString* t) {
            check(o, *t, "item");
            return *t;
        });
        forEachTreeItem(o, [&](QTreeWidgetItem* item) { check(o, item->text(0), "tree item"); });
    }
    return left;
}

} // namespace quenlor
