// The atrial fibrillation page of the analysis-module panel (its module 4) and its episode list.
//
// CDlgAFMain holds five children on one current position (a sample index): the RR colour
// histogram of the day on the top third; in the middle third the AF episode list, the RR
// tachogram and the RR histogram of the five minutes from the position; the QRS browser fixed on
// the AF event type on the bottom third. A click in the list (1164) or in the colour histogram
// (1165) moves the page; the browser's layout switch (1130) gives it the whole page.
//
// CDlgAFEventList lists the engine's AF episodes (begin, end, duration), deletes one, turns the
// supraventricular beats inside AF episodes into normal beats and prints the AF report page.
// Editing passes the review's edit gate; a view-only case shows only the print button.
#pragma once

#include <HolterEvents/DlgAFCharts.h>
#include <HolterEvents/HolterEventsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <QPointer>

#include <cstdint>
#include <map>
#include <vector>

class CDlgQrs;
class CVelmoraBTN;
class QTableWidget;

inline constexpr unsigned IDD_AF_MAIN = 2036;
inline constexpr unsigned IDD_AF_EVENT_LIST = 2037;
inline constexpr int IDC_AF_LIST = 2515;
inline constexpr int IDC_AF_DELETE = 2516;
inline constexpr int IDC_AF_S_TO_N = 2517;
inline constexpr int IDC_AF_PRINT = 2518;
inline constexpr int IDC_AF_REFRESH = 2519;

namespace holter_review {
// An episode of the list was clicked (posted to the page; LPARAM its begin sample).
inline constexpr uint32_t WM_HOLTER_AF_EVENT_SELECT = 1164;
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgAFEventList : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgAFEventList(QWidget* parent = nullptr);
    ~CDlgAFEventList() override;

    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog();
    // Rows from the AF episodes, in container order.
    void FillEventList();
    // The AF minutes, total and episode count of the report page.
    void PreparePrintData();

    void OnClickList();
    void OnDeleteEvent();
    void OnResetSBeatsInAF();
    void OnPrint();
    void OnRefresh();
    // 2025: the AF report page.
    intptr_t OnPrintPage(uintptr_t wParam, intptr_t lParam);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    QTableWidget* List() const;
    CVelmoraBTN* Button(int id) const;
    int SelectedRow() const { return m_nSelRow; }
    int SelectedKey() const { return m_nSelKey; }
    const std::map<int, int>& AFMinutes() const { return m_afMinutes; }
    int AFTotal() const { return m_nAFTotal; }
    int AFEpisodes() const { return m_nAFEpisodes; }

    // The AF minute map of episodes (begin, end samples) at `rate`: minute from the begin of
    // the analysed period -> thousandths of it covered by AF, summed over episodes and at most
    // 1000.
    static std::map<int, int> AFMinuteShares(const std::vector<std::pair<int, int>>& episodes, int rate);

    // ---- written by the page ----
    CHolterMapData<SPVCEvent>* m_pAFEvents = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SkinButtons();

    int m_nSelRow = -1;
    int m_nSelKey = 0;
    std::map<int, int> m_afMinutes;
    int m_nAFTotal = 0;
    int m_nAFEpisodes = 0;
};

class HOLTERVIEW_EXPORT CDlgAFMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgAFMain(QWidget* parent = nullptr);
    ~CDlgAFMain() override;

    bool Create(unsigned templateId, QWidget* parent);
    int OnInitDialog();
    // Creates and places the five children once.
    void CreateSubWnd();
    // Reloads everything at the unchanged position after a data change.
    void UpdateWnd();
    // Destroys the children (colour histogram, list, RR wave, RR histogram, browser), then the
    // page's window.
    bool DestroyWindow();

    // Moves the page to sample `position`.
    void MoveTo(int position);
    intptr_t OnAFEventSelect(uintptr_t wParam, intptr_t lParam);
    intptr_t OnRRColorSelect(uintptr_t wParam, intptr_t lParam);
    intptr_t OnQrsScreenMode(uintptr_t wParam, intptr_t lParam);
    // Before the panel hides the page: the browser's automatic play stops.
    void Rest();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgAFRRColorHis* ColorHistogram() const { return m_pColorHis; }
    CDlgAFEventList* EventList() const { return m_pEventList; }
    CDlgAFRRWave* RRWave() const { return m_pRRWave; }
    CDlgAFRRHistogram* RRHistogram() const { return m_pRRHistogram; }
    CDlgQrs* Browser() const { return m_pQrs; }
    int CurrentPosition() const { return m_nCurPos; }
    const std::vector<int>& RRPeriods() const { return m_vRRPeriods; }

protected:
    // Shown: the browser takes the configured speed and gain. (Hidden with the page, the browser
    // closes its jump-to-time dialog itself.)
    void showEvent(QShowEvent* event) override;

private:
    // The RR intervals of the five minutes from the current position.
    void LoadRRPeriods();
    void PlaceBrowser(bool normal);

    QPointer<CDlgAFRRColorHis> m_pColorHis;
    QPointer<CDlgAFEventList> m_pEventList;
    QPointer<CDlgAFRRWave> m_pRRWave;
    QPointer<CDlgAFRRHistogram> m_pRRHistogram;
    QPointer<CDlgQrs> m_pQrs;
    int m_nCurPos = 0;
    std::vector<int> m_vRRPeriods;
    int m_nSampleRate = 0;
};
