// The disk-usage bar.
#include <HolterWidgets/VelmoraProCtrl.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/ui/DeviceContext.h>

#include <QLabel>
#include <QStringList>

#include <algorithm>

#include <sys/statvfs.h>

namespace {

// Shows how full the disk behind a folder is, as a coloured bar with a percentage, and writes the
// figures into a label next to it. SetDiskInfo asks the space provider, statvfs unless replaced,
// then picks colour and text and passes the share to SetPercent, which asks for a repaint.
// paintEvent works only from the stored percentage and colours and does not measure the disk.
constexpr double kGigabyte = 1024.0 * 1024.0 * 1024.0;
constexpr COLORREF kShortOfSpace = RGB(255, 0, 0);
constexpr COLORREF kEnoughSpace = RGB(125, 219, 67);

QString Gigabytes(double bytes) { return QString::asprintf("%.2fG", bytes / kGigabyte); }

}  // namespace

CVelmoraProCtrl::CVelmoraProCtrl(QWidget* parent) : QWidget(parent), provider_(MeasureWithStatvfs) {}

CVelmoraProCtrl::~CVelmoraProCtrl() = default;

void CVelmoraProCtrl::SetSpaceProvider(SpaceProvider provider) { provider_ = std::move(provider); }

std::optional<CVelmoraProCtrl::DiskSpace> CVelmoraProCtrl::MeasureWithStatvfs(const QString& folder) {
    struct statvfs info {};
    if (statvfs(folder.toLocal8Bit().constData(), &info) != 0) return std::nullopt;
    // The block count is widened to 64 bits before the multiplication, so large disks do not
    // overflow where the count is a 32-bit type.
    return DiskSpace{uint64_t(info.f_blocks) * info.f_frsize, uint64_t(info.f_bfree) * info.f_frsize};
}

void CVelmoraProCtrl::SetPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    update();
}

QString CVelmoraProCtrl::DriveText(const QString& format, bool shortOfSpace, const QString& drive, const QString& used,
                                   const QString& total) {
    QString text = format;
    if (text.contains(QLatin1Char('\\'))) {
        // For a format of the form A\B\C\D, the short-of-space text has the lines A, B and C, the
        // other one A and D.
        const QStringList pieces = text.split(QLatin1Char('\\'));
        text = shortOfSpace ? pieces.mid(0, 3).join(QStringLiteral("\r\n"))
                            : pieces.first() + QStringLiteral("\r\n") + pieces.last();
    }
    // The three %s placeholders in order: drive, used, total.
    for (const QString& value : {drive, used, total}) {
        // Each value takes the first placeholder still left; when the format has fewer than three,
        // the remaining values are dropped.
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0) break;
        text.replace(at, 2, value);
    }
    return text;
}

void CVelmoraProCtrl::SetDiskInfo(const QString& folder, unsigned textId) {
    double used = 0;
    const std::optional<DiskSpace> space = provider_ ? provider_(folder) : std::nullopt;
    // Keeps the division from a zero total and the unsigned subtraction from wrapping. On a failed
    // measurement the bar drops to 0 while colour and label text stay as they were.
    if (space && space->total > 0 && space->free <= space->total) {
        freeSpace_ = float(double(space->free) / kGigabyte);
        used = double(space->total - space->free) / double(space->total);
        // Either limit is enough: 150G free of 1000G is red because 85% is used, 10G free of 20G
        // because less than 15G is left.
        const bool shortOfSpace = freeSpace_ < 15.0f || used > 0.8;
        barColour_ = shortOfSpace ? kShortOfSpace : kEnoughSpace;
        const QString format =
            QString::fromStdString(CLanguageLocale::GetInstance()->LoadIniString(shortOfSpace ? 213 : 214));
        const QString text = DriveText(format, shortOfSpace, folder, Gigabytes(double(space->total - space->free)),
                                       Gigabytes(double(space->total)));
        // The label is looked up among the parent's descendants by its object name, the id in
        // decimal digits.
        if (QWidget* owner = parentWidget())
            if (auto* label = owner->findChild<QLabel*>(QString::number(textId))) label->setText(text);
    }
    // The fraction is cut off, not rounded: 79.9% shows as 79%.
    SetPercent(int(used * 100));
}

void CVelmoraProCtrl::paintEvent(QPaintEvent*) {
    platform::ui::DeviceContext dc(this);
    if (!dc.IsValid()) return;
    const RECT client{0, 0, width(), height()};
    const QString label = QStringLiteral("%1%").arg(percent_);
    RECT measure = client;
    dc.DrawText(label, measure, platform::ui::DT_CALCRECT | platform::ui::DT_SINGLELINE);
    const int x = (client.right - (measure.right - measure.left) - client.left) / 2;
    const int y = (client.bottom - (measure.bottom - measure.top) - client.top) / 2;
    dc.FillSolidRect(client, barColour_);
    // Multiplying first keeps the integer division from giving 0: a width of 200 at 37% gives 74,
    // and the background then covers 74 to 200.
    const int u = (client.right - client.left) * percent_ / 100;
    dc.FillSolidRect(RECT{u, client.top, client.right, client.bottom}, backgroundColour_);
    dc.SetTextColor(textColour_);
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.TextOut(x, y, label);
}
