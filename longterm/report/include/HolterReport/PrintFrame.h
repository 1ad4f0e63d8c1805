// Printing and print preview for any window of the review module. The window (the owner)
// creates a CPrintFrame with new, calls CreateFrame with itself, then DoPrintView (preview) or
// DoPrint followed by DestroyWindow (direct print). The frame asks the owner through the kit's
// synchronous window messages:
//   2026 WM_HOLTER_PRINT_PREPARE   (0, CPrintInfo*)                 -> page count; below 2 is 1
//   2027 WM_HOLTER_PRINT_PREPAREDC (DeviceContext*, CPrintInfo*)    -> 2 landscape, else portrait
//   2025 WM_HOLTER_PRINT_PAGE      (DeviceContext*, CPrintInfo*)    draw page m_nCurPage
//   1218 WM_HOLTER_PRINT_CLOSED    (0, 0)                           once, when the frame ends
// 2027 comes before the page begins, with an information context of the printer's (or the
// preview's) resolution; 2025 comes with the page's own context on a transparent background.
// An owner that answers neither 2026 nor 2027 gets one portrait page.
//
// The frame object deletes itself (later, from the event loop) once its window is destroyed;
// the owner never deletes it and forgets it on 1218.
#pragma once

#include <HolterReport/PrintInfo.h>
#include <HolterReport/HolterReportExport.h>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;

inline constexpr uint32_t WM_HOLTER_PRINT_PAGE = 2025;
inline constexpr uint32_t WM_HOLTER_PRINT_PREPARE = 2026;
inline constexpr uint32_t WM_HOLTER_PRINT_PREPAREDC = 2027;
inline constexpr uint32_t WM_HOLTER_PRINT_CLOSED = 1218;

// Page orientations of the device mode.
inline constexpr int DMORIENT_PORTRAIT = 1;
inline constexpr int DMORIENT_LANDSCAPE = 2;

class CPreviewPrint;

class HOLTERREPORT_EXPORT CPrintFrame : public QWidget {
    Q_OBJECT
public:
    CPrintFrame();
    ~CPrintFrame() override;

    // Takes the default printer (platform/ui/Printing.h) and creates the hidden frame window
    // titled with text 49501. Without a default printer it tells the user with text 49502
    // through the kit's message box and returns 0 (the object then deletes itself later, and no
    // 1218 follows); otherwise 1.
    int CreateFrame(QWidget* owner);
    // Shows the preview (on top, over the whole desktop) and returns; the preview asks for the
    // page it shows. Its Close, or a close request of its window, ends preview and frame.
    void DoPrintView();
    // Prints at once through the printer dialog; returns when printing is over.
    void DoPrint();
    // Destroys the frame window: the owner gets 1218 (once), the object deletes itself later.
    void DestroyWindow();

    // Forward the pair unchanged to the owner as 2025, 2026 and 2027.
    intptr_t DoMyPrint(uintptr_t wParam, intptr_t lParam);
    intptr_t DoMyPrepare(uintptr_t wParam, intptr_t lParam);
    intptr_t DoMyPrepareDC(uintptr_t wParam, intptr_t lParam);

    QWidget* Owner() const { return m_owner; }
    QPrinter* Printer() const { return m_printer.get(); }
    CPreviewPrint* Preview() const { return m_preview; }

    // The printer dialog: offered the range in `range` (nMinPage..nMaxPage), it stores the chosen
    // nFromPage and nToPage and answers whether to print. A test sets a hook in place of the
    // dialog; an empty function restores the dialog. Returns the previous hook.
    using PrintDialogHook = std::function<bool(QPrinter& printer, SPrintDialogRange& range)>;
    static PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

    // Asks the owner for the page count (2026) into info (nMaxPage and nToPage); returns it.
    unsigned PreparePages(CPrintInfo& info);
    // Asks the owner for page info.m_nCurPage's orientation (2027) with an information context
    // of `dpi`; returns DMORIENT_LANDSCAPE or DMORIENT_PORTRAIT.
    int PageOrientation(CPrintInfo& info, int dpi);
    // Renders page info.m_nCurPage as the preview shows it: a white A4 image at `dpi` in the
    // page's orientation, drawn by the owner (2027, then 2025).
    QImage RenderPage(CPrintInfo& info, int dpi);

private:
    // Prints pages nFromPage..nToPage of `info` on the printer; the number printed.
    int PrintRange(CPrintInfo& info);

    QPointer<QWidget> m_owner;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<CPreviewPrint> m_preview;
    bool m_destroyed = false;
};

// The preview window: a tool bar (print…, next page, previous page, close, in the program's
// language), the page number and the current page, drawn on request. The print command prints
// through the printer dialog and ends the preview; Close and a close request of the window end
// preview and frame.
class HOLTERREPORT_EXPORT CPreviewPrint : public QDialog {
    Q_OBJECT
public:
    CPreviewPrint(CPrintFrame* frame, unsigned pageCount, QWidget* ownerWindow = nullptr);

    unsigned CurrentPage() const { return m_page; }
    unsigned PageCount() const { return m_count; }
    // Shows page `page` (1..PageCount()).
    void ShowPage(unsigned page);
    // The page image shown, at the preview's resolution.
    const QImage& PageImage() const { return m_image; }
    // The resolution pages are drawn at, in dots per inch.
    static constexpr int kPreviewDpi = 96;

    void OnPreviewPrint();
    void OnPreviewClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QPointer<CPrintFrame> m_frame;
    unsigned m_page = 1;
    unsigned m_count = 1;
    QImage m_image;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_pageNumber = nullptr;
    QWidget* m_next = nullptr;
    QWidget* m_prev = nullptr;
    bool m_ending = false;
};
