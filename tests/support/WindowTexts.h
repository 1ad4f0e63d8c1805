// Window texts of the text sweep: visible controls left without a text, menu items without a
// caption, and the pictures in build/artefacts/texts/<language>/. Header only (Qt Widgets and
// GoogleTest); the including test defines QUENTA_TEXT_ARTEFACTS, the folder of the pictures.
#pragma once

#include <ArtefactPng.h>
#include <TextLookupRecorder.h>
#include <platform/ui/Menu.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace holtertest {

// The visible labels, buttons and group boxes of `window` that show no text and no picture, each
// as "<object name>"; `pictures` are the control ids that the layout gives no text (pictures and
// painted areas).
// `textOf` gives the text of controls that keep it outside Qt's text property (skinned controls
// that paint their caption), and nothing for the others.
using TextOf = std::function<std::optional<QString>(const QWidget*)>;

inline QStringList BlankControls(const QWidget& window, const std::set<int>& pictures = {}, const TextOf& textOf = {})
{
    QStringList blank;
    const auto text = [&textOf](const QWidget* w, const QString& own) {
        if (textOf)
            if (std::optional<QString> other = textOf(w))
                return *other;
        return own;
    };
    const auto shown = [&window, &pictures](const QWidget* w) {
        // A control's id: its "id" property, else a name that is a number.
        const int id = w->property("id").isValid() ? w->property("id").toInt() : w->objectName().toInt();
        return w->isVisibleTo(&window) && w->width() > 1 && w->height() > 1 && !pictures.count(id);
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (shown(label) && text(label, label->text()).trimmed().isEmpty() && label->pixmap().isNull() &&
            label->movie() == nullptr &&
            !label->property("valueField").toBool())
            blank << label->objectName();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (shown(button) && text(button, button->text()).trimmed().isEmpty() && button->icon().isNull())
            blank << button->objectName();
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (shown(group) && text(group, group->title()).trimmed().isEmpty())
            blank << group->objectName();
    }
    return blank;
}

// The visible labels, buttons, edit fields and combo boxes of `window` that reach past the edge of
// their top-level window (a control laid out for a wider or taller window than the one shown; the
// swept window itself when its top-level window is not shown), labels without a text left out, each
// as "<object name> (outside <window width>x<window height>: <x>,<y> <width>x<height>)". Controls
// inside a scroll area move with its scrolling and are left out.
inline QStringList ControlsOutsideTheirWindow(const QWidget& window)
{
    QStringList outside;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->width() <= 1 || w->height() <= 1)
            continue;
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QComboBox*>(w))
            continue;
        // A label without a text is a picture or a painted strip (a banner laid out to run past
        // the edge): clipping it hides nothing to read.
        if (const auto* label = qobject_cast<QLabel*>(w); label != nullptr && label->text().isEmpty())
            continue;
        // A window swept inside a host that is never shown is held to its own rectangle.
        const QWidget* top = w->window()->isVisible() ? w->window() : &window;
        bool scrolled = false;
        for (const QWidget* p = w->parentWidget(); p != nullptr && p != top; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<const QAbstractScrollArea*>(p) != nullptr;
        if (scrolled)
            continue;
        const QRect rect(w->mapTo(top, QPoint(0, 0)), w->size());
        if (!top->rect().contains(rect))
            outside << QStringLiteral("%1 (outside %2x%3: %4,%5 %6x%7)")
                           .arg(w->objectName())
                           .arg(top->width())
                           .arg(top->height())
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height());
    }
    return outside;
}

// The width of a caption a control paints itself and the room it has there, for controls that
// keep their caption or font outside Qt's text property; nothing for the others.
struct CaptionWidth {
    int width = 0;
    int room = 0;
};
using CaptionWidthOf = std::function<std::optional<CaptionWidth>(const QWidget*)>;

// The space a line edit keeps on either side of its text inside its frame.
inline constexpr int kLineEditTextMargin = 2;

// The visible labels, check boxes, radio buttons, push buttons and edit fields (those of spin
// boxes and time pickers too) of `window` whose text is wider than the control (in the control's own font, or as `paintedWidth` measures a control that paints
// its caption itself), each as "<object name> (<text width> > <room>)", and the controls that
// reach past their window's edge (ControlsOutsideTheirWindow).
// Word-wrapped labels and controls with a picture are left out of the text widths.
inline QStringList CutTexts(const QWidget& window, const CaptionWidthOf& paintedWidth = {})
{
    QStringList cut = ControlsOutsideTheirWindow(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->width() <= 1)
            continue;
        if (paintedWidth)
            if (const std::optional<CaptionWidth> painted = paintedWidth(w)) {
                if (painted->width > painted->room)
                    cut << QStringLiteral("%1 (%2 > %3)").arg(w->objectName()).arg(painted->width).arg(painted->room);
                continue;
            }
        QString text;
        int room = w->width();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText)
                continue;
            text = label->text();
            room -= 2 * label->margin() + 2 * label->frameWidth();
        } else if (auto* check = qobject_cast<QAbstractButton*>(w)) {
            if (!check->icon().isNull())
                continue;
            text = check->text();
            if (check->inherits("QCheckBox") || check->inherits("QRadioButton"))
                room -= 20;  // the indicator and its gap
            else if (w->width() < 24)
                continue;    // a caption button's glyph (minimise, close), drawn without a frame
            else
                room -= 8;   // the frame of a push button
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // An edit field, read-only or not, and the field inside a spin box or time picker
            // (next to its arrows): the value shown must fit the text area inside the frame and
            // the edit's own margins.
            text = edit->displayText();
            const QMargins margins = edit->textMargins();
            const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
            room -= 2 * frame + margins.left() + margins.right() + 2 * kLineEditTextMargin;
        } else {
            continue;
        }
        if (qobject_cast<QLineEdit*>(w) == nullptr)
            text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            continue;
        const int width = w->fontMetrics().horizontalAdvance(text);
        // The field of a spin box is named after the spin box.
        const QWidget* named = qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) != nullptr ? w->parentWidget() : w;
        if (width > room)
            cut << QStringLiteral("%1 (%2 > %3)").arg(named->objectName()).arg(width).arg(room);
    }
    return cut;
}

// The items of a menu and its sub-menus that have no caption, each as its path ("2/5").
inline QStringList BlankMenuItems(const QMenu& menu, const QString& path = QString())
{
    QStringList blank;
    const QList<QAction*> actions = menu.actions();
    for (int k = 0; k < actions.size(); ++k) {
        const QAction* action = actions[k];
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString here = path.isEmpty() ? QString::number(k) : path + QLatin1Char('/') + QString::number(k);
        if (action->text().trimmed().isEmpty())
            blank << here;
        if (action->menu() != nullptr)
            blank << BlankMenuItems(*action->menu(), here);
    }
    return blank;
}

// The items of a kit menu (and its sub-menus) that have no caption, each as its path ("2/5").
inline QStringList BlankMenuItems(const std::vector<platform::ui::MenuItem>& items, const QString& path = QString())
{
    QStringList blank;
    for (size_t k = 0; k < items.size(); ++k) {
        const platform::ui::MenuItem& item = items[k];
        if (item.separator)
            continue;
        const QString here = path.isEmpty() ? QString::number(k) : path + QLatin1Char('/') + QString::number(k);
        if (item.text.trimmed().isEmpty())
            blank << here;
        blank << BlankMenuItems(item.children, here);
    }
    return blank;
}

// build/artefacts/texts/<language>/<name>.png; false when it could not be written. Written by the
// fast PNG writer: Qt's own tried every row filter at the default level for each of the sweep's
// hundreds of pictures.
inline bool SaveSweepPicture(QWidget& widget, const char* language, const char* name)
{
    const QString folder = (QString::fromUtf8(QUENTA_TEXT_ARTEFACTS) + QStringLiteral("/")) + QLatin1String(language);
    QDir().mkpath(folder);
    return artefact::SavePng(widget.grab().toImage(),
                             folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// A menu drawn with its sub-menus opened one after another beside it is hard to get offscreen;
// the picture shows the top level, and each sub-menu gets one of its own (<name>_<k>.png).
inline void SaveMenuPictures(QMenu& menu, const char* language, const std::string& name)
{
    menu.adjustSize();
    SaveSweepPicture(menu, language, name.c_str());
    const QList<QAction*> actions = menu.actions();
    for (int k = 0; k < actions.size(); ++k) {
        if (QMenu* sub = actions[k]->menu())
            SaveMenuPictures(*sub, language, name + "_" + std::to_string(k));
    }
}

}  // namespace holtertest

// The checks of one swept window: no missing or mismatching text recorded, no blank control.
#define EXPECT_WINDOW_TEXTS(recorder, blankControls)                                                 \
    do {                                                                                             \
        EXPECT_NO_TEXT_MISSES(recorder);                                                             \
        EXPECT_EQ((blankControls).join(QLatin1Char(' ')).toStdString(), "")                          \
            << "visible controls without a text";                                                    \
    } while (false)

#define EXPECT_MENU_TEXTS(recorder, menu)                                                            \
    do {                                                                                             \
        EXPECT_NO_TEXT_MISSES(recorder);                                                             \
        EXPECT_EQ(holtertest::BlankMenuItems(menu).join(QLatin1Char(' ')).toStdString(), "")         \
            << "menu items without a caption";                                                       \
    } while (false)
