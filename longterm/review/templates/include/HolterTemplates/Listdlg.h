// CListdlg: the ST episode panel of the ST page (template 11020). It lists every ST episode the
// engine holds (channel by channel in the container's order, by begin within a channel), lets a
// user who may edit the case add, edit and delete episodes through STEpisode, opens the print
// preview of the ST report (the ST page draws it), and shows two ST polar plots: the limb leads
// in the frontal plane and the chest leads in the horizontal plane, each with the configured
// elevation and depression thresholds as a star.
//
// The plots stand for the first beat of a minute (the page's picked minute, or the minute an
// episode begins in); a new minute is a repaint request of the plot surfaces.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/EnvSettings.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>

#include <QPolygon>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QPainter;
class QTableWidget;

inline constexpr unsigned IDD_ST_EPISODE_LIST = 11020;
inline constexpr int IDC_STLIST_LIST = 11515;
inline constexpr int IDC_STLIST_DELETE = 11516;
inline constexpr int IDC_STLIST_EDIT = 11517;
inline constexpr int IDC_STLIST_ADD = 11518;
inline constexpr int IDC_STLIST_PRINT = 11520;
inline constexpr int IDC_STLIST_ALL = 52800;
inline constexpr int IDC_STLIST_FRONTAL = 11544;
inline constexpr int IDC_STLIST_HORIZONTAL = 11545;
inline constexpr unsigned IDS_STLIST_NONE_TO_EDIT = 8035;
inline constexpr unsigned IDS_STLIST_NONE_TO_DELETE = 8034;
inline constexpr unsigned IDS_STLIST_CONFIRM_DELETE = 11003;
inline constexpr unsigned IDS_STLIST_CAPTION = 11011;

// What one polar plot draws, in the surface's pixels (y downwards).
struct SStPolarFigure {
    QPoint centre;
    int radius = 0;     // R: 5 mm
    double ring = 0.0;  // pixels of 1 mm
    std::vector<std::pair<QPoint, QPoint>> wedges;  // centre to rim
    QPolygon data;  // empty without a 12-lead beat
    QPolygon star;  // the thresholds
};

class IHolterViewData;

class HOLTERVIEW_EXPORT CListdlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Where the view reads the case's results (null: the engine); the view reads them anew at
    // its next load.
    void SetDataProvider(IHolterViewData* data) { m_pData = data; }
    explicit CListdlg(QWidget* parent = nullptr);
    ~CListdlg() override;

    void OnInitDialog();
    // Rebuilds the rows from the engine's ST episodes; checks and current row are lost.
    void FillList();
    void BuildEventChain(HolterSTEventMap* episodes);
    // Show the polar plots of the minute's first beat (a repaint request of each surface).
    void DrawFrontalPlot(int minute);
    void DrawHorizontalPlot(int minute);

    // A click on `row` (-1: no item); `onCheckBox` when it hit the row's check box.
    void OnListClick(int row, bool onCheckBox);
    void OnCheckAll(bool checked);
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnPrint();

    // The page's part of showing an episode: move the cursors to the minute and the browser
    // to the beat at R.
    std::function<void(int minute, int r)> onShowEpisode;

    // ---- read back ----
    QTableWidget* List() const { return m_list; }
    int RowCount() const;
    int CurrentRow() const { return m_nCurRow; }
    bool IsChecked(int row) const;
    bool AllChecked() const;
    int PlotMinute() const { return m_nPlotMinute; }
    const std::vector<SSTEvent*>& Chain() const { return m_chain; }

    // The cells of an episode row (columns 1 to 4; column 0 is the clock time).
    static QString LevelText(const SSTEvent& event);
    static QString SecondLevelText(const SSTEvent& event);
    static QString DurationText(const SSTEvent& event, int rate);
    // The figure of a plot over a surface of `size`: wedges always, the data polygon when
    // `levels` is given (a 12-lead beat: I, II, III, aVR, aVL, aVF, V1..V6 in tenths of a mm).
    static SStPolarFigure PolarFigure(QSize size, bool frontal, const int16_t* levels, const SCfgST& thresholds);
    static void PaintPolar(QPainter& painter, const SStPolarFigure& figure);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSize();
    void SetChecked(int row, bool checked);
    void UpdateAllBox();
    void ShowEpisode(int row);
    std::vector<int> CheckedRows() const;
    // The row of the episode of `channel` beginning at `begin`; -1 when none.
    int RowOf(int channel, int begin) const;
    // The minute's first beat's ST levels; false when the minute or its beat cannot be read.
    bool MinuteLevels(int minute, int16_t (&levels)[kHolterMaxLeads]) const;

    QTableWidget* m_list = nullptr;
    QLabel* m_frontal = nullptr;
    QLabel* m_horizontal = nullptr;
    int m_nLeadType = 3;
    int m_nSampleRate = 256;
    SCfgST m_cfgST;
    int m_nTotal = 0;
    int m_nCurRow = -1;
    int m_nPlotMinute = 0;
    std::vector<SSTEvent*> m_chain;
    IHolterViewData* m_pData = nullptr;
};
