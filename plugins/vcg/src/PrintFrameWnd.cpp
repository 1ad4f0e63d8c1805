// The VCG print frame over the plug-ins' print host: one host frame per print or preview, the
// page drawn by the frame's view, the frame closing 200 ms after the job or the preview ends.
#include <VelmoraVcgEx/PrintFrameWnd.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>
#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <PluginFrame/PrintHost.h>
#include <VelmoraAux/VelmoraAux.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Printing.h>

#include <QEvent>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

namespace {

const QPrinter* PrintFramePrinter(platform::ui::DeviceContext& dc)
{
    const QPainter* painter = dc.Painter();
    return painter ? dynamic_cast<const QPrinter*>(painter->device()) : nullptr;
}

// Whether the page is drawn for a printer that prints in grey only.
bool PrintFrameMonochrome(platform::ui::DeviceContext& dc)
{
    const QPrinter* printer = PrintFramePrinter(dc);
    return printer != nullptr && !platform::ui::PrintsInColour(*printer);
}

// The job's paper, orientation and quality as the view's print preparation set them, with the
// printer's smallest margins: the page's own margins are measured from the paper's edge, and what
// the printer cannot print on is reported as its physical offset.
void PrintFrameSetUp(QPrinter& printer)
{
    ApplyPrinterDefaults(printer);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PrintFrameReportOffset(platform::ui::DeviceContext& dc)
{
    if (const QPrinter* printer = PrintFramePrinter(dc)) {
        const QMargins m = printer->pageLayout().marginsPixels(printer->resolution());
        dc.SetPhysicalOffset(m.left(), m.top());
    }
}

// Keeps the preview frame maximised over the work area of its screen: a move (a drag of its
// title bar, a window manager's move) is undone at once. Minimising stays possible.
class PrintFramePin : public QObject {
public:
    explicit PrintFramePin(QWidget* frame) : QObject(frame), frame_(frame) { frame->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frame_ && event->type() == QEvent::Move && !restoring_ && Moved()) {
            // Queued: the window system finishes the move before it is taken back.
            restoring_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Restore(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPoint Place() const { return frame_->screen()->availableGeometry().topLeft(); }
    bool Moved() const
    {
        return frame_->isVisible() && !frame_->isMinimized() && (frame_->pos() != Place() || !frame_->isMaximized());
    }
    void Restore()
    {
        restoring_ = false;
        if (!Moved()) return;
        if (frame_->pos() != Place()) frame_->move(Place());
        if (!frame_->isMaximized()) frame_->setWindowState(frame_->windowState() | Qt::WindowMaximized);
    }

    QWidget* frame_;
    bool restoring_ = false;
};

}  // namespace

CPrintFrameWnd::CPrintFrameWnd(QWidget* owner, std::unique_ptr<CViewCardiacVector> view, const QString& title)
    : owner_(owner), view_(std::move(view)), title_(title + LoadResString(11098))
{
    setObjectName(QStringLiteral("vcg_print_frame"));
    view_->SetCloseHandler([this] { deleteLater(); });
}

CPrintFrameWnd::~CPrintFrameWnd()
{
    // A preview still open goes with the frame (its end shows the owner again).
    if (preview_) preview_->close();
}

CPrintFrameWnd* CPrintFrameWnd::CreatePrintFrame(QWidget* owner, CVecEcgSignal* signal, int item, const QString& title)
{
    std::unique_ptr<CViewCardiacVector> view = CreateVcgReportView(item);
    if (!view) return nullptr;
    auto* frame = new CPrintFrameWnd(owner, std::move(view), title);
    frame->view_->SetData(signal);
    return frame;
}

plugin::CMainFrame* CPrintFrameWnd::MakeHostFrame(bool printAtOnce)
{
    CViewCardiacVector* view = view_.get();
    auto* host = new plugin::CMainFrame(
        [view](platform::ui::DeviceContext& dc, plugin::PrintInfo& info, QWidget*) {
            PrintFrameReportOffset(dc);
            view->PrintPage(dc, info.preview, PrintFrameMonochrome(dc));
            info.maxPage = 1;
        },
        nullptr, owner_, printAtOnce ? 1 : 0);
    if (owner_) host->setWindowIcon(owner_->windowIcon());
    if (!printAtOnce) {
        // The dialog's own modal loop lives on while it is hidden: the preview hides it.
        auto* dialog = dynamic_cast<platform::ui::HostDialog*>(owner_.data());
        host->SetOwnerHiddenDuringPreview(dialog != nullptr && dialog->IsRunningModal());
        new PrintFramePin(host);
    }
    // The status text stays while the preview's tool tips come and go.
    auto* status = new QLabel(LoadResString(11039), host->statusBar());
    status->setObjectName(QStringLiteral("vcg_print_status"));
    host->statusBar()->addWidget(status, 1);
    return host;
}

void CPrintFrameWnd::StartPrint()
{
    view_->OnPrintCommand([this] {
        // A view without data has no page to print.
        if (!view_->GetData() || !view_->GetData()->HasSamples()) return;
        view_->OnPreparePrinting();
        plugin::CMainFrame* host = MakeHostFrame(true);
        host->Create(title_, [](QPrinter& printer) { PrintFrameSetUp(printer); });
    });
}

void CPrintFrameWnd::StartPreview()
{
    if (preview_) return;
    if (!view_->GetData() || !view_->GetData()->HasSamples()) {
        view_->OnEndPrintPreview();
        return;
    }
    view_->OnPreparePrinting();
    CVelmoraAux::PrintPreview_ChangeToolBar(1);
    plugin::CMainFrame* host = MakeHostFrame(false);
    preview_ = host;
    QObject::connect(host, &QObject::destroyed, this, [this] { view_->OnEndPrintPreview(); });
    host->Create(title_, [](QPrinter& printer) { PrintFrameSetUp(printer); });
}
