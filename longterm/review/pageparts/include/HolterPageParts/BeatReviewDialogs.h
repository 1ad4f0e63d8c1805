// The small dialogs of the beat review: completing an ST event before it is inserted
// (CDlgAddSTEvent), the event type a marked strip is saved under (CDlgSelectedSegmentName),
// the leads the browser shows (CDlgSelectLead) and the modeless jump-to-time dialog of the
// browser panel (CDlgTimeQrs). Skinned modal dialogs from their templates by id.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterBase/Kinds.h>
#include <HolterResults.h>

#include <QDate>
#include <QTime>

#include <cstdint>
#include <vector>

class CVelmoraBTN;
class CVelmoraEditTip;
class QComboBox;
class QDateTimeEdit;

inline constexpr unsigned IDD_ADD_ST_EVENT = 12511;
inline constexpr int IDC_ST_BEGIN_TIME = 13005;
inline constexpr int IDC_ST_END_TIME = 13006;
inline constexpr int IDC_ST_LEVEL = 13007;
inline constexpr int IDC_ST_LEAD = 13008;

inline constexpr unsigned IDD_SEGMENT_NAME = 7031;
inline constexpr int IDC_SEGMENT_TYPE = 6035;
inline constexpr int IDC_SEGMENT_LABEL = 1764;

inline constexpr unsigned IDD_SELECT_LEAD = 7004;
inline constexpr int IDC_LEAD_FIRST = 6009;  // ..6020, lead id - 6009
inline constexpr int IDC_LEAD_ALL = 6021;
inline constexpr int IDC_LEAD_LOCK = 6022;
inline constexpr int IDC_LEAD_GROUP = 6038;

inline constexpr unsigned IDD_TIME_QRS = 52788;
inline constexpr int IDC_TIME_DATE = 52789;
inline constexpr int IDC_TIME_TIME = 52790;
inline constexpr int IDC_TIME_BEGIN = 52785;
inline constexpr int IDC_TIME_END = 52787;

// Message texts.
inline constexpr unsigned IDS_ST_LEVEL_ZERO = 3515;
inline constexpr unsigned IDS_NO_LEAD_CHECKED = 7006;
inline constexpr unsigned IDS_TIME_OUT_OF_RANGE = 7052;

class HOLTERVIEW_EXPORT CDlgAddSTEvent : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgAddSTEvent(QWidget* parent = nullptr);
    ~CDlgAddSTEvent() override;

    void SetSTEvent(const SSTEvent& event) { m_event = event; }
    void GetSTEvent(SSTEvent& event) const { event = m_event; }

    void OnInitDialog() override;
    void InitCtrl();
    // Reads the level; a level that gives 0 tenths is refused with message 3515 and the dialog
    // stays open. Otherwise tenths = ceil(level x 10), type 30 above 0 and 31 below, lead the
    // chosen row; the dialog ends with IDOK.
    void OnBnClickedOk();
    void OnBnClickedCancel();
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    float m_level = 0.0f;
    SSTEvent m_event;
};

class HOLTERVIEW_EXPORT CDlgSelectedSegmentName : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgSelectedSegmentName(QWidget* parent = nullptr);
    ~CDlgSelectedSegmentName() override;

    void OnInitDialog() override;
    // The 46 built-in types, then each user event type (ascending key); each row carries its
    // type, so user types of equal names stay apart.
    void FillEventTypes();
    // The type of a row; 0 outside the list.
    EEventType GetSelectedEventType(int row) const;
    void OnBnClickedOk();
    bool OnEvent(const platform::ui::KitEvent& event) override;

    EEventType m_nSegmentType = static_cast<EEventType>(0);

private:
    QComboBox* m_types = nullptr;
};

class HOLTERVIEW_EXPORT CDlgSelectLead : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgSelectLead(QWidget* parent = nullptr);
    ~CDlgSelectLead() override;

    void OnInitDialog() override;
    void CheckShownLeads();
    // A click on the all box or a lead box.
    void OnCheckClicked(int id);
    // Stores the checked leads and the lock; with none checked, message 7006 and nothing stored.
    void OnBnClickedOk();
    bool OnEvent(const platform::ui::KitEvent& event) override;

    std::vector<int> m_vecShowLead;
    bool m_bLockLead = false;
};

class HOLTERVIEW_EXPORT CDlgTimeQrs : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgTimeQrs(QWidget* parent = nullptr);
    ~CDlgTimeQrs() override;

    // The date of a time value (days since 1899-12-30 high, milliseconds of the day low).
    void SetDate(const int64_t& time);
    // The clock time at the recording's start + ms.
    void SetTime(const int64_t& ms);
    QDate GetDate() const { return m_dtDate; }
    QTime GetTime() const { return m_dtTime; }

    // Loads the template, runs the start-up and shows the dialog (modeless) over `panel`.
    bool Create(QWidget* panel);
    void OnInitDialog() override;
    // The controls changed (a date or time control id): checks the range and tells the panel.
    void OnDateTimeChange(int id);
    // True when the controls' date and time lie outside the recording (message 7052; the
    // previous values come back).
    bool CheckRange();
    bool OnEvent(const platform::ui::KitEvent& event) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    QWidget* m_hNotifyWnd = nullptr;

protected:
    void OnBnClickedModalExitBtn() override;

private:
    void ShowValues();
    void NotifyClosed();

    int64_t m_tmBegin = 0;
    int64_t m_tmEnd = 0;
    QDate m_dtDate;
    QTime m_dtTime;
    QDateTimeEdit* m_date = nullptr;
    QDateTimeEdit* m_time = nullptr;
};
