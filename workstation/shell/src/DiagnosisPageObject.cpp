// The diagnosis page registered with the main window.
#include <WorkstationShell/DiagnosisPageObject.h>

#include <WorkstationPages/HospitalOrganization.h>
#include <WorkstationPages/PrintFrame.h>
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/ToolDialogs.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <platform/ui/Translator.h>

namespace workstation {

namespace {

// The case page as the print frame's printer: one landscape page, painted by the page.
class CasePagePrinter final : public pages::IPrinterImpl {
public:
    explicit CasePagePrinter(const CasePagePainter& paint) : paint_(paint) {}
    int OnPreparePrinting(pages::CPrintInfo& info) override
    {
        info.minPage = 1;
        info.maxPage = 1;
        return 1;
    }
    // The drawing rectangle stays the whole printable page, whatever the orientation.
    void OnPrepareDC(platform::ui::DeviceContext&, pages::CPrintInfo&) override {}
    // The page less a margin of 8 mm on every side.
    void OnPrint(platform::ui::DeviceContext& dc, pages::CPrintInfo& info) override
    {
        const int margin = dc.GetDeviceCaps(platform::ui::LOGPIXELSX) * 8 * 10 / 254;
        const RECT page = info.drawRect;
        paint_(dc, RECT{page.left + margin, page.top + margin, page.right - margin, page.bottom - margin});
    }

private:
    const CasePagePainter& paint_;
};

// Prints the case page on the default printer, or shows it in the print-preview frame.
void PrintCasePage(const CasePagePainter& paint, bool preview, QWidget* owner)
{
    CasePagePrinter printer(paint);
    const auto noPrinter = [owner] {
        platform::ui::MessageBox(owner, QStringLiteral("print error"), QStringLiteral("打印"));
    };
    if (!preview) {
        std::unique_ptr<QPrinter> device = pages::DefaultPrinter();
        if (!device) return noPrinter();
        device->setPageOrientation(QPageLayout::Landscape);
        pages::PrintPages(printer, *device, false);
        return;
    }
    pages::CPrintFrame frame;
    frame.SetPrinter(&printer);
    if (!frame.CreateFrame(platform::ui::Translate(QStringLiteral("打印预览")), owner)) return noPrinter();
    frame.Printer()->setPageOrientation(QPageLayout::Landscape);
    frame.DoPrintView();
}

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
    // The case prints through the workstation's print frame.
    CAnalysisDiagnosis::SetPrintRunner(PrintCasePage);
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
