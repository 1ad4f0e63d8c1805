// The favourites page "病历收藏": the reported examinations, 50 to a page, with the organisation
// tree; a selected examination's findings and conclusion; a preview dialog for the first checked
// one; export of the checked examinations to files and import of examination files of several
// kinds (long-term and blood-pressure backups, DICOM files, stored records).
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <EcgCheckList.h>

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace workstation::pages {

// Where the page's exports and imports go. The program's are the long-term bridge's and the
// case-file manager's (MakeCaseTransfers); tests may watch or replace any of them.
struct SCaseTransfers {
    std::function<int(const std::vector<std::u16string>&)> importHolterBackups;
    std::function<int(const std::vector<std::filesystem::path>&)> importDicomFiles;   // files imported
    std::function<int(const std::vector<std::filesystem::path>&)> importRecordFiles;  // files imported
    std::function<int(const std::vector<std::u16string>&)> importAbpBackups;  // cases imported
    std::function<int(const tagECGCheckList&, const tagECGPatient&, const tagDeviceSet&, const std::u16string&)>
        exportHolterCase;
    // 0 when the module wrote the examinations into the folder.
    std::function<int(const std::vector<tagECGCheckList>&, const std::vector<tagECGPatient>&,
                      const std::vector<tagDeviceSet>&, const std::u16string&)>
        exportAbpCases;
    std::function<int(const tagECGPatient&, const tagECGCheckList&)> exportRecordFile;  // 0 written
    // The folder of the exports.
    std::function<std::filesystem::path()> exportFolder;
};
SCaseTransfers MakeCaseTransfers();

class CFavouriteCaseHandler : public CCaseListPage {
public:
    CFavouriteCaseHandler();
    ~CFavouriteCaseHandler() override;

    // Fills "edit_feature" and "edit_diagnosis" from row `row`'s stored result, or (no row
    // checked, or a row outside the list) disables view, delete, export and preview.
    void ShowConclusion(int row);
    void DeleteChecked();
    // Exports the checked rows in list order; the box says whether every export was done.
    void ExportChecked();
    // Asks for files and imports them by kind; the box names the files that failed.
    void ImportFiles();
    // The preview dialog on the first checked row.
    void PreviewChecked();
    void ClearConditions();

    void SetTransfers(SCaseTransfers transfers) { transfers_ = std::move(transfers); }
    // Asks for the files to import (default: the open-file dialog with the page's filter, several
    // files); an empty list is a cancel.
    using FileChooser = std::function<QStringList(QWidget* owner, const QString& filter)>;
    void SetFileChooser(FileChooser choose) { chooseFiles_ = std::move(choose); }
    // Opens the preview (default: the modal preview dialog).
    using PreviewOpener = std::function<void(ECGCheckListEx& row, tagECGPatient& patient)>;
    void SetPreviewOpener(PreviewOpener open) { openPreview_ = std::move(open); }

    // The filter of the import's open-file dialog.
    static QString ImportFilter();

protected:
    QString PageWindowName() const override { return QStringLiteral("page_favourite_case"); }
    bool HasTree() const override { return true; }
    void OnInitPage() override;
    bool OnPageEvent(const platform::ui::KitEvent& event) override;
    void OnSelectionChanged(const platform::ui::KitEvent& event) override;
    void OnItemDoubleClick(const platform::ui::KitEvent& event) override;
    void OnTreeSelectionChanged(const platform::ui::KitEvent& event) override;
    std::vector<int> PageColumns() const override;
    PageQueryValues QueryValues() const override;
    QString CellText(int columnId, int row, int position) const override;

private:
    void EnableRowButtons(bool enabled);

    SCaseTransfers transfers_;
    FileChooser chooseFiles_;
    PreviewOpener openPreview_;
    std::unique_ptr<char16_t[]> feature_;
    std::unique_ptr<char16_t[]> diagnosis_;
    // The examination the preview shows (fetched in full).
    ECGCheckListEx previewRow_{};
    tagECGPatient previewPatient_{};
    tagDeviceSet previewDeviceSet_{};
};

}  // namespace workstation::pages
