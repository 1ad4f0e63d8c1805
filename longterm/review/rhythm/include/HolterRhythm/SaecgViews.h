// The four views of the signal-averaged ECG (late-potential) page. Each copies what it shows from
// the work data (CSaecgWorkData) when the page tells it, draws into a memory bitmap and prints
// itself into a rectangle the page gives it.
//
// CDlgModWave: the filtered vector magnitude of the averaged beat with the filtered-QRS onset and
// offset, a 40 uV reference line, the filter in use and the numeric results; its menu changes the
// scale and the filter (a filter change starts a new detection).
// CDlgSpectrumWave: the short-time power spectra of one filtered lead as a stack of rows.
// CDlgMixBeatWave: the averaged X, Y and Z beats with the QRS onset and offset.
// CDlgXYZLeadWave: the X, Y and Z leads of the averaging window, one column a pixel, with the
// beats marked accepted or rejected; a click picks a beat, its menu accepts or rejects it and
// opens the page's print preview.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>
#include <SaecgWave.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QScrollBar;
class CPrintInfo;
namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_SAECG_PAGE = 24500;
inline constexpr unsigned IDD_SAECG_MOD_WAVE = 24501;
inline constexpr unsigned IDD_SAECG_MIX_BEAT = 24502;
inline constexpr unsigned IDD_SAECG_LEAD_WAVE = 24504;
inline constexpr unsigned IDD_SAECG_SPECTRUM = 24505;

inline constexpr uint32_t WM_HOLTER_PRINT_PREVIEW = 1172;

// Commands of the views' menus (each item shows the text of its command id).
enum ESaecgCommand : int {
    ID_SAECG_MOD_ZOOM_IN = 41001,
    ID_SAECG_MOD_ZOOM_OUT = 41002,
    ID_SAECG_MOD_RESET = 41003,
    ID_SAECG_MOD_GRID = 41004,
    ID_SAECG_SPECTRUM_X = 41007,
    ID_SAECG_SPECTRUM_Y = 41008,
    ID_SAECG_SPECTRUM_Z = 41009,
    ID_SAECG_INCLUDE = 41010,
    ID_SAECG_EXCLUDE = 41011,
    ID_SAECG_PREVIEW = 41012,
    ID_SAECG_BEAT_ZOOM_IN = 41013,
    ID_SAECG_BEAT_ZOOM_OUT = 41014,
    ID_SAECG_BEAT_RESET = 41015,
    ID_SAECG_BEAT_GRID = 41016,
    ID_SAECG_BEAT_X = 41017,
    ID_SAECG_BEAT_Y = 41018,
    ID_SAECG_BEAT_Z = 41019,
    ID_SAECG_BEAT_ALL = 41020,
    ID_SAECG_FILTER_1 = 41025,
    ID_SAECG_FILTER_2 = 41026,
    ID_SAECG_FILTER_3 = 41027,
};

// A view of the page: white memory-bitmap painting, a drag that moves the curve, and a menu of
// commands on the right button.
class HOLTERVIEW_EXPORT CSaecgView : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSaecgView(unsigned templateId);
    ~CSaecgView() override;

    // Runs the view's command; false for a command it does not know.
    virtual bool OnCommand(int command) = 0;
    // The commands of the menu, with their texts and check marks; empty: no menu.
    virtual std::vector<std::array<int, 2>> MenuCommands() const = 0;  // {command, checked}
    virtual QString MenuText(int position, int command) const;

    int DragX() const { return m_nDragX; }
    int DragY() const { return m_nDragY; }

protected:
    virtual void Paint(platform::ui::DeviceContext* dc, const RECT& client) = 0;
    // Whether a left-button drag moves the curve.
    virtual bool Drags() const { return false; }
    virtual void OnLeftClick(const QPoint&) {}
    void paintEvent(class QPaintEvent* event) override;
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseMoveEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;
    // The parent page (message 1167 and 1172 go there).
    QWidget* Page() const;

    int m_nDragX = 0, m_nDragY = 0;
    int m_nLastX = 0, m_nLastY = 0;
    int m_nUpX = 0, m_nUpY = 0;
    bool m_bDragging = false;
};

class HOLTERVIEW_EXPORT CDlgModWave : public CSaecgView {
    Q_OBJECT

public:
    CDlgModWave();
    ~CDlgModWave() override;

    void OnInitDialog();
    // Copies the curve and the results again and redraws (drag offsets 0).
    void Refresh();
    void LoadResults();
    void PrintView(platform::ui::DeviceContext* dc, int left, int top, int right, int bottom);
    bool OnCommand(int command) override;
    std::vector<std::array<int, 2>> MenuCommands() const override;
    // The filter line: 24515, 24516 or "Filter:30~250Hz".
    QString FilterText() const;

    double Scale() const { return m_dAmplitudeScale; }
    int FilterCode() const { return m_nFilterCode; }
    int Height40() const { return m_n40Height; }
    bool GridShown() const { return m_bGrid; }
    const std::vector<int>& Curve() const { return m_magnitude; }

protected:
    void Paint(platform::ui::DeviceContext* dc, const RECT& client) override;
    bool Drags() const override { return true; }

private:
    std::vector<int> m_magnitude;
    double m_dPerMMX = 0, m_dPerMMY = 0;
    int m_n40Height = 0;
    double m_dAmplitudeScale = 4.0;
    int m_nTimeScale = 10;
    int m_nFilterCode = 0;
    int m_nQrsMs = 0, m_nFqrsMs = 0, m_nLas40Ms = 0;
    double m_dRms40 = 0, m_dNoise = 0;
    std::array<int, 4> m_filtered{};
    float m_fPerSample = 0;
    bool m_bGrid = true;
};

class HOLTERVIEW_EXPORT CDlgSpectrumWave : public CSaecgView {
    Q_OBJECT

public:
    CDlgSpectrumWave();
    ~CDlgSpectrumWave() override;

    void OnInitDialog();
    // The three maps and the figures from the work data.
    void LoadSpectra();
    void CalcLayout();
    void SetLead(int lead);
    int Lead() const { return m_nLead; }
    void PrintView(platform::ui::DeviceContext* dc, const RECT& rect);
    bool OnCommand(int command) override;
    std::vector<std::array<int, 2>> MenuCommands() const override;
    QString MenuText(int position, int command) const override;
    const std::vector<double>& Map(int lead) const { return m_maps[static_cast<size_t>(lead - 1)]; }

protected:
    void Paint(platform::ui::DeviceContext* dc, const RECT& client) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    // Rows of the chosen lead from the origin, `perBin` pixels per bin, `vertical` pixels per
    // tenth of a value unit, rows (dx, dy) apart, nothing above `top`.
    void DrawRows(platform::ui::DeviceContext* dc, POINT origin, float perBin, float vertical, float dx, float dy,
                  int top) const;
    QString LeadName() const;

    std::array<std::vector<double>, 3> m_maps;  // 200 rows of 1024 values, power / AD gain
    int m_nOriginX = 0, m_nOriginY = 0;
    int m_nEndX = 0, m_nEndY = 0;
    float m_fPer5Bins = 0;
    float m_fVertical = 0;
    int m_nFirstBin = 0, m_nLastBin = 200, m_nBinStep = 50;
    int m_nLowest = 0, m_nHighest = 5, m_nValueStep = 1;
    float m_fRowX = 0, m_fRowY = 0, m_fRowSpacing = 0;
    int m_nPrintAngle = 75;
    int m_nLead = 1;
    int m_nOnsetMs = 0, m_nOffsetMs = 0, m_nStepMs = 2, m_nSegments = 25;
};

class HOLTERVIEW_EXPORT CDlgMixBeatWave : public CSaecgView {
    Q_OBJECT

public:
    CDlgMixBeatWave();
    ~CDlgMixBeatWave() override;

    void OnInitDialog();
    void LoadResults();
    // Drag offsets 0.
    void ResetDrag();
    void SetLeadSelection(int lead);
    int LeadSelection() const { return m_nLead; }
    double Scale() const { return m_dAmplitudeScale; }
    void PrintView(platform::ui::DeviceContext* dc, int left, int top, int right, int bottom);
    bool OnCommand(int command) override;
    std::vector<std::array<int, 2>> MenuCommands() const override;

protected:
    void Paint(platform::ui::DeviceContext* dc, const RECT& client) override;
    bool Drags() const override { return true; }

private:
    std::array<std::vector<int>, 3> m_beats;
    int m_nLowest = 0;
    double m_dPerMMX = 0, m_dPerMMY = 0;
    double m_dAmplitudeScale = 40.0;
    int m_nTimeScale = 10;
    float m_fPerSample = 0;
    bool m_bGrid = true;
    int m_nLead = 0;  // 0 all three, 1 X, 2 Y, 3 Z
    std::array<int, 4> m_standard{};
};

class HOLTERVIEW_EXPORT CDlgXYZLeadWave : public CSaecgView {
    Q_OBJECT

public:
    CDlgXYZLeadWave();
    ~CDlgXYZLeadWave() override;

    void OnInitDialog();
    void CalcScale();
    void LoadColumns();
    void UpdateTimeText();
    // View start 0, scroll position 0, no selection, scale and scroll range and time text anew.
    void Rewind();
    void OnHScroll(int action, int trackPosition);
    // Picks the beat nearest to the click (see the page's beat selection).
    void SelectAt(int x, int y);
    void PrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info, RECT& band);
    bool OnCommand(int command) override;
    std::vector<std::array<int, 2>> MenuCommands() const override;
    QString MenuText(int position, int command) const override;

    int SamplesPerPixel() const { return m_nSamplesPerPixel; }
    int ViewStart() const { return m_nViewStart; }
    int ScrollMaximum() const;
    int ScrollPosition() const;
    bool BeatSelected() const { return m_bSelected; }
    const SSAECGWave& SelectedColumn() const { return m_selected; }
    RECT SelectionRect() const { return m_selection; }
    int ClickX() const { return m_nClickX; }
    const QString& TimeText() const { return m_strTime; }
    const std::vector<SSAECGWave>& Columns(int lead) const { return m_columns[static_cast<size_t>(lead)]; }
    int WindowSeconds() const;
    QScrollBar* ScrollBar() const { return m_scroll; }

protected:
    void Paint(platform::ui::DeviceContext* dc, const RECT& client) override;
    void OnLeftClick(const QPoint& at) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    RECT WaveClient() const;
    void SetScrollRange();

    int m_nViewStart = 0;
    QString m_strTime;
    int m_nSamplesPerPixel = 1;
    int m_nWidth = 0;
    int m_nSpeed = 25;
    int m_nClickX = 0, m_nClickY = 0;
    RECT m_selection{0, 0, 0, 0};
    SSAECGWave m_selected;
    bool m_bSelected = false;
    double m_dPerMMX = 0, m_dPerMMY = 0;
    std::array<int, 3> m_means{};
    int m_nSampleRate = 1000;
    int m_nRecorderType = 0;
    std::array<std::vector<SSAECGWave>, 3> m_columns;
    QScrollBar* m_scroll = nullptr;
};
