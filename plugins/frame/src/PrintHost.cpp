// The plug-ins' print host over Qt's printer and print-preview widget.
#include <PluginFrame/PrintHost.h>

#include <PluginFrame/PaperCodes.h>

#include <VelmoraAux/VelmoraAux.h>
#include <platform/ui/Application.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTimer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace plugin {

namespace {

PrintDialogStep& DialogStepSlot()
{
    static PrintDialogStep step;
    return step;
}

bool AskPrint(QPrinter& printer, QWidget* parent)
{
    if (const PrintDialogStep& step = DialogStepSlot()) return step(printer, parent);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The print quality the plug-ins ask of every printer, in dots per inch.
constexpr int kPrintQuality = 600;

}  // namespace

PrintPageEvent::PrintPageEvent(platform::ui::DeviceContext& dc, PrintInfo& info) : QEvent(Type()), dc(dc), info(info) {}

QEvent::Type PrintPageEvent::Type()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 2028));
    return type;
}

PrintDialogStep SetPrintDialogStep(PrintDialogStep step)
{
    PrintDialogStep previous = std::move(DialogStepSlot());
    DialogStepSlot() = std::move(step);
    return previous;
}

void SetUpPrinter(QPrinter& printer, int paperCode, bool landscape)
{
    printer.setPageSize(PageSizeOfPaperCode(paperCode));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setResolution(kPrintQuality);
}

CMainFrame::CMainFrame(PageCallback page, QWidget* mainWindow, QWidget* owner, int printAtOnce, int)
    : QMainWindow(nullptr),
      page_(std::move(page)),
      mainWindow_(mainWindow != nullptr ? mainWindow : platform::ui::ApplicationMainWindow()),
      owner_(owner),
      printAtOnce_(printAtOnce != 0)
{
    setObjectName(QStringLiteral("plugin_print_frame"));
    setAttribute(Qt::WA_DeleteOnClose);
}

CMainFrame::~CMainFrame()
{
    // The preview widget holds the printer: it goes first.
    delete preview_;
    preview_ = nullptr;
    if (!ended_) {
        if (platform::ui::ApplicationMainWindow() == this || platform::ui::ApplicationMainWindow() == nullptr)
            platform::ui::SetApplicationMainWindow(savedMainWindow_);
        BringBack();
    }
}

void CMainFrame::BringBack()
{
    // The main window comes back behind the dialog: shown without taking the focus, so that a window
    // manager that focuses newly mapped windows leaves it with the dialog.
    if (mainWindow_) {
        const bool quiet = mainWindow_->testAttribute(Qt::WA_ShowWithoutActivating);
        mainWindow_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        mainWindow_->show();
        mainWindow_->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    if (!owner_) return;
    // The dialog comes back as the window in front that takes the keys, whichever window the
    // window manager would pick once the preview has gone.
    QWidget* dialog = owner_->window();
    owner_->show();
    dialog->raise();
    dialog->activateWindow();
    // The window manager hands the focus on by itself once the preview has gone (and maps the main
    // window shown above), and may do so after this request: the dialog asks again a few times
    // over the next second while it is still shown and not the active window.
    const QPointer<QWidget> back(dialog);
    for (const int delay : {50, 150, 400, 1000}) {
        QTimer::singleShot(delay, dialog, [back] {
            if (back && back->isVisible() && !back->isActiveWindow()) {
                back->raise();
                back->activateWindow();
            }
        });
    }
}

bool CMainFrame::Create(const QString& title, const std::function<void(QPrinter&)>& setUp)
{
    printer_ = platform::ui::DefaultPrinter();
    if (!printer_) {
        platform::ui::MessageBox(nullptr, QStringLiteral("Not installed printers!"), QString(), platform::ui::MB_OK);
        ended_ = true;
        deleteLater();
        return false;
    }
    if (setUp) setUp(*printer_);
    setWindowTitle(title);
    statusBar();
    if (mainWindow_) setWindowIcon(mainWindow_->windowIcon());

    if (printAtOnce_) {
        // The frame stays hidden; only the print dialog shows, over the dialog.
        if (AskPrint(*printer_, owner_)) PrintAll(*printer_, false);
        EndJob();
        return true;
    }

    const VelmoraPreviewShape shape = CVelmoraAux::NextPreview();
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("plugin_print_preview"));
    setCentralWidget(preview_);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { PrintAll(*printer, true); });

    auto* bar = addToolBar(QStringLiteral("preview"));
    bar->setObjectName(QStringLiteral("plugin_preview_bar"));
    bar->setMovable(false);
    const bool textButtons = shape.mode == 0;
    bar->setToolButtonStyle(textButtons ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    const QStyle::StandardPixmap icons[7] = {QStyle::SP_DialogSaveButton, QStyle::SP_ArrowRight,
                                             QStyle::SP_ArrowLeft,        QStyle::SP_FileDialogDetailedView,
                                             QStyle::SP_ArrowUp,          QStyle::SP_ArrowDown,
                                             QStyle::SP_DialogCloseButton};
    for (std::size_t i = 0; i < shape.captions.size(); ++i) {
        const auto& caption = shape.captions[i];
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("preview_%1").arg(caption.command, 0, 16));
        button->setToolButtonStyle(bar->toolButtonStyle());
        button->setIcon(style()->standardIcon(icons[i]));
        if (caption.command == kPreviewNumPage) {
            pageButton_ = button;
        } else {
            button->setText(caption.text);
            button->setToolTip(textButtons ? QString() : shape.toolTips[i]);
        }
        bar->addWidget(button);
        switch (caption.command) {
        case kPreviewPrint: connect(button, &QToolButton::clicked, this, [this] { PrintFromPreview(); }); break;
        case kPreviewNext:
            connect(button, &QToolButton::clicked, this,
                    [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
            break;
        case kPreviewPrev:
            connect(button, &QToolButton::clicked, this,
                    [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
            break;
        case kPreviewZoomIn: connect(button, &QToolButton::clicked, this, [this] { preview_->zoomIn(); }); break;
        case kPreviewZoomOut: connect(button, &QToolButton::clicked, this, [this] { preview_->zoomOut(); }); break;
        case kPreviewClose: connect(button, &QToolButton::clicked, this, [this] { EndJob(); }); break;
        default: break;
        }
    }
    // Esc closes the preview as its close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { EndJob(); });
    // The page button offers the other view: while one page shows it reads the two-page text.
    const QString onePage = shape.onePage, twoPages = shape.twoPages;
    auto showPageText = [this, onePage, twoPages] {
        const bool single = preview_->viewMode() == QPrintPreviewWidget::SinglePageView;
        pageButton_->setText(single ? twoPages : onePage);
        pageButton_->setToolTip(pageButton_->text());
    };
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    showPageText();
    connect(pageButton_, &QToolButton::clicked, this, [this, showPageText] {
        if (preview_->viewMode() == QPrintPreviewWidget::SinglePageView) {
            preview_->setViewMode(QPrintPreviewWidget::FacingPagesView);
        } else {
            preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
        }
        showPageText();
    });

    // The owner dialog and the program's main window step aside while the preview shows. A kit
    // dialog (platform::ui::HostDialog) keeps its modal loop while hidden, and a hidden window
    // blocks no other: both go before the preview shows, so that the preview is the window in
    // front and takes the keys and the mouse. A dialog run by QDialog::exec would end when hidden:
    // the preview is then a window of that dialog, over it, and the dialog stays.
    QWidget* ownerWindow = owner_ ? owner_->window() : nullptr;
    auto* kitOwner = dynamic_cast<platform::ui::HostDialog*>(ownerWindow);
    const bool ownerRunsModal = ownerWindow != nullptr && ownerWindow->isModal() && ownerWindow->isVisible();
    const bool keepOwnerUp = ownerRunsModal && (kitOwner == nullptr || !kitOwner->IsRunningModal()) && !hideModalOwner_;
    if (keepOwnerUp) setParent(ownerWindow, Qt::Window);
    // The work area of the owner's screen, set here so that the frame has it also where no window
    // manager maximises it.
    const QScreen* screen = ownerWindow != nullptr ? ownerWindow->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (!keepOwnerUp) {
        if (owner_) owner_->hide();
        if (mainWindow_ && mainWindow_ != ownerWindow) mainWindow_->hide();
    }
    savedMainWindow_ = platform::ui::SetApplicationMainWindow(this);
    if (screen != nullptr) setGeometry(screen->availableGeometry());
    showMaximized();
    raise();
    activateWindow();
    preview_->updatePreview();
    return true;
}

void CMainFrame::PrintAll(QPrinter& printer, bool preview)
{
    QPainter painter;
    if (!painter.begin(&printer)) return;
    {
        // The device context gives the painter back as it found it before the painter ends.
        platform::ui::DeviceContext dc(&painter);
        PrintInfo info;
        info.preview = preview;
        info.dpiX = printer.resolution();
        info.dpiY = printer.resolution();
        info.pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
        for (info.page = 1; info.page <= info.maxPage; ++info.page) {
            if (info.page > 1) printer.newPage();
            if (owner_) {
                PrintPageEvent event(dc, info);
                QCoreApplication::sendEvent(owner_, &event);
            }
            if (page_) page_(dc, info, owner_);
        }
    }
    painter.end();
}

void CMainFrame::PrintFromPreview()
{
    if (AskPrint(*printer_, this)) PrintAll(*printer_, false);
    EndJob();
}

void CMainFrame::EndJob()
{
    if (ended_) return;
    ended_ = true;
    hide();
    if (platform::ui::ApplicationMainWindow() == this || platform::ui::ApplicationMainWindow() == nullptr)
        platform::ui::SetApplicationMainWindow(savedMainWindow_);
    BringBack();
    deleteLater();
}

}  // namespace plugin
