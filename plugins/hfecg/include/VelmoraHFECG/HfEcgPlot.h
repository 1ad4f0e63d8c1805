// The HF-ECG pictures: the lead II rhythm strip with its beat markers and calibration, the
// twelve leads of the current beat, and the printed report page. Everything is drawn through
// the platform device context in the pixels per millimetre of the device (sx across, sy down).
#pragma once

#include <VelmoraHFECG/HfEcgView.h>
#include <VelmoraHFECG/VelmoraHFECGExport.h>

#include <EcgRecord.h>
#include <GdiTypes.h>

#include <QHash>
#include <QString>

#include <array>

namespace platform::ui {
class DeviceContext;
}

namespace hfecgdlg {

using platform::ui::DeviceContext;

class VELMORAHFECG_EXPORT CHFECGPlot {
public:
    // Draws `record` as `view` says, at sx by sy pixels per millimetre.
    CHFECGPlot(const ECGRECORD& record, const HfEcgView& view, int sx, int sy, const QString& language);

    // 1-mm and 5-mm grid over `r`.
    void DrawGrid(DeviceContext& dc, RECT r) const;
    // Lead II from the scroll position over the client area `client`, highlighted in the beat's
    // window; returns the frames shown (the strip frame count).
    int DrawRhythmStrip(DeviceContext& dc, RECT client, int gain, int speed) const;
    // The whole strip: grid, trace, calibration pulse and beat markers. Returns the frames shown.
    int DrawStrip(DeviceContext& dc, RECT client, const int* positions, int count) const;
    // Twelve cells of 4 columns by 3 rows, each with its lead around the current R position.
    void DrawTwelveLeads(DeviceContext& dc, RECT client, int gain, int speed, const QString& legend) const;
    // Lead `lead` (0 to 11, record order) of the current beat in `cell`, clipped to the cell, in
    // the device context's pen.
    void DrawLeadTrace(DeviceContext& dc, RECT cell, int lead, int gain, int speed) const;

    int Sx() const { return sx_; }
    int Sy() const { return sy_; }

private:
    const ECGRECORD& record_;
    const HfEcgView& view_;
    int sx_;
    int sy_;
    QString language_;
};

// The calibration pulse at the strip's baseline and the gain and speed legend at its bottom left.
VELMORAHFECG_EXPORT void DrawCalibration(DeviceContext& dc, RECT client, int sx, int sy, int gain, double speed,
                                         const QString& language);
// Heart markers of the R positions 1 to count - 2 that lie on the strip (first frame `first`,
// `frames` frames); the marker of `current` is red.
VELMORAHFECG_EXPORT void DrawBeatMarkers(DeviceContext& dc, int top, int sx, const int* positions, int count, int first,
                                         int frames, int current, int rate, int speed);
// The lead name at the cell's top left and the legend at its bottom left.
VELMORAHFECG_EXPORT void DrawLeadLabels(DeviceContext& dc, RECT cell, int sx, int sy, const QString& name,
                                        const QString& legend);

// The lead names in record order.
VELMORAHFECG_EXPORT const std::array<QString, kEcgRecordLeads>& LeadNames();

// What the report page prints besides the record.
struct HfEcgReportInputs {
    const ECGRECORD* record = nullptr;
    const HfEcgView* view = nullptr;
    QHash<QString, QString> texts;  // the plug-in's texts by key
    QString language;
    QString hospitalName;
    QString signature;
    QString conclusion;  // the conclusion as the diagnosis dialog left it
    // The result list's notch and slur cells of each lead, as the list shows them.
    std::array<QString, kEcgRecordLeads> notch;
    std::array<QString, kEcgRecordLeads> slur;
};

// Where the report's parts went (device pixels).
struct HfEcgReportLayout {
    RECT barcode{};        // the bars
    int titleHeight = 0;   // A
    int lineHeight = 0;    // g
    int headerHeight = 0;  // H
    RECT table{};
    int headerRowHeight = 0;
    int rowHeight = 0;
    RECT conclusion{};
    QString conclusionText;  // as printed in the box
    RECT plot{};
};

// The report page on `dc` over the page rectangle `page` (the printable area).
VELMORAHFECG_EXPORT HfEcgReportLayout PrintReportPage(DeviceContext& dc, RECT page, const HfEcgReportInputs& in);

}  // namespace hfecgdlg
