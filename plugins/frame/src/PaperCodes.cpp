// The printer paper codes of the system and their page sizes.
#include <PluginFrame/PaperCodes.h>

namespace plugin {

QPageSize PageSizeOfPaperCode(int paperCode)
{
    switch (paperCode) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::B4);
    case 13: return QPageSize(QPageSize::B5);
    default: return QPageSize(QPageSize::A4);
    }
}

}  // namespace plugin
