// The browser control of the browser window: the one part that depends on the web engine the
// build found. The window's logic talks only to this.
#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class QWidget;

namespace quenlor {

class PageView : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QWidget* Widget() = 0;
    // Opens a web address or a local file; false when the control refuses it.
    virtual bool Navigate(const QUrl& address) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    // The address of the current document.
    virtual QUrl Address() const = 0;

signals:
    // The user started a navigation in the page: a link, a form, back or forward.
    void navigationStarted();
    // A document has loaded.
    void loaded(const QUrl& address);
};

// The control the build offers, its widget a child of `parent`.
std::unique_ptr<PageView> MakePageView(QWidget* parent);

} // namespace quenlor
