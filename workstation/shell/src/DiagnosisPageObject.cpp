// The diagnosis page registered with the main window.
#include <WorkstationShell/DiagnosisPageObject.h>

#include <WorkstationPages/HospitalOrganization.h>
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/ToolDialogs.h>

#include <QFile>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>

namespace workstation {

namespace {

class DiagnosisPageObject final : public IDiagnosisPage {
public:
    explicit DiagnosisPageObject(std::unique_ptr<CAnalysisDiagnosis> page) : page_(std::move(page)) {}
    void BindPageWindows(QWidget* pageWindow) override { page_->BindPageWindows(pageWindow); }
    bool ProcessEvent(const platform::ui::KitEvent& event) override { return page_->ProcessEvent(event); }
    void OpenCaseWave(const QString& caseFilePath) override
    {
        // The path in the file system's own encoding, so that non-ASCII names reach the file.
        const QByteArray encoded = QFile::encodeName(caseFilePath);
        page_->OpenCaseWave(std::filesystem::path(std::string(encoded.constData(), size_t(encoded.size()))));
    }
    bool ProcessWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        return page_->ProcessWindowMessage(message, wParam, lParam, result);
    }
    bool HasUnsavedChanges() const override { return page_->HasUnsavedChanges(); }

private:
    std::unique_ptr<CAnalysisDiagnosis> page_;
};

}  // namespace

std::unique_ptr<IDiagnosisPage> MakeDiagnosisPage(std::unique_ptr<CAnalysisDiagnosis> page)
{
    if (!page)
        return nullptr;
    return std::make_unique<DiagnosisPageObject>(std::move(page));
}

void RegisterDiagnosisPage()
{
    SetDiagnosisPageFactory([] { return MakeDiagnosisPage(std::make_unique<CAnalysisDiagnosis>()); });
    // The doctors offered for an assisted diagnosis are those of the hospital organisation, each
    // with its check box (the dialog's tree is a check-box tree).
    CInnerAssistDiagnosisDlg::SetTreeFiller([](QTreeWidget* tree) {
        tree->clear();
        pages::CHospitalOrganization().InitTree(tree);
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    });
}

}  // namespace workstation
