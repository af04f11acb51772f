// The browser control on the web engine: site pages with their forms, and local help pages.
#include "app/qt/page_view.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace quenlor {
namespace {

// Tells apart what the user does in the page from what the program asks for.
class WatchedPage : public QWebEnginePage {
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void userNavigation();

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool isMainFrame) override {
        // Typed is the program's own load; a reload or a redirection continues what was there.
        if (isMainFrame && type != NavigationTypeTyped && type != NavigationTypeReload &&
            type != NavigationTypeRedirect) {
            emit userNavigation();
        }
        return true;
    }
};

class WebEnginePageView : public PageView {
public:
    explicit WebEnginePageView(QWidget* parent) : view_(new QWebEngineView(parent)) {
        view_->setObjectName("WB");
        auto* page = new WatchedPage(view_);
        view_->setPage(page);
        connect(page, &WatchedPage::userNavigation, this, &PageView::navigationStarted);
        connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (ok) {
                emit loaded(view_->url());
            }
        });
    }

    QWidget* Widget() override { return view_; }
    bool Navigate(const QUrl& address) override {
        if (!address.isValid()) {
            return false;
        }
        view_->setUrl(address);
        return true;
    }
    void Back() override { view_->back(); }
    void Forward() override { view_->forward(); }
    void Stop() override { view_->stop(); }
    void Reload() override { view_->reload(); }
    QUrl Address() const override { return view_->url(); }

private:
    QWebEngineView* view_;
};

} // namespace

std::unique_ptr<PageView> MakePageView(QWidget* parent) {
    // The engine's sandbox refuses to start for root (containers, CI); it is read when the
    // engine first starts, which is here.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    return std::make_unique<WebEnginePageView>(parent);
}

} // namespace quenlor

#include "web_engine_page_view.moc"
