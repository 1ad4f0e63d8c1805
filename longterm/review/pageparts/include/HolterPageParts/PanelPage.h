// A page of the analysis-module panel over one of the review libraries' page windows: the window is
// made and initialised with the panel as parent, refreshed through UpdateWnd and destroyed with
// the page object. Page is a QObject window with OnInitDialog, UpdateWnd and DestroyWindow.
#pragma once

#include <HolterPageParts/ModulePage.h>

#include <QPointer>

#include <memory>

template <typename Page>
class TPanelPage final : public IModulePage {
public:
    explicit TPanelPage(QWidget* parent) : m_page(new Page(parent)) { m_page->OnInitDialog(); }
    ~TPanelPage() override
    {
        if (m_page != nullptr) {
            m_page->DestroyWindow();
            delete m_page.data();
        }
    }
    QWidget* Window() override { return m_page; }
    void UpdateWnd() override
    {
        if (m_page != nullptr) m_page->UpdateWnd();
    }

    // Registers the page as `module` of the panel while the library is loaded.
    struct Installer {
        explicit Installer(int module) : m_module(module)
        {
            SetPanelPageFactory(module, [](QWidget* parent) { return std::make_unique<TPanelPage<Page>>(parent); });
        }
        ~Installer() { SetPanelPageFactory(m_module, {}); }
        int m_module;
    };

private:
    QPointer<Page> m_page;
};
