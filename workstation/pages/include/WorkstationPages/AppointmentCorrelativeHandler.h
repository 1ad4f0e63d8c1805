// The appointment-correlation page "预约关联": an appointment list above (20 to a page,
// numbered across pages from 1) and a data list below (20 to a page, numbered from 0 on every
// page, examinations of the last 30 days), each with its own paging bar, columns and query, and
// between them the step texts of the rows picked. "预览" with a data row picked asks the main
// window (message 0x484) for the diagnosis page. The page object is the appointment list; the
// data list is a second list of the frame that the page binds and drives.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <cstdint>
#include <memory>

namespace workstation::pages {

// Message to the main window: select the navigation entry whose text wParam points to.
inline constexpr uint32_t kSelectNavigationMessage = 0x484;

class CAppointmentCorrelativeHandler : public CCaseListPage {
public:
    CAppointmentCorrelativeHandler();
    ~CAppointmentCorrelativeHandler() override;

    // Stores both lists' widths, each under its own key.
    void SaveColumnWidths() override;
    // Both lists take "today" from the clock.
    void SetClock(Clock clock) override;

    void QueryAppointments();
    void QueryData();

    // The data list ("appointment_correlative_listctrl2").
    CCaseListPage& Data();

protected:
    QString PageWindowName() const override { return QStringLiteral("page_appointment_correlative"); }
    QString ListName() const override { return QStringLiteral("appointment_correlative_listctrl1"); }
    QString PageBarName() const override { return QStringLiteral("page_bar_1"); }
    // Binds the data list, and answers the appointment header's event 18003.
    void OnInitPage() override;
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    void ShowAppointmentStep(int row);
    void ShowDataStep(int row);
    void Preview();

    class DataList;
    std::unique_ptr<DataList> data_;
};

}  // namespace workstation::pages
