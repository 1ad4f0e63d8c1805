// The trend page of the ABP review (button "趋势图", page 4): a tab container with three views of
// the recording over one time axis, each made the first time its tab is chosen:
//   tab 0 "心负荷"        CAbpTrendHeartLoadDlg  SYS x HR and DIA x HR of the fully usable readings;
//   tab 1 "血压趋势"      CAbpTrendBpDlg         SYS, MAP, DIA and HR with the day/night upper
//                                               limits and a time cursor that names a reading;
//   tab 2 "小时平均趋势"  CAbpTrendHourAveDlg    hourly means, the curve areas and the dipper class.
//
// Each view draws its chart once into an off-screen picture of its client area, again on a size
// change or a change of the case; painting copies the picture (and the cursor). The axis spans
// 24 hours per started day of the recording (the first minute past a day still counts to it),
// starts at the whole hour of the recording start and carries "Dd-h" labels every fourth hour.
// A change of the case marks the page; it is passed to the views when the page is next shown.
//
// While the open case's client type is 0, clicks on the chart do nothing and the dipper class
// cannot be chosen.
#pragma once

#include <VelmoraAbpMajor/AbpDrawTrend.h>
#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>

#include <QImage>
#include <QString>

#include <vector>

class QComboBox;
class QLineEdit;
class QTabBar;

inline constexpr unsigned IDD_ABP_TREND = 51513;
inline constexpr unsigned IDD_ABP_TREND_HEARTLOAD = 51514;
inline constexpr unsigned IDD_ABP_TREND_BP = 51515;
inline constexpr unsigned IDD_ABP_TREND_HOURAVE = 51519;
inline constexpr int IDC_ABP_TREND_TAB = 52691;
inline constexpr int IDC_ABP_HOURAVE_GROUP = 52699;
inline constexpr int IDC_ABP_HOURAVE_SYS_LABEL = 52700;
inline constexpr int IDC_ABP_HOURAVE_MAP_LABEL = 52701;
inline constexpr int IDC_ABP_HOURAVE_DIA_LABEL = 52702;
inline constexpr int IDC_ABP_HOURAVE_MAP_AREA = 52703;
inline constexpr int IDC_ABP_HOURAVE_SYS_AREA = 52704;
inline constexpr int IDC_ABP_HOURAVE_DIA_AREA = 52705;
inline constexpr int IDC_ABP_HOURAVE_DIPPER = 52706;

// The scale of a trend view's chart as its last drawing set it (client pixels).
struct SAbpTrendViewScale {
    int32_t hours = 24;        // H, hours on the axis
    int32_t pxPerHour = 0;     // P
    int32_t axisY = 0;         // Y0
    int32_t pxPerStep = 0;     // T: pixels per 10 mmHg or bpm; R: per 1000 mmHg x bpm
    int32_t startHour = 0;     // S
    int32_t startMinute = 0;   // S_min
    int32_t xEnd() const { return 100 + pxPerHour * hours; }
};

// One point of an hourly series: the readings' elapsed hour and the truncated mean.
struct SAbpHourMean {
    int32_t hour = 0;
    int32_t mean = 0;
    bool operator==(const SAbpHourMean&) const = default;
};

// What the three views share: the chart picture, the recording record and the scale.
class VELMORAABPMAJOR_EXPORT CAbpTrendViewBase : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    CAbpTrendViewBase(unsigned templateId, QWidget* parent);

    const QImage& ChartImage() const { return m_chart; }
    const SAbpTrendViewScale& Scale() const { return m_scale; }
    // The x of a reading at `hour` and `minute` since the start, and the y of a pressure and of
    // a heart rate on the mmHg/bpm scale.
    int ReadingX(int hour, int minute) const;
    int PressureY(double value) const;
    int RateY(double value) const;
    // The day/night upper limits of the chart as drawn: SYS and DIA runs.
    const std::vector<SAbpLimitSegment>& SysLimits() const { return m_sysLimits; }
    const std::vector<SAbpLimitSegment>& DiaLimits() const { return m_diaLimits; }

    virtual void DrawChart() = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Adds what lies over the picture (the cursor); nothing by default.
    virtual void PaintOverlay(platform::ui::DeviceContext& dc);
    // A fresh picture of the client size, filled with the chart background, and the scale of the
    // time axis (H, P, Y0, S, S_min) for the recording record with the given bottom margin.
    std::unique_ptr<platform::ui::DeviceContext> BeginChart(int bottomMargin);
    // The time axis: the axis line, the hour ticks and the "Dd-h" labels.
    void DrawTimeAxis(CDC* dc);
    // The mmHg/bpm value scale with "mmHg" and "bpm" and the four-series legend.
    void DrawBpScale(CDC* dc);
    void BuildLimitSegments();
    void DrawLimitSegments(CDC* dc);
    void ChartText(CDC* dc, int x, int y, const QString& text);
    void ChartLine(CDC* dc, int x0, int y0, int x1, int y1, COLORREF colour, int style = platform::ui::PS_SOLID);

    SRecordInfo m_record;
    int32_t m_initialised = 0;
    QImage m_chart;
    SAbpTrendViewScale m_scale;
    std::vector<SAbpLimitSegment> m_sysLimits;
    std::vector<SAbpLimitSegment> m_diaLimits;
};

class VELMORAABPMAJOR_EXPORT CAbpTrendHeartLoadDlg : public CAbpTrendViewBase {
    Q_OBJECT

public:
    explicit CAbpTrendHeartLoadDlg(QWidget* parent = nullptr);
    void DrawChart() override;
    // The y of a heart-load product on the view's scale.
    int LoadY(double product) const;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class VELMORAABPMAJOR_EXPORT CAbpTrendBpDlg : public CAbpTrendViewBase {
    Q_OBJECT

public:
    explicit CAbpTrendBpDlg(QWidget* parent = nullptr);
    void DrawChart() override;
    void UpdateCursorText();
    bool CursorShown() const { return m_cursorShown != 0; }
    int CursorX() const { return m_cursorX; }
    const QString& CursorText() const { return m_cursorText; }
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void PaintOverlay(platform::ui::DeviceContext& dc) override;

private:
    int32_t m_cursorShown = 0;
    int32_t m_cursorX = 0;
    int32_t m_cursorTop = 0;
    int32_t m_cursorBottom = 0;
    QString m_cursorText;
};

class VELMORAABPMAJOR_EXPORT CAbpTrendHourAveDlg : public CAbpTrendViewBase {
    Q_OBJECT

public:
    explicit CAbpTrendHourAveDlg(QWidget* parent = nullptr);
    ~CAbpTrendHourAveDlg() override;

    void DrawChart() override;
    // The hourly means of the readings in list order, by elapsed hour (truncated quotients).
    static void CalcHourlyMeans(const std::vector<SAbpBpInfo>& readings, std::vector<SAbpHourMean>& sys,
                                std::vector<SAbpHourMean>& map, std::vector<SAbpHourMean>& dia,
                                std::vector<SAbpHourMean>& hr);
    void ShowSummaryValues();
    // Asks whether to save a changed dipper class: 1 nothing saved (unchanged or declined), 0 saved.
    int AskSaveDipperType();
    // Runs when the view or the page around it is hidden: a declined change shows the stored class again.
    void CheckDipperOnHide();
    void DestroyWindow();
    bool DipperChanged() const { return m_dipperChanged != 0; }
    QComboBox* DipperCombo() const { return m_dipper; }
    QLineEdit* AreaEdit(int controlId) const;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InitDipperCombo();
    void LayoutAreaRow();

    int32_t m_dipperChanged = 0;
    bool m_destroyed = false;
    QComboBox* m_dipper = nullptr;
};

class VELMORAABPMAJOR_EXPORT CAbpTrendDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpTrendDlg(QWidget* parent = nullptr);
    ~CAbpTrendDlg() override;

    QTabBar* Tabs() const { return m_tab; }
    QWidget* CurrentView() const { return m_current; }
    CAbpTrendHeartLoadDlg* HeartLoadView() const { return m_heartLoad; }
    CAbpTrendBpDlg* BpView() const { return m_bp; }
    CAbpTrendHourAveDlg* HourAveView() const { return m_hourAve; }
    bool DataChanged() const { return m_dataChanged != 0; }

    void OnSelchangeTab();
    // Destroys the views (heart load, blood pressure, hourly average); runs once.
    void DestroyWindow();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void InitTabs();
    void LayoutTab();
    void PlaceView(QWidget* view);

    int32_t m_initialised = 0;
    int32_t m_dataChanged = 0;
    QWidget* m_current = nullptr;
    CAbpTrendHeartLoadDlg* m_heartLoad = nullptr;
    CAbpTrendBpDlg* m_bp = nullptr;
    CAbpTrendHourAveDlg* m_hourAve = nullptr;
    QTabBar* m_tab = nullptr;
    bool m_destroyed = false;
};
