// CDlgHRVLongTimeMain: the long-term HRV page, module 7 of the analysis-module panel (template
// 43540): the day period against the night period of the recording. Row 1 holds four scatter
// plots (RR intervals and RR differences of all beat classes, day then night), row 2 four NN
// histograms (intervals and differences, day then night), row 3 the day/night table of the
// long-term parameters with the print button centred in a 160-px column at its right. The page is
// laid out once, when CreateSubWnd runs; the print button previews the long-term HRV report page
// (one portrait page).
#pragma once

#include <HolterRhythm/DlgHRVRPA.h>
#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/DlgNNIntervalHistogram.h>
#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>
#include <QRect>

#include <array>

class CVelmoraBTN;

inline constexpr unsigned IDD_HRV_LONG_TIME = 43540;
inline constexpr int IDC_HRV_LONG_PRINT = 44510;

// The rows and columns of the page for a client rectangle: row r (0..2) and column c (0..3) of
// the grid, the table in row 3 and the print button.
struct SHrvLongTimeLayout {
    std::array<int, 4> rowTop{};  // tops of rows 1..3 and the bottom
    std::array<int, 5> columnLeft{};  // lefts of columns 1..4 and the right edge
    QRect table;
    QRect button;

    QRect Cell(int row, int column) const;
    static SHrvLongTimeLayout For(const QRect& client);
};

class HOLTERVIEW_EXPORT CDlgHRVLongTimeMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgHRVLongTimeMain(QWidget* parent = nullptr);
    ~CDlgHRVLongTimeMain() override;

    void OnInitDialog();
    // The nine views and the button over the client area as it is now (once).
    void CreateSubWnd();
    // The plots and histograms reload; the table refills from the engine's current day and night
    // records.
    void UpdateWnd();
    void OnPrint();
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Plot i (0..3: day RR, day differences, night RR, night differences); histogram i likewise.
    CDlgLorenzRRPoint* Plot(int i) const;
    CDlgNNIntervalHistogram* Histogram(int i) const;
    CDlgHRVRPA* Table() const { return m_pTable; }
    CVelmoraBTN* PrintButton() const;

private:
    std::array<QPointer<CDlgLorenzRRPoint>, 4> m_plots;
    std::array<QPointer<CDlgNNIntervalHistogram>, 4> m_histograms;
    QPointer<CDlgHRVRPA> m_pTable;
};
