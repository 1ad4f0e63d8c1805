/*
 * Brings a recording from a recorder card into a new case folder and prepares recorder data for
 * display. CopyCardRecording measures the drive, makes the folder, runs the modal copy and
 * completes the caller's record last, so an early end leaves that record unchanged. PollCardEvents
 * takes the volume list before and after a poll and lets CompareVolumes turn the difference into
 * events. No state is kept here between calls: it lies in the watcher and in the caller's record.
 */
#include "NewPatientCopy.h"

#include <HolterBase/OleDateTime.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHostUi/DlgCopyFileProgress.h>
#include <platform/RemovableMedia.h>
#include <platform/ui/MessageBox.h>

#include <algorithm>
#include <system_error>

#include <QDateEdit>
#include <QTimeEdit>

namespace fs = std::filesystem;

namespace holter_view {

// "D:\cases\x" has its colon at 1, so three characters are kept: "D:\". A bare "D:" stays as it
// is, and "/data/x" gives "/".
QString DriveRootText(const fs::path& path)
{
    const std::string text = path.string();
    const size_t colon = text.find(':');
    if (colon != std::string::npos)
        return QString::fromStdString(text.substr(0, std::min(text.size(), colon + 2)));
    return QString::fromStdString(path.root_path().string());
}

CardCopyEnd CopyCardRecording(const fs::path& source, const fs::path& dataFile, SDiagnosisInfo& info,
                              QWidget* parent)
{
    // The drive is measured at the nearest folder that exists (the case folder is made later).
    fs::path probe = dataFile.parent_path();
    std::error_code error;
    // Stops at an existing folder or at the root, which is its own parent. With just /data
    // present, /data/cases/new is measured at /data.
    while (!probe.empty() && !fs::exists(probe, error) && probe != probe.parent_path())
        probe = probe.parent_path();
    uint64_t total = 0;
    uint64_t available = 0;
    // A drive whose space cannot be read is treated like a full one, so no copy starts on an
    // unknown amount.
    if (!platform::VolumeSpace(probe, total, available) ||
        available < static_cast<uint64_t>(CardCopySpaceNeeded(info, source)))
        return CardCopyEnd::NoSpace;
    fs::create_directories(dataFile.parent_path(), error);
    // The result is judged by whether the folder is there, because create_directories also returns
    // false for one that already existed.
    if (!fs::is_directory(dataFile.parent_path(), error))
        return CardCopyEnd::NoCaseFolder;

    CDlgCopyFileProgress copy(parent);
    copy.SetFilePath(QString::fromStdString(source.string()), QString::fromStdString(dataFile.string()));
    copy.SetDiagnosisInfo(info);
    if (copy.DoModal() != platform::ui::IDOK)
        return CardCopyEnd::Failed;
    // This replaces the record, so the paths and the gain must be set after it. The suffixes
    // follow the full file name: "a.DAT" gives "a.DATRst" and "a.DATRstOrg".
    copy.GetDiaGnosisInfo(info);
    info.Record.DataFilePath = dataFile.string();
    info.Record.RstFilePath = info.Record.DataFilePath + "Rst";
    info.Record.RstOrgFilePath = info.Record.DataFilePath + "RstOrg";
    info.Record.ADGain = 328;
    return CardCopyEnd::Copied;
}

void ShowRecordingStart(int64_t start, QDateEdit* date, QTimeEdit* time)
{
    COleDateTime value;
    int64_t ms = 0;
    if (!CVelmoraDateTime::GetOleDateTime(&value, ms, start) || !value.IsValid())
        return;
    if (date)
        date->setDate(QDate(value.GetYear(), value.GetMonth(), value.GetDay()));
    if (time)
        time->setTime(QTime(value.GetHour(), value.GetMinute(), value.GetSecond()));
}

QString RecorderText(int recorderType, const std::function<QString(unsigned)>& text)
{
    switch (recorderType) {
    case 0: return text(8058);
    case 1: return text(8059);
    case 4: return QStringLiteral("Zelo 3");
    default: return text(8042);
    }
}

QString RecordingLengthText(int64_t seconds)
{
    // A negative length is shown as "00:00:00"; 360000 seconds give "100:00:00".
    seconds = std::max<int64_t>(seconds, 0);
    const auto part = [](int64_t value) {
        return value > 9 ? QString::number(value) : QStringLiteral("0") + QString::number(value);
    };
    return part(seconds / 3600) + QStringLiteral(":") + part(seconds % 3600 / 60) + QStringLiteral(":") +
           part(seconds % 3600 % 60);
}

MediaChange CompareVolumes(const std::vector<platform::RemovableVolume>& before,
                           const std::vector<platform::RemovableVolume>& after)
{
    // True when some volume of the second list is missing from the first, so swapping the
    // arguments swaps removal and arrival.
    const auto lacks = [](const std::vector<platform::RemovableVolume>& in,
                          const std::vector<platform::RemovableVolume>& of) {
        return std::any_of(of.begin(), of.end(), [&](const platform::RemovableVolume& volume) {
            return std::find(in.begin(), in.end(), volume) == in.end();
        });
    };
    return MediaChange{lacks(after, before), lacks(before, after)};
}

void PollCardEvents(platform::RemovableMediaWatcher& watcher, const std::function<void(uintptr_t)>& onEvent)
{
    // Held as a copy taken before the poll, so the earlier list is still there to compare with.
    const std::vector<platform::RemovableVolume> before = watcher.Volumes();
    if (!watcher.Poll())
        return;
    const MediaChange change = CompareVolumes(before, watcher.Volumes());
    if (change.removed)
        onEvent(0x8004);
    if (change.arrived)
        onEvent(0x8000);
}

}  // namespace holter_view
