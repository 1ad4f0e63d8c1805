// CDlgHRVRstList: the segment list of the short-term HRV page (template 43535): one row per
// 5-minute segment of the recording, labelled with its clock times from the recording's begin,
// and 23 columns of the segment's time-domain values and of its autoregressive and Welch band
// values. A segment the engine did not accept shows "-" in every value column; so does every
// segment when none was accepted. The list is rebuilt completely at every fill.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrvView.h>

class QTableWidget;

inline constexpr unsigned IDD_HRV_SEGMENT_LIST = 43535;
inline constexpr int IDC_HRV_SEGMENT_LIST = 44512;
inline constexpr int kHrvSegmentListColumns = 24;

class HOLTERVIEW_EXPORT CDlgHRVRstList : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVRstList();
    ~CDlgHRVRstList() override;

    void OnInitDialog();
    // Rebuilds the table from the engine's results; nothing happens when there are none.
    void FillList();

    QTableWidget* List() const { return m_list; }

protected:
    void OnCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_list = nullptr;
};
