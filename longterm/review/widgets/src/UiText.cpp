#include <HolterWidgets/UiText.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>

namespace holter_ui {

QString Text(unsigned id) { return QString::fromStdString(CLoadStringFromRc::LoadRcString(id)); }

QString BuiltInText(const char* chinese, const char* english)
{
    return QString::fromUtf8(CEnvSingleton::Instance()->GetLanguage() == LANGUAGE_CHINESE ? chinese : english);
}

}  // namespace holter_ui
