// The print frame of the VCG report: one report view bound to the dialog's record, printed at
// once (through the print dialog) or shown in the plug-ins' print preview, maximised and not
// movable, with the dialog hidden until the preview closes. The frame titles its window with the
// given title and text 11098, shows text 11039 in its status bar, and closes itself 200 ms after
// the print job or the preview ends; nobody deletes it.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CVecEcgSignal;
class CViewCardiacVector;
class QWidget;

namespace plugin {
class CMainFrame;
}

class VELMORAVCGEX_EXPORT CPrintFrameWnd : public QObject {
public:
    // A frame with the view of report-kind combo item `item` (see CreateVcgReportView) bound to
    // `signal`, owned by `owner` (the VCG dialog). Null for an unknown item.
    static CPrintFrameWnd* CreatePrintFrame(QWidget* owner, CVecEcgSignal* signal, int item, const QString& title);

    // Prints the page at once. A view without data prints nothing; the frame then closes as after
    // a job.
    void StartPrint();
    // Shows the page in the print preview, maximised.
    void StartPreview();

    CViewCardiacVector* GetActiveView() const { return view_.get(); }
    // The window title: the given title followed by text 11098.
    QString Title() const { return title_; }
    // The preview's window while it shows (null otherwise).
    plugin::CMainFrame* PreviewWindow() const { return preview_; }
    QWidget* Owner() const { return owner_; }

private:
    CPrintFrameWnd(QWidget* owner, std::unique_ptr<CViewCardiacVector> view, const QString& title);
    ~CPrintFrameWnd() override;

    // The host frame of one job, titled and with the status text.
    plugin::CMainFrame* MakeHostFrame(bool printAtOnce);

    QPointer<QWidget> owner_;
    std::unique_ptr<CViewCardiacVector> view_;
    QString title_;
    QPointer<plugin::CMainFrame> preview_;
};
