// Layout loading over QUiLoader, the registry of program control classes, control ids,
// lookup by name and id, layout translation and real-window elements.
#include <platform/ui/Layout.h>

#include <platform/ui/Events.h>
#include <platform/ui/Translator.h>
#include <platform/ui/Values.h>

#include "KitState.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTextEdit>
#include <QUiLoader>

namespace platform::ui {

using detail::lcKit;
using detail::State;

KitControl::~KitControl() = default;
RealWindowHandler::~RealWindowHandler() = default;

namespace {

// Registered names win over the built-in elements, so a program can replace "include" or "caption"
// by registering its own factory. An exact match comes first; among names that differ only in
// letter case, the hash order decides.
ControlFactory FindFactory(const QString& elementName) {
  auto& factories = State().factories;
  auto it = factories.constFind(elementName);
  if (it != factories.constEnd()) return it.value();
  for (auto i = factories.constBegin(); i != factories.constEnd(); ++i) {
    if (i.key().compare(elementName, Qt::CaseInsensitive) == 0) return i.value();
  }
  if (elementName.compare(QLatin1String("realwnd"), Qt::CaseInsensitive) == 0) {
    return [](QWidget* parent) -> QWidget* { return new RealWindowElement(parent); };
  }
  if (elementName.compare(QLatin1String("include"), Qt::CaseInsensitive) == 0) {
    return [](QWidget* parent) -> QWidget* { return new IncludeElement(parent); };
  }
  if (elementName.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0) {
    return [](QWidget* parent) -> QWidget* { return new CaptionWidget(parent); };
  }
  return {};
}

// Builds program controls by element name and turns a dialog or main-window root into a plain
// widget that can live inside a host.
class KitUiLoader : public QUiLoader {
 public:
  // QUiLoader calls this for the widgets it builds, the root first. Only the root is replaced when
  // it is a QDialog or QMainWindow, so each layout needs a fresh loader with first_ still set.
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    if (first_) {
      first_ = false;
      if (className == QLatin1String("QDialog") || className == QLatin1String("QMainWindow")) {
        auto* w = new QWidget(parent);
        w->setObjectName(name);
        return w;
      }
    }
    if (ControlFactory factory = FindFactory(className)) {
      QWidget* w = factory(parent);
      if (w) {
        // A factory may ignore the parent it is given, so the parent is enforced here.
        if (w->parentWidget() != parent) w->setParent(parent);
        w->setObjectName(name);
        return w;
      }
      qCWarning(lcKit) << "control factory for" << className << "gave no control";
      // A registered factory that gives nothing does not fall back to Qt's own class of that name.
      return nullptr;
    }
    return QUiLoader::createWidget(className, parent, name);
  }

 private:
  bool first_ = true;
};

// Finds `fileName` in `dir`, exactly first, then without regard to letter case.
QString FindInFolder(const QString& dir, const QString& fileName) {
  const QString exact = dir + QLatin1Char('/') + fileName;
  if (QFileInfo::exists(exact)) return exact;
  QDir d(dir);
  if (!d.exists()) return {};
  // Only the file name is matched without regard to case; dir must already be spelled as it
  // exists.
  const QStringList entries = d.entryList(QDir::Files);
  for (const QString& e : entries) {
    if (e.compare(fileName, Qt::CaseInsensitive) == 0) return d.filePath(e);
  }
  return {};
}

// findChildren leaves out the root itself, so it is put in front. The list is a snapshot: widgets
// created later are not in it.
QList<QWidget*> SubtreeOf(QWidget* root) {
  QList<QWidget*> all;
  all.append(root);
  all.append(root->findChildren<QWidget*>());
  return all;
}

// Names with a leading underscore hold the kit's own bookkeeping, such as kept source texts and
// the connected mark, and must not reach a control as attributes.
bool IsKitInternalProperty(const QByteArray& name) {
  return name.startsWith("_") || name == detail::kIdProperty;
}

// Assigns ids, passes attributes to program controls, creates real windows.
void FinishLayout(QWidget* root) {
  // The passes below share this one list, so its widgets must stay alive until the function ends.
  const QList<QWidget*> all = SubtreeOf(root);
  for (QWidget* w : all) {
    const QVariant explicitId = w->property("id");
    bool ok = false;
    // A decimal "id" converts here. "0x1F" fails this conversion, and the hexadecimal branch then
    // gives 31.
    int id = explicitId.isValid() ? explicitId.toInt(&ok) : 0;
    if (!ok) {
      // "id" may be written as a 0x-hexadecimal text.
      const QString text = explicitId.toString().trimmed();
      id = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : 0;
    }
    // The object name is looked up only when no usable number was written. An explicit 0 counts as
    // usable: it prevents the lookup and leaves the widget without an id.
    if (!ok && !w->objectName().isEmpty()) id = NamedId(w->objectName());
    if (id != 0) w->setProperty(detail::kIdProperty, id);
  }
  std::vector<KitControl*> controls;
  for (QWidget* w : all) {
    auto* control = dynamic_cast<KitControl*>(w);
    if (!control) continue;
    controls.push_back(control);
    // Only dynamic properties are listed, that is, attributes in the layout which the class does
    // not declare as Qt properties.
    const QList<QByteArray> names = w->dynamicPropertyNames();
    for (const QByteArray& name : names) {
      if (IsKitInternalProperty(name)) continue;
      control->SetAttribute(QString::fromUtf8(name), w->property(name.constData()).toString());
    }
  }
  // A separate pass, so that when OnLayoutLoaded runs, every control in the tree already has its
  // id and attributes.
  for (KitControl* control : controls) control->OnLayoutLoaded();
  // Follows OnLayoutLoaded so that texts set there are translated too, and precedes the real
  // windows, whose content this pass therefore does not touch.
  TranslateLayout(root);
  for (QWidget* w : all) {
    if (auto* element = qobject_cast<RealWindowElement*>(w)) element->CreateRealWindow();
  }
  ConnectEvents(root);
}

}  // namespace

void RegisterControlClass(const QString& elementName, ControlFactory factory) {
  if (elementName.isEmpty()) return;
  // Registering an empty factory removes the entry, after which a built-in element of the same
  // name is found again.
  if (!factory) {
    State().factories.remove(elementName);
    return;
  }
  State().factories.insert(elementName, std::move(factory));
}

// Also true for the built-in "realwnd", "include" and "caption", and for names differing only in
// letter case.
bool IsControlClassRegistered(const QString& elementName) {
  return static_cast<bool>(FindFactory(elementName));
}

// Gives the bare control: unlike LoadLayout it assigns no name or id, passes no attributes and
// translates nothing.
QWidget* CreateControl(const QString& elementName, QWidget* parent) {
  ControlFactory factory = FindFactory(elementName);
  return factory ? factory(parent) : nullptr;
}

void SetNamedIdResolver(NamedIdResolver resolver) { State().namedIds = std::move(resolver); }

int NamedId(const QString& name) {
  const auto& resolver = State().namedIds;
  return resolver ? resolver(name) : 0;
}

int ControlId(const QWidget* control) {
  if (!control) return 0;
  // A widget without the property yields 0, so 0 serves as "no id" throughout the kit.
  return control->property(detail::kIdProperty).toInt();
}

void SetControlId(QWidget* control, int id) {
  if (control) control->setProperty(detail::kIdProperty, id);
}

QString ResolveResource(const QString& typedName, const QString& defaultType, const QString& extension) {
  const QString trimmed = typedName.trimmed();
  if (trimmed.isEmpty()) return {};
  // Names starting with ':' or '/' are complete paths: neither type nor extension is added, and no
  // folder is searched.
  if (trimmed.startsWith(QLatin1Char(':')) || trimmed.startsWith(QLatin1Char('/'))) {
    return QFileInfo::exists(trimmed) ? trimmed : QString();
  }
  QString type = defaultType;
  QString name = trimmed;
  const int colon = trimmed.indexOf(QLatin1Char(':'));
  // "layout:main" gives type "layout" and name "main"; without a colon the default type applies.
  if (colon > 0) {
    type = trimmed.left(colon);
    name = trimmed.mid(colon + 1);
  }
  // FindInFolder ignores case only for file names, so the type folders themselves must have
  // lower-case names where the file system distinguishes case.
  type = type.toLower();
  // Resource names never name folders: a name with a separator or ".." is not ours.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name == QLatin1String("..") || name == QLatin1String(".")) {
    return {};
  }
  QString fileName = name;
  // With extension ".ui", "main" becomes "main.ui", while "MAIN.UI" is kept as written.
  if (!extension.isEmpty() && !fileName.endsWith(extension, Qt::CaseInsensitive)) fileName += extension;
  // Resources compiled into the program come before files on disk, and folders are searched in the
  // order they were added.
  QString found = FindInFolder(QStringLiteral(":/") + type, fileName);
  if (!found.isEmpty()) return found;
  for (const QString& folder : State().folders) {
    found = FindInFolder(folder + QLatin1Char('/') + type, fileName);
    if (!found.isEmpty()) return found;
  }
  return {};
}

void AddResourceFolder(const QString& folder) {
  if (!folder.isEmpty() && !State().folders.contains(folder)) State().folders.append(folder);
}

// Gives BuildLayout a way to an include's expanded_ and root_ members, keeping the change of both
// in one place.
struct IncludeAccess {
  static bool Expanded(const IncludeElement& e) { return e.expanded_; }
  static void SetExpanded(IncludeElement& e, QWidget* root) {
    e.expanded_ = true;
    e.root_ = root;
  }
};

namespace {

// Stops layouts that include themselves, directly or in a circle. The outermost layout has depth 0
// and includes are expanded up to depth 7, so at most nine layouts nest.
constexpr int kMaxIncludeDepth = 8;

// Builds a layout's widgets and expands its includes; no ids, attributes, translation or events
// yet (FinishLayout does those once for the whole tree).
QWidget* BuildLayout(const QString& layoutName, QWidget* parent, int depth) {
  const QString path = ResolveResource(layoutName, QStringLiteral("layout"), QStringLiteral(".ui"));
  if (path.isEmpty()) {
    qCWarning(lcKit) << "layout not found:" << layoutName;
    return nullptr;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcKit) << "layout cannot be read:" << path;
    return nullptr;
  }
  KitUiLoader loader;
  loader.setTranslationEnabled(false);  // the kit translates by source text, see TranslateLayout
  QWidget* root = loader.load(&file, parent);
  if (!root) {
    qCWarning(lcKit) << "layout cannot be built:" << path << loader.errorString();
    return nullptr;
  }
  // The list is taken before any expansion; includes inside an included layout are dealt with by
  // the recursive call.
  QList<IncludeElement*> includes = root->findChildren<IncludeElement*>();
  if (auto* self = qobject_cast<IncludeElement*>(root)) includes.prepend(self);
  for (IncludeElement* include : includes) {
    if (IncludeAccess::Expanded(*include)) continue;
    // Marked before the attempt, so an include that is empty, too deep or broken is not tried
    // again. Its root stays null, and the surrounding layout still loads.
    IncludeAccess::SetExpanded(*include, nullptr);
    if (include->Source().isEmpty()) continue;
    if (depth >= kMaxIncludeDepth) {
      qCWarning(lcKit) << "includes nested too deep at" << include->Source() << "in" << layoutName;
      continue;
    }
    QWidget* sub = BuildLayout(include->Source(), include, depth + 1);
    if (!sub) continue;
    IncludeAccess::SetExpanded(*include, sub);
    QLayout* box = include->layout();
    if (!box) {
      auto* b = new QVBoxLayout(include);
      b->setContentsMargins(0, 0, 0, 0);
      b->setSpacing(0);
      box = b;
    }
    box->addWidget(sub);
  }
  return root;
}

}  // namespace

QWidget* LoadLayout(const QString& layoutName, QWidget* parent) {
  QWidget* root = BuildLayout(layoutName, parent, 0);
  if (!root) return nullptr;
  // Runs once on the finished tree, so OnLayoutLoaded is called once for each control, and can
  // find widgets from included layouts as well.
  FinishLayout(root);
  return root;
}

QWidget* LoadLayoutInto(QWidget* container, const QString& layoutName) {
  if (!container) return nullptr;
  QWidget* root = LoadLayout(layoutName, container);
  if (!root) return nullptr;
  // A layout the container already has is reused and its earlier content stays, so loading twice
  // places both layouts in it.
  QLayout* layout = container->layout();
  if (!layout) {
    auto* box = new QVBoxLayout(container);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    layout = box;
  }
  layout->addWidget(root);
  // A child added to a parent that is already visible stays hidden until it is shown.
  root->show();
  return root;
}

QWidget* FindChildByName(const QWidget* root, const QString& name) {
  if (!root || name.isEmpty()) return nullptr;
  // The root itself counts as a match, and names are compared with regard to case, unlike element
  // and resource names.
  if (root->objectName() == name) return const_cast<QWidget*>(root);
  QWidget* found = root->findChild<QWidget*>(name);
  if (!found) qCDebug(lcKit) << "control not found:" << name << "under" << root->objectName();
  return found;
}

QWidget* FindChildById(const QWidget* root, int id) {
  // 0 is refused because it would match any widget that has no id.
  if (!root || id == 0) return nullptr;
  if (ControlId(root) == id) return const_cast<QWidget*>(root);
  const QList<QWidget*> children = root->findChildren<QWidget*>();
  for (QWidget* w : children) {
    if (ControlId(w) == id) return w;
  }
  qCDebug(lcKit) << "control not found: id" << id << "under" << root->objectName();
  return nullptr;
}

namespace {

// Translates one text property from its kept source.
template <class Get, class Set>
void TranslateText(QObject* object, const char* key, Get get, Set set) {
  // The first pass stores the original text under key, and later passes translate from that. A
  // change of language therefore never translates an already translated text. A text the program
  // sets after the first pass is replaced by the stored one's translation at the next pass.
  QVariant source = object->property(key);
  if (!source.isValid()) {
    const QString text = get();
    // An empty text is not stored, so one filled in later can still become the source.
    if (text.isEmpty()) return;
    object->setProperty(key, text);
    source = text;
  }
  set(Translate(ResolveText(source.toString())));
}

// Translates the texts of a tree item and its children from their kept sources.
void TranslateTreeItem(QTreeWidgetItem* item) {
  for (int column = 0; column < item->columnCount(); ++column) {
    QVariant source = item->data(column, kSourceTextRole);
    if (!source.isValid()) {
      const QString text = item->text(column);
      if (text.isEmpty()) continue;
      item->setData(column, kSourceTextRole, text);
      source = text;
    }
    item->setText(column, Translate(ResolveText(source.toString())));
  }
  for (int i = 0; i < item->childCount(); ++i) TranslateTreeItem(item->child(i));
}

// Translates a table's column headings from their kept sources.
void TranslateTableHeadings(QTableWidget* table) {
  for (int column = 0; column < table->columnCount(); ++column) {
    // Null for a column that was given no heading item; the number Qt shows there needs no
    // translation.
    QTableWidgetItem* heading = table->horizontalHeaderItem(column);
    if (!heading) continue;
    QVariant source = heading->data(kSourceTextRole);
    if (!source.isValid()) {
      const QString text = heading->text();
      if (text.isEmpty()) continue;
      heading->setData(kSourceTextRole, text);
      source = text;
    }
    heading->setText(Translate(ResolveText(source.toString())));
  }
}

}  // namespace

// Gives the text before translation, so code can compare items independently of the language. An
// item not yet translated gives its shown text.
QString SourceText(const QTreeWidgetItem* item, int column) {
  if (!item) return {};
  const QVariant source = item->data(column, kSourceTextRole);
  return source.isValid() ? source.toString() : item->text(column);
}

void TranslateLayout(QWidget* root) {
  if (!root) return;
  const QList<QWidget*> all = SubtreeOf(root);
  for (QWidget* w : all) {
    // Title and tooltip are handled for every widget; the chain below adds the texts particular to
    // one class. For input fields that is only the placeholder, so typed content is left alone.
    TranslateText(w, "_kit_src_title", [w] { return w->windowTitle(); },
                  [w](const QString& t) { w->setWindowTitle(t); });
    TranslateText(w, "_kit_src_tip", [w] { return w->toolTip(); }, [w](const QString& t) { w->setToolTip(t); });
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      TranslateText(w, "_kit_src_text", [b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      TranslateText(w, "_kit_src_text", [l] { return l->text(); }, [l](const QString& t) { l->setText(t); });
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      TranslateText(w, "_kit_src_cue", [e] { return e->placeholderText(); },
                    [e](const QString& t) { e->setPlaceholderText(t); });
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
      TranslateText(w, "_kit_src_cue", [te] { return te->placeholderText(); },
                    [te](const QString& t) { te->setPlaceholderText(t); });
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
      TranslateText(w, "_kit_src_cue", [pe] { return pe->placeholderText(); },
                    [pe](const QString& t) { pe->setPlaceholderText(t); });
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      TranslateText(w, "_kit_src_text", [g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      TranslateText(w, "_kit_src_cue", [c] { return c->placeholderText(); },
                    [c](const QString& t) { c->setPlaceholderText(t); });
      QStringList sources = c->property("_kit_src_items").toStringList();
      // The stored list matches items by position. A differing count, as on the first pass or
      // after items were added or removed, makes the shown texts the new sources.
      if (sources.size() != c->count()) {
        sources.clear();
        for (int i = 0; i < c->count(); ++i) sources.append(c->itemText(i));
        c->setProperty("_kit_src_items", sources);
      }
      const QSignalBlocker block(c);  // item texts change, the selection does not
      for (int i = 0; i < c->count(); ++i) c->setItemText(i, Translate(ResolveText(sources.at(i))));
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      // The header is itself a tree item, so its column titles go through the same function as the
      // rows.
      if (QTreeWidgetItem* header = tree->headerItem()) TranslateTreeItem(header);
      for (int i = 0; i < tree->topLevelItemCount(); ++i) TranslateTreeItem(tree->topLevelItem(i));
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
      TranslateTableHeadings(table);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      QStringList sources = tabs->property("_kit_src_tabs").toStringList();
      if (sources.size() != tabs->count()) {
        sources.clear();
        for (int i = 0; i < tabs->count(); ++i) sources.append(tabs->tabText(i));
        tabs->setProperty("_kit_src_tabs", sources);
      }
      for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Translate(ResolveText(sources.at(i))));
    }
  }
}

// ---- include and caption elements ----

IncludeElement::IncludeElement(QWidget* parent) : QWidget(parent) {}
QString IncludeElement::Source() const { return source_; }
void IncludeElement::SetSource(const QString& source) { source_ = source; }
QWidget* IncludeElement::IncludedRoot() const { return root_; }

CaptionWidget::CaptionWidget(QWidget* parent) : QWidget(parent) {}

void CaptionWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !window()->isMaximized()) {
    dragging_ = true;
    // Keeps the distance from the window's corner to the pointer. With the window at (400, 300)
    // and a press at (500, 310) it is (100, 10); a move to (520, 330) then puts the window at
    // (420, 320).
    pressOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CaptionWidget::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no single button, so the held buttons are tested.
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    window()->move(event->globalPosition().toPoint() - pressOffset_);
    event->accept();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void CaptionWidget::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void CaptionWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget* w = window();
  // Equal minimum and maximum sizes mark a fixed-size window, which is not maximised. Its
  // double-click goes to QWidget, whose default treats it as a press, so it can still start a
  // drag.
  const bool resizable = w->minimumSize() != w->maximumSize();
  if (event->button() == Qt::LeftButton && resizable) {
    dragging_ = false;
    if (w->isMaximized()) {
      w->showNormal();
    } else {
      w->showMaximized();
    }
    event->accept();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

// ---- real-window elements ----

struct RealWindowElement::Impl {
  QString windowClass;
  QString windowName;
  // Kept for the program and handed back unchanged; the element does not free it.
  void* data = nullptr;
  // Becomes null when the window is deleted elsewhere, after which CreateRealWindow can ask for a
  // new one.
  QPointer<QWidget> window;
  bool asked = false;
};

RealWindowElement::RealWindowElement(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {}

RealWindowElement::~RealWindowElement() {
  // Depends on the request, not on its success: the handler is told even if it gave no window. The
  // child window still exists here, since QWidget deletes children after this body.
  if (d->asked) {
    if (RealWindowHandler* handler = State().realWindows) handler->DestroyRealWindow(*this);
  }
}

QString RealWindowElement::WindowClass() const { return d->windowClass; }
void RealWindowElement::SetWindowClass(const QString& windowClass) { d->windowClass = windowClass; }
QString RealWindowElement::WindowName() const { return d->windowName; }
void RealWindowElement::SetWindowName(const QString& windowName) { d->windowName = windowName; }
int RealWindowElement::Id() const { return ControlId(this); }
void* RealWindowElement::Data() const { return d->data; }
void RealWindowElement::SetData(void* data) { d->data = data; }
QWidget* RealWindowElement::RealWindow() const { return d->window.data(); }

void RealWindowElement::CreateRealWindow() {
  // Repeated calls do nothing while the window lives. Without a handler, asked stays false, so a
  // later call can still create the window.
  if (d->window) return;
  RealWindowHandler* handler = State().realWindows;
  if (!handler) return;
  d->asked = true;
  QWidget* window = handler->CreateRealWindow(*this);
  if (!window) return;
  d->window = window;
  // setParent hides the widget, which is why show is called at the end.
  if (window->parentWidget() != this) window->setParent(this);
  QLayout* box = layout();
  if (!box) {
    auto* b = new QVBoxLayout(this);
    b->setContentsMargins(0, 0, 0, 0);
    box = b;
  }
  box->addWidget(window);
  window->show();
}

// Only the pointer is stored. The handler must outlive the elements that asked it for a window, or
// be replaced by null first, because their destructors call it.
void SetRealWindowHandler(RealWindowHandler* handler) { State().realWindows = handler; }
RealWindowHandler* GetRealWindowHandler() { return State().realWindows; }

}  // namespace platform::ui
