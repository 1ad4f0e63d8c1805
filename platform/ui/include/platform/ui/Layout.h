// Layouts, program control classes, control ids and lookup by name.
//
// A layout is a Qt Designer .ui file compiled into the program's resources. Its resource name
// is "TYPE:name" with the type compared without regard to letter case: "LAYOUT:page_login" and
// "layout:page_login" both name ":/layout/page_login.ui" (the name itself is matched exactly
// first, then without regard to case). A bare "page_login" means the same.
//
// A layout may name the program's own control classes as widget classes
// (<widget class="wave" name="my_wave">); they are created by the factories registered here
// under that element name. Properties the class does not declare reach it as dynamic
// properties and, for a KitControl, through SetAttribute once the layout is built.
#pragma once

#include <memory>

#include <platform/ui/Export.h>

#include <QString>
#include <QWidget>

class QTreeWidgetItem;

#include <functional>

namespace platform::ui {

using ControlFactory = std::function<QWidget*(QWidget* parent)>;

// Registers a program control class under the element name a layout uses for it. A second
// registration of the same name replaces the first. Element names are compared exactly, then
// without regard to case.
PLATFORM_UI_EXPORT void RegisterControlClass(const QString& elementName, ControlFactory factory);
PLATFORM_UI_EXPORT bool IsControlClassRegistered(const QString& elementName);
// Creates a control of a registered class (null when the name is not registered).
PLATFORM_UI_EXPORT QWidget* CreateControl(const QString& elementName, QWidget* parent);

// Optional interface of a program control: receives the layout attributes it does not
// declare as Qt properties, then one call when the whole layout is built.
class PLATFORM_UI_EXPORT KitControl {
 public:
  virtual ~KitControl();
  // One call per attribute, in no particular order; attribute names as written in the layout.
  // Returns whether the control knew the attribute.
  virtual bool SetAttribute(const QString& name, const QString& value) = 0;
  // Called after every control of the layout exists and has its attributes.
  virtual void OnLayoutLoaded() {}
};

// Control ids. A control's id is its layout property "id" when it has one, otherwise what the
// named-id resolver gives for its name, otherwise 0.
using NamedIdResolver = std::function<int(const QString& name)>;  // returns 0 for an unknown name
PLATFORM_UI_EXPORT void SetNamedIdResolver(NamedIdResolver resolver);
PLATFORM_UI_EXPORT int NamedId(const QString& name);  // 0 without resolver or for unknown names
PLATFORM_UI_EXPORT int ControlId(const QWidget* control);  // 0 for null
PLATFORM_UI_EXPORT void SetControlId(QWidget* control, int id);

// Resource lookup. `typedName` is "TYPE:name" or a bare name (then `defaultType` applies);
// `extension` is appended to the name (".ui", ".qm", ".xml"). An absolute file path or a
// ":/..." resource path is taken as it stands. Returns the path of an existing resource or file,
// or an empty string.
PLATFORM_UI_EXPORT QString ResolveResource(const QString& typedName, const QString& defaultType,
                                           const QString& extension);
// Extra folders searched for "<type>/<name><extension>" after the resources (for development
// and tests). Later folders are searched later.
PLATFORM_UI_EXPORT void AddResourceFolder(const QString& folder);

// Loads a layout and returns its root widget, a child of `parent` (or a parentless widget),
// with the kit events of its controls connected. A missing or broken layout gives null.
// A root that Designer made a QDialog or QMainWindow is built as a plain QWidget so that it can
// sit inside a host window.
PLATFORM_UI_EXPORT QWidget* LoadLayout(const QString& layoutName, QWidget* parent = nullptr);
// Loads a layout into `container` (a tab page, a panel): the root fills the container through
// the container's layout (a zero-margin box layout is created when it has none). Null on failure.
PLATFORM_UI_EXPORT QWidget* LoadLayoutInto(QWidget* container, const QString& layoutName);

// Finds a control by name in the subtree of `root` (root included); null when there is none.
// A miss is written to the kit's trace (logging category "quenta.kit", debug level).
PLATFORM_UI_EXPORT QWidget* FindChildByName(const QWidget* root, const QString& name);
PLATFORM_UI_EXPORT QWidget* FindChildById(const QWidget* root, int id);

template <class T>
T* FindChildByName(const QWidget* root, const QString& name) {
  return qobject_cast<T*>(FindChildByName(root, name));
}
template <class T>
T* FindChildById(const QWidget* root, int id) {
  return qobject_cast<T*>(FindChildById(root, id));
}

// Translates the texts of a built layout (button and label texts, window titles, place-holder
// texts, tool tips, combo items, tab titles, group titles, tree item texts) by their source
// texts through the kit translator. The source texts are kept, so calling it again after a
// language change translates from the sources again. LoadLayout calls it.
PLATFORM_UI_EXPORT void TranslateLayout(QWidget* root);

// The item data role under which a translated tree item keeps the source text of each column;
// SourceText gives it (the shown text when the item was never translated).
inline constexpr int kSourceTextRole = 0x0100 + 0x5F0;  // Qt::UserRole + 0x5F0
PLATFORM_UI_EXPORT QString SourceText(const QTreeWidgetItem* item, int column = 0);

// Classic windows inside layouts. A layout element <widget class="realwnd"> with the string
// properties "wndclass" and "wndname" (and optionally "id") is a RealWindowElement; once the
// layout is built the kit asks the application's RealWindowHandler for the window to put there,
// and places it over the element. When the element goes away the handler is asked to get rid of
// it (before the element's children are deleted: a window the handler wants to keep must be
// taken out of the element, e.g. setParent(nullptr)).
class PLATFORM_UI_EXPORT RealWindowElement : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString wndclass READ WindowClass WRITE SetWindowClass)
  Q_PROPERTY(QString wndname READ WindowName WRITE SetWindowName)

 public:
  explicit RealWindowElement(QWidget* parent = nullptr);
  ~RealWindowElement() override;

  QString WindowClass() const;
  void SetWindowClass(const QString& windowClass);
  QString WindowName() const;
  void SetWindowName(const QString& windowName);
  int Id() const;  // the element's control id
  // The owner's slot: the handler stores the object behind the window here.
  void* Data() const;
  void SetData(void* data);
  // The window the handler created (null when none).
  QWidget* RealWindow() const;
  // Asks the handler for the window (done by the layout loader; a second call does nothing
  // while a window exists).
  void CreateRealWindow();

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

class PLATFORM_UI_EXPORT RealWindowHandler {
 public:
  virtual ~RealWindowHandler();
  // Returns the window for the element (its parent becomes the element), or null for none.
  virtual QWidget* CreateRealWindow(RealWindowElement& element) = 0;
  virtual void DestroyRealWindow(RealWindowElement& element) = 0;
};

// Built-in elements besides "realwnd":
//  - "include": a place holder whose string property "src" names another layout
//    ("LAYOUT:pagebar_include"); the loader builds that layout into it, as if written there
//    (its controls are found, numbered, translated and connected with the rest). Includes may
//    nest up to 8 deep; a missing one leaves the place holder empty.
//  - "caption": a caption area; dragging it moves its window, a double click maximises or
//    restores a resizable window. Program controls may derive from it.
class PLATFORM_UI_EXPORT IncludeElement : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString src READ Source WRITE SetSource)

 public:
  explicit IncludeElement(QWidget* parent = nullptr);
  QString Source() const;
  void SetSource(const QString& source);
  // The included layout's root; null until built or when it is missing.
  QWidget* IncludedRoot() const;

 private:
  friend struct IncludeAccess;
  QString source_;
  QWidget* root_ = nullptr;
  bool expanded_ = false;
};

class PLATFORM_UI_EXPORT CaptionWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CaptionWidget(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPoint pressOffset_;
  bool dragging_ = false;
};

// The handler is not owned; null removes it (elements then stay empty).
PLATFORM_UI_EXPORT void SetRealWindowHandler(RealWindowHandler* handler);
PLATFORM_UI_EXPORT RealWindowHandler* GetRealWindowHandler();

}  // namespace platform::ui
