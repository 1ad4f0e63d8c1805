// The review pages' shared editing pieces.
#include <HolterPageParts/ReviewEditing.h>

#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataGetSingleton.h>

#include <QMenu>

namespace holter_review {

namespace {

QString ReviewEditingEventName(int type)
{
    return QString::fromStdString(CConvertString::ConvertEventType(static_cast<EEventType>(type)));
}

// The categories of the event menus: caption text and commands, in the menu's order.
struct EventGroup {
    unsigned text;
    unsigned first;
    unsigned last;
};
// Both ends of a range are included, so a category with one command repeats its id. The order here
// is the order shown, not that of the ids.
constexpr EventGroup kEventGroups[] = {
    {49615, 36206, 36212}, {49616, 36201, 36205}, {12527, 36213, 36214}, {48630, 36215, 36215},
    {55006, 36217, 36218}, {43007, 36219, 36220}, {49643, 36221, 36227}, {12520, 36228, 36229},
    {55007, 36230, 36233}, {55008, 36239, 36241}, {55009, 36242, 36246}, {55010, 36234, 36238},
};

}  // namespace

QAction* AddMenuCommand(QMenu& menu, const QString& caption, unsigned id)
{
    QAction* action = menu.addAction(caption);
    // The id travels as the action's data, so whoever runs the menu can read the command from the
    // chosen action.
    action->setData(id);
    return action;
}

void AddEventTypeMenus(QMenu& menu)
{
    using holter_ui::Text;
    for (const EventGroup& group : kEventGroups) {
        QMenu* sub = menu.addMenu(Text(group.text));
        for (unsigned id = group.first; id <= group.last; ++id) {
            // One command stands for both ST types, so its caption joins the two names instead of
            // looking up a single type.
            if (id == ID_INSERT_ST) {
                AddMenuCommand(*sub, ReviewEditingEventName(EVENT_ST_ELEVATION) + u'/' + ReviewEditingEventName(EVENT_ST_DEPRESSION), id);
                continue;
            }
            AddMenuCommand(*sub, ReviewEditingEventName(InsertEventTypeFromCommand(id)), id);
        }
    }
    CEnvSingleton::NameMap customEvents;
    CEnvSingleton::Instance()->GetCustomEvent(customEvents);
    if (customEvents.empty())
        return;
    menu.addSeparator();
    QMenu* user = menu.addMenu(Text(342) + Text(341));
    // The key becomes the offset into the user command range. Keys beyond that range are left out,
    // since InsertEventTypeFromCommand would not map their ids back to a user event.
    for (const auto& [key, name] : customEvents)
        if (key >= 0 && key <= static_cast<int>(ID_INSERT_USER_EVENT_LAST - ID_INSERT_USER_EVENT_FIRST))
            AddMenuCommand(*user, QString::fromStdString(name), ID_INSERT_USER_EVENT_FIRST + static_cast<unsigned>(key));
}

void InsertPlainEvent(int type, int a, int b)
{
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    // The two heart rate extremes go to the engine as SHREvent and other types as SPVCEvent. Both
    // records live on the stack, so their addresses are good only during the InsertEvent call.
    if (type == EVENT_FASTEST_HR || type == EVENT_SLOWEST_HR) {
        SHREvent event;
        event.Type = type;
        event.Begin = a;
        event.End = b;
        engine->InsertEvent(&event, true);
        return;
    }
    SPVCEvent event;
    event.Type = type;
    event.Begin = a;
    event.End = b;
    engine->InsertEvent(&event, true);
}

}  // namespace holter_review
