#include "SettingsDialogCommon.h"

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/XPGroupBox.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/Layout.h>

namespace settingsdlg {

QString Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

QString BuiltInText(const char* chinese, const char* english) {
    return QString::fromUtf8(CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_CHINESE ? chinese : english);
}

void SetUpPushButton(CVelmoraModalBaseDlg& dialog, int id, const std::function<void()>& onClick) {
    auto* button = dialog.FindChildById<CVelmoraBTN>(id);
    if (!button) return;
    CDlgCaseListSetting::SetButtonStyle(*button);
    button->SetText(Text(unsigned(id)));
    QObject::connect(button, &QAbstractButton::clicked, &dialog, onClick);
}

void RegisterDialogClasses() {
    static const bool registered = [] {
        platform::ui::RegisterControlClass(QStringLiteral("CXPGroupBox"),
                                           [](QWidget* parent) { return new CXPGroupBox(parent); });
        return true;
    }();
    (void)registered;
}

}  // namespace settingsdlg
