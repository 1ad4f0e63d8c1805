// The QT-dispersion pictures: the twelve-lead screen plot with its cursors and marks, the results
// panel and the printed report page, all through the platform device context.
#pragma once

#include <VelmoraQTd/QtdView.h>
#include <VelmoraQTd/VelmoraQTdExport.h>

#include <EcgRecord.h>
#include <GdiTypes.h>

#include <QHash>
#include <QString>

#include <vector>

namespace platform::ui {
class DeviceContext;
}

namespace qtddlg {

using platform::ui::DeviceContext;

// A tick of the time ruler: its x, and for a whole second its label (else empty).
struct RulerTick {
    int x = 0;
    bool whole = false;
    QString label;
};

// What one drawing of the twelve leads placed.
struct QtdPlotLayout {
    int origin = 0;  // x of the first sample
    int firstSample = 0;
    int shown = 0;  // samples per lead
    int rowHeight = 0;
    int baseline1 = 0;       // baseline of lead 1
    double perSample = 0.0;  // pixels per sample
    std::vector<RulerTick> ruler;
    bool marks = false;  // QT marks drawn
};

class VELMORAQTD_EXPORT CQTdPlot {
public:
    CQTdPlot() = default;
    virtual ~CQTdPlot();

    // The screen plot over `client` (the plot control's client area) at px by py pixels per
    // millimetre; stores the crossing zones in `view`.
    QtdPlotLayout DrawScreen(DeviceContext& dc, RECT client, const ECGRECORD& record, QtdView& view,
                             const QString& language) const;
    // The results panel over `r`, with `heading` as its title and `rrLabel` on its first line.
    void DrawPanel(DeviceContext& dc, RECT r, const QtdResults& results, const QString& heading, const QString& rrLabel,
                   const QString& language) const;
};

// The texts of a line of the panel and the report, in their order: label and value.
struct IndexLine {
    QString label;
    QString value;
};
VELMORAQTD_EXPORT std::vector<IndexLine> IndexLines(const QtdResults& results, const QString& rrLabel,
                                                    const QString& language);

// What the report page prints besides the record and the view.
struct QtdReportInputs {
    const ECGRECORD* record = nullptr;
    QtdView* view = nullptr;
    QHash<QString, QString> texts;  // the plug-in's texts by key
    QString language;
    QString hospitalName;
    QString signature;
    int screenPy = 4;  // the screen's vertical pixels per millimetre (crossing zones)
};

// Where the report's parts went (device pixels).
struct QtdReportLayout {
    RECT barcode{};
    int lineHeight = 0;
    RECT patientBox{};
    RECT indexBox{};
    RECT adviceBox{};
    QString adviceText;
    RECT area{};  // the trace area
    int rowHeight = 0;
    int baseline1 = 0;
    int firstSample = 0;
    int shown = 0;
    bool marks = false;
};

VELMORAQTD_EXPORT QtdReportLayout PrintQtdReportPage(DeviceContext& dc, RECT page, const QtdReportInputs& in);

}  // namespace qtddlg
