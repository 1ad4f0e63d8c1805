// The translator (compiled .ts documents in the resources), translated layouts and message
// box buttons, the host-window animation and the numeric locale.
#include "TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace kittest {
namespace {

// Checks text translation, window animation and the application loop against the real kit and test
// resources. The translator is process-wide: installing a document changes what Translate returns
// from then on, while a layout already built changes only when TranslateLayout is called on it.
// The fixture therefore removes the translator after each of its tests. Blocking calls are
// answered by work queued with Later beforehand, and animations started without blocking advance
// only while a test runs the event loop. Switches such as SetAnimationsEnabled and the quit
// request have to be put back by the test that changes them.
class TranslatorTest : public testing::Test {
 protected:
  void SetUp() override { RegisterControlClass("wave", [](QWidget* p) { return new TestWave(p); }); }
  void TearDown() override { RemoveTranslator(); }
};

TEST_F(TranslatorTest, InstallsCompiledDocumentsByName) {
  // The test starts with no translator, which holds because TearDown removes whatever an earlier
  // test installed. Translate then returns its source text, so HasTranslation is needed to tell a
  // missing translation from one equal to its source.
  EXPECT_EQ(InstalledTranslator(), QString());
  EXPECT_EQ(Translate(QString::fromUtf8("登录")), QString::fromUtf8("登录"));
  EXPECT_FALSE(HasTranslation(QString::fromUtf8("登录")));

  ASSERT_TRUE(InstallTranslator("translator:Lang_Test"));
  EXPECT_EQ(InstalledTranslator(), "translator:Lang_Test");
  EXPECT_EQ(Translate(QString::fromUtf8("服务器地址错误")), "Wrong server address");
  EXPECT_TRUE(HasTranslation(QString::fromUtf8("登录")));
  // The same source "ok" gives "Fine" in the messagebox context and stays "ok" without a context.
  EXPECT_EQ(Translate("ok", "messagebox"), "Fine");
  EXPECT_EQ(Translate("ok"), "ok") << "contexts are kept apart";
  EXPECT_EQ(Translate(QString::fromUtf8("未翻译的文字")), QString::fromUtf8("未翻译的文字"));
  EXPECT_EQ(Translate(QString()), QString());

  // A missing document keeps the installed one.
  EXPECT_FALSE(InstallTranslator("TRANSLATOR:Lang_None"));
  EXPECT_EQ(Translate(QString::fromUtf8("登录")), "Login");
  // A layout is not a translation.
  EXPECT_FALSE(InstallTranslator(":/layout/test_page.ui"));
  EXPECT_EQ(InstalledTranslator(), "translator:Lang_Test");

  // Installing another replaces it.
  ASSERT_TRUE(InstallTranslator("Lang_Other"));
  EXPECT_EQ(Translate(QString::fromUtf8("登录")), "Anmelden");
  // Documents replace each other and are not merged: the server address text was translated by
  // Lang_Test and has no entry in Lang_Other.
  EXPECT_FALSE(HasTranslation(QString::fromUtf8("服务器地址错误")));

  RemoveTranslator();
  EXPECT_EQ(Translate(QString::fromUtf8("登录")), QString::fromUtf8("登录"));
  EXPECT_EQ(InstalledTranslator(), QString());
}

TEST_F(TranslatorTest, DocumentNamesFollowTheLanguageOrder) {
  // The position in this list is the language number, and the names are compared letter by letter.
  const char* expected[] = {"Lang_Chinese", "Lang_English", "Lang_Russian", "Lang_France", "Lang_German",
                            "Lang_Spanish", "Lang_Itanian", "Lang_Portuguese", "Lang_Polish", "Lang_Czech"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TranslatorNameForLanguage(i), QString::fromLatin1(expected[i])) << i;
  // The valid numbers are 0 to 9; the values just outside on both sides give an empty name.
  EXPECT_EQ(TranslatorNameForLanguage(-1), QString());
  EXPECT_EQ(TranslatorNameForLanguage(10), QString());
  // The test resources hold none of the ten.
  EXPECT_FALSE(InstallLanguageTranslator(1));
  // Language 1 has a name but no document here, while 10 has no name at all; both fail and leave
  // no translator installed.
  EXPECT_FALSE(InstallLanguageTranslator(10));
  EXPECT_EQ(InstalledTranslator(), QString());
}

TEST_F(TranslatorTest, LayoutTextsAreTranslatedBySourceText) {
  ASSERT_TRUE(InstallTranslator("Lang_Test"));
  // The root owns the loaded widgets, so the pointers found below are good only while `root`
  // lives.
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(FindChildByName<QPushButton>(root.get(), "btn_login")->text(), "Login");
  EXPECT_EQ(FindChildByName<QLabel>(root.get(), "txt_title")->text(), "Login");
  EXPECT_EQ(FindChildByName<QLineEdit>(root.get(), "edit_password")->placeholderText(), "Enter the password...");
  // The source item is "alice", as the check after RemoveTranslator shows, so the capital letter
  // proves that combo box items are translated too.
  EXPECT_EQ(FindChildByName<QComboBox>(root.get(), "combo_username")->itemText(0), "Alice");
  EXPECT_EQ(FindChildByName<QPushButton>(root.get(), "check_remember_pwd"), nullptr);  // a check box
  // Without translation a text stays its source.
  EXPECT_EQ(FindChildByName<QAbstractButton>(root.get(), "check_remember_pwd")->text(), QString::fromUtf8("记住密码"));
  // Column headings of tables and trees, each left alone where the document has no translation.
  auto* table = FindChildByName<QTableWidget>(root.get(), "patient_record_list");
  auto* tree = FindChildByName<QTreeWidget>(root.get(), "hospital_organization");
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Name");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QString::fromUtf8("性别"));
  EXPECT_EQ(tree->headerItem()->text(0), "Organisation");

  // After a language change the layout translates again from its sources.
  ASSERT_TRUE(InstallTranslator("Lang_Other"));
  // Installing a document does not touch widgets that are already built. The button reads "Login"
  // at this point, yet it has to be looked up by its original source to become "Anmelden".
  TranslateLayout(root.get());
  EXPECT_EQ(FindChildByName<QPushButton>(root.get(), "btn_login")->text(), "Anmelden");
  RemoveTranslator();
  // With no translator the same call puts the source texts back, including the combo box items and
  // the column headings.
  TranslateLayout(root.get());
  EXPECT_EQ(FindChildByName<QPushButton>(root.get(), "btn_login")->text(), QString::fromUtf8("登录"));
  EXPECT_EQ(FindChildByName<QComboBox>(root.get(), "combo_username")->itemText(0), "alice");
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QString::fromUtf8("姓名"));
  EXPECT_EQ(tree->headerItem()->text(0), QString::fromUtf8("机构"));
}

// Reads the OK button's text from inside the modal loop and then presses it, since MessageBox
// returns only after an answer.
TEST_F(TranslatorTest, MessageBoxButtonsUseTheMessageboxContext) {
  ASSERT_TRUE(InstallTranslator("Lang_Test"));
  QString okText;
  Later([&] {
    QMessageBox* box = nullptr;
    WaitUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "kit_messagebox" && w->isVisible()) box = qobject_cast<QMessageBox*>(w);
      return box != nullptr;
    });
    ASSERT_NE(box, nullptr);
    auto* ok = box->findChild<QPushButton*>("kit_messagebox_ok");
    ASSERT_NE(ok, nullptr);
    // The text is copied before the click, after which the box may no longer exist.
    okText = ok->text();
    ok->click();
  });
  EXPECT_EQ(MessageBox(nullptr, "t", "c", MB_OK), IDOK);
  EXPECT_EQ(okText, "Fine");
}

TEST(KitAnimation, HideCollapsesThenHidesAndRestoresTheWindow) {
  QWidget window;
  // A minimum size normally stops a window from shrinking below it, so collapsing this one has to
  // get past 300 by 200. The check further down makes sure the limit is back afterwards.
  window.setMinimumSize(300, 200);
  window.setGeometry(100, 100, 400, 300);
  window.show();
  // The geometry is recorded only once the window is on screen, so that its first showing cannot
  // disturb the comparison.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect before = window.geometry();
  QElapsedTimer timer;
  timer.start();
  AnimateWindow(&window, 200, AW_HIDE | AW_CENTER);
  // Proves that AnimateWindow blocks for about its duration; 150 of the 200 ms leaves room for
  // timer inaccuracy.
  EXPECT_GE(timer.elapsed(), 150);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
  EXPECT_EQ(window.minimumSize(), QSize(300, 200));
  // A hidden window is left alone at once; a null one too.
  timer.restart();
  AnimateWindow(&window, 200, AW_HIDE | AW_CENTER);
  AnimateWindow(nullptr, 200, AW_HIDE);
  // Both calls together stay below the length of one 200 ms animation, so neither has run.
  EXPECT_LT(timer.elapsed(), 150);

  // Showing grows the window back; fading keeps its geometry and opacity.
  AnimateWindow(&window, 100, AW_CENTER);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
  AnimateWindow(&window, 100, AW_HIDE | AW_BLEND);
  EXPECT_FALSE(window.isVisible());
  // A fade that left the opacity low would make the window invisible the next time it is shown.
  EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

// The non-blocking form: it returns while the window is still visible and calls back once the
// window is hidden.
TEST(KitAnimation, StartReturnsAtOnceAndReportsTheEnd) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  bool done = false;
  StartWindowAnimation(&window, 100, AW_HIDE | AW_CENTER, [&] { done = true; });
  EXPECT_FALSE(done);
  EXPECT_TRUE(window.isVisible());
  // The animation makes progress only while events are processed, which WaitUntil does.
  ASSERT_TRUE(WaitUntil([&] { return done; }));
  EXPECT_FALSE(window.isVisible());
  // Switched off: at once.
  SetAnimationsEnabled(false);
  window.show();
  // The flag is still true from the first run and would hide a callback that never came.
  done = false;
  StartWindowAnimation(&window, 1000, AW_HIDE | AW_CENTER, [&] { done = true; });
  // The 1000 ms are skipped: with animations off the callback has run before StartWindowAnimation
  // returns.
  EXPECT_TRUE(done);
  EXPECT_FALSE(window.isVisible());
  // The switch outlives this test, and tests that measure animation time need it on.
  SetAnimationsEnabled(true);
}

TEST(KitAnimation, WindowDestroyedDuringTheAnimationIsSafe) {
  auto* window = new QWidget;
  window->resize(200, 100);
  window->show();
  bool done = false;
  StartWindowAnimation(window, 100, AW_HIDE | AW_CENTER, [&] { done = true; });
  delete window;
  // Waits twice the animation's 100 ms, so a step or callback left over from the deleted window
  // would have had time to run. The end callback is expected to be dropped, not called early.
  QTest::qWait(200);
  EXPECT_FALSE(done);
}

TEST(KitApplicationTest, NumericLocaleIsC) {
  // A null locale only queries the setting. In a locale with a decimal comma the format below
  // would give "1,25".
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", 1.25);
  EXPECT_STREQ(text, "1.25");
  ASSERT_NE(KitApplication::Instance(), nullptr);
  EXPECT_EQ(KitApplication::Instance()->QtApplication(), qApp);
  EXPECT_EQ(QCoreApplication::applicationName(), "SOUIHOST");
}

}  // namespace
}  // namespace kittest

namespace kittest {
namespace {

TEST(KitApplicationTest, QuitEndsTheApplicationLoopWithItsCode) {
  // A quit request stays set until it is reset, so one left by an earlier test is cleared first.
  ResetQuitRequest();
  Later([] { QuitModalLoops(16); });
  EXPECT_EQ(KitApplication::Instance()->Run(), 16);
  EXPECT_TRUE(QuitRequested());
  // Run has returned but the request still stands; it is cleared here so that the dialog's loop
  // below can run to its own result of 4.
  ResetQuitRequest();
  // Later loops run normally again.
  RecordingDialog dialog("LAYOUT:dialog_small");
  Later([&] { dialog.EndDialog(4); });
  EXPECT_EQ(dialog.RunModal(), 4);
}

}  // namespace
}  // namespace kittest
