// The hospital organisation tree left of some case lists: hospitals and their departments,
// filled from the organisation text built into the program (one JSON object per node: "id",
// "name", "sub" with the children). Selection changes of the tree "hospital_organization" go to
// the page's tree listeners.
#pragma once

#include <platform/ui/Events.h>

#include <string_view>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace workstation::pages {

class ITreeEventListener {
public:
    virtual ~ITreeEventListener() = default;
    virtual void OnTreeSelectionChanged(const platform::ui::KitEvent& event) = 0;
};

// The built-in organisation text.
std::string_view BuiltInOrganization();

class CHospitalOrganization {
public:
    virtual ~CHospitalOrganization() = default;

    // Fills `tree` (emptied by the page before) from the built-in text.
    void InitTree(QTreeWidget* tree) const;
    // Inserts the nodes of an organisation text under the tree's root; a text that does not
    // parse inserts nothing. Returns whether it parsed.
    static bool FillTree(QTreeWidget* tree, std::string_view json);

    void AddListener(ITreeEventListener* listener);
    // A selection change of the tree "hospital_organization" goes to every listener; true then.
    virtual bool ProcessEvent(const platform::ui::KitEvent& event);

private:
    std::vector<ITreeEventListener*> listeners_;
};

}  // namespace workstation::pages
