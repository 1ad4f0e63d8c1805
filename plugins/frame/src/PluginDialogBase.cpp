// The keys and the shipped texts of the plug-in dialogs' common base.
#include <PluginFrame/PluginDialogBase.h>

#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

namespace plugin {

bool TakeDialogKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return true;
    default: return false;
    }
}

void CopyShippedTexts(const char* shippedFolder, const QString& product)
{
    CopyMissingShippedFiles(platform::ProgramFolder() / shippedFolder, ProductFolder(product));
}

}  // namespace plugin
