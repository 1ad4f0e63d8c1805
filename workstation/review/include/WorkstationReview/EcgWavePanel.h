// The case wave panel: draws one resting ECG case into a host window (paper grid, the lead waves
// of a 12-, 15-, 16- or 18-lead layout, the gain/speed/filter caption, the time ruler, a
// horizontal scroll bar, the parallel divider marks and the pull-measure box), or a single lead,
// or a superimposed set of leads. Drawing is double-buffered: the finished picture is kept in
// Image() and the host window paints it.
#pragma once

#include <IGraphics.h>
#include <WorkstationCases/ItCaseRecord.h>

#include <QImage>
#include <QPointer>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QScrollBar;
class QWidget;

namespace platform::ui {
class DeviceContext;
}

namespace workstation {

class CQorScrollBar;

// Control id of the panel's scroll bar in its host window.
inline constexpr int kWavePanelScrollBarId = 35001;
// Height of the scroll bar, pixels.
inline constexpr int kWavePanelScrollBarHeight = 18;

// Display modes.
inline constexpr int kWaveModeLayout = 0;
inline constexpr int kWaveModeSingle = 1;
inline constexpr int kWaveModeOverlay = 2;

// The layout code of a check item kept by the panel: `configured` when the item allows it, else
// the item's first code (item 0: 0..5 else 0; items 1 and 2: 16..20 else 16; item 3: 32..36 else
// 32; item 4: 64..68 else 64; item 11: always 80). Other items keep `configured`.
int CheckLayoutCode(int checkItem, int configured);

// Divider positions b1 + i x interval (i = 0..count-1) with b1 and b2 the second and third beats,
// the interval (end, or b2 when end is not beyond b2) - b1 and count = visible / interval. `end`
// is set to 0 when it was dropped. An interval <= 0 divides nothing (empty).
std::vector<int32_t> DividerPositions(int32_t b1, int32_t b2, int32_t& end, int32_t visible);

// The three values of a pull-measure box: ms across, mV up and the rate 60000 / ms.
struct SMeasureValues {
    long Millimetres = 0;  // integer speed x ms / 1000
    long MvTimesGain = 0;  // integer gain x mV
    int Ms = 0;
    double Mv = 0;
    int Rate = 0;
};
// The box values of a width x height pixel box at the speed, rate and gain with the given pixels
// per millimetre; false (nothing to draw) when the time is not positive.
bool MeasureBoxValues(int width, int height, float pixelsPerMm, float speed, float gain, int sampleRate,
                      int samplesPerLead, SMeasureValues& values);

// The export kind and upload code of the configured report: FileType 1 "XML" (4), 2 "PDF" (9),
// 0 an image by ImageType (0 JPEG 3, 1 PNG 8, 2 BMP 10, 3 GIF 11, 4 TIFF 12, other PNG 8). False
// (kind empty, code 0) for any other FileType: no report file.
bool ReportExportKind(int fileType, int imageType, std::u16string& kind, int& code);

class CEcgWavePanel;
// Paints a host window: white, with the panel's finished picture (when there is one) at its wave
// rectangle.
void PaintPanelHost(QWidget& host, const CEcgWavePanel* panel);

class CEcgWavePanel {
public:
    // Binds to the host window; with a non-empty path loads the record from it and binds it (a
    // failed load leaves the panel unbound).
    CEcgWavePanel(QWidget* host, const std::filesystem::path& path);
    // Binds to the host window and binds a copy of `record` holding its own sample, text and
    // per-beat buffers (the caller's record keeps its own; each side frees only its buffers).
    CEcgWavePanel(QWidget* host, const CItCaseRecord& record);
    ~CEcgWavePanel();
    CEcgWavePanel(const CEcgWavePanel&) = delete;
    CEcgWavePanel& operator=(const CEcgWavePanel&) = delete;

    // Binds an outside record (kept by the caller while bound).
    void BindRecord(CItCaseRecord* record);
    // Takes the bound record's derived values again after it changed (speed, gain, pacing and
    // the limb-lead order are kept).
    void Reprepare();
    // Draws everything into Image() and repaints the host. 1, or 0 without a bound record.
    int Redraw();
    // 0 layout (code ignored above 130), 1 single lead, 2 overlay; then redraws and rewinds.
    // 1, or 0 for another kind.
    int SetDisplayMode(int kind, int value);
    // Scroll range: 0 .. samples per lead, page = visible samples / columns.
    void UpdateScrollRange();
    // Lead cell under the point, or -1.
    int HitTestCell(int x, int y) const;
    // Moves cell i by dy pixels while its baseline stays inside its snapshot cell.
    void ShiftCell(int cell, int dy);
    // Repaints the current cells without laying them out again.
    void RedrawShifted();
    // Draws the pull-measure box spanning the two points into the overlay picture.
    void DrawMeasureBox(int x0, int y0, int x1, int y1);
    // 1 when the point is within 10 samples of the second divider mark, else -1.
    int HitTestDivider(int x, int y) const;
    // Runs the resting analysis of the shown window (3-lead records: the arrhythmia detection).
    // 1 usable result with beats, 2 measurements without beats, 0 none.
    int Analyse();
    // With `request` set, turns the result's statements into `conclusion`; when the catalogue
    // reports the normal summary, `feature` becomes the normal-ECG statement text.
    void GetStatementTexts(int request, std::u16string& feature, std::u16string& conclusion) const;
    // Stores the bound case after a change: its result (request kind 7; a failure shows its text,
    // or "结束会诊" online for a consulted examination, and ends the save), the examination
    // fetched and modified with itself (34, 4), the record written to its file and that file
    // replacing the examination's (12); then, as configured, the report file uploaded (30) and the
    // result passed to the hospital system (32). Failures of the later steps are shown too.
    // 0 when every step succeeded, else the code of the first failure (1 without a record).
    // With `clearEmergency` the examination is modified with emergency level 0 (a corrected
    // record is no longer urgent).
    int SaveCaseResult(bool clearEmergency = false);
    // With UploadResultFile or AutoGenerate3rdFile set, names the configured report file; with
    // UploadResultFile set uploads it when it exists. The upload's result; 0 when nothing was to
    // be uploaded, 1 when the file could not be named.
    int UploadReportFile(const std::u16string& appId);
    // Lays out the lead waves of a layout code over `wave` on a device context (screen picture,
    // printer or image) and draws them with their names, rhythm strips and the gain, speed and
    // filter caption, from sample `firstSample` on; fills `cells`. The layout word, 0 without a
    // record. A combined block (extra-lead count set) is drawn one lead a row, as its tab shows
    // it, unless `combinedInLayout` asks for the layout code's columns and rhythm strips.
    uint32_t PaintLeadWaves(platform::ui::DeviceContext& dc, RECT wave, int layoutCode, int firstSample,
                            std::array<SLeadCell, kMaxLeadCells>& cells, bool combinedInLayout = false) const;
    // The panel's ECG paper grid over the rectangle (square size 1 small, 2 big).
    void PaintGrid(platform::ui::DeviceContext& dc, RECT rect, int squareSize) const;
    // Names cells 0..n-1 with n names of 32 UTF-16 units. The names stay with the bound record:
    // every later drawing (speed, gain, scroll, resize) shows them, until another record is bound.
    void SetCellNames(const char16_t (*names)[32], int n);

    // The sample under x (pixels from the wave left, less the 5 mm pulse margin), at most the
    // samples per lead.
    int SampleAt(int x) const;
    // The panel's scroll bar (a child of the host), or null before a record was bound.
    QScrollBar* ScrollBar() const;

    CItCaseRecord* Record() const { return record_; }
    const QImage& Image() const { return shown_; }
    int ScrollPosition() const;
    int VisibleSamples() const;
    QRect WaveRect() const;

    // Set directly by callers, then Redraw.
    float Speed = 25.0f;
    float Gain = 10.0f;
    int32_t LayoutCode = 0;
    int DisplayMode = kWaveModeLayout;
    int SingleLead = 0;
    int OverlayLead = -1;
    int GridStyle = 1;  // square size: 1 small, 2 big
    int GridOn = 1;
    int ScrollBarOn = 1;
    int ExtraLeadCount = 0;
    int DividerOn = 0;
    int32_t DividerEnd = 0;

    int LimbLeadOrder = 0;
    uint32_t LayoutWordValue = 0;
    std::array<SLeadCell, kMaxLeadCells> Cells{};
    std::array<SLeadCell, kMaxLeadCells> Snapshot{};
    std::vector<int32_t> Beats;
    std::vector<int32_t> Dividers;
    std::vector<std::u16string> ChestNames;
    std::vector<std::u16string> PreviousChestNames;
    int PaceValues[3] = {3, 3, 0};
    int ArrhythmiaResult = 0;

private:
    void BindHost(QWidget* host);
    void TakeRecordValues();
    int WindowLength() const;
    void DrawGridOn(QImage& surface, int squareSize) const;
    void PaintSingle(bool overlay);
    void DrawDividers(QImage& surface);
    void Show(const QImage& picture);

    QPointer<QWidget> host_;
    std::vector<std::array<char16_t, 32>> cellNames_;  // names given by SetCellNames
    CItCaseRecord own_;
    CItCaseRecord* record_ = nullptr;
    QPointer<CQorScrollBar> scrollBar_;  // a child of the host: gone with it
    QImage background_, composite_, overlay_, shown_;
    int backgroundKey_ = -1;  // grid style of the background (0 no grid), -1 none yet
    int waveLeft_ = 0, waveTop_ = 0, waveRight_ = 0, waveBottom_ = 0;
};

}  // namespace workstation
