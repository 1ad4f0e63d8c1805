// The print and print-preview host of the plug-in dialogs. A dialog has no document of its own;
// for one job it creates a CMainFrame with its page callback. Printing at once prints through
// the print dialog and leaves the dialog as it is; a preview shows the pages in a maximised
// frame while the dialog and the host's main window are hidden, and brings them back when the
// preview closes (also through its Print button, Esc or its window's close). The frame deletes
// itself when the job ends.
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

namespace platform::ui {
class DeviceContext;
}

namespace plugin {

// What a page drawing knows about the job.
struct PrintInfo {
    int page = 1;          // page being drawn, from 1
    int maxPage = 1;       // pages of the job; the drawing of page 1 may change it
    bool preview = false;  // drawn for the preview rather than the paper
    QRect pageRect;        // the printable page in device pixels
    int dpiX = 0;          // the device's resolution
    int dpiY = 0;
};

// Draws one page: device context of the page, job information, the owner dialog.
using PageCallback = std::function<void(platform::ui::DeviceContext&, PrintInfo&, QWidget* owner)>;

// Sent to the owner dialog before each page is drawn (the page message 2028 of the plug-ins).
class PrintPageEvent : public QEvent {
public:
    PrintPageEvent(platform::ui::DeviceContext& dc, PrintInfo& info);
    static QEvent::Type Type();
    platform::ui::DeviceContext& dc;
    PrintInfo& info;
};

// The job's printer is the suite's default printer (platform::ui::DefaultPrinter); a test
// replaces it through platform::ui::SetPrinterSource.

// The print dialog before printing; false cancels the job (which then ends like a finished
// one). Replaceable (a test answers for the user); an empty function restores the dialog.
using PrintDialogStep = std::function<bool(QPrinter& printer, QWidget* parent)>;
PrintDialogStep SetPrintDialogStep(PrintDialogStep step);

// Paper of a printer code (PageSizeOfPaperCode of PaperCodes.h), the orientation and print
// quality 600.
void SetUpPrinter(QPrinter& printer, int paperCode, bool landscape);

class CMainFrame : public QMainWindow {
public:
    // `mainWindow` null: the program's main window when the job starts
    // (platform::ui::ApplicationMainWindow). The fifth value is accepted for the callers that pass
    // one and not used.
    CMainFrame(PageCallback page, QWidget* mainWindow, QWidget* owner, int printAtOnce, int unused = 0);
    ~CMainFrame() override;

    // Starts the job with `title` as the frame's title. Without a printer: the message "Not
    // installed printers!" and false; the frame is then gone (deleted later), so the caller keeps
    // no pointer to it either way. `setUp` adjusts the printer before the job (paper, orientation).
    bool Create(const QString& title, const std::function<void(QPrinter&)>& setUp = {});

    // The preview's page widget (null when printing at once).
    QPrintPreviewWidget* Preview() const { return preview_; }

    // A kit dialog running modally (platform::ui::HostDialog::RunModal) keeps its loop while hidden
    // and is always hidden under the preview. For another owner that does (its modal loop lives on
    // while it is hidden): the preview then hides it too, as a window of its own, and shows it
    // again when the preview ends. Set before Create.
    void SetOwnerHiddenDuringPreview(bool hidden) { hideModalOwner_ = hidden; }

private:
    void PrintAll(QPrinter& printer, bool preview);
    void PrintFromPreview();
    void EndJob();
    // Shows the main window and the owner dialog again, the dialog in front and active.
    void BringBack();

    PageCallback page_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> savedMainWindow_;  // the program's main window before the preview stood in
    QPointer<QWidget> owner_;
    bool printAtOnce_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
    QToolButton* pageButton_ = nullptr;
    bool ended_ = false;
    bool hideModalOwner_ = false;
};

}  // namespace plugin
