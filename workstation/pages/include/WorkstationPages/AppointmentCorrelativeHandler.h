// The appointment-correlation page "预约关联": an appointment list above (20 to a page,
// numbered across pages from 1) and a data list below (20 to a page, numbered from 0 on every
// page, examinations of the last 30 days), each with its own paging bar, columns and query, and
// between them the step texts of the rows picked. "预览" with a data row picked asks the main
// window (message 0x484) for the diagnosis page.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <platform/ui/Events.h>

#include <cstdint>
#include <memory>

namespace workstation::pages {

// Message to the main window: select the navigation entry whose text wParam points to.
inline constexpr uint32_t kSelectNavigationMessage = 0x484;

class CAppointmentCorrelativeHandler {
public:
    CAppointmentCorrelativeHandler();
    ~CAppointmentCorrelativeHandler();

    // Binds "page_appointment_correlative" inside the tab page; no query runs.
    void InitPage(QWidget* tabPage);
    bool ProcessEvent(const platform::ui::KitEvent& event);
    void SaveColumnWidths();

    void QueryAppointments();
    void QueryData();

    // The two lists (frame objects on "appointment_correlative_listctrl1" and "…2").
    CCaseListPage& Appointments();
    CCaseListPage& Data();
    QWidget* PageWindow() const { return page_; }
    // Where both lists take "today".
    void SetClock(CCaseListPage::Clock clock);

private:
    void ShowAppointmentStep(int row);
    void ShowDataStep(int row);
    void Preview();

    class CorrelativeList;
    QWidget* page_ = nullptr;
    std::unique_ptr<CorrelativeList> appointments_;
    std::unique_ptr<CorrelativeList> data_;
};

}  // namespace workstation::pages
