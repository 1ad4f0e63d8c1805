// Message boxes answered from a test (through the hook and by pressing the real box's
// buttons) and pop-up menus whose command comes back to the owner.
#include "TestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kittest {
namespace {

// Presses the button named `buttonName` of the kit message box once it is up; records the
// box's caption, text and icon.
struct BoxAnswer {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Queues the answer before the caller opens its modal box: MessageBox blocks, so the queued lambda
// can only run from inside the box's own event loop. The button name is copied into the lambda,
// but `seen` is a bare pointer and has to stay alive until the box has closed.
void AnswerBoxLater(const QString& buttonName, BoxAnswer* seen) {
  Later([buttonName, seen] {
    QMessageBox* box = nullptr;
    // The wait's result is not used; `box` stays null when no box shows up within WaitUntil's
    // three seconds, and the assertion below reports that. A failed assertion leaves only this
    // lambda, not the test that queued it.
    WaitUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "kit_messagebox" && w->isVisible()) box = qobject_cast<QMessageBox*>(w);
      }
      return box != nullptr;
    });
    ASSERT_NE(box, nullptr);
    // Everything is recorded before the press, because the press ends the modal call and the box
    // may be gone afterwards.
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    for (QAbstractButton* b : box->buttons()) seen->buttons.append(b->text());
    // "escape" is no button name but asks for the key, which covers closing a box without pressing
    // one of its buttons.
    if (buttonName == "escape") {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    auto* button = box->findChild<QPushButton*>(buttonName);
    ASSERT_NE(button, nullptr) << buttonName.toStdString();
    button->click();
  });
}

// Runs each type word through a real box and compares both the returned id and what the box showed
// while it was up.
TEST(KitMessageBox, RealBoxShowsCaptionIconTextAndGivesTheAnswer) {
  struct Case {
    unsigned type;
    const char* press;
    int answer;
    QMessageBox::Icon icon;
    int buttons;
  };
  // Escape gives the answer that declines: IDCANCEL for MB_OKCANCEL, but IDNO for MB_YESNO, which
  // has no cancel button. The last number is the count of buttons, so MB_YESNOCANCEL expects 3.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, "kit_messagebox_ok", IDOK, QMessageBox::Critical, 1},
      {MB_YESNO | MB_ICONQUESTION, "kit_messagebox_no", IDNO, QMessageBox::Question, 2},
      {MB_YESNO, "kit_messagebox_yes", IDYES, QMessageBox::NoIcon, 2},
      {MB_OKCANCEL | MB_ICONWARNING, "escape", IDCANCEL, QMessageBox::Warning, 2},
      {MB_YESNO | MB_ICONINFORMATION, "escape", IDNO, QMessageBox::Information, 2},
      {MB_YESNOCANCEL, "kit_messagebox_cancel", IDCANCEL, QMessageBox::NoIcon, 3},
      {MB_RETRYCANCEL, "kit_messagebox_retry", IDRETRY, QMessageBox::NoIcon, 2},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, since button texts are appended; a shared one would hold 1 + 2
    // = 3 texts after the second case.
    BoxAnswer seen;
    AnswerBoxLater(QString::fromLatin1(c.press), &seen);
    const int answer = MessageBox(nullptr, QString::fromUtf8("请输入正确的用户名和密码"), QString::fromUtf8("登录"), c.type);
    EXPECT_EQ(answer, c.answer) << c.press;
    EXPECT_EQ(seen.caption, QString::fromUtf8("登录"));
    EXPECT_EQ(seen.text, QString::fromUtf8("请输入正确的用户名和密码"));
    EXPECT_EQ(seen.icon, c.icon) << c.press;
    EXPECT_EQ(seen.buttons.size(), c.buttons) << c.press;
  }
}

TEST(KitMessageBox, HookAnswersWithoutShowingABox) {
  std::vector<MessageBoxRequest> asked;
  // The hook's return value becomes the answer of MessageBox. It captures `asked` by reference, so
  // it has to be removed before this test returns.
  SetMessageBoxHook([&](const MessageBoxRequest& r) {
    asked.push_back(r);
    return IDYES;
  });
  QWidget owner;
  EXPECT_EQ(MessageBox(&owner, "text", "caption", MB_YESNO | MB_ICONQUESTION), IDYES);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].owner, &owner);
  EXPECT_EQ(asked[0].caption, "caption");
  EXPECT_EQ(asked[0].text, "text");
  EXPECT_EQ(asked[0].type, MB_YESNO | MB_ICONQUESTION);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "kit_messagebox");
  // Setting an empty hook removes the current one and hands it back, which also proves that it was
  // still installed.
  const MessageBoxHook previous = SetMessageBoxHook({});
  EXPECT_TRUE(static_cast<bool>(previous));
}

// Records the commands delivered through OnMenuCommand, so that a test can tell a delivered
// command from one that was merely returned.
class MenuOwner : public HostDialog {
 public:
  MenuOwner() : HostDialog("LAYOUT:dialog_small") {}
  void OnMenuCommand(int id) override { commands.push_back(id); }
  std::vector<int> commands;
};

// Checks the parsed menu tree, changes to a loaded menu, the accepted spellings of a resource name
// and the result of failed loads.
TEST(KitMenuTest, LoadsMenuResources) {
  KitMenu menu;
  ASSERT_TRUE(menu.LoadMenu("SMENU:menu_test"));
  const auto& items = menu.Items();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].id, 101);
  EXPECT_EQ(items[0].text, QString::fromUtf8("用户手册"));
  EXPECT_EQ(items[1].text, QString::fromUtf8("查看官网"));
  EXPECT_FALSE(items[2].enabled);
  EXPECT_TRUE(items[3].separator);
  EXPECT_EQ(items[4].text, QString::fromUtf8("系统色调"));
  // Asserted rather than expected, because the next lines index the second child.
  ASSERT_EQ(items[4].children.size(), 2u);
  EXPECT_EQ(items[4].children[1].id, 0xDE);
  EXPECT_TRUE(items[4].children[1].checked);
  ASSERT_NE(menu.FindItem(221), nullptr);
  EXPECT_EQ(menu.FindItem(999), nullptr);
  // The change is made in this loaded menu only; the next test loads its own copy and relies on
  // 104 being disabled there.
  EXPECT_TRUE(menu.EnableItem(104, true));
  EXPECT_TRUE(menu.FindItem(104)->enabled);

  KitMenu lower;
  // The type prefix matches in either case and may be left out.
  EXPECT_TRUE(lower.LoadMenu("smenu:menu_test"));
  EXPECT_TRUE(lower.LoadMenu("menu_test"));
  KitMenu missing;
  EXPECT_FALSE(missing.LoadMenu("SMENU:menu_none"));
  EXPECT_TRUE(missing.Items().empty());
  KitMenu broken;
  EXPECT_FALSE(broken.LoadMenu("SMENU:menu_broken"));
  EXPECT_TRUE(broken.Items().empty());
}

// The hook replaces the pop-up and its return value counts as the user's choice, which
// TrackPopupMenu still checks against the menu before passing it on.
TEST(KitMenuTest, ChosenCommandComesBackToTheOwner) {
  MenuOwner owner;
  KitMenu menu;
  ASSERT_TRUE(menu.LoadMenu("SMENU:menu_test"));
  QPoint shownAt;
  SetMenuHook([&](const KitMenu&, const QPoint& p) {
    shownAt = p;
    return 221;
  });
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(30, 40), &owner), 221);
  EXPECT_EQ(shownAt, QPoint(30, 40));
  EXPECT_EQ(owner.commands, (std::vector<int>{221}));
  // Returned only.
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(), &owner, TPM_RETURNCMD_FLAG), 221);
  // Still one command: the second call returned 221 to its caller without delivering it to the
  // owner.
  EXPECT_EQ(owner.commands.size(), 1u);
  // A disabled or unknown entry cannot be chosen.
  SetMenuHook([](const KitMenu&, const QPoint&) { return 104; });
  // 0 means nothing was chosen, and the owner hears nothing.
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(), &owner), 0);
  SetMenuHook([](const KitMenu&, const QPoint&) { return 555; });
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(), &owner), 0);
  EXPECT_EQ(owner.commands.size(), 1u);
  // Hooks outlast the test that set them; the next test needs the real pop-up.
  SetMenuHook({});
}

TEST(KitMenuTest, RealPopupMenuCanBeAnswered) {
  MenuOwner owner;
  owner.LoadHostLayout();
  owner.show();
  KitMenu menu;
  ASSERT_TRUE(menu.LoadMenu("SMENU:menu_test"));
  QStringList texts;
  // Capturing locals by reference works here because TrackPopupMenu blocks until the pop-up has
  // closed, so the lambda runs while they still exist.
  Later([&] {
    QMenu* popup = nullptr;
    WaitUntil([&] { return (popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
    ASSERT_NE(popup, nullptr);
    // Texts are collected in a pass of their own, before the click closes the pop-up.
    for (QAction* a : popup->actions()) texts.append(a->text());
    for (QAction* a : popup->actions()) {
      // Each action carries its command id as its data. The click goes to the middle of the
      // action's rectangle, which is already in the pop-up's own coordinates.
      if (a->data().toInt() == 102) {
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(a).center());
      }
    }
  });
  EXPECT_EQ(menu.TrackPopupMenu(owner.mapToGlobal(QPoint(10, 10)), &owner), 102);
  EXPECT_EQ(owner.commands, (std::vector<int>{102}));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("用户手册")));
  // Closed without a choice.
  Later([] {
    WaitUntil([] { return QApplication::activePopupWidget() != nullptr; });
    // Looked up again because the wait may have timed out with no pop-up open.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  EXPECT_EQ(menu.TrackPopupMenu(QPoint(5, 5), &owner), 0);
  EXPECT_EQ(owner.commands.size(), 1u);
}

}  // namespace
}  // namespace kittest
