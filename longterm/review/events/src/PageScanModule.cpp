// The page-scan page as module 4 of the module window, made by the page factory this library
// installs while it is loaded: set up once after creation, automatic paging stopped when the
// window leaves the page or the case is closed, reloaded when the engine marks it dirty.
#include <HolterEvents/DlgPageScanFrame.h>

#include <HolterPageParts/ModulePage.h>

#include <QPointer>

#include <memory>

namespace {

class CPageScanModulePage final : public IModulePage {
public:
    explicit CPageScanModulePage(QWidget* parent) : m_page(new CDlgPageScanFrame(parent))
    {
        m_page->Create(IDD_PAGE_SCAN, parent);
    }
    ~CPageScanModulePage() override { delete m_page.data(); }

    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr)
            m_page->CreateSubWnd();
    }
    void Rest() override
    {
        if (m_page != nullptr)
            m_page->StopAutoPage();
    }
    void StopPlay() override { Rest(); }
    void UpdateWnd() override
    {
        if (m_page != nullptr)
            m_page->UpdateWnd();
    }

private:
    QPointer<CDlgPageScanFrame> m_page;
};

struct PageScanPageInstaller {
    PageScanPageInstaller()
    {
        SetModulePageFactory(MODULE_PAGE_SCAN,
                             [](QWidget* parent) { return std::make_unique<CPageScanModulePage>(parent); });
    }
    ~PageScanPageInstaller() { SetModulePageFactory(MODULE_PAGE_SCAN, {}); }
} g_pageScanPageInstaller;

}  // namespace
