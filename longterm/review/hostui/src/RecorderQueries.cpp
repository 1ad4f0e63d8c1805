// The recorder and recording-folder queries shared by the long-term modules' entry objects.
#include <HolterHostUi/RecorderQueries.h>

#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterHost/RecorderCard.h>
#include <HolterHostUi/Zelo3CaseListDlg.h>
#include <platform/Folders.h>
#include <platform/RemovableMedia.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

namespace fs = std::filesystem;

namespace holter_view {

namespace {

// Finds out which kind of recording a card or folder holds, by the files present in it, and reads
// its patient and recording data into a case record. The search and the folder check give back a
// kind and a path, which the caller then hands to ReadRecordingCase. Along the way they set state
// shared with other code: the patient manager's data profile path on a match, and the ini reader's
// path before a read. The Entry functions at the end wrap the same steps for callers with UTF-16
// texts and pointers that may be null.
bool RecorderIsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// With the error_code overload a missing or unreadable path answers false instead of throwing, as
// when a card is pulled out during the search.
bool RecorderIsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether a card root or folder holds a recording of `kind` (0 ini card, 2 set-up-file card,
// 4 Zelo 3 card).
bool RecorderHoldsKind(const fs::path& root, int kind)
{
    // The ini card needs both its samples and its ini file, and the Zelo 3 card its folder and the
    // list inside; the samples file alone marks a set-up-file card.
    switch (kind) {
    case RECORDER_BRASK3: return RecorderIsFile(root / kCardIniSamples) && RecorderIsFile(root / kCardIniFile);
    case RECORDER_SETUP_FILE: return RecorderIsFile(root / kCardSetupSamples);
    case RECORDER_ZELO3:
        return RecorderIsFolder(root / kCardZelo3Folder) && RecorderIsFile(root / kCardZelo3Folder / kCardZelo3List);
    default: return false;
    }
}

// Also settles which kind wins when one root holds the files of several. The card search and the
// folder check share it, so they agree.
constexpr int kRecorderSearchOrder[] = {RECORDER_BRASK3, RECORDER_SETUP_FILE, RECORDER_ZELO3};

// The kind of recording a folder holds, in the order of the card search: kNoRecording none.
int RecorderKindOfRoot(const fs::path& root)
{
    for (const int kind : kRecorderSearchOrder)
        if (RecorderHoldsKind(root, kind))
            return kind;
    return kNoRecording;
}

}  // namespace

std::string RecorderPathText(const fs::path& root)
{
    std::string text = root.string();
    // Stops at one character so that "/" survives. "/media/card//" is cut to "/media/card" and
    // ends as "/media/card/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text != "/")
        text += '/';
    return text;
}

bool FindRecorderCard(int& kind, std::string& path)
{
    // One pass per kind over all cards: an ini card anywhere wins over a set-up-file card.
    const std::vector<platform::RemovableVolume> volumes = platform::RemovableVolumes();
    // With a Zelo 3 card listed first and an ini card second, the second is returned. Within one
    // kind, the first volume listed wins.
    for (const int wanted : kRecorderSearchOrder)
        for (const platform::RemovableVolume& volume : volumes) {
            if (!RecorderHoldsKind(volume.root, wanted))
                continue;
            // The outputs are written only on a match, which keeps the caller's values when
            // nothing is found.
            kind = wanted;
            path = RecorderPathText(volume.root);
            CPatientManager::GetPatientInInstance()->SetDataProfilePath(path);
            return true;
        }
    return false;
}

bool CheckRecordingFolder(const std::string& folder, int& kind, std::string& path)
{
    // An empty path would make the file names relative to the working directory, and
    // RecorderPathText would turn it into "/".
    if (folder.empty())
        return false;
    const int found = RecorderKindOfRoot(fs::path(folder));
    // Kind 0 is the ini card, so "none" is recognised by a negative value and not by zero.
    if (found < 0)
        return false;
    kind = found;
    path = RecorderPathText(fs::path(folder));
    CPatientManager::GetPatientInInstance()->SetDataProfilePath(path);
    return true;
}

bool RunZelo3Chooser(const fs::path& ecgFolder, std::string& name, SDiagnosisInfo& info)
{
    CZelo3CaseListDlg chooser(nullptr);
    chooser.SetEcgFolder(ecgFolder);
    // Name and record are taken over only on OK; after a cancel the caller's stay untouched.
    if (chooser.DoModal() != platform::ui::IDOK)
        return false;
    name = chooser.GetFolderName().toStdString();
    info = chooser.GetDiagnosisInfo();
    return true;
}

SDiagnosisInfo ReadRecordingCase(int kind, std::string& folder, const Zelo3Chooser& chooser)
{
    // Taken before `folder` can be replaced, so the paths below all start from the original root.
    const fs::path root(folder);
    CIniReadWrite::SetPath(folder);
    SDiagnosisInfo info;
    // Kinds other than 2 and 4 take the last branch, which reads the ini file if there is one;
    // otherwise the default record is returned.
    if (kind == RECORDER_SETUP_FILE) {
        ReadSetupFileCard(root / kCardSetupSamples, info);
    } else if (kind == RECORDER_ZELO3) {
        // The chooser fills locals, so a cancelled choice or a refused name changes neither
        // `folder` nor the record.
        std::string name;
        SDiagnosisInfo chosen;
        // The folder name comes from the card's list: only a plain name leads into "ECG".
        if (chooser && chooser(root / kCardZelo3Folder, name, chosen) && platform::IsSafeFileName(name)) {
            // "/media/card/" with the choice "0001" becomes "/media/card/ECG/0001", without the
            // closing '/' that card paths carry.
            folder = RecorderPathText(root / kCardZelo3Folder);
            folder += name;
            info = chosen;
        }
    } else if (RecorderIsFile(root / kCardIniFile)) {
        ReadIniCard(root, info);
    }
    return info;
}

bool EntryFindRecorderDrive(int* recorderKind, std::u16string* path)
{
    // The search needs a real variable even when the caller passes null; either output may be left
    // out separately.
    int kind = recorderKind != nullptr ? *recorderKind : 0;
    std::string found;
    if (!FindRecorderCard(kind, found))
        return false;
    if (recorderKind != nullptr)
        *recorderKind = kind;
    if (path != nullptr)
        *path = platform::Utf8ToUtf16(found);
    return true;
}

bool EntryCheckRecordFolder(const std::u16string& folder, int* recorderKind, std::u16string* path)
{
    int kind = recorderKind != nullptr ? *recorderKind : 0;
    std::string found;
    // A false return comes before any write, so kind and path keep the caller's values.
    if (!CheckRecordingFolder(platform::Utf16ToUtf8(folder), kind, found))
        return false;
    if (recorderKind != nullptr)
        *recorderKind = kind;
    if (path != nullptr)
        *path = platform::Utf8ToUtf16(found);
    return true;
}

int EntryReadRecordPatientInfo(int recorderKind, std::u16string* folder, tagECGCheckList* checkList,
                               tagECGPatient* patient, tagDeviceSet* deviceSet, uint32_t* flags,
                               const Zelo3Chooser& chooser)
{
    // A null folder is read as an empty path.
    std::string path = folder != nullptr ? platform::Utf16ToUtf8(*folder) : std::string();
    const SDiagnosisInfo info = ReadRecordingCase(recorderKind, path, chooser);
    // Written back before the records are checked, so a chosen Zelo 3 folder reaches the caller
    // even when a record pointer is null.
    if (folder != nullptr)
        *folder = platform::Utf8ToUtf16(path);
    // All four or none: one null pointer leaves the others unfilled, and the answer is still 0.
    if (checkList == nullptr || patient == nullptr || deviceSet == nullptr || flags == nullptr)
        return 0;
    CVelmoraDataBaseEx::TransStructA(info, *checkList, *patient, *deviceSet, *flags);
    return 0;
}

}  // namespace holter_view
