// The distribution pages of the ABP review: four histograms (button "直方图", page 5), six pies of
// the shares above, within and below the limits ("圆饼图", page 6) and four scatter diagrams with
// the SYS/DIA figures ("散点图", page 9). Each page paints through the chart painters into a
// memory bitmap of its client area that is copied to the window when the paint ends.
//
// The histogram and scatter pages read their data when they are made; a change of the case
// (WM_ABP_REANALYSIS) only marks them, and they read again and repaint the next time they are
// shown. The pie page keeps no copy: it reads the summary and the settings at every paint.
#pragma once

#include <VelmoraAbpMajor/AbpDrawDistribution.h>
#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <map>
#include <vector>

inline constexpr unsigned IDD_ABP_HISTOGRAM = 51512;
inline constexpr unsigned IDD_ABP_PIE = 51521;
inline constexpr unsigned IDD_ABP_POINT = 51518;
// The background of the three pages.
inline constexpr COLORREF kAbpDistributionBackground = RGB(238, 245, 251);

// What the three pages share: the change mark taken from WM_ABP_REANALYSIS and picked up when
// the page is next shown, and the paint frame (the memory bitmap over the client area filled
// with the page colour, transparent text background).
class VELMORAABPMAJOR_EXPORT CAbpDistributionPage : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpDistributionPage(QWidget* parent);

    // WM_ABP_REANALYSIS: marks the page (result 1); it reads again when it is next shown.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool DataChanged() const { return m_dataChanged != 0; }

protected:
    // Reads the page's data again (nothing by default: the page reads at every paint).
    virtual void LoadData() {}
    // Paints the page on the memory bitmap over `client`.
    virtual void Paint(CDC* dc, const RECT& client) = 0;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int32_t m_dataChanged = 0;
};

class VELMORAABPMAJOR_EXPORT CAbpHistogramDlg : public CAbpDistributionPage {
    Q_OBJECT

public:
    explicit CAbpHistogramDlg(QWidget* parent = nullptr);

    // The histogram of kind 0 SYS, 1 DIA, 2 MAP, 3 HR the page holds (bin start to percent).
    const std::map<int, int>& Bins(int kind) const;

protected:
    void LoadData() override;
    void Paint(CDC* dc, const RECT& client) override;

private:
    std::map<int, int> m_sys;
    int m_sysMax = 0;
    std::map<int, int> m_dia;
    int m_diaMax = 0;
    std::map<int, int> m_map;
    int m_mapMax = 0;
    std::map<int, int> m_hr;
    int m_hrMax = 0;
    CAbpDrawHisto m_draw;
};

class VELMORAABPMAJOR_EXPORT CAbpPieChartDlg : public CAbpDistributionPage {
    Q_OBJECT

public:
    explicit CAbpPieChartDlg(QWidget* parent = nullptr);

protected:
    void Paint(CDC* dc, const RECT& client) override;

private:
    CAbpDrawPie m_draw;
};

class VELMORAABPMAJOR_EXPORT CAbpPointDiagramDlg : public CAbpDistributionPage {
    Q_OBJECT

public:
    explicit CAbpPointDiagramDlg(QWidget* parent = nullptr);

    const SPointInfoValue& Figures() const { return m_info; }
    // Whether the page has a figures column (a regression exists) and the text it shows there.
    bool HasFiguresColumn() const;
    QString FiguresText() const;
    // The rectangle the four diagrams share (the client area less the figures column).
    RECT DiagramArea() const;

protected:
    void LoadData() override;
    void Paint(CDC* dc, const RECT& client) override;

private:
    void DrawStatistics(CDC* dc, const RECT& column);

    std::vector<SPointData> m_ps;
    std::vector<SPointData> m_pd;
    std::vector<SPointData> m_psPd;
    std::vector<SPointData> m_psHr;
    CAbpDrawPoint m_draw;
    SPointInfoValue m_info;
};
