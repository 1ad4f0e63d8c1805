// The report phrase library (layout page_ReportHelper): a three-level catalogue of ready phrases
// from the per-user database MyReportHelperNew.db and 28 quick keys. Every text it produces goes
// to its target window as message 1137 (wParam the feature text, lParam the conclusion text,
// both null-terminated UTF-16 or null).
#pragma once

#include <platform/ui/HostWindow.h>

#include <QPointer>

#include <filesystem>
#include <functional>
#include <string>

class ISqliteDb;
class QListWidget;

namespace workstation {

inline constexpr uint32_t kMsgDiagnosisText = 1137;
inline constexpr int kFirstQuickKeyId = 650;
inline constexpr int kQuickKeyCount = 28;

// The text of quick key i (0..27), empty outside.
std::u16string QuickKeyText(int index);

class CDlgReportHelper : public platform::ui::HostWindow {

public:
    // A database object of the phrase library's own (released by the library), or null.
    using DatabaseFactory = std::function<ISqliteDb*()>;

    // The database is the per-user data folder's MyReportHelperNew.db.
    CDlgReportHelper();
    ~CDlgReportHelper() override;

    // Creates the window (once), centred over `parent`, and initialises it with `target` as the
    // window that gets the texts. False when the layout lacks a list box.
    bool Initialise(QWidget* parent, QWidget* target);
    bool Initialised() const { return initialised_; }

    const std::filesystem::path& DatabasePath() const { return databasePath_; }
    void SetDatabasePath(const std::filesystem::path& path) { databasePath_ = path; }
    // Replaces how database objects are made (default: the LocalStore library's factory).
    void SetDatabaseFactory(DatabaseFactory factory) { factory_ = std::move(factory); }

    bool OnEvent(const platform::ui::KitEvent& event) override;

    QListWidget* List(int level) const;
    const std::u16string& Feature() const { return feature_; }
    const std::u16string& Conclusion() const { return conclusion_; }

private:
    enum class Level { First, Second, Third };
    void LoadLevel(Level level, int64_t parentId);
    void LoadPhrase(int64_t id);
    void Send(const char16_t* feature, const char16_t* conclusion);

    std::filesystem::path databasePath_;
    std::u16string conclusion_;
    std::u16string feature_;
    QPointer<QListWidget> lists_[3];
    QPointer<QWidget> target_;
    bool initialised_ = false;
    DatabaseFactory factory_;
};

}  // namespace workstation
