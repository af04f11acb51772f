// The browser control of a build without the web engine: local help pages only.
#include "app/qt/page_view.h"

#include <QTextBrowser>

namespace quenlor {
namespace {

// Shows pages in a QTextBrowser and follows local files only; any other address is refused or
// ignored.
class TextPageView : public PageView {
public:
    explicit TextPageView(QWidget* parent) : view_(new QTextBrowser(parent)) {
        view_->setObjectName("WB");
        // The browser does not follow links itself. Each link is resolved against the current
        // page, and only a local file is opened.
        view_->setOpenLinks(false);
        connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl address = view_->source().resolved(link);
            if (address.isLocalFile()) {
                emit navigationStarted();
                view_->setSource(address);
            }
        });
        // Every change of page, back and forward included, is reported as loaded.
        connect(view_, &QTextBrowser::sourceChanged, this,
                [this](const QUrl& address) { emit loaded(address); });
    }

    QWidget* Widget() override { return view_; }
    // Returns false for an address that is not a local file, and the page stays as it was.
    bool Navigate(const QUrl& address) override {
        if (!address.isLocalFile()) {
            return false;
        }
        view_->setSource(address);
        return true;
    }
    void Back() override { view_->backward(); }
    void Forward() override { view_->forward(); }
    void Stop() override {}
    void Reload() override { view_->reload(); }
    QUrl Address() const override { return view_->source(); }

private:
    QTextBrowser* view_;
};

} // namespace

// Hands back the text view, whose QTextBrowser is a Qt child of parent.
std::unique_ptr<PageView> MakePageView(QWidget* parent) {
    return std::make_unique<TextPageView>(parent);
}

} // namespace quenlor
