// Module 5 of the module window: the segment page, registered in the window's page registry when
// the library is loaded. Set up once after creation; refreshed when the engine marks the segment
// window dirty.
#include <HolterTemplates/DlgSegmentMain.h>

#include <HolterPageParts/ModulePage.h>

#include <QPointer>

namespace {

class SegmentModulePage final : public IModulePage {
public:
    explicit SegmentModulePage(QWidget* parent) : m_page(new CDlgSegmentMain(parent)) { m_page->Create(IDD_SEGMENT_MAIN, parent); }
    ~SegmentModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr)
            m_page->CreateSubWnd();
    }
    void UpdateWnd() override
    {
        if (m_page != nullptr)
            m_page->UpdateWnd();
    }

private:
    QPointer<CDlgSegmentMain> m_page;
};

const bool kSegmentModulePageRegistered = [] {
    SetModulePageFactory(MODULE_SEGMENT, [](QWidget* parent) { return std::make_unique<SegmentModulePage>(parent); });
    return true;
}();

}  // namespace
