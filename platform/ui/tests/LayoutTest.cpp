// Layouts by name, program control classes, control ids, lookup and real-window elements.
#include "TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kittest {
namespace {

// Follows a layout from its name to a file, from the file to a widget tree, and from there to
// controls found by name or number. Most tests load a page and then check what the lookups return.
// A root loaded without a parent belongs to the test, which holds it in a unique_ptr; one loaded
// into a host belongs to that host. Control classes, the named id resolver, resource folders and
// the real-window handler are shared by the whole process, so they must be set before the layout
// that needs them is loaded.
class LayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterControlClass("wave", [](QWidget* p) { return new TestWave(p); });
    RegisterControlClass("edit2", [](QWidget* p) { return new QLineEdit(p); });
  }
  // An empty resolver takes away the ids one test has defined, so they cannot number the controls
  // of the next.
  void TearDown() override { SetNamedIdResolver({}); }
};

TEST_F(LayoutTest, ResolvesLayoutNamesWhateverTheTypeCase) {
  struct Case {
    const char* name;
    bool found;
  };
  // The type prefix may be in any case or missing, and the name's case does not matter either. An
  // empty name or one with a path in it finds nothing, even where the last part, test_page,
  // exists.
  const Case cases[] = {
      {"LAYOUT:test_page", true},  {"layout:test_page", true},   {"Layout:test_page", true},
      {"test_page", true},         {"LAYOUT:page_sub", true},    {"layout:PAGE_SUB", true},
      {"LAYOUT:no_such_page", false}, {"LAYOUT:", false},       {"", false},
      {"LAYOUT:../test_page", false}, {"LAYOUT:sub/test_page", false},
  };
  for (const Case& c : cases) {
    const QString path = ResolveResource(QString::fromUtf8(c.name), "layout", ".ui");
    EXPECT_EQ(!path.isEmpty(), c.found) << c.name << " -> " << path.toStdString();
  }
  EXPECT_EQ(ResolveResource("LAYOUT:test_page", "layout", ".ui"), ":/layout/test_page.ui");
}

TEST_F(LayoutTest, ExtraFoldersAreSearchedAfterTheResources) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("layout"));
  ASSERT_TRUE(QFile::copy(":/layout/dialog_small.ui", dir.filePath("layout/Disk_Page.ui")));
  // Not found before the folder is added, which proves that the later hit comes from the folder
  // and not from the resources.
  EXPECT_TRUE(ResolveResource("LAYOUT:disk_page", "layout", ".ui").isEmpty());
  AddResourceFolder(dir.path());
  // Asked for in lower case, found as Disk_Page.ui: the result carries the spelling on disk, which
  // matters on a case-sensitive file system.
  EXPECT_EQ(ResolveResource("LAYOUT:disk_page", "layout", ".ui"), dir.filePath("layout/Disk_Page.ui"));
  std::unique_ptr<QWidget> root(LoadLayout("layout:DISK_PAGE"));
  ASSERT_NE(root, nullptr);
  EXPECT_NE(FindChildByName(root.get(), "btn_ok"), nullptr);
  // The resources come first.
  EXPECT_EQ(ResolveResource("LAYOUT:dialog_small", "layout", ".ui"), ":/layout/dialog_small.ui");
  // An absolute path is taken as it stands.
  EXPECT_EQ(ResolveResource(dir.filePath("layout/Disk_Page.ui"), "layout", ".ui"), dir.filePath("layout/Disk_Page.ui"));
  // An absolute path skips the search but must still exist; otherwise the result is empty, as for
  // an unknown name.
  EXPECT_TRUE(ResolveResource(dir.filePath("layout/none.ui"), "layout", ".ui").isEmpty());
}

TEST_F(LayoutTest, MissingOrBrokenLayoutGivesNull) {
  QWidget host;
  EXPECT_EQ(LoadLayout("LAYOUT:no_such_page", &host), nullptr);
  EXPECT_EQ(LoadLayout("LAYOUT:broken", &host), nullptr);
  EXPECT_EQ(LoadLayoutInto(nullptr, "LAYOUT:test_page"), nullptr);
  EXPECT_EQ(LoadLayoutInto(&host, "LAYOUT:no_such_page"), nullptr);
  // A failed load must not leave half-built widgets behind in the host it was given.
  EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());
}

TEST_F(LayoutTest, FindsControlsByNameAndMissingOnesAreNull) {
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->objectName(), "test_root");
  EXPECT_NE(FindChildByName<QPushButton>(root.get(), "btn_login"), nullptr);
  EXPECT_NE(FindChildByName<QComboBox>(root.get(), "combo_username"), nullptr);
  // The search includes the root itself, not just the widgets below it.
  EXPECT_EQ(FindChildByName(root.get(), "test_root"), root.get());
  EXPECT_EQ(FindChildByName(root.get(), "no_such_control"), nullptr);
  EXPECT_EQ(FindChildByName<QComboBox>(root.get(), "btn_login"), nullptr);  // wrong kind
  EXPECT_EQ(FindChildByName(nullptr, "btn_login"), nullptr);
  // An empty name finds nothing, although widgets without an object name would match it literally.
  EXPECT_EQ(FindChildByName(root.get(), QString()), nullptr);
  // Names are compared exactly.
  EXPECT_EQ(FindChildByName(root.get(), "BTN_LOGIN"), nullptr);
}

TEST_F(LayoutTest, BuildsProgramControlsWithTheirAttributes) {
  EXPECT_TRUE(IsControlClassRegistered("wave"));
  EXPECT_TRUE(IsControlClassRegistered("WAVE"));
  // The fixture registers only "wave" and "edit2", so this class has to be built in.
  EXPECT_TRUE(IsControlClassRegistered("realwnd"));
  EXPECT_FALSE(IsControlClassRegistered("nosuchcontrol"));
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  auto* wave = dynamic_cast<TestWave*>(FindChildByName(root.get(), "my_wave"));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->parentWidget(), root.get());
  // Attribute values arrive as the text in the layout; turning "2" or a colour into a value is the
  // control's own work.
  EXPECT_EQ(wave->attributes["colorBkgnd"], "#000000");
  EXPECT_EQ(wave->attributes["wavePenWidth"], "2");
  // Checked with count because operator[] would add the missing entry.
  EXPECT_EQ(wave->attributes.count("id"), 0u) << "no id given, none passed";
  EXPECT_TRUE(wave->loaded);
  EXPECT_FALSE(wave->attributesAfterLoad) << "attributes come before OnLayoutLoaded";
}

TEST_F(LayoutTest, UnknownControlClassDoesNotStopTheLayout) {
  std::unique_ptr<QWidget> root(LoadLayout("layout:page_sub"));
  ASSERT_NE(root, nullptr);
  EXPECT_NE(FindChildByName<QLineEdit>(root.get(), "edit_name"), nullptr);  // edit2
  EXPECT_NE(FindChildByName<QPushButton>(root.get(), "btn_query"), nullptr);
  QWidget* unknown = FindChildByName(root.get(), "unknown_control");
  // Both outcomes are accepted: the unknown control may be left out or stand as a placeholder. If
  // it is there, it must sit in the page. What matters is that the controls around it were built.
  if (unknown) {
    EXPECT_EQ(unknown->parentWidget(), root.get());
  }
}

TEST_F(LayoutTest, DialogRootBecomesAPlainChildWidget) {
  QWidget host;
  QWidget* root = LoadLayout("LAYOUT:dialog_small", &host);
  ASSERT_NE(root, nullptr);
  // A QDialog is a window of its own even with a parent, so the root has to be built as another
  // kind of widget to lie inside the host. The title is kept on it all the same.
  EXPECT_EQ(qobject_cast<QDialog*>(root), nullptr);
  EXPECT_FALSE(root->isWindow());
  EXPECT_EQ(root->parentWidget(), &host);
  EXPECT_EQ(root->windowTitle(), QString::fromUtf8("病历状态"));
}

TEST_F(LayoutTest, ControlIdsComeFromTheLayoutOrTheNamedIdTable) {
  // The resolver maps a control's name to a number and answers 0 for names it does not know.
  SetNamedIdResolver([](const QString& name) {
    if (name == "btn_login") return 65600;
    if (name == "radio_12") return 9999;  // the layout's own id wins
    return 0;
  });
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  auto* radio = FindChildByName<QRadioButton>(root.get(), "radio_12");
  ASSERT_NE(radio, nullptr);
  // The layout gives 1001 and the resolver 9999; the layout wins, and the resolver only fills in
  // where the layout has no id.
  EXPECT_EQ(ControlId(radio), 1001);
  EXPECT_EQ(ControlId(FindChildByName(root.get(), "btn_login")), 65600);
  // The layout's text is read as hexadecimal: 0x6F is 6 * 16 + 15 = 111.
  EXPECT_EQ(ControlId(FindChildByName(root.get(), "sample_dlg")), 0x6F);  // hexadecimal text
  EXPECT_EQ(ControlId(FindChildByName(root.get(), "edit_password")), 0);
  EXPECT_EQ(ControlId(nullptr), 0);
  EXPECT_EQ(FindChildById(root.get(), 1001), radio);
  EXPECT_EQ(FindChildById(root.get(), 65600), FindChildByName(root.get(), "btn_login"));
  EXPECT_EQ(FindChildById(root.get(), 4242), nullptr);
  // Zero means "no id", so it is never a search key. edit_password has id 0 and still must not be
  // found by it.
  EXPECT_EQ(FindChildById(root.get(), 0), nullptr);
  EXPECT_EQ(NamedId("btn_login"), 65600);
  EXPECT_EQ(NamedId("nothing"), 0);
}

TEST_F(LayoutTest, LoadLayoutIntoFillsTheContainer) {
  QWidget container;
  container.resize(300, 100);
  QWidget* root = LoadLayoutInto(&container, "layout:Page_Sub");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parentWidget(), &container);
  ASSERT_NE(container.layout(), nullptr);
  // indexOf gives -1 for a widget the layout does not manage. Being in the container's layout is
  // what makes the page follow its size.
  EXPECT_GE(container.layout()->indexOf(root), 0);
}

TEST_F(LayoutTest, IncludesBuildSharedLayoutsInPlace) {
  SetNamedIdResolver([](const QString& name) { return name == "btn_page_next" ? 65700 : 0; });
  QWidget host;
  QWidget* root = LoadLayout("LAYOUT:page_with_include", &host);
  ASSERT_NE(root, nullptr);
  auto* include = FindChildByName<IncludeElement>(root, "page_bar");
  ASSERT_NE(include, nullptr);
  // The include element stays in the tree as a holder, and the shared layout's root is reached
  // through it.
  ASSERT_NE(include->IncludedRoot(), nullptr);
  EXPECT_EQ(include->IncludedRoot()->objectName(), "pagebar_root");
  // The included controls are numbered, get their attributes once and are found from the page.
  auto* next = FindChildByName<QPushButton>(root, "btn_page_next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(ControlId(next), 65700);
  auto* wave = dynamic_cast<TestWave*>(FindChildByName(root, "pagebar_wave"));
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->attributes["colorWave"], "#00ff00");
  EXPECT_FALSE(wave->attributesAfterLoad) << "attributes given once, before OnLayoutLoaded";
  // A missing include stays empty; an include of itself stops at the depth limit.
  auto* missing = FindChildByName<IncludeElement>(root, "missing_include");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->IncludedRoot(), nullptr);
  auto* loop = FindChildByName<IncludeElement>(root, "self_include");
  ASSERT_NE(loop, nullptr);
  int depth = 0;
  // Steps from an include to the root it loaded for as long as that root is itself an include.
  // qobject_cast gives null for a null or other widget, so the count stops at the innermost one.
  // Without a limit on the depth the load would never finish.
  for (QWidget* w = loop; auto* inc = qobject_cast<IncludeElement*>(w); w = inc->IncludedRoot()) ++depth;
  EXPECT_GT(depth, 1);
  EXPECT_LE(depth, 10);
  // The caption is a built-in element.
  EXPECT_NE(FindChildByName<CaptionWidget>(root, "caption_row"), nullptr);
}

TEST_F(LayoutTest, DraggingTheCaptionMovesTheWindow) {
  QWidget window;
  QWidget* root = LoadLayoutInto(&window, "LAYOUT:page_with_include");
  ASSERT_NE(root, nullptr);
  window.setGeometry(100, 100, 400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* caption = FindChildByName<CaptionWidget>(root, "caption_row");
  ASSERT_NE(caption, nullptr);
  const QPoint start = window.pos();
  const QPoint local(10, 10);
  QMouseEvent press(QEvent::MouseButtonPress, local, caption->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(caption, &press);
  const QPoint moved = local + QPoint(30, 20);
  // In a move event the button is NoButton, and the held one appears only in the buttons argument.
  // The global position is worked out before the window moves, so it lies exactly (30, 20) from
  // the press.
  QMouseEvent move(QEvent::MouseMove, moved, caption->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(caption, &move);
  // If the window has already followed the move, this point maps another (30, 20) further on the
  // screen. The release must not add that to the position, so the window still ends at start +
  // (30, 20).
  QMouseEvent release(QEvent::MouseButtonRelease, moved, caption->mapToGlobal(moved), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(caption, &release);
  EXPECT_EQ(window.pos(), start + QPoint(30, 20));
  // Events sent straight to the caption are enough here too: a double click maximises the window
  // that holds it, not the caption.
  QTest::mouseDClick(caption, Qt::LeftButton, {}, local);
  EXPECT_TRUE(WaitUntil([&] { return window.isMaximized(); }));
}

// A handler that gives "sample_dlg" elements a label and counts destroys.
class TestRealWindows : public RealWindowHandler {
 public:
  // Notes what the element asked for before deciding, so refused requests are counted as well.
  // Returning null leaves the element empty.
  QWidget* CreateRealWindow(RealWindowElement& element) override {
    ++created;
    lastClass = element.WindowClass();
    lastName = element.WindowName();
    lastId = element.Id();
    if (element.WindowClass() != "sample_dlg") return nullptr;
    auto* label = new QLabel("live");
    element.SetData(label);
    // The label is created without a parent; the element takes it as its child, as the test
    // checks, so the handler does not have to free it.
    return label;
  }
  void DestroyRealWindow(RealWindowElement& element) override {
    ++destroyed;
    // Read while the element still exists. The pointer is only compared with null later and never
    // followed.
    lastData = element.Data();
  }
  int created = 0;
  int destroyed = 0;
  QString lastClass;
  QString lastName;
  int lastId = 0;
  void* lastData = nullptr;
};

TEST_F(LayoutTest, RealWindowElementsAskTheHandler) {
  TestRealWindows handler;
  // Passed as a plain pointer, so the handler has to stay alive for as long as it is set.
  SetRealWindowHandler(&handler);
  {
    // The inner scope destroys the page while the handler is still set, which is what brings the
    // DestroyRealWindow call counted below.
    std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
    ASSERT_NE(root, nullptr);
    auto* element = FindChildByName<RealWindowElement>(root.get(), "sample_dlg");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(handler.created, 1);
    EXPECT_EQ(handler.lastClass, "sample_dlg");
    EXPECT_EQ(handler.lastName, "live view");
    EXPECT_EQ(handler.lastId, 0x6F);
    ASSERT_NE(element->RealWindow(), nullptr);
    EXPECT_EQ(element->RealWindow()->parentWidget(), element);
    // The handler stored the label with SetData and also returned it, so both lead to the same
    // widget.
    EXPECT_EQ(element->Data(), element->RealWindow());
    element->CreateRealWindow();  // a window exists: nothing more
    EXPECT_EQ(handler.created, 1);
  }
  EXPECT_EQ(handler.destroyed, 1);
  EXPECT_NE(handler.lastData, nullptr);
  // Cleared before the local handler goes out of scope; a later layout with such an element would
  // otherwise call into a dead object.
  SetRealWindowHandler(nullptr);
  // Without a handler the element stays empty.
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(FindChildByName<RealWindowElement>(root.get(), "sample_dlg")->RealWindow(), nullptr);
}

}  // namespace
}  // namespace kittest
