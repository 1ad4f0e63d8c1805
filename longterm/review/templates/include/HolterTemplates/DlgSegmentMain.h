// The segment page (module 5 of the module window): the ECG segments the physician saved during
// the review. On the left a list names every event type with saved segments and its count, then
// a line for all of them; beside it a histogram shows when in the day the segments of the chosen
// type begin (CDlgSegmentHis); below, the segment wave panel with its button bar shows the
// segments themselves. The module window refreshes the page when the engine marks the segment
// window dirty (flag 4), and relays the panel's page position into its title.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/DlgTimeEventHis.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <map>
#include <vector>

class CDlgSegmentWidget;
class QListWidget;

inline constexpr unsigned IDD_SEGMENT_MAIN = 31003;
inline constexpr int IDC_SEGMENT_TYPE_LIST = 31007;
// Item data of the all-types line.
inline constexpr int kAllSegmentTypesItem = 300;

class HOLTERVIEW_EXPORT CDlgSegmentHis : public CDlgTimeEventHis {
    Q_OBJECT

public:
    CDlgSegmentHis();

    // Stores the type (0 = all); with `update` rebuilds and spans the band over all segments.
    void SetSegmentType(int type, bool update);
    // The segments of the type bucketed by minute from the recording's begin, rounded up.
    void InitData() override;

    int SegmentType() const { return m_nSegmentType; }
    // The minute (from the begin time, rounded up) of a sample position.
    static int MinuteOfBegin(int64_t position, int sampleRate);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nSegmentType = 0;
};

class HOLTERVIEW_EXPORT CDlgSegmentMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSegmentMain(QWidget* parent = nullptr);
    ~CDlgSegmentMain() override;

    // Makes the page a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Fills the type list and selects the all-types line.
    void OnInitDialog();
    // Places the list, creates the histogram and the widget.
    void CreateSubWnd();
    // Rebuilds the type list keeping the choice; refreshes panel and histogram.
    void UpdateWnd();
    void DestroyWindow();
    // The list chose line `row`.
    void OnSelChange(int row);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    QListWidget* TypeList() const { return m_pList; }
    CDlgSegmentWidget* Widget() const { return m_pWidget; }
    CDlgSegmentHis* Histogram() const { return m_pHis; }
    int CurrentType() const { return m_nCurrentType; }
    const std::vector<int>& LineTypes() const { return m_vecLineTypes; }

private:
    // Fills the list from the engine; returns the index of the line of `keepType` (-1 none).
    int FillList(int keepType);
    void ShowType(int type);

    QListWidget* m_pList = nullptr;
    int m_nCurrentType = 0;
    std::vector<int> m_vecLineTypes;
    CDlgSegmentWidget* m_pWidget = nullptr;
    CDlgSegmentHis* m_pHis = nullptr;
};
