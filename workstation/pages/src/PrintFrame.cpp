#include <WorkstationPages/PrintFrame.h>

#include <platform/ui/DeviceContext.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>


namespace workstation::pages {

namespace ui = platform::ui;

void IPrinterImpl::OnPrepareDC(ui::DeviceContext& dc, CPrintInfo& info)
{
    if (!info.deviceMode)
        return;
    const int horz = dc.GetDeviceCaps(ui::HORZRES);
    const int vert = dc.GetDeviceCaps(ui::VERTRES);
    RECT rect{};
    if (info.deviceMode->orientation == DMORIENT_LANDSCAPE)
        rect = RECT{0, 0, vert, horz};
    else if (info.deviceMode->orientation == DMORIENT_PORTRAIT)
        rect = RECT{0, 0, horz, vert};
    else
        return;
    info.drawRect = dc.DPtoLP(rect);
}

int PrintPages(IPrinter& printer, QPrinter& device, bool preview)
{
    CPrintInfo info;
    info.preview = preview;
    info.deviceMode = PrinterDeviceMode{device.pageLayout().orientation() == QPageLayout::Landscape
                                            ? DMORIENT_LANDSCAPE
                                            : DMORIENT_PORTRAIT};
    if (!printer.OnPreparePrinting(info))
        return 0;
    ui::DeviceContext dc(&device);
    if (!dc.IsValid())
        return 0;
    printer.OnBeginPrinting(dc, info);
    // An unknown page count prints one page.
    const int last = info.maxPage == 0xFFFF ? info.minPage : info.maxPage;
    int printed = 0;
    for (int page = std::max(1, info.minPage); page <= last && info.continuePrinting; ++page) {
        if (printed > 0 && !device.newPage())
            break;
        info.currentPage = page;
        info.drawRect = RECT{0, 0, dc.GetDeviceCaps(ui::HORZRES), dc.GetDeviceCaps(ui::VERTRES)};
        const int saved = dc.SaveDC();
        printer.OnPrepareDC(dc, info);
        if (!info.continuePrinting) {
            dc.RestoreDC(saved);
            break;
        }
        printer.OnPrint(dc, info);
        dc.RestoreDC(saved);
        ++printed;
    }
    printer.OnEndPrinting(dc, info);
    return printed;
}

CPrintFrame::CPrintFrame() = default;
CPrintFrame::~CPrintFrame() = default;

bool CPrintFrame::CreateFrame(const QString& title, QWidget* owner)
{
    device_ = DefaultPrinter();
    if (!device_)
        return false;
    dialog_ = std::make_unique<QPrintPreviewDialog>(device_.get(), owner);
    dialog_->setObjectName(QStringLiteral("print_frame"));
    dialog_->setWindowTitle(title);
    // The frame stays on top and cannot be moved away: no title-bar buttons besides closing.
    dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QObject::connect(dialog_.get(), &QPrintPreviewDialog::paintRequested, dialog_.get(), [this](QPrinter* device) {
        if (printer_)
            PrintPages(*printer_, *device, false);
    });
    return true;
}

void CPrintFrame::DoPrintView()
{
    if (!dialog_)
        return;
    // Over the work area of the owner's screen, maximised: a window manager then fits the frame,
    // title bar included, into the work area (a client area set to the whole work area would put
    // the title bar above the screen). The geometry is also set, so that it holds where no window
    // manager maximises.
    const QWidget* owner = dialog_->parentWidget();
    const QScreen* screen = owner != nullptr ? owner->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        dialog_->setGeometry(screen->availableGeometry());
    dialog_->setWindowState(dialog_->windowState() | Qt::WindowMaximized);
    dialog_->exec();
}

}  // namespace workstation::pages
