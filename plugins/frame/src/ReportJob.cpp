/*
 * Starts a one-page report through the print preview frame and turns a plug-in's parallel key and
 * text lists into a lookup table. The drawing function is stored in the frame's page callback, so
 * what it captures must stay valid after the start call returns.
 */
#include <PluginFrame/ReportJob.h>

#include <PluginFrame/PrintHost.h>
#include <VelmoraAux/VelmoraAux.h>
#include <platform/ui/DeviceContext.h>

#include <QPrinter>
#include <QWidget>

namespace plugin {

void StartReportJob(QWidget* owner, bool atOnce, const QString& title, int paperCode, ReportPageFn drawPage,
                    bool landscape)
{
    CVelmoraAux::PrintPreview_ChangeToolBar(1);
    auto* frame = new CMainFrame(
        [drawPage = std::move(drawPage)](platform::ui::DeviceContext& dc, PrintInfo& info, QWidget*) {
            PrintJobScope printing;
            // The page is passed with its origin at 0,0; just the size of the page rectangle is
            // used.
            drawPage(dc, RECT{0, 0, info.pageRect.width(), info.pageRect.height()});
            info.maxPage = 1;
        },
        owner ? owner->parentWidget() : nullptr, owner, atOnce ? 1 : 0);
    // A dialog run by RunPluginDialog keeps its loop while hidden: it steps aside under the preview.
    frame->SetOwnerHiddenDuringPreview(RunsPluginDialogLoop(owner ? owner->window() : nullptr));
    frame->Create(title, [paperCode, landscape](QPrinter& printer) { SetUpPrinter(printer, paperCode, landscape); });
}

QHash<QString, QString> TextsByKey(const PluginState& state)
{
    QHash<QString, QString> texts;
    // Stops at the shorter list, so a key without a text is left out. For a repeated key the later
    // text replaces the earlier one.
    for (std::size_t i = 0; i < state.keys.size() && i < static_cast<std::size_t>(state.texts.size()); ++i) {
        texts.insert(QLatin1String(state.keys[i]), state.texts[static_cast<qsizetype>(i)]);
    }
    return texts;
}

}  // namespace plugin
