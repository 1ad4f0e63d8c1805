// Questions, one line each, answered by lines ending in a line holding ".":
//   ping      -> "pong"
//   windows   -> "window\t<class>\t<name>\t<title>\t<x> <y> <w> <h>\t<modal 0/1>\t<active 0/1>" per
//                visible top-level window (frame geometry, global coordinates)
//   widgets   -> the windows as above, each followed by its visible controls,
//                "widget\t<class>\t<name>\t<text>\t<x> <y> <w> <h>\t<enabled 0/1>\t<checked 0/1/->",
//                the cells of its lists and tables, "cell\t<list name>\t<row>\t<column>\t<text>\t<rect>",
//                and the entries of an open menu, "action\t<menu name>\t<text>\t<rect>\t<enabled>"
// Texts have tabs and line breaks replaced by spaces.
#include "UiProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace platform::ui::detail {

namespace {

QString Flat(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.left(400);
}

QString Rect(const QRect& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Where a point of a control is on the screen: by its window's geometry (which follows the window
// manager's placement) rather than mapToGlobal, which lags behind a window placed while hidden.
QPoint ScreenPoint(const QWidget* w, QPoint local)
{
    const QWidget* top = w->window();
    return top->geometry().topLeft() + w->mapTo(top, local);
}

QString GlobalRect(const QWidget* w)
{
    return Rect(QRect(ScreenPoint(w, QPoint(0, 0)), w->size()));
}

QString OwnText(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->text() : QString(e->text().size(), QLatin1Char('*'));
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();  // date, time and number fields
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    return w->isWindow() ? w->windowTitle() : QString();
}

// A control that paints its caption itself names it as its accessible name.
QString TextOf(const QWidget* w)
{
    const QString own = OwnText(w);
    return own.isEmpty() ? w->accessibleName() : own;
}

QString WindowLine(const QWidget* w)
{
    return QStringLiteral("window\t%1\t%2\t%3\t%4\t%5\t%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), Flat(w->windowTitle()),
             Rect(w->frameGeometry()), w->isModal() ? QStringLiteral("1") : QStringLiteral("0"),
             w->isActiveWindow() ? QStringLiteral("1") : QStringLiteral("0"));
}

// The cells of a list, table or tree; a tree's rows are numbered in display order, children
// (shown or not) after their parent, at most 400 rows.
void Cells(QString& out, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    if (!model) return;
    const QPoint origin = ScreenPoint(view->viewport(), QPoint(0, 0));
    int shown = 0;
    std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
        const int count = model->rowCount(parent);
        const int columns = std::min(model->columnCount(parent), 40);
        for (int r = 0; r < count && shown < 400; ++r) {
            const int row = shown++;
            for (int c = 0; c < columns; ++c) {
                const QModelIndex index = model->index(r, c, parent);
                const QRect rect = view->visualRect(index).translated(origin);
                out += QStringLiteral("cell\t%1\t%2\t%3\t%4\t%5\n")
                           .arg(view->objectName())
                           .arg(row)
                           .arg(c)
                           .arg(Flat(model->data(index).toString()), Rect(rect));
            }
            const QModelIndex first = model->index(r, 0, parent);
            if (model->hasChildren(first)) rows(first);
        }
    };
    rows(QModelIndex());
}

QString Answer(const QByteArray& question)
{
    QString out;
    if (question == "ping") return QStringLiteral("pong\n");
    const bool all = question == "widgets";
    if (question != "windows" && !all) return QStringLiteral("error\tunknown question\n");
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            out += WindowLine(top) + QLatin1Char('\n');
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible()) continue;
                out += QStringLiteral("action\t%1\t%2\t%3\t%4\n")
                           .arg(menu->objectName(), Flat(action->text()),
                                Rect(QRect(ScreenPoint(menu, menu->actionGeometry(action).topLeft()),
                                           menu->actionGeometry(action).size())),
                                action->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            }
            continue;
        }
        out += WindowLine(top) + QLatin1Char('\n');
        if (!all) continue;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(top) || w->isWindow()) continue;
            const auto* button = qobject_cast<const QAbstractButton*>(w);
            const QString checked = button && button->isCheckable() ? (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"))
                                                                    : QStringLiteral("-");
            out += QStringLiteral("widget\t%1\t%2\t%3\t%4\t%5\t%6\n")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), Flat(TextOf(w)),
                            GlobalRect(w), w->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), checked);
            if (auto* view = qobject_cast<const QAbstractItemView*>(w)) Cells(out, view);
        }
    }
    return out;
}

class Probe : public QObject {
public:
    Probe(QObject* owner, int listener) : QObject(owner), listener_(listener)
    {
        auto* notifier = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    }
    ~Probe() override { ::close(listener_); }

private:
    void Accept()
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        // One question per connection, read whole (it is short), answered at once.
        QByteArray question;
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            question.append(buffer, static_cast<int>(n));
            if (question.contains('\n') || question.size() > 1024) break;
        }
        question = question.left(question.indexOf('\n')).trimmed();
        const QByteArray answer = (Answer(question) + QStringLiteral(".\n")).toUtf8();
        for (qsizetype sent = 0; sent < answer.size();) {
            const ssize_t n = ::write(client, answer.constData() + sent, static_cast<size_t>(answer.size() - sent));
            if (n <= 0) break;
            sent += n;
        }
        ::close(client);
    }

    int listener_;
};

}  // namespace

void StartUiProbe(QObject* owner)
{
    static bool started = false;
    const char* path = std::getenv("QUENTA_UI_PROBE");
    if (started || path == nullptr || path[0] == '\0' || owner == nullptr) return;
    sockaddr_un address{};
    if (std::strlen(path) >= sizeof address.sun_path) return;
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    ::unlink(path);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        return;
    }
    started = true;
    new Probe(owner, listener);
}

}  // namespace platform::ui::detail
