// The case-list pages and the statistics page registered with the main window.
#include <WorkstationShell/CaseListPages.h>

#include <WorkstationShell/ErrorText.h>

#include <WorkstationPages/CaseListPage.h>
#include <WorkstationPages/ConsultCasePage.h>
#include <WorkstationPages/DataCorrelativePage.h>
#include <WorkstationPages/FastCaseHandler.h>
#include <WorkstationPages/FavouriteCaseHandler.h>
#include <WorkstationPages/AppointmentCorrelativeHandler.h>
#include <WorkstationPages/FollowupCaseHandler.h>
#include <WorkstationPages/GeneralEcgHandler.h>
#include <WorkstationPages/HolterHandler.h>
#include <WorkstationPages/NetCasePage.h>
#include <WorkstationPages/StatisticPage.h>
#include <WorkstationShell/MainDlg.h>

#include <memory>

namespace workstation {

namespace {

// Adapts the case-list and statistics pages to the interfaces of the main window and registers a
// factory for each. A list page is wrapped by MakeListPage in an object that owns it and forwards
// the window's calls; the statistics page sits inside its own wrapper. The network-case and
// consultation-case factories also connect their pages to the main window's case tabs, looking the
// window up when a case is opened. Registration stores factories only; a page comes into being
// when its factory is called.
class CaseListPageObject final : public IListPage {
public:
    // Needs a page that is not null, since the body uses it at once; MakeListPage checks this
    // beforehand. The page gets its error texts through a function handed in here.
    explicit CaseListPageObject(std::unique_ptr<pages::CCaseListPage> page) : page_(std::move(page))
    {
        page_->SetErrorTextFunction([](int code) { return GetErrorText(code); });
    }
    void InitPage(QWidget* pageWindow) override { page_->InitPage(pageWindow); }
    bool ProcessEvent(const platform::ui::KitEvent& event) override { return page_->ProcessEvent(event); }
    void SaveColumnWidths() override { page_->SaveColumnWidths(); }

private:
    std::unique_ptr<pages::CCaseListPage> page_;
};

class StatisticsPageObject final : public IMainPage {
public:
    void InitPage(QWidget* pageWindow) override { page_.InitPage(pageWindow); }
    bool ProcessEvent(const platform::ui::KitEvent& event) override { return page_.ProcessEvent(event); }

private:
    pages::CStatisticAnalysisMain page_;
};

// Each call of the returned factory makes a new page, so Page must be default-constructible and
// derive from pages::CCaseListPage.
template <class Page>
ListPageFactory FactoryOf()
{
    return [] { return MakeListPage(std::make_unique<Page>()); };
}

// The network-case page opens resting cases in a case tab of the main window it sits in.
ListPageFactory NetCaseFactory()
{
    return [] {
        auto page = std::make_unique<pages::CNetCaseHandler>();
        pages::CNetCaseHandler* raw = page.get();
        // The closure is kept by the page it refers to, so it holds a plain pointer; moving the
        // unique_ptr below leaves the object's address unchanged. If the top window is not a
        // CMainDlg, the cast gives null and no tab opens.
        raw->SetCaseTabOpener([raw](const QString& title, const QString& path) {
            if (auto* main = dynamic_cast<CMainDlg*>(raw->TopWindow()))
                main->OpenCaseTab(title, path);
        });
        return MakeListPage(std::move(page));
    };
}

// The consultation-case page opens an examination for its auditing doctor in a case tab, through
// the network-case page's opening (which lets an examination in auditing open from here).
ListPageFactory ConsultCaseFactory()
{
    return [] {
        auto page = std::make_unique<pages::CConsultCaseHandler>();
        pages::CConsultCaseHandler* raw = page.get();
        // This helper never becomes a page of its own. Its tab opener therefore asks the
        // consultation page for the top window, and the shared pointer in the case opener keeps
        // the helper alive as long as that closure exists.
        auto opener = std::make_shared<pages::CNetCaseHandler>();
        opener->SetCaseTabOpener([raw](const QString& title, const QString& path) {
            if (auto* main = dynamic_cast<CMainDlg*>(raw->TopWindow()))
                main->OpenCaseTab(title, path);
        });
        raw->SetCaseOpener([opener](const std::u16string& appId) {
            opener->OpenServerCase(appId, true, QStringLiteral("会诊病历"));
        });
        return MakeListPage(std::move(page));
    };
}

}  // namespace

// Takes ownership of the page; null in gives null out.
std::unique_ptr<IListPage> MakeListPage(std::unique_ptr<pages::CCaseListPage> page)
{
    if (!page)
        return nullptr;
    return std::make_unique<CaseListPageObject>(std::move(page));
}

void RegisterCaseListPages()
{
    SetListPageFactory(ListPage::NetCase, NetCaseFactory());
    SetListPageFactory(ListPage::ConsultCase, ConsultCaseFactory());
    SetListPageFactory(ListPage::DataCorrelative, FactoryOf<pages::CDataCorrelativeHandler>());
    SetListPageFactory(ListPage::FastCase, FactoryOf<pages::CFastCaseHandler>());
    SetListPageFactory(ListPage::FavouriteCase, FactoryOf<pages::CFavouriteCaseHandler>());
    SetListPageFactory(ListPage::FollowupCase, FactoryOf<pages::CFollowupCaseHandler>());
    SetListPageFactory(ListPage::GeneralEcg, FactoryOf<pages::CGeneralEcgHandler>());
    SetListPageFactory(ListPage::Holter, FactoryOf<pages::CHolterHandler>());
    SetListPageFactory(ListPage::AppointmentCorrelative, FactoryOf<pages::CAppointmentCorrelativeHandler>());
}

void RegisterStatisticsPage()
{
    SetStatisticsPageFactory([]() -> std::unique_ptr<IMainPage> { return std::make_unique<StatisticsPageObject>(); });
}

}  // namespace workstation
