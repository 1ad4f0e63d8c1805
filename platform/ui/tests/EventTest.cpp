// Kit events: which ids and sender names reach the host's handler, and in which order the
// subscribers, the host and its extra handlers are offered them.
#include "TestSupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kittest {
namespace {

// Loads a dialog from a test layout, operates its controls by simulated input, by code or by
// direct event calls, and checks the events the dialog has recorded. An event is offered first to
// subscribers on the control, then to the host dialog, then to the host's extra handlers, and
// stops at the first that consumes it. The recorded list grows until a test clears it, so tests
// clear it before a step whose events they count. Two tests go beyond the fixture's dialog: one
// runs a second, modal box and one uses a button without a host.
class EventTest : public testing::Test {
 protected:
  void SetUp() override {
    // The class and the id resolver are registered before the layout is loaded, so they are in
    // place when its controls are created. Only btn_login gets a real id; every other name
    // resolves to 0.
    RegisterControlClass("wave", [](QWidget* p) { return new TestWave(p); });
    SetNamedIdResolver([](const QString& name) { return name == "btn_login" ? 65600 : 0; });
    dialog = std::make_unique<RecordingDialog>("LAYOUT:test_page");
    ASSERT_TRUE(dialog->LoadHostLayout());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Drops whatever loading and showing the dialog reported, so each test starts from an empty
    // list.
    dialog->events.clear();
  }
  void TearDown() override {
    // The dialog goes first, while the resolver is still set; then the resolver is replaced by an
    // empty one so that it does not carry over to other tests.
    dialog.reset();
    SetNamedIdResolver({});
  }
  template <class T>
  T* Find(const char* name) {
    T* w = dialog->FindChildByName<T>(QString::fromUtf8(name));
    // ASSERT macros need a void function, so a missing control is reported here by name and the
    // null pointer is still returned.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const auto& e : dialog->events) ids.push_back(e.id);
    return ids;
  }
  std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(EventTest, ButtonClickIsACommandWithSenderNameAndId) {
  auto* button = Find<QPushButton>("btn_login");
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(dialog->events.size(), 1u);
  const KitEvent& e = dialog->events[0];
  EXPECT_EQ(e.id, EventId::Command);
  EXPECT_EQ(e.senderName, "btn_login");
  EXPECT_EQ(e.senderId, 65600);
  EXPECT_EQ(e.sender, button);
  // A disabled button reports nothing.
  button->setEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  // Still the one event from the first click.
  EXPECT_EQ(dialog->events.size(), 1u);
}

TEST_F(EventTest, ComboSelectionAndTextChanges) {
  auto* combo = Find<QComboBox>("combo_username");
  // The old index expected further down is 0, so the starting selection is checked first.
  ASSERT_EQ(combo->currentIndex(), 0);
  combo->setCurrentIndex(2);
  std::vector<KitEvent> selections;
  std::vector<KitEvent> edits;
  // Everything that is not a selection change lands in `edits`, so an unexpected kind of event
  // shows up in the id check on the last one.
  for (const auto& e : dialog->events) {
    (e.id == EventId::ComboSelChange ? selections : edits).push_back(e);
  }
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections[0].senderName, "combo_username");
  EXPECT_EQ(selections[0].index, 2);
  EXPECT_EQ(selections[0].oldIndex, 0);
  // The editable combo's text follows the selection and is announced as an edit change.
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits.back().id, EventId::EditNotify);
  EXPECT_EQ(edits.back().text, "carol");
  EXPECT_EQ(edits.back().code, EN_CHANGE_CODE);

  dialog->events.clear();
  // A second change shows that the old index follows the latest selection: it must be 2 now, not
  // the initial 0.
  combo->setCurrentIndex(1);
  auto selection = std::find_if(dialog->events.begin(), dialog->events.end(),
                                [](const KitEvent& e) { return e.id == EventId::ComboSelChange; });
  ASSERT_NE(selection, dialog->events.end());
  EXPECT_EQ(selection->index, 1);
  EXPECT_EQ(selection->oldIndex, 2);

  dialog->events.clear();
  // Clearing and each typed letter can report a change of their own, so only the last event is
  // checked, when the text is complete.
  combo->lineEdit()->clear();
  QTest::keyClicks(combo->lineEdit(), "dan");
  ASSERT_FALSE(dialog->events.empty());
  EXPECT_EQ(dialog->events.back().id, EventId::EditNotify);
  EXPECT_EQ(dialog->events.back().senderName, "combo_username");
  EXPECT_EQ(dialog->events.back().text, "dan");
}

TEST_F(EventTest, CheckBoxReportsStateChangeThenCommand) {
  auto* check = Find<QCheckBox>("check_remember_pwd");
  // The click goes near the left edge because the middle of a wide check box may lie beyond its
  // box and label, where a click does nothing.
  QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));  // on the box
  ASSERT_EQ(Ids(), (std::vector<int>{EventId::StateChanged, EventId::Command}));
  // Only the Check bit is compared, as a mouse click may bring other state bits with it.
  EXPECT_EQ(dialog->events[0].oldState & WndState::Check, 0u);
  EXPECT_EQ(dialog->events[0].newState & WndState::Check, WndState::Check);
  EXPECT_EQ(dialog->events[1].senderName, "check_remember_pwd");
  dialog->events.clear();
  // Unlike a click, this must not produce a command, so a program that sets a box itself does not
  // trigger its own handler.
  check->setChecked(false);  // by code: state change only
  ASSERT_EQ(Ids(), (std::vector<int>{EventId::StateChanged}));
  EXPECT_EQ(dialog->events[0].oldState, WndState::Check);
  EXPECT_EQ(dialog->events[0].newState, WndState::Normal);
}

TEST_F(EventTest, ListTableTreeHeaderEditAndCalendarEvents) {
  // One row per kind of event: the action, then the id, sender name and index it must produce. An
  // index of -1 stands for events that carry none, and the header events are expected with an
  // empty sender name.
  struct Case {
    const char* what;
    std::function<void()> action;
    int id;
    const char* sender;
    int index;
  };
  auto* list = Find<QListWidget>("lstbox1");
  auto* table = Find<QTableWidget>("patient_record_list");
  auto* tree = Find<QTreeWidget>("hospital_organization");
  auto* edit = Find<QLineEdit>("edit_password");
  auto* text = Find<QTextEdit>("edit_diagnosis");
  auto* calendar = Find<QCalendarWidget>("calendar");
  auto* link = Find<QLabel>("txt_register");
  // The cases run in order on the same dialog, and each selection action must change something to
  // be reported: the table goes to row 2 first and the double click then hits row 1.
  const std::vector<Case> cases = {
      {"list box row", [&] { list->setCurrentRow(1); }, EventId::ListBoxSelChanged, "lstbox1", 1},
      {"table row", [&] { table->setCurrentCell(2, 0); }, EventId::ListSelChanged, "patient_record_list", 2},
      {"table double click",
       [&] {
         const QRect r = table->visualItemRect(table->item(1, 0));
         // A real double click begins with a single one, so both are sent. The selection change
         // this causes does no harm, as the check looks only for the wanted id.
         QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
         QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
       },
       EventId::ListDblClick, "patient_record_list", 1},
      {"table right button",
       [&] {
         const QRect r = table->visualItemRect(table->item(0, 0));
         // The context menu event is built by hand and sent straight to the viewport, with the
         // position in both viewport and screen coordinates.
         QContextMenuEvent ev(QContextMenuEvent::Mouse, r.center(), table->viewport()->mapToGlobal(r.center()));
         QCoreApplication::sendEvent(table->viewport(), &ev);
       },
       EventId::ListRClick, "patient_record_list", 0},
      {"header click",
       [&] {
         QHeaderView* h = table->horizontalHeader();
         // Aims 5 pixels into section 1, which is the index expected for this case.
         QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
       },
       EventId::HeaderClick, "", 1},
      {"header right button",
       [&] {
         QHeaderView* h = table->horizontalHeader();
         const QPoint p(h->sectionViewportPosition(0) + 5, 5);
         QContextMenuEvent ev(QContextMenuEvent::Mouse, p, h->viewport()->mapToGlobal(p));
         QCoreApplication::sendEvent(h->viewport(), &ev);
       },
       EventId::HeaderRClick, "", 0},
      {"tree selection", [&] { tree->setCurrentItem(tree->topLevelItem(0)->child(0)); }, EventId::TreeSelChanged,
       "hospital_organization", -1},
      {"edit typing", [&] { QTest::keyClicks(edit, "x"); }, EventId::EditNotify, "edit_password", -1},
      {"rich edit", [&] { text->setPlainText(QString::fromUtf8("窦性心律")); }, EventId::EditNotify, "edit_diagnosis",
       -1},
      {"calendar day", [&] { calendar->setSelectedDate(calendar->selectedDate().addDays(1)); },
       EventId::CalendarSelDay, "calendar", -1},
      {"text link", [&] { Q_EMIT link->linkActivated("#"); }, EventId::Command, "txt_register", -1},
  };
  for (const Case& c : cases) {
    dialog->events.clear();
    c.action();
    // Takes the first event with the wanted id and ignores others the action may cause. The
    // assertion after it must stop the test before an end iterator is used.
    auto it = std::find_if(dialog->events.begin(), dialog->events.end(),
                           [&](const KitEvent& e) { return e.id == c.id; });
    ASSERT_NE(it, dialog->events.end()) << c.what;
    EXPECT_EQ(it->senderName, QString::fromUtf8(c.sender)) << c.what;
    EXPECT_EQ(it->index, c.index) << c.what;
  }
}

TEST_F(EventTest, RightButtonAndTreeEventsCarryTheirPayload) {
  auto* table = Find<QTableWidget>("patient_record_list");
  const QRect r = table->visualItemRect(table->item(1, 0));
  // Worked out before the event is sent, so the reported screen point can be compared with the
  // exact value put in.
  const QPoint global = table->viewport()->mapToGlobal(r.center());
  QContextMenuEvent ev(QContextMenuEvent::Mouse, r.center(), global);
  QCoreApplication::sendEvent(table->viewport(), &ev);
  ASSERT_FALSE(dialog->events.empty());
  EXPECT_EQ(dialog->events.back().id, EventId::ListRClick);
  EXPECT_EQ(dialog->events.back().index, 1);
  EXPECT_EQ(dialog->events.back().screenPoint, global);

  auto* tree = Find<QTreeWidget>("hospital_organization");
  dialog->events.clear();
  QTreeWidgetItem* first = tree->topLevelItem(0);
  // Selecting the parent first gives the second change a known old item. Exactly two events are
  // expected, so a single change must not be reported twice.
  tree->setCurrentItem(first);
  tree->setCurrentItem(first->child(0));
  ASSERT_EQ(dialog->events.size(), 2u);
  EXPECT_EQ(dialog->events[1].treeItem, first->child(0));
  EXPECT_EQ(dialog->events[1].oldTreeItem, first);

  auto* calendar = Find<QCalendarWidget>("calendar");
  // Must be read before the change, since afterwards the calendar only knows the new date.
  const QDate before = calendar->selectedDate();
  dialog->events.clear();
  calendar->setSelectedDate(before.addDays(2));
  ASSERT_FALSE(dialog->events.empty());
  EXPECT_EQ(dialog->events[0].date, before.addDays(2));
  EXPECT_EQ(dialog->events[0].oldDate, before);
}

// Extra handler that records and consumes as told.
class Recorder : public EventHandler {
 public:
  // Records the id before answering, so a handler that consumes still shows that it was asked.
  // Returning true ends the delivery.
  bool OnEvent(const KitEvent& e) override {
    ids.push_back(e.id);
    return consume;
  }
  std::vector<int> ids;
  bool consume = false;
};

TEST_F(EventTest, SubscribersThenHostThenExtraHandlers) {
  auto* button = Find<QPushButton>("btn_login");
  Recorder first;
  Recorder second;
  dialog->AddEventHandler(&first);
  dialog->AddEventHandler(&second);
  dialog->AddEventHandler(&first);  // once only

  // The host consumes: the extra handlers see nothing.
  dialog->consume = true;
  // FireEvent returns whether anyone consumed the event, here the host.
  EXPECT_TRUE(FireEvent(button, EventId::Command));
  EXPECT_TRUE(first.ids.empty());

  // The host passes: the extra handlers in order, until one consumes.
  dialog->consume = false;
  second.consume = true;
  // `first` lets the event pass and `second` takes it, so both have one entry. A double
  // registration of `first` would show as two.
  EXPECT_TRUE(FireEvent(button, EventId::Command));
  EXPECT_EQ(first.ids.size(), 1u);
  EXPECT_EQ(second.ids.size(), 1u);

  // Nobody consumes.
  second.consume = false;
  // An id with no special meaning travels the same way; with nobody consuming it the result is
  // false.
  EXPECT_FALSE(FireEvent(button, 4242));

  // A subscriber on the control comes first; consuming stops everything else.
  dialog->events.clear();
  int seen = 0;
  // Consumes only if the sender name is right, so the checks below also show that FireEvent filled
  // the name in.
  const int token = Subscribe(button, EventId::Command, [&](const KitEvent& e) {
    ++seen;
    return e.senderName == "btn_login";
  });
  EXPECT_TRUE(FireEvent(button, EventId::Command));
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(dialog->events.empty());
  // Other ids pass the subscriber by.
  FireEvent(button, 4242);
  EXPECT_EQ(seen, 1);
  // The other id went past the subscriber and on to the host.
  EXPECT_EQ(dialog->events.size(), 1u);
  Unsubscribe(button, token);
  FireEvent(button, EventId::Command);
  EXPECT_EQ(seen, 1);

  // The dialog was given pointers to these two local objects and lives on until TearDown, so they
  // must be taken off before the test body ends.
  dialog->RemoveEventHandler(&first);
  dialog->RemoveEventHandler(&second);
  // Without a sender there is no control and no host to ask, so the event counts as not consumed.
  EXPECT_FALSE(FireEvent(nullptr, EventId::Command));
}

TEST_F(EventTest, UnconsumedCommandsOfControlsOneAndTwoEndTheDialog) {
  RecordingDialog box("LAYOUT:dialog_small");
  box.consume = false;
  QPushButton* ok = nullptr;
  // RunModal below blocks until the box ends, so the steps have to be planted beforehand. They are
  // passed to Later to run while the box is modal, which the IsRunningModal checks confirm.
  box.onInit = [&](RecordingDialog& d) {
    ok = d.FindChildByName<QPushButton>("btn_ok");
    SetControlId(ok, IDOK);
    Later([&] {
      SetControlId(ok, 42);
      ok->click();  // another id: nothing
      EXPECT_TRUE(box.IsRunningModal());
      // IDCANCEL would end the box, but the handler consumes the command first, so the box must
      // stay open.
      SetControlId(ok, IDCANCEL);
      box.consume = true;
      ok->click();  // consumed by the handler: nothing
      EXPECT_TRUE(box.IsRunningModal());
      box.consume = false;
      SetControlId(ok, IDOK);
      // Now the id is IDOK and nobody consumes the command, so the box ends and RunModal returns
      // IDOK.
      ok->click();
    });
  };
  EXPECT_EQ(box.RunModal(), IDOK);
  // Each of the three clicks reached the host, including the consumed one and the one that ended
  // the box.
  EXPECT_EQ(box.events.size(), 3u);
}

TEST_F(EventTest, ProgramControlEventsAndSubLayoutsReachTheHost) {
  auto* container = Find<QWidget>("ecgMainWindow");
  // Registered before the sub-layout is loaded, since that layout's controls are created during
  // the load. The factory wires Return to an event id of the program's own.
  RegisterControlClass("edit2", [](QWidget* p) {
    auto* edit = new QLineEdit(p);
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] { FireEvent(edit, 10000500); });
    return edit;
  });
  QWidget* page = LoadLayoutInto(container, "LAYOUT:page_sub");
  ASSERT_NE(page, nullptr);
  // Cleared after the load, so the first event in the list must come from the click.
  dialog->events.clear();
  auto* query = dialog->FindChildByName<QPushButton>("btn_query");
  ASSERT_NE(query, nullptr);
  QTest::mouseClick(query, Qt::LeftButton);
  auto* name = dialog->FindChildByName<QLineEdit>("edit_name");
  ASSERT_NE(name, nullptr);
  QTest::keyClick(name, Qt::Key_Return);
  // Other events may fall between the click and the Return key, so only the first and the last are
  // checked.
  ASSERT_GE(dialog->events.size(), 2u);
  EXPECT_EQ(dialog->events.front().id, EventId::Command);
  EXPECT_EQ(dialog->events.front().senderName, "btn_query");
  EXPECT_EQ(dialog->events.back().id, 10000500);
  EXPECT_EQ(dialog->events.back().senderName, "edit_name");
  // Connecting again does not double the events.
  ConnectEvents(dialog.get());
  dialog->events.clear();
  QTest::mouseClick(query, Qt::LeftButton);
  EXPECT_EQ(dialog->events.size(), 1u);
  // Puts an empty factory in place of this test's own, so later tests do not create controls with
  // it.
  RegisterControlClass("edit2", {});
}

TEST_F(EventTest, ControlOutsideAnyHostReachesOnlyItsSubscribers) {
  QPushButton loose;
  loose.setObjectName("loose");
  // The button has no parent and no layout, so its signals are connected by hand.
  ConnectEvents(&loose);
  int seen = 0;
  // Subscribing with id 0 receives the click's command as well, without naming its id.
  Subscribe(&loose, 0, [&](const KitEvent& e) {
    ++seen;
    EXPECT_EQ(e.senderName, "loose");
    // Returning false passes the event on, yet the fixture's dialog must not see it, because the
    // button does not belong to it.
    return false;
  });
  loose.click();
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(dialog->events.empty());
}

}  // namespace
}  // namespace kittest
