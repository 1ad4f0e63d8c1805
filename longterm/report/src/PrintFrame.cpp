#include <HolterReport/PrintFrame.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui = platform::ui;

namespace {

constexpr unsigned kTextFrameTitle = 49501;
constexpr unsigned kTextNoPrinter = 49502;
// The preview's buttons take the program's own texts for printing, paging and closing.
constexpr unsigned kTextPrint = 2518;
constexpr unsigned kTextPreviousPage = 4008;
constexpr unsigned kTextNextPage = 4009;
constexpr unsigned kTextClose = 1217;

QString FrameRc(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

CPrintFrame::PrintDialogHook& DialogHook()
{
    static CPrintFrame::PrintDialogHook hook;
    return hook;
}

// The printer dialog, offering the range and storing the choice.
bool RunPrintDialog(QPrinter& printer, SPrintDialogRange& range, QWidget* parent)
{
    if (DialogHook())
        return DialogHook()(printer, range);
    printer.setFromTo(int(range.nFromPage), int(range.nToPage));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(int(range.nMinPage), int(range.nMaxPage));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        range.nFromPage = unsigned(std::max(printer.fromPage(), int(range.nMinPage)));
        range.nToPage = unsigned(std::min(printer.toPage(), int(range.nMaxPage)));
    }
    return range.nFromPage <= range.nToPage;
}

// The page in device pixels at `dpi`, A4 in the orientation.
QSize PagePixels(int orientation, int dpi)
{
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());
    return layout.fullRectPixels(dpi).size();
}

// A page as a black-and-white printer prints it: each colour as the grey the printer's driver
// gives it (Qt's printing takes qGray, 11:16:5 of red, green and blue). Qt's own conversion to a
// grey image weighs the colours otherwise and shows the sky-blue title bar lighter than it prints.
QImage PrinterGrey(const QImage& page)
{
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    QImage grey(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = static_cast<uchar>(qGray(in[x]));
    }
    return grey;
}

}  // namespace

CPrintFrame::CPrintFrame() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("print_frame"));
}

CPrintFrame::~CPrintFrame()
{
    if (m_preview)
        delete m_preview.data();
}

CPrintFrame::PrintDialogHook CPrintFrame::SetPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook previous = std::move(DialogHook());
    DialogHook() = std::move(hook);
    return previous;
}

int CPrintFrame::CreateFrame(QWidget* owner)
{
    m_printer = ui::DefaultPrinter();
    if (!m_printer) {
        ui::MessageBox(owner, FrameRc(kTextNoPrinter), FrameRc(kTextFrameTitle), ui::MB_OK | ui::MB_ICONWARNING);
        deleteLater();  // no frame window: the object goes as after a destroyed one
        return 0;
    }
    // Pages are laid out on the whole sheet; the page rectangle starts at the paper's corner.
    m_printer->setFullPage(true);
    m_owner = owner;
    setWindowTitle(FrameRc(kTextFrameTitle));
    setGeometry(0, 0, 800, 600);
    return 1;
}

intptr_t CPrintFrame::DoMyPrint(uintptr_t wParam, intptr_t lParam)
{
    return ui::SendWindowMessage(m_owner, WM_HOLTER_PRINT_PAGE, wParam, lParam);
}

intptr_t CPrintFrame::DoMyPrepare(uintptr_t wParam, intptr_t lParam)
{
    return ui::SendWindowMessage(m_owner, WM_HOLTER_PRINT_PREPARE, wParam, lParam);
}

intptr_t CPrintFrame::DoMyPrepareDC(uintptr_t wParam, intptr_t lParam)
{
    return ui::SendWindowMessage(m_owner, WM_HOLTER_PRINT_PREPAREDC, wParam, lParam);
}

unsigned CPrintFrame::PreparePages(CPrintInfo& info)
{
    const intptr_t answer = DoMyPrepare(0, reinterpret_cast<intptr_t>(&info));
    // The dialog's page numbers are 16-bit.
    const unsigned count = answer < 2 ? 1u : unsigned(std::min<intptr_t>(answer, 0xFFFF));
    info.m_pd.nMinPage = 1;
    info.m_pd.nFromPage = 1;
    info.m_pd.nMaxPage = count;
    info.m_pd.nToPage = count;
    return count;
}

int CPrintFrame::PageOrientation(CPrintInfo& info, int dpi)
{
    // An information context: the resolution of the target, not meant for drawing.
    QImage probe(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    ui::DeviceContext dc(&probe);
    const intptr_t answer = DoMyPrepareDC(reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info));
    return answer == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

QImage CPrintFrame::RenderPage(CPrintInfo& info, int dpi)
{
    const QSize size = PagePixels(PageOrientation(info, dpi), dpi);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    ui::DeviceContext dc(&image);
    if (dc.IsValid()) {
        info.m_rectDraw = RECT{0, 0, size.width(), size.height()};
        dc.SetBkMode(ui::TRANSPARENT);
        DoMyPrint(reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info));
    }
    return image;
}

int CPrintFrame::PrintRange(CPrintInfo& info)
{
    const int dpi = m_printer->resolution();
    std::unique_ptr<ui::DeviceContext> dc;
    int printed = 0;
    for (unsigned page = info.m_pd.nFromPage; page <= info.m_pd.nToPage; ++page) {
        info.m_nCurPage = page;
        // The orientation is set before the page begins: the first page before painting starts.
        const int orientation = PageOrientation(info, dpi);
        m_printer->setPageOrientation(orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
        if (!dc) {
            dc = std::make_unique<ui::DeviceContext>(m_printer.get());
            if (!dc->IsValid())
                return 0;
        } else if (!m_printer->newPage()) {
            break;
        }
        const QRect full = m_printer->pageLayout().fullRectPixels(dpi);
        info.m_rectDraw = RECT{0, 0, full.width(), full.height()};
        const int saved = dc->SaveDC();
        dc->SetBkMode(ui::TRANSPARENT);
        DoMyPrint(reinterpret_cast<uintptr_t>(dc.get()), reinterpret_cast<intptr_t>(&info));
        dc->RestoreDC(saved);
        ++printed;
    }
    dc.reset();  // ends the job
    return printed;
}

void CPrintFrame::DoPrint()
{
    if (!m_printer || m_destroyed)
        return;
    CPrintInfo info;
    info.m_bPreview = false;
    info.m_bColor = ui::PrintsInColour(*m_printer);
    PreparePages(info);
    if (!RunPrintDialog(*m_printer, info.m_pd, m_owner))
        return;
    // The dialog's colour choice decides the pages' colour forms.
    info.m_bColor = ui::PrintsInColour(*m_printer);
    // A page range chosen in the dialog is also the page total the footers print.
    info.m_pd.nMaxPage = info.m_pd.nToPage;
    PrintRange(info);
}

void CPrintFrame::DoPrintView()
{
    if (!m_printer || m_destroyed || m_preview)
        return;
    CPrintInfo info;
    info.m_bPreview = true;
    info.m_bColor = ui::PrintsInColour(*m_printer);
    const unsigned count = PreparePages(info);
    // A window of the owner's window: over it, and open to input also while the owner is a modal
    // dialog (a window of no parent would be blocked by it).
    m_preview = new CPreviewPrint(this, count, m_owner != nullptr ? m_owner->window() : nullptr);
    // On top, over the whole work area of the owner's screen, maximised: a window manager then
    // fits the frame, title bar included, into the work area (a client area set to the whole work
    // area would put the title bar above the screen). The geometry is also set, so that it holds
    // where no window manager maximises.
    const QScreen* screen = m_owner != nullptr ? m_owner->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        m_preview->setGeometry(screen->availableGeometry());
    m_preview->ShowPage(1);
    m_preview->showMaximized();
    m_preview->raise();
    m_preview->activateWindow();
}

void CPrintFrame::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    if (m_preview) {
        m_preview->hide();
        m_preview->deleteLater();
    }
    hide();
    ui::SendWindowMessage(m_owner, WM_HOLTER_PRINT_CLOSED, 0, 0);
    deleteLater();
}

CPreviewPrint::CPreviewPrint(CPrintFrame* frame, unsigned pageCount, QWidget* ownerWindow)
    : QDialog(ownerWindow, Qt::Window | Qt::WindowStaysOnTopHint), m_frame(frame), m_count(std::max(1u, pageCount))
{
    setObjectName(QStringLiteral("print_preview"));
    setWindowTitle(frame->windowTitle());
    auto* bar = new QHBoxLayout;
    auto* print = new QPushButton(FrameRc(kTextPrint) + QStringLiteral("..."), this);
    print->setObjectName(QStringLiteral("preview_print"));
    auto* next = new QPushButton(FrameRc(kTextNextPage), this);
    next->setObjectName(QStringLiteral("preview_next"));
    auto* prev = new QPushButton(FrameRc(kTextPreviousPage), this);
    prev->setObjectName(QStringLiteral("preview_prev"));
    auto* close = new QPushButton(FrameRc(kTextClose), this);
    close->setObjectName(QStringLiteral("preview_close"));
    m_pageNumber = new QLabel(this);
    m_pageNumber->setObjectName(QStringLiteral("preview_page_number"));
    for (QWidget* button : {static_cast<QWidget*>(print), static_cast<QWidget*>(next), static_cast<QWidget*>(prev),
                            static_cast<QWidget*>(close)})
        bar->addWidget(button);
    bar->addWidget(m_pageNumber);
    bar->addStretch();
    m_next = next;
    m_prev = prev;

    m_pageLabel = new QLabel;
    m_pageLabel->setObjectName(QStringLiteral("preview_page"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_pageLabel);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connect(print, &QPushButton::clicked, this, &CPreviewPrint::OnPreviewPrint);
    connect(close, &QPushButton::clicked, this, &CPreviewPrint::OnPreviewClose);
    connect(next, &QPushButton::clicked, this, [this] { ShowPage(m_page + 1); });
    connect(prev, &QPushButton::clicked, this, [this] { ShowPage(m_page - 1); });
}

void CPreviewPrint::ShowPage(unsigned page)
{
    if (!m_frame || page < 1 || page > m_count)
        return;
    m_page = page;
    CPrintInfo info;
    info.m_bPreview = true;
    info.m_pd.nMaxPage = m_count;
    info.m_pd.nToPage = m_count;
    info.m_nCurPage = page;
    // The page as the printer prints it: a black-and-white printer's forms, in grey.
    info.m_bColor = m_frame->Printer() == nullptr || ui::PrintsInColour(*m_frame->Printer());
    m_image = m_frame->RenderPage(info, kPreviewDpi);
    if (!info.m_bColor)
        m_image = PrinterGrey(m_image);
    m_pageLabel->setPixmap(QPixmap::fromImage(m_image));
    m_pageNumber->setText(QStringLiteral("%1 / %2").arg(page).arg(m_count));
    m_next->setEnabled(page < m_count);
    m_prev->setEnabled(page > 1);
}

void CPreviewPrint::OnPreviewPrint()
{
    if (!m_frame || m_ending)
        return;
    m_ending = true;
    hide();
    m_frame->DoPrint();
    if (m_frame)
        m_frame->DestroyWindow();
}

void CPreviewPrint::OnPreviewClose()
{
    if (m_ending)
        return;
    m_ending = true;
    if (m_frame)
        m_frame->DestroyWindow();
}

void CPreviewPrint::closeEvent(QCloseEvent* event)
{
    // A close request (the window's Close, Alt+F4) ends preview and frame like the Close button.
    event->accept();
    OnPreviewClose();
}

void CPreviewPrint::reject()
{
    OnPreviewClose();
}
