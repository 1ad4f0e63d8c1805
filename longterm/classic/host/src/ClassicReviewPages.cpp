// The module pages over the older data controller: each reads the controller anew when it is
// shown again or its window-dirty flag is set, and stops its browser's auto play when the case
// is closed or the page is hidden.
#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <VelmoraEcgLab/ClassicEventPage.h>
#include <VelmoraEcgLab/ClassicPageScanPage.h>
#include <VelmoraEcgLab/ClassicSegmentPage.h>
#include <VelmoraEcgLab/ClassicTemplatePage.h>

#include <HolterBase/ConvertString.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <QPalette>
#include <QPointer>

#include <memory>

namespace {

void StopAutoPlay(CDlgQrs* browser)
{
    if (browser != nullptr)
        browser->StopAutoPlay();
}

template <typename Page>
class TClassicModulePage final : public IModulePage {
public:
    explicit TClassicModulePage(QWidget* parent) : m_page(new Page(parent)) {}
    ~TClassicModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void ShowAgain() override { m_page->Reload(); }
    void UpdateWnd() override { m_page->Reload(); }
    void Rest() override { StopAutoPlay(Browser()); }
    void StopPlay() override { StopAutoPlay(Browser()); }
    void AfterAnalysisPanel() override
    {
        StopAutoPlay(Browser());
        if (CDlgQrs* browser = Browser()) {
            browser->LoadShowSpeedAndGain();
            browser->ApplyShowSpeedAndGain();
        }
    }

private:
    // The page's beat browser; none on the page scan.
    CDlgQrs* Browser() const
    {
        if constexpr (requires(Page& page) { page.Browser(); })
            return m_page->Browser();
        else
            return nullptr;
    }

    QPointer<Page> m_page;
};

template <typename Page>
ModulePageFactory ClassicFactory()
{
    return [](QWidget* parent) { return std::make_unique<TClassicModulePage<Page>>(parent); };
}

}  // namespace

void classichost::SetClassicPageLook(QWidget* page)
{
    page->setAutoFillBackground(true);
    QPalette look = page->palette();
    look.setColor(QPalette::Window, QColor(238, 246, 252));
    page->setPalette(look);
}

CDlgQrs* classichost::MakeClassicBrowser(QWidget* page, CClassicViewData& data)
{
    data.Reload();
    auto* browser = new CDlgQrs(page);
    browser->SetDataProvider(&data);
    browser->m_nMode = 1;
    browser->Create(IDD_QRS_PANEL, page);
    return browser;
}

void classichost::ReloadClassicBrowser(CDlgQrs* browser, CClassicViewData& data)
{
    data.Reload();
    if (browser != nullptr && browser->Wave() != nullptr)
        browser->Wave()->ReloadFromFile();
}

int classichost::ClassicSampleRate()
{
    SWaveInfo wave;
    CFileCtrlEx::GetInstance()->GetWaveInfo(wave);
    return wave.SampleRate > 0 ? wave.SampleRate : 256;
}

// The edits leave the sub-template numbers of a class with a gap (a moved or deleted
// sub-template) while the result-file reader renumbers them by size: the indexes are rebuilt and
// renumbered as the reader does, so that the saved results are the ones a reopening reads and a
// reopened case is not taken for a changed one.
void classichost::RenumberSubTemplates() { CFileCtrlEx::GetInstance()->ClassTemplateRst(); }

QString classichost::ClassicEventName(int type)
{
    return QString::fromStdString(CConvertString::ConvertEventType(static_cast<::EEventType>(type)));
}

const std::vector<int>& classichost::CClassicReviewPages::Modules()
{
    static const std::vector<int> modules{MODULE_TEMPLATE, MODULE_EVENT, MODULE_PAGE_SCAN, MODULE_SEGMENT};
    return modules;
}

classichost::CClassicReviewPages::CClassicReviewPages()
{
    m_previous.push_back(SetModulePageFactory(MODULE_TEMPLATE, ClassicFactory<CClassicTemplatePage>()));
    m_previous.push_back(SetModulePageFactory(MODULE_EVENT, ClassicFactory<CClassicEventPage>()));
    m_previous.push_back(SetModulePageFactory(MODULE_PAGE_SCAN, ClassicFactory<CClassicPageScanPage>()));
    m_previous.push_back(SetModulePageFactory(MODULE_SEGMENT, ClassicFactory<CClassicSegmentPage>()));
}

classichost::CClassicReviewPages::~CClassicReviewPages()
{
    for (size_t i = 0; i < m_previous.size(); ++i)
        SetModulePageFactory(Modules()[i], std::move(m_previous[i]));
}
