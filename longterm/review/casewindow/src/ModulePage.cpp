/*
 * Keeps two tables of page factories, one indexed by module number and one by panel module number,
 * so that a window can make its pages without knowing their classes. The module table starts with
 * the patient and summary entries, whose adapters wrap a dialog behind IModulePage; its other
 * slots and the whole panel table are empty until a setter fills them. Getters hand out a copy,
 * and an empty factory means there is no page to make.
 */
#include <HolterCaseWindow/ModulePage.h>

#include <HolterCaseWindow/DlgPatientInfoMain.h>
#include <HolterSummary/SummaryAovDlg.h>

#include <QPointer>

#include <array>

IModulePage::~IModulePage() = default;

namespace {

// The patient information page: set up by CreateSubWnd, only hidden when left.
class PatientModulePage final : public IModulePage {
public:
    // The dialog also has a Qt parent that may delete it first; QPointer then turns null and the
    // delete below does nothing.
    explicit PatientModulePage(QWidget* parent) : m_page(new CDlgPatientInfoMain(parent)) { m_page->OnInitDialog(); }
    ~PatientModulePage() override { delete m_page.data(); }
    QWidget* Window() override { return m_page; }
    void SetUp() override { m_page->CreateSubWnd(); }

private:
    QPointer<CDlgPatientInfoMain> m_page;
};

// The summary page: made anew at every showing (the window destroys it when it is left), and
// a switch by its button shows its first sub-page.
class SummaryModulePage final : public IModulePage {
public:
    explicit SummaryModulePage(QWidget* parent) : m_page(new CSummaryAovDlg(parent)) { m_page->OnInitDialog(); }
    ~SummaryModulePage() override
    {
        if (m_page != nullptr) {
            m_page->hide();
            m_page->DestroyWindow();
        }
    }
    QWidget* Window() override { return m_page; }
    void ShowFirstSubPage() override { m_page->OnBnClickedPage(1); }

private:
    QPointer<CSummaryAovDlg> m_page;
};

using Registry = std::array<ModulePageFactory, kModuleCount + 1>;

Registry& Factories()
{
    // Built at the first call, so a factory can be registered even during static initialisation of
    // another source file.
    static Registry registry = [] {
        Registry made;
        made[MODULE_PATIENT] = [](QWidget* parent) { return std::make_unique<PatientModulePage>(parent); };
        made[MODULE_SUMMARY] = [](QWidget* parent) { return std::make_unique<SummaryModulePage>(parent); };
        return made;
    }();
    return registry;
}

}  // namespace

ModulePageFactory SetModulePageFactory(int module, ModulePageFactory factory)
{
    // kModuleCount itself is a valid number here, because the array has one element more than
    // that.
    if (module < MODULE_PATIENT || module > kModuleCount)
        return {};
    // The former factory goes back to the caller, who can reinstall it later; passing an empty one
    // removes the module.
    ModulePageFactory previous = std::move(Factories()[static_cast<size_t>(module)]);
    Factories()[static_cast<size_t>(module)] = std::move(factory);
    return previous;
}

ModulePageFactory GetModulePageFactory(int module)
{
    if (module < MODULE_PATIENT || module > kModuleCount)
        return {};
    return Factories()[static_cast<size_t>(module)];
}

namespace {

std::array<ModulePageFactory, kPanelModuleCount>& PanelFactories()
{
    static std::array<ModulePageFactory, kPanelModuleCount> registry;
    return registry;
}

}  // namespace

ModulePageFactory SetPanelPageFactory(int module, ModulePageFactory factory)
{
    // Panel numbers start at zero and stop before kPanelModuleCount, unlike the module numbers
    // above.
    if (module < 0 || module >= kPanelModuleCount)
        return {};
    ModulePageFactory previous = std::move(PanelFactories()[static_cast<size_t>(module)]);
    PanelFactories()[static_cast<size_t>(module)] = std::move(factory);
    return previous;
}

ModulePageFactory GetPanelPageFactory(int module)
{
    if (module < 0 || module >= kPanelModuleCount)
        return {};
    return PanelFactories()[static_cast<size_t>(module)];
}
