// Printing and print preview of the workstation's pages. A page that prints implements IPrinter
// (usually by deriving from IPrinterImpl); CPrintFrame shows the print preview of its pages in a
// QPrintPreviewDialog over the default printer, and printing from the preview runs the same steps.
//
// The steps, for every rendering (preview or paper): OnPreparePrinting (0 stops), OnBeginPrinting,
// then for each page OnPrepareDC and OnPrint, and OnEndPrinting. Before OnPrepareDC the drawing
// rectangle is the whole printable page in device pixels.
#pragma once

#include <GdiTypes.h>
#include <platform/ui/Printing.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace platform::ui {
class DeviceContext;
}

namespace workstation::pages {

// Paper orientation of a device mode.
inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;

// The printer settings a page may read.
struct PrinterDeviceMode {
    int orientation = DMORIENT_PORTRAIT;
};

// What the printing steps share about the print job.
struct CPrintInfo {
    std::optional<PrinterDeviceMode> deviceMode;  // none: the settings are not known
    int minPage = 1;
    int maxPage = 0xFFFF;  // 0xFFFF: not known (then one page is printed)
    int currentPage = 1;
    bool preview = false;
    bool continuePrinting = true;  // a page may end the job early
    RECT drawRect{};
};

class IPrinter {
public:
    virtual ~IPrinter() = default;
    virtual int OnPreparePrinting(CPrintInfo& info) = 0;
    virtual void OnBeginPrinting(platform::ui::DeviceContext& dc, CPrintInfo& info) = 0;
    virtual void OnPrepareDC(platform::ui::DeviceContext& dc, CPrintInfo& info) = 0;
    virtual void OnPrint(platform::ui::DeviceContext& dc, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(platform::ui::DeviceContext& dc, CPrintInfo& info) = 0;
};

// The default printer: printing goes ahead, and each page's drawing rectangle follows the
// paper orientation of the device mode.
class IPrinterImpl : public IPrinter {
public:
    int OnPreparePrinting(CPrintInfo&) override { return 1; }
    void OnBeginPrinting(platform::ui::DeviceContext&, CPrintInfo&) override {}
    // Portrait: 0, 0, HORZRES, VERTRES; landscape: 0, 0, VERTRES, HORZRES (both then converted
    // to logical units); another orientation or no device mode leaves the rectangle as it is.
    void OnPrepareDC(platform::ui::DeviceContext& dc, CPrintInfo& info) override;
    void OnPrint(platform::ui::DeviceContext&, CPrintInfo&) override {}
    void OnEndPrinting(platform::ui::DeviceContext&, CPrintInfo&) override {}
};

// The default printer is the kit's (platform/ui/Printing.h): a source a test set decides;
// otherwise the system's default printer, else the QUENTA_PRINTER_PDF stand-in, else none.
using platform::ui::DefaultPrinter;
using platform::ui::PrinterSource;
using platform::ui::SetPrinterSource;

// Runs the printing steps of `printer` on `device`; returns the number of pages printed.
int PrintPages(IPrinter& printer, QPrinter& device, bool preview);

// The print-preview window of a page.
class CPrintFrame {
public:
    CPrintFrame();
    ~CPrintFrame();
    CPrintFrame(const CPrintFrame&) = delete;
    CPrintFrame& operator=(const CPrintFrame&) = delete;

    // The page's printer (not owned), set before CreateFrame.
    void SetPrinter(IPrinter* printer) { printer_ = printer; }
    // Takes the default printer and creates the preview window with the title; false, creating
    // nothing, when there is no default printer.
    bool CreateFrame(const QString& title, QWidget* owner = nullptr);
    // Shows the preview over the whole screen, on top, and returns when it is closed.
    void DoPrintView();
    QPrintPreviewDialog* Dialog() const { return dialog_.get(); }
    QPrinter* Printer() const { return device_.get(); }

private:
    IPrinter* printer_ = nullptr;
    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPrintPreviewDialog> dialog_;
};

}  // namespace workstation::pages
