// A page of the module window over one of this library's pages with a QRS browser (the
// template page, the beat-type RR histogram page): made on the first visit and kept while the
// case is open, set up by its CreateSubWnd where it has one; leaving the module stops the
// browser's auto play, and the analysis-module panel's return brings the new speed and gain.
// Page is a window with Create (template, parent), UpdateWnd, StopQrsAutoPlay and
// UpdateShowSpeedAndGain.
#pragma once

#include <HolterPageParts/DlgQrs.h>

#include <HolterPageParts/ModulePage.h>

#include <QPointer>

#include <memory>

namespace holter_templates {

// Stops the browser's running auto play by its own command of the running direction.
inline void StopBrowserAutoPlay(CDlgQrs* browser)
{
    if (browser != nullptr)
        browser->StopAutoPlay();
}

// The configured speed and gain, selected in the browser and applied.
inline void ApplyBrowserSpeedAndGain(CDlgQrs* browser)
{
    if (browser == nullptr)
        return;
    browser->LoadShowSpeedAndGain();
    browser->ApplyShowSpeedAndGain();
}

template <typename Page>
class TBrowserModulePage final : public IModulePage {
public:
    TBrowserModulePage(QWidget* parent, unsigned templateId) : m_page(new Page()) { m_page->Create(templateId, parent); }
    ~TBrowserModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if constexpr (requires(Page& page) { page.CreateSubWnd(); })
            m_page->CreateSubWnd();
    }
    void Rest() override { m_page->StopQrsAutoPlay(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }
    void StopPlay() override { m_page->StopQrsAutoPlay(); }
    void AfterAnalysisPanel() override
    {
        m_page->StopQrsAutoPlay();
        m_page->UpdateShowSpeedAndGain();
    }

    // Registers the page as `module` of the module window.
    static void Register(int module, unsigned templateId)
    {
        SetModulePageFactory(module, [templateId](QWidget* parent) {
            return std::make_unique<TBrowserModulePage<Page>>(parent, templateId);
        });
    }

private:
    QPointer<Page> m_page;
};

}  // namespace holter_templates
