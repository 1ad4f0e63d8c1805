// Host dialogs and host windows.
#include <platform/ui/HostWindow.h>

#include <platform/ui/Application.h>
#include <platform/ui/MessageBox.h>

#include "KitState.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QThread>
#include <QEventLoop>
#include <QGraphicsColorizeEffect>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace platform::ui {

using detail::lcKit;
using detail::State;

// Gives dialogs and windows a loaded layout, routes control events to them and carries window
// messages between threads. HostBase loads the layout into its host widget and passes an event
// through OnEvent, the added handlers and DefaultEvent in turn. HostDialog adds a modal loop that
// runs until EndDialog, and HostWindow a plain window that hides on close. In both, close requests
// go through HandleCloseRequest, where OnClose can veto them. The functions at the end deliver
// messages to a WindowMessageTarget directly, queued or blocking, and always on the window's
// thread or the GUI thread.
struct HostBase::Impl {
  QString layoutName;
  QPointer<QWidget> root;
  // Set by the first attempt, even a failed one, so that the layout is never loaded twice.
  bool loaded = false;
  // Not owned: a handler must be removed before it is destroyed.
  std::vector<EventHandler*> handlers;
  uint32_t colorize = 0;
};

HostBase::HostBase(const QString& layoutName) : d(std::make_unique<Impl>()) { d->layoutName = layoutName; }

HostBase::~HostBase() = default;

const QString& HostBase::LayoutName() const { return d->layoutName; }

// Later calls do no work and tell whether the root still exists. The window flags and attributes
// are set here, which is why RunModal and ShowWindow load the layout before they call show().
bool HostBase::LoadHostLayout() {
  if (d->loaded) return d->root != nullptr;
  d->loaded = true;
  QWidget* host = HostWidget();
  QWidget* root = LoadLayout(d->layoutName, host);
  if (!root) return false;
  d->root = root;
  QLayout* layout = host->layout();
  if (!layout) {
    auto* box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    layout = box;
  }
  layout->addWidget(root);
  // A title set earlier on the host wins over the one in the layout; for the icon it is the layout
  // that wins.
  if (host->windowTitle().isEmpty()) host->setWindowTitle(root->windowTitle());
  if (!root->windowIcon().isNull()) host->setWindowIcon(root->windowIcon());
  host->setMinimumSize(root->minimumSize());
  host->setMaximumSize(root->maximumSize());
  const QVariant resizable = root->property("resizable");
  if (resizable.isValid() && !resizable.toBool()) {
    // Must follow the minimum and maximum sizes above, since setFixedSize sets both and would be
    // undone by them. A layout without the "resizable" property counts as resizable.
    host->setFixedSize(root->size());
  } else {
    host->resize(root->size());
  }
  if (root->property("frameless").toBool()) host->setWindowFlag(Qt::FramelessWindowHint, true);
  if (root->property("translucent").toBool()) host->setAttribute(Qt::WA_TranslucentBackground, true);
  return true;
}

QWidget* HostBase::Root() const { return d->root.data(); }

QWidget* HostBase::FindChildByName(const QString& name) const {
  return platform::ui::FindChildByName(const_cast<HostBase*>(this)->HostWidget(), name);
}

QWidget* HostBase::FindChildById(int id) const {
  return platform::ui::FindChildById(const_cast<HostBase*>(this)->HostWidget(), id);
}

// Null and repeated handlers are ignored, so each handler is called at most once per event, in the
// order of adding.
void HostBase::AddEventHandler(EventHandler* handler) {
  if (handler && std::find(d->handlers.begin(), d->handlers.end(), handler) == d->handlers.end()) {
    d->handlers.push_back(handler);
  }
}

void HostBase::RemoveEventHandler(EventHandler* handler) { std::erase(d->handlers, handler); }

// The first to return true ends the chain. DefaultEvent comes last, so OnEvent or a handler can
// stop, for example, a dialog's closing on its OK button.
bool HostBase::DispatchEvent(const KitEvent& event) {
  if (OnEvent(event)) return true;
  // Copy: a handler may add or remove handlers; one removed meanwhile is skipped.
  const std::vector<EventHandler*> handlers = d->handlers;
  for (EventHandler* handler : handlers) {
    if (std::find(d->handlers.begin(), d->handlers.end(), handler) == d->handlers.end()) continue;
    if (handler->OnEvent(event)) return true;
  }
  return DefaultEvent(event);
}

bool HostBase::DefaultEvent(const KitEvent&) { return false; }

bool HostBase::OnEvent(const KitEvent&) { return false; }
void HostBase::OnInitDialog() {}
void HostBase::OnMenuCommand(int) {}
bool HostBase::OnClose() { return false; }
void HostBase::OnSize(int) {}
bool HostBase::OnWindowMessage(uint32_t, uintptr_t, intptr_t, intptr_t&) { return false; }

void HostBase::Minimize() { HostWidget()->showMinimized(); }
void HostBase::Maximize() { HostWidget()->showMaximized(); }
void HostBase::Restore() { HostWidget()->showNormal(); }
bool HostBase::IsMaximized() { return HostWidget()->isMaximized(); }

// Returns false for any other sender, so the caller can go on with its own handling of the event.
bool HostBase::HandleCaptionButton(const QString& senderName)
{
  if (senderName == QLatin1String("btn_min"))
    Minimize();
  else if (senderName == QLatin1String("btn_max"))
    Maximize();
  else if (senderName == QLatin1String("btn_restore"))
    Restore();
  else
    return false;
  return true;
}

// Takes the type that HandleStateChange passes to OnSize and shows one of the two buttons in place
// of the other. A layout may lack either of them.
void HostBase::ShowCaptionButtonsFor(int sizeType)
{
  const bool maximised = sizeType == SIZE_MAXIMIZED_TYPE;
  if (QWidget* max = FindChildByName(QStringLiteral("btn_max")))
    max->setVisible(!maximised);
  if (QWidget* restore = FindChildByName(QStringLiteral("btn_restore")))
    restore->setVisible(maximised);
}
void HostBase::CloseWindow() { HandleCloseRequest(); }

// The colour has red in its lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255. The top
// byte is dropped, and a remaining 0 removes the effect, so black cannot be used as a tint.
void HostBase::SetColorize(uint32_t colorRef) {
  QWidget* host = HostWidget();
  d->colorize = colorRef & 0x00FFFFFFu;
  if (d->colorize == 0) {
    host->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = new QGraphicsColorizeEffect(host);
  effect->setColor(QColor(d->colorize & 0xFF, (d->colorize >> 8) & 0xFF, (d->colorize >> 16) & 0xFF));
  effect->setStrength(0.35);
  host->setGraphicsEffect(effect);  // replaces (and deletes) an earlier one
}

uint32_t HostBase::Colorize() const { return d->colorize; }

void HostBase::AnimateHostWindow(int durationMs, uint32_t flags) { AnimateWindow(HostWidget(), durationMs, flags); }

void HostBase::HandleCloseRequest() {
  if (!OnClose()) DefaultClose();
}

// Runs on resizes as well as on state changes, so OnSize may get the same type many times in a
// row.
void HostBase::HandleStateChange() {
  const Qt::WindowStates state = HostWidget()->windowState();
  int type = SIZE_RESTORED_TYPE;
  // Tested first because a maximised window keeps that flag while minimised. Full screen is
  // reported as maximised.
  if (state & Qt::WindowMinimized) {
    type = SIZE_MINIMIZED_TYPE;
  } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    type = SIZE_MAXIMIZED_TYPE;
  }
  OnSize(type);
}

// ---- HostDialog ----

namespace {

// Puts a dialog over its owner (centred, kept in front of it) without making the owner its
// QObject parent: the owner may be gone before the dialog object is.
void PlaceOverOwner(QWidget* dialog, QWidget* owner) {
  QWidget* ownerWindow = owner->window();
  // Forces the native window to exist; before that, windowHandle() is null and no transient parent
  // could be set.
  dialog->winId();
  // A dialog with a parent widget gets its transient parent from Qt.
  if (dialog->windowHandle() && ownerWindow->windowHandle() && !dialog->parentWidget()) {
    dialog->windowHandle()->setTransientParent(ownerWindow->windowHandle());
  }
  if (ownerWindow->isVisible()) {
    QRect r = dialog->frameGeometry();
    // An 800 by 600 owner at (100, 100) has its centre at (499, 399), which puts a 400 by 300
    // dialog at (300, 250).
    r.moveCenter(ownerWindow->frameGeometry().center());
    dialog->move(r.topLeft());
  }
}

}  // namespace

void HostDialog::PlaceOver(QWidget* owner) { PlaceOverOwner(this, owner); }

HostDialog::HostDialog(const QString& layoutName, QWidget* parent) : QDialog(parent), HostBase(layoutName) {}

HostDialog::~HostDialog() = default;

QWidget* HostDialog::HostWidget() { return this; }

// Blocks until EndDialog and returns its code. The layout and OnInitDialog run only on the first
// call; later calls show the same dialog again. It returns without showing anything when the
// dialog is already running, when the application is quitting, or when EndDialog came before the
// loop.
int HostDialog::RunModal(QWidget* owner) {
  if (running_) {
    qCWarning(lcKit) << "host dialog is already running modally:" << LayoutName();
    return IDCANCEL;
  }
  if (QuitRequested()) return QuitCode();
  if (!initialised_) {
    initialised_ = true;
    LoadHostLayout();
    OnInitDialog();
  }
  // A dialog its initialisation has placed stays where it was put.
  if (owner && !testAttribute(Qt::WA_Moved)) PlaceOver(owner);
  // EndDialog was called before the loop, for instance by OnInitDialog. Its code is returned once
  // and then cleared.
  if (endPending_) {
    endPending_ = false;
    return pendingCode_;
  }
  // Asked again because OnInitDialog may itself have led to a request to quit.
  if (QuitRequested()) return QuitCode();
  // The kit's own loop rather than QDialog::exec: hiding a QDialog ends its exec loop, while a
  // hidden kit dialog stays modal until EndDialog (the login window hides itself while the main
  // window runs above it).
  if (windowModality() == Qt::NonModal) setWindowModality(Qt::ApplicationModal);
  running_ = true;
  // Cleared so that a loop ended by something other than EndDialog returns 0 and not the code of
  // an earlier run.
  endCode_ = 0;
  auto& stack = State().modalStack;
  stack.push_back(QPointer<HostDialog>(this));
  // The dialog may be deleted while its loop runs. After exec, no member may be touched until this
  // guard has been checked.
  QPointer<HostDialog> guard(this);
  show();
  QEventLoop loop;
  loop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  // Removes this entry by value along with dead ones, since it need not be the last on the stack.
  // The stack is not a member, so this is valid even if the dialog is gone.
  std::erase_if(stack, [&guard](const QPointer<HostDialog>& p) { return p.isNull() || p == guard; });
  if (!guard) return IDCANCEL;  // deleted inside its own loop
  loop_ = nullptr;
  running_ = false;
  return endCode_;
}

// While running, hides the dialog and tells its loop to exit; RunModal returns only after loops
// nested inside it have ended too. Otherwise the code is kept for the next RunModal.
void HostDialog::EndDialog(int code) {
  if (running_) {
    endCode_ = code;
    // The qualified call is needed: done() is overridden to call EndDialog and would recurse.
    QDialog::done(code);  // hides, sets the result, emits finished
    if (loop_) loop_->exit(code);
  } else {
    endPending_ = true;
    pendingCode_ = code;
    hide();
  }
}

// QDialog's accept() ends up here, so it also leaves the modal loop with the right code.
void HostDialog::done(int code) { EndDialog(code); }

bool HostDialog::IsRunningModal() const { return running_; }

void HostDialog::DefaultClose() { EndDialog(IDCANCEL); }

// Reached only when OnEvent and the handlers have declined. The button's id becomes the result of
// RunModal. The cancel button ends the dialog without asking OnClose, unlike the title bar's close
// button.
bool HostDialog::DefaultEvent(const KitEvent& event) {
  if (event.id == EventId::Command && (event.senderId == IDOK || event.senderId == IDCANCEL)) {
    EndDialog(event.senderId);
    return true;
  }
  return false;
}

void HostDialog::closeEvent(QCloseEvent* event) {
  // Ignored in each case, so that Qt does not close the dialog by itself; it goes away only if
  // OnClose returns false and DefaultClose runs.
  event->ignore();
  HandleCloseRequest();
}

// Esc arrives here through QDialog::keyPressEvent and so gets the same veto by OnClose as the
// close button.
void HostDialog::reject() { HandleCloseRequest(); }

void HostDialog::keyPressEvent(QKeyEvent* event) {
  // Enter belongs to the control that has the focus (an edit's own Enter event); a kit dialog
  // has no default button that Enter would press.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void HostDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) HandleStateChange();
}

void HostDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  HandleStateChange();
}

// ---- HostWindow ----

HostWindow::HostWindow(const QString& layoutName, QWidget* owner)
    : QWidget(owner, Qt::Window), HostBase(layoutName) {}

HostWindow::~HostWindow() = default;

QWidget* HostWindow::HostWidget() { return this; }

// Initialises once and returns whether the layout has a root, also on later calls.
bool HostWindow::Create() {
  if (!initialised_) {
    initialised_ = true;
    LoadHostLayout();
    OnInitDialog();
  }
  return Root() != nullptr;
}

void HostWindow::ShowWindow() {
  Create();
  show();
}

void HostWindow::SetTranslucent(bool translucent) { setAttribute(Qt::WA_TranslucentBackground, translucent); }

// Only hides: the object and its layout stay, and ShowWindow can show them again without another
// OnInitDialog.
void HostWindow::DefaultClose() { hide(); }

void HostWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  HandleCloseRequest();
}

void HostWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) HandleStateChange();
}

void HostWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  HandleStateChange();
}

}  // namespace platform::ui

namespace platform::ui {

namespace {

// Returns 0 both for a window that takes no messages and for a message left unhandled, whatever
// was written to result.
intptr_t Deliver(QWidget* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* target = dynamic_cast<WindowMessageTarget*>(window);
  if (!target) return 0;
  intptr_t result = 0;
  return target->OnWindowMessage(message, wParam, lParam, result) ? result : 0;
}

}  // namespace

WindowMessageTarget::~WindowMessageTarget() = default;

// Starts at the parent, so a control that takes messages itself is not its own message parent.
QWidget* MessageParent(const QWidget* control) {
  if (!control) return nullptr;
  for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
    if (dynamic_cast<WindowMessageTarget*>(w)) return w;
  }
  return nullptr;
}

// True means queued, not delivered. Anything the parameters point to must stay valid until the
// window's thread gets to the call.
bool PostWindowMessage(QWidget* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!window) return false;
  // Queued on the window: a window deleted before delivery drops the call.
  return QMetaObject::invokeMethod(
      window, [window, message, wParam, lParam] { Deliver(window, message, wParam, lParam); },
      Qt::QueuedConnection);
}

intptr_t SendWindowMessage(QWidget* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!window) return 0;
  // On the window's own thread the call is direct, because a blocking queued call to the same
  // thread would deadlock.
  if (QThread::currentThread() == window->thread()) return Deliver(window, message, wParam, lParam);
  intptr_t result = 0;
  // The caller waits here until the window's thread has run the call, which is why result can be
  // captured by reference. That thread must be processing events and must not be waiting for the
  // caller.
  QMetaObject::invokeMethod(
      window, [window, message, wParam, lParam, &result] { result = Deliver(window, message, wParam, lParam); },
      Qt::BlockingQueuedConnection);
  return result;
}

// Queued even when called on the GUI thread, so the job runs after the current event and not
// inside this call. Without an application or with an empty job, nothing happens.
void RunOnGuiThread(std::function<void()> job) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !job) return;
  QMetaObject::invokeMethod(app, std::move(job), Qt::QueuedConnection);
}

namespace {

// A posted message on its way: unless it was delivered, its wParam is dropped when the last copy
// of the queued call goes (delivered, or discarded with a deleted window or application).
struct PendingMessage {
  PendingMessage(uintptr_t w, platform::MessageDrop d) : wParam(w), drop(d) {}
  ~PendingMessage() {
    if (!delivered && drop) drop(wParam);
  }
  uintptr_t wParam;
  platform::MessageDrop drop;
  bool delivered = false;
};

}  // namespace

// The result can be called from other threads. When it returns false, wParam has already been
// dropped, so the caller must not release it again. A null window gives an empty poster.
platform::WindowPoster MakeWindowPoster(QWidget* window) {
  if (!window) return {};
  // Copying the guard on another thread only touches its atomic reference count; it is read on
  // the GUI thread alone.
  QPointer<QWidget> guard(window);
  return [guard](uint32_t message, uintptr_t wParam, intptr_t lParam, platform::MessageDrop drop) {
    std::shared_ptr<PendingMessage> pending;
    try {
      pending = std::make_shared<PendingMessage>(wParam, drop);
    } catch (...) {
      // No PendingMessage exists to do this in its destructor, so it is done by hand.
      if (drop) drop(wParam);
      return false;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Leaving here destroys pending, which drops wParam.
    if (!app) return false;
    // Queued on the application object, which outlives every window.
    return QMetaObject::invokeMethod(
        app,
        [guard, message, lParam, pending] {
          if (QWidget* target = guard.data()) {
            // Set before the delivery: from here on wParam belongs to the receiver, whether or not
            // it handles the message. If the window is gone, the flag stays false and wParam is
            // dropped with the call.
            pending->delivered = true;
            Deliver(target, message, pending->wParam, lParam);
          }
        },
        Qt::QueuedConnection);
  };
}

}  // namespace platform::ui
