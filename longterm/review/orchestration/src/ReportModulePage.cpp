// The report page is module 7 of the case window. The window's own library does not depend on
// the report page, so the module installs the page while it is loaded, as the other pages'
// libraries install theirs.
#include <HolterPageParts/ModulePage.h>
#include <HolterView/ReportMainDlg.h>

#include <QPointer>

#include <memory>

namespace {

// Made at the first showing, only hidden when left; a changed conclusion is stored when the
// page goes, unless the case is being closed without saving.
class ReportModulePage final : public IModulePage {
public:
    explicit ReportModulePage(QWidget* parent) : m_page(new CReportMainDlg(parent)) { m_page->OnInitDialog(); }
    ~ReportModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SuppressSave() override
    {
        if (m_page != nullptr)
            m_page->m_bNoSaveOnDestroy = 1;
    }

private:
    QPointer<CReportMainDlg> m_page;
};

struct ReportPageInstaller {
    ReportPageInstaller()
    {
        SetModulePageFactory(MODULE_REPORT, [](QWidget* parent) { return std::make_unique<ReportModulePage>(parent); });
    }
    ~ReportPageInstaller() { SetModulePageFactory(MODULE_REPORT, {}); }
} g_reportPageInstaller;

}  // namespace
