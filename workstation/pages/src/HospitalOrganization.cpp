/*
 * Fills a tree widget from a nested JSON description of an organisation and passes selection
 * changes in it to listeners. InitTree uses the built-in text, while FillTree takes one from the
 * caller; the text is parsed completely before AddTreeNode adds items depth first, so text that
 * fails to parse adds nothing.
 */
#include <WorkstationPages/HospitalOrganization.h>

#include <json/json.h>

#include <QTreeWidget>

#include <memory>

namespace workstation::pages {

namespace {

constexpr std::string_view kOrganization = R"({"id":1,"name":"总医院","sub":[
{"id":10,"name":"总医院科室1","sub":""},
{"id":11,"name":"总医院科室2","sub":""},
{"id":12,"name":"总医院科室3","sub":""},
{"id":13,"name":"分医院","sub":[
 {"id":1310,"name":"分医院科室1"},
 {"id":1320,"name":"分医院科室2"},
 {"id":1330,"name":"社康医院A","sub":[
  {"id":1331,"name":"骨科","sub":""},
  {"id":1331,"name":"儿科","sub":""},
  {"id":1331,"name":"神经外科","sub":""}]}]}]})";

// Deeper than any organisation: a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Children are read only if "sub" is an array; an empty string or a missing key makes a leaf. The
// item is created under its parent before the recursion, so its children can attach to it and the
// tree owns them all. A node at depth 64 is still added, its children at 65 are not.
void AddTreeNode(const Json::Value& node, QTreeWidget* tree, QTreeWidgetItem* parent, int depth)
{
    if (!node.isObject() || depth > kMaxDepth)
        return;
    const Json::Value& idValue = node["id"];
    const int id = idValue.isInt() ? idValue.asInt() : 0;
    QString text;
    const Json::Value& name = node["name"];
    if (name.isString())
        text = QString::fromStdString(name.asString()).left(127);
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, id);
    const Json::Value& sub = node["sub"];
    if (sub.isArray())
        for (const Json::Value& child : sub)
            AddTreeNode(child, tree, item, depth + 1);
}

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view BuiltInOrganization()
{
    return kOrganization;
}

void CHospitalOrganization::InitTree(QTreeWidget* tree) const
{
    FillTree(tree, kOrganization);
}

// Nothing is cleared here: a second call appends another root to the tree.
bool CHospitalOrganization::FillTree(QTreeWidget* tree, std::string_view json)
{
    if (!tree)
        return false;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // The reader refuses nesting deeper than its stack limit by throwing.
        if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors))
            return false;
    } catch (const Json::Exception&) {
        return false;
    }
    AddTreeNode(root, tree, nullptr, 0);
    return true;
}

// Null is ignored, and a listener added twice is called twice.
void CHospitalOrganization::AddListener(ITreeEventListener* listener)
{
    if (listener)
        listeners_.push_back(listener);
}

// Returns true once the event is this tree's own, even with no listener registered.
bool CHospitalOrganization::ProcessEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::TreeSelChanged || event.senderName != QLatin1String("hospital_organization"))
        return false;
    for (ITreeEventListener* listener : listeners_)
        listener->OnTreeSelectionChanged(event);
    return true;
}

}  // namespace workstation::pages
