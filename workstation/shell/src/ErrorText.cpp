// Texts of request result codes.
#include <WorkstationShell/ErrorText.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationTexts/LangText.h>

namespace workstation {

// Turns a request result code into display text by way of a text id; a negative id or a missing
// text gives an empty string.
QString GetErrorText(int code)
{
    const int id = ErrorTextId(code);
    if (id < 0)
        return QString();
    const char* text = CLangText::GetInstance().GetText(id);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

}  // namespace workstation
