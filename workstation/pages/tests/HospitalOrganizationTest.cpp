/*
 * Checks the organisation tree from two sides: how its nodes are built and how its selection is
 * passed on. The nodes come either from the built-in data or from JSON text given to the static
 * FillTree, and the tests then count and inspect the resulting widget items. The last test feeds
 * hand-made kit events to ProcessEvent and counts what reaches the listeners.
 */
#include <WorkstationPages/HospitalOrganization.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <string>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;

int CountItems(QTreeWidget& tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) ++count;
    return count;
}

TEST(HospitalOrganization, TheBuiltInTreeHasElevenItemsWithTheirIds)
{
    QTreeWidget tree;
    CHospitalOrganization organization;
    organization.InitTree(&tree);
    // Eleven is the root, its 4 children, 3 under the last of them and 3 under that one's last
    // child, so no other node may have children.
    EXPECT_EQ(CountItems(tree), 11);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("总医院"));
    ASSERT_EQ(root->childCount(), 4);
    QTreeWidgetItem* branch = root->child(3);
    EXPECT_EQ(branch->data(0, Qt::UserRole).toInt(), 13);
    ASSERT_EQ(branch->childCount(), 3);
    EXPECT_EQ(branch->child(0)->childCount(), 0);  // no "sub" member
    QTreeWidgetItem* clinic = branch->child(2);
    ASSERT_EQ(clinic->childCount(), 3);
    EXPECT_EQ(clinic->child(0)->text(0), QStringLiteral("骨科"));
    // The three leaves share one id, so an id alone does not identify a node.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clinic->child(i)->data(0, Qt::UserRole).toInt(), 1331);
}

TEST(HospitalOrganization, OddTextsFillWhatTheyCan)
{
    struct Case {
        std::string json;
        int items;
    } cases[] = {
        {"{not json", 0},
        {"[1,2]", 0},                                                   // no node object
        {R"({"id":"x","name":5,"sub":{"id":2}})", 1},                   // sub not an array
        {R"({"id":1,"name":"a","sub":[3,{"id":2,"name":"b"}]})", 2},   // a child that is no node
        {std::string(200, '[') + std::string(200, ']'), 0},
    };
    for (const Case& c : cases) {
        // A fresh tree for each text keeps one case's items out of the next count.
        QTreeWidget tree;
        CHospitalOrganization::FillTree(&tree, c.json);
        EXPECT_EQ(CountItems(tree), c.items) << c.json;
    }
    // A very deep text stops at a bounded depth instead of exhausting the stack.
    std::string deep;
    // Each round opens one node and its child array, and the later loop closes both, so the
    // nesting comes from well-formed text.
    for (int i = 0; i < 500; ++i) deep += R"({"id":1,"name":"n","sub":[)";
    deep += "{}";
    for (int i = 0; i < 500; ++i) deep += "]}";
    QTreeWidget tree;
    CHospitalOrganization::FillTree(&tree, deep);
    // Each level holds a single node, so the item count is also the depth reached.
    EXPECT_LE(CountItems(tree), 100);
}

struct Listener : ITreeEventListener {
    int calls = 0;
    void OnTreeSelectionChanged(const ui::KitEvent&) override { ++calls; }
};

TEST(HospitalOrganization, OnlyTheOrganisationTreesSelectionReachesTheListeners)
{
    CHospitalOrganization organization;
    Listener first, second;
    organization.AddListener(&first);
    organization.AddListener(&second);
    ui::KitEvent event;
    event.id = ui::EventId::TreeSelChanged;
    event.senderName = QStringLiteral("other_tree");
    // Event id and sender name must both match: here the sender is wrong, below the event id is.
    EXPECT_FALSE(organization.ProcessEvent(event));
    event.senderName = QStringLiteral("hospital_organization");
    event.id = ui::EventId::Command;
    EXPECT_FALSE(organization.ProcessEvent(event));
    EXPECT_EQ(first.calls + second.calls, 0);
    event.id = ui::EventId::TreeSelChanged;
    EXPECT_TRUE(organization.ProcessEvent(event));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

}  // namespace
}  // namespace workstation::pages
