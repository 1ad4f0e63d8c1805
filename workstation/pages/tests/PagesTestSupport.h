// Helpers of the page tests: message boxes noted instead of shown, a tab page holding a page
// layout, and the artefacts folder for the pictures of the pages.
#pragma once

#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QDir>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace workstation::pages::test {

struct BoxLog {
    std::vector<std::pair<QString, QString>> boxes;  // (text, caption)
    std::vector<unsigned> types;
    BoxLog()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& request) {
            boxes.emplace_back(request.text, request.caption);
            types.push_back(request.type);
            return platform::ui::IDOK;
        });
    }
    ~BoxLog() { platform::ui::SetMessageBoxHook({}); }
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;
};

// A tab page with a page layout loaded into it.
struct TabPage {
    std::unique_ptr<QWidget> tab = std::make_unique<QWidget>();
    QWidget* root = nullptr;
    explicit TabPage(const QString& layout, QSize size = QSize(1280, 760))
    {
        root = platform::ui::LoadLayoutInto(tab.get(), layout);
        tab->resize(size);
    }
};

inline void SavePicture(QWidget* window, const QString& name)
{
    const QString dir = QStringLiteral(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    window->show();
    window->grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace workstation::pages::test
