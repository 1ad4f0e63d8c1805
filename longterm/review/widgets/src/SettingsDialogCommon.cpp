/*
 * Gives the settings dialogs their push buttons, their save-failure message, the picture filter
 * and proportional resizing. A button is found by its id, and the same number picks its caption
 * text. A page's resize goes through ScaleControls, which needs the size the controls were last
 * laid out for.
 */
#include "SettingsDialogCommon.h"

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/Layout.h>

#include <QWidget>

namespace settingsdlg {

void SetUpPushButton(CVelmoraModalBaseDlg& dialog, int id, const std::function<void()>& onClick) {
    auto* button = dialog.FindChildById<CVelmoraBTN>(id);
    if (!button) return;
    CDlgCaseListSetting::SetButtonStyle(*button);
    button->SetText(Text(unsigned(id)));
    // The dialog is the context object, so the connection ends with the dialog as well as with the
    // button. A second call for the same id adds a second connection, and one click then runs both
    // handlers.
    QObject::connect(button, &QAbstractButton::clicked, &dialog, onClick);
}

QString SettingsNotStoredText() {
    return BuiltInText("设置无法保存到设置文件", "The settings could not be written to the settings file");
}

void ReportNotStored(QWidget* owner) {
    CVelmoraMessageBox box(SettingsNotStoredText(), QString(), VELMORA_MB_OK, 1, owner);
    box.DoModal();
}

QString PictureFilter() {
    QString name = Text(46598);
    if (name.isEmpty()) name = QStringLiteral("Pictrue File");
    return name + QStringLiteral(" (*.jpg *.jpeg *.jpe *.jfif *.bmp *.png);;"
                                 "JPEG (*.jpg *.jpeg *.jpe *.jfif);;BMP (*.bmp);;PNG (*.png);;"
                                 "All Files (*)");
}

// Scales the edges and takes the size as their difference, so controls that touch still touch
// after rounding down. From 300 to 200 wide, a control at 100 with width 50 gets the edges 66 and
// 100, and its neighbour at 150 starts at 100.
void ScaleControls(QWidget* page, QSize from, QSize to) {
    if (!page || from.width() <= 0 || from.height() <= 0) return;
    // The controls are the children of the layout's root, which fills the page.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        // Controls without an id stay put, and so do deeper ones, whose geometry is relative to
        // their own parent.
        if (platform::ui::ControlId(control) == 0 || !control->parentWidget() ||
            control->parentWidget()->parentWidget() != page)
            continue;
        const QRect r = control->geometry();
        const int left = to.width() * r.left() / from.width();
        const int top = to.height() * r.top() / from.height();
        const int right = to.width() * (r.left() + r.width()) / from.width();
        const int bottom = to.height() * (r.top() + r.height()) / from.height();
        control->setGeometry(left, top, right - left, bottom - top);
    }
}

void RegisterDialogClasses() {
    // The initialiser of the static runs on the first call only, so repeated calls register
    // nothing twice.
    static const bool registered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
        return true;
    }();
    (void)registered;
}

}  // namespace settingsdlg
