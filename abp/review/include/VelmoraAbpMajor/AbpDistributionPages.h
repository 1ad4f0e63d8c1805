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

class VELMORAABPMAJOR_EXPORT CAbpHistogramDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpHistogramDlg(QWidget* parent = nullptr);

    // WM_ABP_REANALYSIS: marks the page; it reads again when it is next shown.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool DataChanged() const { return m_dataChanged != 0; }
    // The histogram of kind 0 SYS, 1 DIA, 2 MAP, 3 HR the page holds (bin start to percent).
    const std::map<int, int>& Bins(int kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadData();

    int32_t m_dataChanged = 0;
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

class VELMORAABPMAJOR_EXPORT CAbpPieChartDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpPieChartDlg(QWidget* parent = nullptr);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool DataChanged() const { return m_dataChanged != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int32_t m_dataChanged = 0;
    CAbpDrawPie m_draw;
};

class VELMORAABPMAJOR_EXPORT CAbpPointDiagramDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpPointDiagramDlg(QWidget* parent = nullptr);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool DataChanged() const { return m_dataChanged != 0; }
    const SPointInfoValue& Figures() const { return m_info; }
    // Whether the page has a figures column (a regression exists) and the text it shows there.
    bool HasFiguresColumn() const;
    QString FiguresText() const;
    // The rectangle the four diagrams share (the client area less the figures column).
    RECT DiagramArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadData();
    void DrawStatistics(CDC* dc, const RECT& column);

    int32_t m_dataChanged = 0;
    std::vector<SPointData> m_ps;
    std::vector<SPointData> m_pd;
    std::vector<SPointData> m_psPd;
    std::vector<SPointData> m_psHr;
    CAbpDrawPoint m_draw;
    SPointInfoValue m_info;
};
