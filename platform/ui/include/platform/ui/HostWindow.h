// Host dialogs and host windows: top-level windows built from one layout.
//
// A host loads its layout the first time it is run or created, then calls OnInitDialog. Kit
// events of its controls reach OnEvent and then the extra handlers added with
// AddEventHandler, in that order, until one consumes the event. Menus shown with the host as
// owner deliver the chosen command to OnMenuCommand.
//
// Host dialogs run modal loops that nest: a dialog's handler may run another host dialog
// modally; the inner loop ends first. QuitModalLoops (Application.h) ends them all.
#pragma once

#include <memory>

#include <platform/ui/Animation.h>
#include <platform/ui/Events.h>
#include <platform/ui/Export.h>
#include <platform/ui/Layout.h>
#include <platform/WindowPoster.h>

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QEventLoop;

namespace platform::ui {

// Size types given to OnSize (the Win32 values).
inline constexpr int SIZE_RESTORED_TYPE = 0;
inline constexpr int SIZE_MINIMIZED_TYPE = 1;
inline constexpr int SIZE_MAXIMIZED_TYPE = 2;

// Something that takes program-defined window messages (PostWindowMessage/SendWindowMessage):
// every host, and the child pages and controls that derive from it.
class PLATFORM_UI_EXPORT WindowMessageTarget {
 public:
  virtual ~WindowMessageTarget();
  // Returns whether the message was handled; `result` is what SendWindowMessage returns.
  virtual bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) = 0;
};

class PLATFORM_UI_EXPORT HostBase : public EventHandler, public WindowMessageTarget {
 public:
  explicit HostBase(const QString& layoutName);
  ~HostBase() override;
  HostBase(const HostBase&) = delete;
  HostBase& operator=(const HostBase&) = delete;

  // The host's own widget (the dialog or the window).
  virtual QWidget* HostWidget() = 0;
  const QString& LayoutName() const;

  // Loads the layout into the host once. The window takes the root's title, size and minimum
  // and maximum size. Returns false when the layout is missing (the host is then empty but works).
  bool LoadHostLayout();
  // The layout's root widget; null before loading or when the layout is missing.
  QWidget* Root() const;

  QWidget* FindChildByName(const QString& name) const;
  QWidget* FindChildById(int id) const;
  template <class T>
  T* FindChildByName(const QString& name) const {
    return qobject_cast<T*>(FindChildByName(name));
  }
  template <class T>
  T* FindChildById(int id) const {
    return qobject_cast<T*>(FindChildById(id));
  }

  // Extra handlers offered the events OnEvent does not consume, in the order added. Not owned.
  void AddEventHandler(EventHandler* handler);
  void RemoveEventHandler(EventHandler* handler);
  // Offers an event to OnEvent and then to the extra handlers; an event none of them consumes
  // gets the kit's default handling (a host dialog ends with IDOK or IDCANCEL on a command from
  // a control whose id is 1 or 2). Returns whether the event was consumed.
  bool DispatchEvent(const KitEvent& event);

  // The host's event entry. Default: not consumed.
  bool OnEvent(const KitEvent& event) override;
  // Called once after the layout is loaded, before the window is shown.
  virtual void OnInitDialog();
  // A command chosen in a menu owned by this host.
  virtual void OnMenuCommand(int commandId);
  // The window is being closed (title-bar close, Escape, CloseWindow). Return true when handled;
  // false lets the default happen (a dialog ends with IDCANCEL, a window hides).
  virtual bool OnClose();
  // The window was resized, maximised, minimised or restored (SIZE_*_TYPE).
  virtual void OnSize(int sizeType);
  // A program-defined window message (PostWindowMessage/SendWindowMessage). Returns whether it
  // was handled; `result` is what SendWindowMessage returns. Default: not handled.
  bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

  // System commands of the caption buttons.
  void Minimize();
  void Maximize();
  void Restore();
  bool IsMaximized();
  // The layout's caption buttons "btn_min", "btn_max" and "btn_restore": a command from one of
  // them minimises, maximises or restores the window. Returns whether the sender was one of them.
  bool HandleCaptionButton(const QString& senderName);
  // Shows "btn_max" or "btn_restore", whichever fits the size type (restore while maximised).
  void ShowCaptionButtonsFor(int sizeType);
  // Asks the window to close (runs OnClose and the default).
  void CloseWindow();
  // Tints the whole window with a colour (COLORREF, 0x00BBGGRR), as the kit's colourise of the
  // root window; 0 removes the tint.
  void SetColorize(uint32_t colorRef);
  uint32_t Colorize() const;
  // The kit's host-window animation; returns when it has run (see Animation.h). The default
  // flags hide the window collapsing towards its centre in 200 ms.
  void AnimateHostWindow(int durationMs = 200, uint32_t flags = AW_HIDE | AW_CENTER);

 protected:
  // Runs the default close of the concrete host.
  virtual void DefaultClose() = 0;
  // The kit's handling of an event no handler consumed. Default: none.
  virtual bool DefaultEvent(const KitEvent& event);
  void HandleCloseRequest();
  void HandleStateChange();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// A host dialog (QDialog underneath).
class PLATFORM_UI_EXPORT HostDialog : public QDialog, public HostBase {
  Q_OBJECT

 public:
  explicit HostDialog(const QString& layoutName, QWidget* parent = nullptr);
  ~HostDialog() override;

  QWidget* HostWidget() override;
  // Loads the layout (once), runs OnInitDialog (once), shows the dialog modally over `owner`
  // (null: no owner) and returns the code given to EndDialog.
  int RunModal(QWidget* owner = nullptr);
  // Ends the modal loop with `code` (also when called before the loop has started: the loop
  // then returns at once). Hiding the dialog does not end its loop; only this does.
  void EndDialog(int code);
  // QDialog's accept/done end the kit loop too.
  void done(int code) override;
  bool IsRunningModal() const;

 protected:
  void DefaultClose() override;
  bool DefaultEvent(const KitEvent& event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceOver(QWidget* owner);
  QEventLoop* loop_ = nullptr;
  int endCode_ = 0;
  bool running_ = false;
  bool initialised_ = false;
  bool endPending_ = false;
  int pendingCode_ = 0;
};

// A modeless host window (QWidget top-level underneath).
class PLATFORM_UI_EXPORT HostWindow : public QWidget, public HostBase {
  Q_OBJECT

 public:
  explicit HostWindow(const QString& layoutName, QWidget* owner = nullptr);
  ~HostWindow() override;

  QWidget* HostWidget() override;
  // Loads the layout and runs OnInitDialog once; does not show the window.
  bool Create();
  // Create() if needed, then show.
  void ShowWindow();
  // A window with a transparent background (the layout paints what it wants).
  void SetTranslucent(bool translucent);

 protected:
  void DefaultClose() override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool initialised_ = false;
};

// Window messages between the program's parts, with the original's message numbers. The
// target must take window messages (a host, or a child page or control deriving from
// WindowMessageTarget); anything else ignores the message.
//
// PostWindowMessage may be called from any thread: the message reaches the host's
// OnWindowMessage on the GUI thread later, unless the window is deleted first (then it is
// dropped). The window must exist when it is posted. Returns false for a null window.
PLATFORM_UI_EXPORT bool PostWindowMessage(QWidget* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Delivers at once on the GUI thread; from another thread it waits until the GUI thread has
// delivered it. Returns the host's result, 0 when unhandled or not a host.
PLATFORM_UI_EXPORT intptr_t SendWindowMessage(QWidget* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The window the notifications of `control` go to (the original's parent window): the nearest
// ancestor of `control`, itself excluded, that takes window messages. Null when there is none.
PLATFORM_UI_EXPORT QWidget* MessageParent(const QWidget* control);
// Runs `job` on the GUI thread (queued; from the GUI thread too).
PLATFORM_UI_EXPORT void RunOnGuiThread(std::function<void()> job);

// A poster for a host (see platform/WindowPoster.h), made on the GUI thread. It may be copied to
// and called from any thread, also after the window is deleted: whether the window still exists
// is decided on the GUI thread, and a message for a deleted window is dropped (its drop function
// runs there). A delivered message reaches OnWindowMessage with wParam and lParam as posted.
// Empty for a null window.
PLATFORM_UI_EXPORT platform::WindowPoster MakeWindowPoster(QWidget* window);

}  // namespace platform::ui
