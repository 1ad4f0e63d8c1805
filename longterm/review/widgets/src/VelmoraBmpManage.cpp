// The skin bitmap loader: skin files of the current theme's folder beside the running program.
#include <HolterWidgets/VelmoraBmpManage.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/Folders.h>

#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the skin in use, with a trailing "/": "res" when the program folder has one,
// else the folder of the current colour theme.
QString SkinFolder(const QString& programFolder) {
    if (programFolder.isEmpty()) return {};
    if (QFileInfo(programFolder + QStringLiteral("res")).isDir()) return programFolder + QStringLiteral("res/");
    return programFolder + CVelmoraBmpManage::ThemeFolderName(CEnvSingleton::Instance()->GetSoftWareTheme()) +
           QLatin1Char('/');
}

// The skin files keep the letter case they were made with while pages name them in either case
// ("Button_0.bmp", "button_0.bmp"): a name that does not exist as given is looked up in its
// folder without regard to case.
QString ExistingSkinFile(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return path;
    const QDir folder = info.dir();
    const QString wanted = info.fileName();
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return path;
}

}  // namespace

CVelmoraBmpManage::CVelmoraBmpManage() { Init(); }

CVelmoraBmpManage::~CVelmoraBmpManage() = default;

void CVelmoraBmpManage::Init() {
    // The running program's folder, not this library's.
    const std::filesystem::path folder = platform::ProgramFolder();
    if (folder.empty()) return;
    QString path = QString::fromStdString(folder.string());
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    m_programFolder = path;
}

QString CVelmoraBmpManage::ThemeFolderName(int theme) {
    return theme == 1 ? QStringLiteral("ResPlain") : QStringLiteral("Res3D");
}

QImage CVelmoraBmpManage::GetBmp(const QString& name) const {
    const QString folder = SkinFolder(m_programFolder);
    if (folder.isEmpty() || name.isEmpty()) return {};
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return CBmpManage::GetBmp(ExistingSkinFile(folder + relative));
}

QImage CVelmoraBmpManage::GetBmp(unsigned id) const { return CBmpManage::GetBmp(id); }

QString CVelmoraBmpManage::GetBmpPath() const { return SkinFolder(m_programFolder); }

SIZE CVelmoraBmpManage::GetBmpSize(const QImage& bitmap) const { return CBmpManage::GetBmpSize(bitmap); }

RECT CVelmoraBmpManage::GetBmpRect(unsigned type, const QImage& bitmap, int n) const {
    const SIZE size = GetBmpSize(bitmap);
    RECT r{0, 0, size.cx, size.cy};
    switch (type) {
    case BMP_CUT_LEFT_CAP: r.right = n; break;
    case BMP_CUT_COLUMN: r.left = n; r.right = n + 1; break;
    case BMP_CUT_RIGHT_CAP: r.left = size.cx - n; break;
    default: break;
    }
    return r;
}

RECT CVelmoraBmpManage::GetRect(unsigned type, const RECT& rc, int n) const {
    RECT r = rc;
    switch (type) {
    case BMP_CUT_LEFT_CAP: r.right = rc.left + n; break;
    case BMP_CUT_COLUMN: r.left = rc.left + n; r.right = rc.left + n + 1; break;
    case BMP_CUT_RIGHT_CAP: r.left = rc.right - n; break;
    default: break;
    }
    return r;
}

void CVelmoraBmpManage::StretchBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src,
                                   const QImage& bitmap) const {
    if (!bitmap.isNull()) m_blitter.StretchBmp(dc, dst, src, bitmap);
}

void CVelmoraBmpManage::PasteBmp(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& bitmap) const {
    if (!bitmap.isNull()) m_blitter.PasteBitmap(dc, rect, bitmap);
}

void CVelmoraBmpManage::TransparentBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src,
                                       const QImage& bitmap, COLORREF transparent) const {
    if (!bitmap.isNull()) m_blitter.TransparentBmp(dc, dst, src, bitmap, transparent);
}
