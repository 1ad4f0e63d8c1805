#include "SettingsDialogCommon.h"

#include <HolterWidgets/XPGroupBox.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/Layout.h>

namespace settingsdlg {

QString Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

QString BuiltInText(const char* chinese, const char* english) {
    return QString::fromUtf8(CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_CHINESE ? chinese : english);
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
