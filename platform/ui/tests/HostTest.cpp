// Host dialogs and windows: modal loops and their nesting, ends and closes, the layout's
// window properties, and a window grabbed to a picture with Chinese text.
#include "TestSupport.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kittest {
namespace {

// Drives host dialogs, modeless host windows, drop targets and window messages through a live Qt
// event loop and checks the state they leave. RunModal blocks until its loop ends, so a modal test
// queues its steps with Later, directly or from an onInit hook, and those steps run inside the
// loop, check it and end it. Message tests let a worker thread post or send while the test thread
// keeps delivering through WaitUntil. A quit request outlives the dialog that saw it, so the
// fixture clears it before and after each test.
class HostTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterControlClass("wave", [](QWidget* p) { return new TestWave(p); });
    ResetQuitRequest();
  }
  void TearDown() override { ResetQuitRequest(); }
};

TEST_F(HostTest, RunModalReturnsTheEndCode) {
  RecordingDialog dialog("LAYOUT:dialog_small");
  // Queued before RunModal because that call does not return until something ends the loop; this
  // step is what ends it.
  Later([&] {
    EXPECT_TRUE(dialog.IsRunningModal());
    EXPECT_TRUE(dialog.isVisible());
    dialog.EndDialog(16);
  });
  EXPECT_EQ(dialog.RunModal(), 16);
  EXPECT_FALSE(dialog.IsRunningModal());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.initCount, 1);
  // The layout's title and its fixed size reached the window.
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("病历状态"));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  // Running again does not initialise again.
  Later([&] { dialog.EndDialog(IDOK); });
  EXPECT_EQ(dialog.RunModal(), IDOK);
  // Still 1 after two runs: initialisation belongs to the dialog object, not to each RunModal.
  EXPECT_EQ(dialog.initCount, 1);
}

// Two loops are on the stack here: main's RunModal is called from a step of login's loop. Login
// must get through its own hide and main's whole run, and end only at EndDialog(16).
TEST_F(HostTest, HiddenDialogStaysModalUntilItEnds) {
  // The login window hides itself (animated) and runs the main window; its own loop goes on.
  RecordingDialog login("LAYOUT:dialog_small");
  RecordingDialog main("LAYOUT:test_page");
  int mainCode = -1;
  bool stillRunning = false;
  login.onInit = [&](RecordingDialog& d) {
    Later([&] {
      // A plain QDialog::exec returns as soon as its dialog is hidden. RunModal must not, or login
      // would end here with no code from EndDialog.
      d.AnimateHostWindow(50, AW_HIDE | AW_CENTER);
      EXPECT_FALSE(d.isVisible());
      mainCode = main.RunModal();
      // Runs whatever is still pending before the sample is taken, so an ending that the hide had
      // merely queued would show up as stillRunning == false.
      QCoreApplication::processEvents();
      stillRunning = d.IsRunningModal();
      d.EndDialog(16);
    });
  };
  main.onInit = [](RecordingDialog& d) {
    // Hide and accept are separate steps, so main's loop has to survive being hidden before
    // accept() ends it with QDialog::Accepted.
    Later([&d] {
      d.hide();
      Later([&d] { d.accept(); });  // QDialog's own ending works too
    });
  };
  EXPECT_EQ(login.RunModal(), 16);
  EXPECT_EQ(mainCode, QDialog::Accepted);
  EXPECT_TRUE(stillRunning);
}

TEST_F(HostTest, DialogGoesOverItsOwnerUnlessItPlacedItself) {
  QWidget owner;
  owner.setGeometry(200, 150, 600, 400);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  RecordingDialog centred("LAYOUT:dialog_small");
  QPoint centre;
  centred.onInit = [&](RecordingDialog& d) {
    // The centre is read in a queued step, once the dialog is up; during onInit it has not been
    // placed over the owner yet.
    Later([&] {
      centre = d.frameGeometry().center();
      d.EndDialog(IDOK);
    });
  };
  centred.RunModal(&owner);
  // Manhattan length adds both offsets: 2 across and 2 down passes, 3 across and 2 down does not.
  // The slack absorbs rounding in the two centres.
  EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4);

  RecordingDialog placed("LAYOUT:dialog_small");
  QPoint where;
  placed.onInit = [&](RecordingDialog& d) {
    // A move made during initialisation counts as the dialog's own placement, and RunModal must
    // leave it alone even though an owner is given.
    d.move(20, 30);
    Later([&] {
      where = d.pos();
      d.EndDialog(IDOK);
    });
  };
  placed.RunModal(&owner);
  EXPECT_EQ(where, QPoint(20, 30));
}

// The end comes before the loop has begun, so RunModal has to remember it. Nothing else is queued
// to end this dialog; if the early end were lost, the test would hang.
TEST_F(HostTest, EndDialogDuringInitialisationReturnsAtOnce) {
  RecordingDialog dialog("LAYOUT:dialog_small");
  dialog.onInit = [](RecordingDialog& d) { d.EndDialog(IDCANCEL); };
  EXPECT_EQ(dialog.RunModal(), IDCANCEL);
  EXPECT_FALSE(dialog.isVisible());
}

// A layout that cannot be found costs the dialog its content, not its behaviour: OnInitDialog
// still runs once, the loop still ends with its code, and lookups give null.
TEST_F(HostTest, MissingLayoutStillGivesAWorkingDialog) {
  RecordingDialog dialog("LAYOUT:no_such_layout");
  Later([&] { dialog.EndDialog(3); });
  EXPECT_EQ(dialog.RunModal(), 3);
  EXPECT_EQ(dialog.Root(), nullptr);
  EXPECT_EQ(dialog.FindChildByName("btn_ok"), nullptr);
  EXPECT_EQ(dialog.initCount, 1);
}

// Each RunModal is called from a step of the loop below it, so the calls unwind from the top of
// the stack: inner returns 5, then middle 6, then outer 7. The order vector records that
// unwinding, which the codes alone would not prove.
TEST_F(HostTest, ModalLoopsNestAndEndInnermostFirst) {
  // As the workstation nests them: host dialog -> login dialog -> main window.
  RecordingDialog outer("LAYOUT:dialog_small");
  RecordingDialog middle("LAYOUT:test_page");
  RecordingDialog inner("LAYOUT:dialog_small");
  std::vector<std::string> order;
  int innerCode = -1;
  int middleCode = -1;
  outer.onInit = [&](RecordingDialog&) {
    Later([&] {
      // Set from inside outer's loop but before middle.RunModal, since the hook is used during
      // initialisation.
      middle.onInit = [&](RecordingDialog&) {
        Later([&] {
          // The inner dialog runs from a handler of the middle one, which stays modal below it.
          innerCode = inner.RunModal(&middle);
          order.push_back("inner returned");
        });
      };
      middleCode = middle.RunModal(&outer);
      order.push_back("middle returned");
      // Reached only after middle.RunModal has returned, so outer cannot end while a dialog above
      // it is still running.
      outer.EndDialog(7);
    });
  };
  inner.onInit = [&](RecordingDialog&) {
    Later([&] {
      // At this moment all three loops are on the stack; a nested run must not clear the running
      // state of those below.
      EXPECT_TRUE(outer.IsRunningModal());
      EXPECT_TRUE(middle.IsRunningModal());
      EXPECT_TRUE(inner.IsRunningModal());
      inner.EndDialog(5);
      // Queued rather than called directly, so middle is ended by a separate step. Even if that
      // step ran before inner's loop had unwound, middle.RunModal could not return first, because
      // inner's call sits on top of it.
      Later([&] { middle.EndDialog(6); });
    });
  };
  EXPECT_EQ(outer.RunModal(), 7);
  EXPECT_EQ(innerCode, 5);
  EXPECT_EQ(middleCode, 6);
  EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "middle returned"}));
}

// One QuitModalLoops call from the innermost dialog ends both loops, and each RunModal returns the
// quit code instead of one of its own.
TEST_F(HostTest, QuitEndsEveryModalLoopWithItsCode) {
  RecordingDialog outer("LAYOUT:dialog_small");
  RecordingDialog inner("LAYOUT:dialog_small");
  int innerCode = -1;
  outer.onInit = [&](RecordingDialog&) { Later([&] { innerCode = inner.RunModal(&outer); }); };
  inner.onInit = [&](RecordingDialog&) { Later([] { QuitModalLoops(16); }); };
  EXPECT_EQ(outer.RunModal(), 16);
  EXPECT_EQ(innerCode, 16);
  // The request stays set after the loops are gone. That is why the next dialog returns 16 with no
  // step queued to end it, and why the fixture has to reset it.
  EXPECT_TRUE(QuitRequested());
  // After a quit request a new modal loop ends at once.
  RecordingDialog late("LAYOUT:dialog_small");
  EXPECT_EQ(late.RunModal(), 16);
}

TEST_F(HostTest, CloseGoesThroughOnClose) {
  RecordingDialog dialog("LAYOUT:dialog_small");
  // Handled by the dialog: it stays open until it ends itself.
  dialog.closeHandled = true;
  Later([&] {
    // QWidget::close() is routed to the close handler. With closeHandled set the handler takes the
    // close, so the count rises to 1 and the loop goes on.
    dialog.close();
    EXPECT_EQ(dialog.closeCount, 1);
    EXPECT_TRUE(dialog.IsRunningModal());
    // Escape takes the same route as a close. QDialog on its own would reject here and end the
    // dialog without asking.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.closeCount, 2);
    dialog.closeHandled = false;
    dialog.CloseWindow();  // not handled: the default ends the dialog with IDCANCEL
  });
  EXPECT_EQ(dialog.RunModal(), IDCANCEL);
  // Three calls: close(), Escape and CloseWindow(). Only the last was left unhandled, so only it
  // ended the dialog.
  EXPECT_EQ(dialog.closeCount, 3);
}

// Records the reported size types in order and counts initialisations, so tests can tell what
// Create, ShowWindow and the state changes each caused.
class SizeWindow : public HostWindow {
 public:
  using HostWindow::HostWindow;
  void OnSize(int type) override { types.push_back(type); }
  void OnInitDialog() override { ++inits; }
  std::vector<int> types;
  int inits = 0;
};

TEST_F(HostTest, HostWindowIsModelessAndReportsSizeTypes) {
  SizeWindow window("LAYOUT:test_page");
  // Create builds and initialises the window but leaves it hidden. ShowWindow then only shows it,
  // so inits stays at 1.
  EXPECT_TRUE(window.Create());
  EXPECT_EQ(window.inits, 1);
  EXPECT_FALSE(window.isVisible());
  window.ShowWindow();
  EXPECT_EQ(window.inits, 1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("登录窗口"));
  EXPECT_GE(window.minimumWidth(), 400);
  // Drops the reports made while the window was created and shown, so that a match below can only
  // come from Maximize.
  window.types.clear();
  window.Maximize();
  // A window state change may reach the widget later, through the event loop, so the test waits
  // for it instead of checking at once.
  ASSERT_TRUE(WaitUntil([&] { return window.IsMaximized(); }));
  // Searched for anywhere in the list, because other size reports may come before or after it.
  // After Restore it is the last report that counts.
  EXPECT_NE(std::find(window.types.begin(), window.types.end(), SIZE_MAXIMIZED_TYPE), window.types.end());
  window.Restore();
  ASSERT_TRUE(WaitUntil([&] { return !window.IsMaximized(); }));
  EXPECT_EQ(window.types.back(), SIZE_RESTORED_TYPE);
  window.CloseWindow();  // default for a window: hide
  EXPECT_FALSE(window.isVisible());
}

TEST_F(HostTest, CaptionButtonsMinimiseMaximiseAndRestoreAndTheFittingOneShows) {
  SizeWindow window("LAYOUT:test_page");
  ASSERT_TRUE(window.Create());
  // The buttons are added once Root() exists and before ShowWindow, so they become visible
  // together with their parent.
  auto* max = new QPushButton(window.Root());
  max->setObjectName(QStringLiteral("btn_max"));
  auto* restore = new QPushButton(window.Root());
  restore->setObjectName(QStringLiteral("btn_restore"));
  window.ShowWindow();
  EXPECT_FALSE(window.HandleCaptionButton(QStringLiteral("btn_close")));
  // Names must match as a whole: "btn_maximum" starts with "btn_max" but is not taken. A false
  // result means the window did nothing and the caller may handle the button itself.
  EXPECT_FALSE(window.HandleCaptionButton(QStringLiteral("btn_maximum")));
  EXPECT_FALSE(window.IsMaximized());

  EXPECT_TRUE(window.HandleCaptionButton(QStringLiteral("btn_max")));
  ASSERT_TRUE(WaitUntil([&] { return window.IsMaximized(); }));
  // The caller passes the size type and the window shows the button that fits: maximised hides
  // btn_max and shows btn_restore, restored does the reverse.
  window.ShowCaptionButtonsFor(SIZE_MAXIMIZED_TYPE);
  EXPECT_FALSE(max->isVisible());
  EXPECT_TRUE(restore->isVisible());

  EXPECT_TRUE(window.HandleCaptionButton(QStringLiteral("btn_restore")));
  ASSERT_TRUE(WaitUntil([&] { return !window.IsMaximized(); }));
  window.ShowCaptionButtonsFor(SIZE_RESTORED_TYPE);
  EXPECT_TRUE(max->isVisible());
  EXPECT_FALSE(restore->isVisible());

  EXPECT_TRUE(window.HandleCaptionButton(QStringLiteral("btn_min")));
  EXPECT_TRUE(WaitUntil([&] { return window.isMinimized(); }));
}

TEST_F(HostTest, ColorizeTintsTheWindowAndZeroRemovesIt) {
  RecordingDialog dialog("LAYOUT:dialog_small");
  ASSERT_TRUE(dialog.LoadHostLayout());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Taken after the window is exposed, so its size is settled and the picture can serve as the
  // baseline for the comparison at the end.
  const QImage plain = dialog.grab().toImage();
  dialog.SetColorize(0x0000FF);  // red in COLORREF order
  EXPECT_EQ(dialog.Colorize(), 0x0000FFu);
  // The tint is a QGraphicsEffect on the dialog itself, so it covers the child controls too. Zero
  // has to take the effect away, not set a black one.
  ASSERT_NE(dialog.graphicsEffect(), nullptr);
  dialog.SetColorize(0);
  EXPECT_EQ(dialog.graphicsEffect(), nullptr);
  EXPECT_EQ(dialog.Colorize(), 0u);
  // Compared pixel by pixel: removing the tint leaves no trace in what is drawn.
  EXPECT_EQ(dialog.grab().toImage(), plain);
}

// Accepts a drag only when DroppedFiles finds files in it, and gives the same answer on enter and
// on move. Each accepted drop adds one list to drops; a refused one returns false and adds
// nothing.
class FileDrops : public DropTarget {
 public:
  int DragEnter(const QMimeData& data, const QPoint&) override {
    return DroppedFiles(data).isEmpty() ? DROPEFFECT_NONE_VALUE : DROPEFFECT_LINK_VALUE;
  }
  int DragOver(const QMimeData& data, const QPoint& p) override { return DragEnter(data, p); }
  bool Drop(const QMimeData& data, const QPoint&) override {
    const QStringList files = DroppedFiles(data);
    if (files.isEmpty()) return false;
    drops.append(files);
    return true;
  }
  QList<QStringList> drops;
};

TEST_F(HostTest, DropTargetReceivesFilesDroppedOnItsWindow) {
  std::unique_ptr<QWidget> root(LoadLayout("LAYOUT:test_page"));
  ASSERT_NE(root, nullptr);
  QWidget* list = FindChildByName(root.get(), "patient_record_list");
  ASSERT_NE(list, nullptr);
  auto target = std::make_shared<FileDrops>();
  RegisterDropTarget(list, target);
  // The target is registered on the list, but a scroll area gets its drag events on the viewport,
  // so registration has to reach that inner widget. The events below are sent there directly.
  QWidget* viewport = qobject_cast<QAbstractScrollArea*>(list)->viewport();
  EXPECT_TRUE(viewport->acceptDrops());

  QMimeData files;
  // One local file and one web address: only the first counts as a dropped file, so the drop
  // yields exactly one path, with its space kept.
  files.setUrls({QUrl::fromLocalFile("/tmp/case one.ecg"), QUrl("http://example.invalid/x")});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &files, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  // The source offers copy and link; the target's DROPEFFECT_LINK_VALUE picks link out of the two.
  EXPECT_EQ(enter.dropAction(), Qt::LinkAction);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, &files, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &drop);
  ASSERT_EQ(target->drops.size(), 1);
  EXPECT_EQ(target->drops[0], QStringList{"/tmp/case one.ecg"});

  // Plain text is refused and never dropped.
  QMimeData text;
  text.setText("not a file");
  QDragEnterEvent enterText(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &enterText);
  EXPECT_FALSE(enterText.isAccepted());
  // Sent although the enter was refused, to show that the drop itself also checks its data. The
  // count stays at 1.
  QDropEvent dropText(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, &text, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &dropText);
  EXPECT_EQ(target->drops.size(), 1);

  // The container keeps the target; revoking lets it go.
  std::weak_ptr<FileDrops> weak = target;
  // From here the registration holds the only strong reference, so the weak pointer shows exactly
  // when it is released.
  target.reset();
  EXPECT_FALSE(weak.expired());
  RevokeDropTarget(list);
  EXPECT_TRUE(weak.expired());
}

// Takes message 0x464 alone, stores its parameters and answers 100; other messages return false
// and are not stored. onGuiThread only ever goes from true to false, so one delivery on a wrong
// thread stays visible.
class MessageDialog : public HostDialog {
 public:
  MessageDialog() : HostDialog("LAYOUT:dialog_small") {}
  bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override {
    if (message != 0x464) return false;
    received.push_back({wParam, lParam});
    onGuiThread = onGuiThread && QThread::currentThread() == thread();
    result = 100;
    return true;
  }
  std::vector<std::pair<uintptr_t, intptr_t>> received;
  bool onGuiThread = true;
};

TEST_F(HostTest, WindowMessagesFromWorkerThreadsArriveOnTheGuiThread) {
  MessageDialog dialog;
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    // Posting does not wait for delivery. The loop index travels as wParam so the order can be
    // checked afterwards.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(PostWindowMessage(&dialog, 0x464, i, 100));
    // Sending waits for the window's answer, the 100 set in OnWindowMessage. It follows the 50
    // posts, so it has to arrive after them, at index 50.
    EXPECT_EQ(SendWindowMessage(&dialog, 0x464, 99, 7), 100);
    EXPECT_EQ(SendWindowMessage(&dialog, 0x999, 0, 0), 0) << "unhandled";
    workerDone = true;
  });
  // The sender blocks until the GUI thread delivers, so keep the loop running meanwhile.
  const bool finished = WaitUntil([&] { return workerDone.load(); }, 10000);
  worker.join();
  ASSERT_TRUE(finished);
  // 50 posts and one handled send; the unhandled 0x999 is not recorded. This must be an ASSERT,
  // since the lines below index into the vector.
  ASSERT_EQ(dialog.received.size(), 51u);
  EXPECT_TRUE(dialog.onGuiThread);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(dialog.received[i].first, static_cast<uintptr_t>(i)) << "in posting order";
  EXPECT_EQ(dialog.received[50], (std::pair<uintptr_t, intptr_t>{99, 7}));
  EXPECT_EQ(SendWindowMessage(&dialog, 0x464, 1, 2), 100);  // on the GUI thread: at once
  EXPECT_FALSE(PostWindowMessage(nullptr, 0x464, 0, 0));
  QWidget notAHost;
  EXPECT_EQ(SendWindowMessage(&notAHost, 0x464, 0, 0), 0);

  // Posted to a window deleted before delivery: dropped.
  auto* gone = new MessageDialog;
  PostWindowMessage(gone, 0x464, 1, 1);
  // The post is still queued when its window goes. Delivering it afterwards would call into a
  // deleted object, so it has to be discarded.
  delete gone;
  QCoreApplication::processEvents();
  bool ran = false;
  RunOnGuiThread([&] { ran = true; });
  // Called on the GUI thread, RunOnGuiThread still queues the function, so it has not run until
  // the loop turns.
  EXPECT_FALSE(ran);
  ASSERT_TRUE(WaitUntil([&] { return ran; }));
}

// A child page inside a host takes the same messages; a control's notifications go to the
// nearest window above it that takes messages, the page rather than the dialog.
class MessagePage : public QWidget, public WindowMessageTarget {
 public:
  using QWidget::QWidget;
  // Accepts every message and answers wParam + 1, so the reply shows that this page handled it:
  // sending 4 gives 5.
  bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override {
    received.push_back(message);
    result = static_cast<intptr_t>(wParam) + 1;
    return true;
  }
  std::vector<uint32_t> received;
};

TEST_F(HostTest, ChildPagesTakeWindowMessagesAndCatchTheirControlsNotifications) {
  MessageDialog dialog;
  auto* page = new MessagePage(&dialog);
  auto* plain = new QWidget(page);
  auto* edit = new QWidget(plain);
  EXPECT_EQ(SendWindowMessage(page, 1210, 4, 0), 5);
  EXPECT_TRUE(PostWindowMessage(page, 1179, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return page->received.size() == 2; }));
  EXPECT_EQ(page->received, (std::vector<uint32_t>{1210, 1179}));
  // The chain is dialog, page, plain, edit. The search starts above the given widget and skips
  // plain, which takes no messages; from the page itself it therefore finds the dialog.
  EXPECT_EQ(MessageParent(edit), page);
  EXPECT_EQ(MessageParent(page), &dialog);
  EXPECT_EQ(MessageParent(&dialog), nullptr);
  EXPECT_EQ(MessageParent(nullptr), nullptr);
}

// Messages whose wParam owns a heap object: counts the objects dropped undelivered.
std::atomic<int> droppedPayloads{0};
// The drop function handed over with a payload: frees the object behind wParam and counts it. The
// counter is atomic because posters are used from worker threads.
void DropPayload(uintptr_t wParam) {
  delete reinterpret_cast<int*>(wParam);
  ++droppedPayloads;
}

TEST_F(HostTest, WindowPosterHandsOverOrDropsOwnedPayloadsAndOutlivesItsWindow) {
  // The counter is a global and keeps its value between tests, so it starts from zero here.
  droppedPayloads = 0;
  auto* dialog = new MessageDialog;
  const platform::WindowPoster post = MakeWindowPoster(dialog);
  ASSERT_TRUE(post);
  // No window gives an empty poster, which tests false.
  EXPECT_FALSE(MakeWindowPoster(nullptr));

  // From a worker: a payload message and a plain one, in order, on the GUI thread; the delivered
  // payload belongs to the window.
  uintptr_t payload = 0;
  std::thread worker([&] {
    payload = reinterpret_cast<uintptr_t>(new int(5));
    EXPECT_TRUE(post(0x464, payload, 100, DropPayload));
    EXPECT_TRUE(post(0x464, 0, 42, nullptr));
  });
  worker.join();
  ASSERT_TRUE(WaitUntil([&] { return dialog->received.size() == 2; }));
  EXPECT_TRUE(dialog->onGuiThread);
  EXPECT_EQ(dialog->received[0], (std::pair<uintptr_t, intptr_t>{payload, 100}));
  EXPECT_EQ(dialog->received[1], (std::pair<uintptr_t, intptr_t>{0, 42}));
  EXPECT_EQ(droppedPayloads.load(), 0) << "delivered, so not dropped";
  // Delivery passed ownership to the window, and MessageDialog only stores the number, so the test
  // frees the object in its place.
  delete reinterpret_cast<int*>(payload);

  // Posted, then the window goes before delivery: dropped once, and the poster stays safe to call
  // from any thread.
  EXPECT_TRUE(post(0x464, reinterpret_cast<uintptr_t>(new int(6)), 100, DropPayload));
  delete dialog;
  bool ran = false;
  // A marker queued behind the post: once it has run, the earlier message has been dealt with, and
  // the drop count can be read.
  RunOnGuiThread([&] { ran = true; });
  ASSERT_TRUE(WaitUntil([&] { return ran; }));
  EXPECT_EQ(droppedPayloads.load(), 1);
  // The result is true even with the window gone, so it does not promise delivery. The payload is
  // released through DropPayload, bringing the count to 2.
  std::thread late([&] { EXPECT_TRUE(post(0x464, reinterpret_cast<uintptr_t>(new int(7)), 100, DropPayload)); });
  late.join();
  ran = false;
  RunOnGuiThread([&] { ran = true; });
  ASSERT_TRUE(WaitUntil([&] { return ran; }));
  EXPECT_EQ(droppedPayloads.load(), 2);
}

// The acceptance picture: a window opened offscreen, grabbed to PNG, with Chinese text.
TEST_F(HostTest, GrabsAWindowWithChineseTextToPng) {
  ASSERT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
      << "no CJK font installed (fonts-wqy-microhei)";
  RecordingDialog dialog("LAYOUT:dialog_small");
  ASSERT_TRUE(dialog.LoadHostLayout());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QImage picture = dialog.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  const QString path = QDir::current().filePath("PlatformUi_chinese_window.png");
  ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
  EXPECT_TRUE(QImage(path).size() == picture.size());

  // Real glyphs, not boxes: two different characters in the window's font draw differently
  // and each leaves ink.
  auto* label = dialog.FindChildByName<QLabel>("txt_info");
  ASSERT_NE(label, nullptr);
  // Draws one string in black on a white 40 by 40 image in the label's own font, so the check
  // covers the font the window really uses.
  auto draw = [&](const QString& text) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(label->font());
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
  };
  // Counts dark pixels: each comparison adds 1 when the grey value is below 128, so pale
  // antialiased edges are left out.
  auto ink = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  const QImage a = draw(QString::fromUtf8("心"));
  const QImage b = draw(QString::fromUtf8("电"));
  EXPECT_GT(ink(a), 5);
  EXPECT_GT(ink(b), 5);
  // A font without these glyphs would draw the same box for both characters. That passes the ink
  // checks but fails here.
  EXPECT_NE(a, b);
  // The label region of the grabbed window holds ink too.
  const QRect area = label->geometry();
  // geometry() is relative to the label's parent, so using it on the window's picture relies on
  // that parent starting at the window's top left corner.
  EXPECT_GT(ink(picture.copy(area)), 20);
}

}  // namespace
}  // namespace kittest
