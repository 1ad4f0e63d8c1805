// The events of a page's case list "patient_record_list" (selection change, double click, right
// button) go to the page's list listeners through the page's list dispatcher.
#pragma once

#include <platform/ui/Events.h>

#include <vector>

namespace workstation::pages {

class IListEventListener {
public:
    virtual ~IListEventListener() = default;
    virtual void OnItemDoubleClick(const platform::ui::KitEvent& event) = 0;   // 13003
    virtual void OnItemRightClick(const platform::ui::KitEvent& event) = 0;    // 13004, screen point
    virtual void OnSelectionChanged(const platform::ui::KitEvent& event) = 0;  // 13001, row index
};

class CPatientRecordListHandler {
public:
    // Not owned; offered the events in registration order.
    void AddListener(IListEventListener* listener);
    // A list event whose sender is "patient_record_list" goes to every listener; true then.
    // Any other event is not consumed.
    bool ProcessEvent(const platform::ui::KitEvent& event);

private:
    std::vector<IListEventListener*> listeners_;
};

}  // namespace workstation::pages
