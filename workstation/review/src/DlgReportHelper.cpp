// The report phrase library: lists filled from the phrase database, texts sent to the target.
#include <WorkstationReview/DlgReportHelper.h>

#include <ISqliteDb.h>
#include <WorkstationCommon/SharedValues.h>

#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/Layout.h>

#include <QAbstractButton>
#include <QListWidget>

#include <array>
#include <system_error>

namespace workstation {
namespace {

// Fills three linked lists from a phrase database and sends the chosen texts, or a quick key's
// symbol, to a target widget as a window message. Initialise finds the lists and loads the first;
// a choice in the first or second list empties the lists below it and loads the next one by the id
// kept in the chosen item. A choice in the third list reads the phrase into two members and sends
// copies of them. The database object is made, opened and released again for each load, so no
// connection stays open between events.
constexpr int kNameCapacity = 512;
constexpr int kPhraseCapacity = 260;

// The position is the number in the button's name: btn_quickKey_12 shows "V4R". A list shorter
// than kQuickKeyCount would still compile, leaving null pointers from which QuickKeyText would
// build strings.
const std::array<const char16_t*, kQuickKeyCount> kQuickKeys = {
    u"I",  u"II", u"III", u"aVR", u"aVL", u"aVF", u"V1", u"V2", u"V3", u"V4", u"V5", u"V6", u"V4R", u"V8",
    u"V9", u"P",  u"T",   u"QRS", u"mV",  u"ms",  u">",  u"≥",  u"<",  u"≤",  u"~",  u"\\", u"、",  u"%"};

// The phrase library's own database object: the shared store of the program keeps the case
// database open, and opening the phrase file on it would take the case database away.
ISqliteDb* NewLibraryDatabase()
{
    static platform::Library library;
    // Both statics are set on the first call, so a failed load is not tried again. Each successful
    // call hands out an object that the caller must give back with Release.
    static const bool opened = library.Open("LocalStore");
    if (!opened) return nullptr;
    const auto factory = library.Function<GetDbCtrlFn>("GetDbCtrl");
    return factory != nullptr ? factory() : nullptr;
}

// The capacity includes the ending zero: with 260, a text of 300 units is cut to 259.
std::u16string Cut(const char16_t* text, int capacity)
{
    std::u16string s(text);
    if (s.size() >= size_t(capacity)) s.resize(size_t(capacity - 1));
    return s;
}

}  // namespace

std::u16string QuickKeyText(int index)
{
    return index >= 0 && index < kQuickKeyCount ? std::u16string(kQuickKeys[size_t(index)]) : std::u16string();
}

CDlgReportHelper::CDlgReportHelper()
    : platform::ui::HostWindow(QStringLiteral("LAYOUT:page_ReportHelper")),
      databasePath_(GetFolders().data / "MyReportHelperNew.db"),
      factory_(NewLibraryDatabase)
{
    setObjectName(QStringLiteral("DlgReportHelper"));
    SetTranslucent(true);
}

CDlgReportHelper::~CDlgReportHelper() = default;

QListWidget* CDlgReportHelper::List(int level) const
{
    return level >= 0 && level < 3 ? lists_[level].data() : nullptr;
}

bool CDlgReportHelper::Initialise(QWidget* parent, QWidget* target)
{
    // Later calls return here, so their parent and target are ignored.
    if (initialised_) return true;
    initialised_ = true;
    // A window of its own: the page owns it, so no parent window may delete it; it is placed over
    // the parent instead.
    Create();
    for (int i = 0; i < 3; ++i) lists_[i] = FindChildByName<QListWidget>(QStringLiteral("lstbox%1").arg(i + 1));
    if (!lists_[0] || !lists_[1] || !lists_[2]) return false;
    LoadLevel(Level::First, 0);
    target_ = target;
    for (int i = 0; i < kQuickKeyCount; ++i)
        if (auto* key = FindChildByName<QAbstractButton>(QStringLiteral("btn_quickKey_%1").arg(i)))
            key->setText(QString::fromStdU16String(QuickKeyText(i)));
    if (parent != nullptr) move(parent->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    update();
    return true;
}

// Appends to the list of the given level without clearing it; the caller empties it first. The
// level's number picks the row of the query table, so the rows must stay in the order of Level.
void CDlgReportHelper::LoadLevel(Level level, int64_t parentId)
{
    struct Query {
        const char16_t* sql;
        const char16_t* column;
        int list;
    };
    static const Query kQueries[] = {
        {u"SELECT * FROM Class2", u"Class2NameCH", 0},
        {u"SELECT * FROM Class3 WHERE Class2ID = ?", u"Class3NameCH", 1},
        {u"SELECT * FROM Class4 WHERE Class3ID = ?", u"Class5NameCH", 2},
    };
    const Query& query = kQueries[int(level)];
    QListWidget* list = lists_[query.list].data();
    if (list == nullptr || !factory_) return;
    // A missing file stays missing: the library keeps no empty database of its own.
    std::error_code error;
    if (!std::filesystem::is_regular_file(databasePath_, error)) return;
    ISqliteDb* db = factory_();
    if (db == nullptr) return;
    std::u16string text;
    // The two calls report success in opposite ways: OpenDatabase with 0, Query with a non-zero
    // value.
    if (db->OpenDatabase(platform::Utf8ToUtf16(databasePath_.string())) == 0) {
        DbParams params;
        // The first query has no placeholder, so its parent id (0 from Initialise) goes unused.
        if (level != Level::First) params.emplace_back(parentId);
        if (db->Query(query.sql, params, &text) != 0) {
            char16_t name[kNameCapacity];
            while (db->AtEnd() == 0) {
                // Emptied for each row, so that a read that writes nothing shows a blank name and
                // not the previous row's.
                name[0] = 0;
                db->GetText(query.column, name, kNameCapacity, &text);
                int64_t id = 0;
                // The id is read by column number while the query selects all columns, so it
                // depends on the column order of the table. The next level is queried with it.
                db->GetInt(1, id, &text);
                // Giving the list as parent appends the item and makes the list its owner.
                auto* item = new QListWidgetItem(QString::fromUtf16(name), list);
                item->setData(Qt::UserRole, qlonglong(id));
                if (db->Next() == 0) break;
            }
            db->EndQuery();
        }
    }
    db->Release();
}

// Both members are cleared first, so a missing file, a failed query or an unknown id leaves them
// empty, and OnEvent then sends two empty texts. Only the first matching row is read.
void CDlgReportHelper::LoadPhrase(int64_t id)
{
    conclusion_.clear();
    feature_.clear();
    if (!factory_) return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(databasePath_, error)) return;
    ISqliteDb* db = factory_();
    if (db == nullptr) return;
    std::u16string text;
    if (db->OpenDatabase(platform::Utf8ToUtf16(databasePath_.string())) == 0) {
        if (db->Query(u"SELECT * FROM Content WHERE Class4ID = ?", {DbParam(id)}, &text) != 0) {
            if (db->AtEnd() == 0) {
                char16_t buffer[kPhraseCapacity];
                buffer[0] = 0;
                db->GetText(u"ContentName1CH", buffer, kPhraseCapacity, &text);
                conclusion_ = Cut(buffer, kPhraseCapacity);
                buffer[0] = 0;
                db->GetText(u"ContentName2CH", buffer, kPhraseCapacity, &text);
                feature_ = Cut(buffer, kPhraseCapacity);
            }
            db->EndQuery();
        }
    }
    db->Release();
}

// The message carries bare pointers to the caller's strings, which die when OnEvent returns, so
// the receiver must copy what it keeps. A quick key passes its text as the feature and null as the
// conclusion.
void CDlgReportHelper::Send(const char16_t* feature, const char16_t* conclusion)
{
    if (target_)
        platform::ui::SendWindowMessage(target_, kMsgDiagnosisText, reinterpret_cast<uintptr_t>(feature),
                                        reinterpret_cast<intptr_t>(conclusion));
}

bool CDlgReportHelper::OnEvent(const platform::ui::KitEvent& event)
{
    using namespace platform::ui;
    if (event.id == EventId::ListBoxSelChanged) {
        const auto selected = [&](int level) -> int64_t {
            QListWidget* list = lists_[level].data();
            QListWidgetItem* item = list != nullptr && event.index >= 0 ? list->item(event.index) : nullptr;
            return item != nullptr ? item->data(Qt::UserRole).toLongLong() : -1;
        };
        if (event.senderName == QLatin1String("lstbox1")) {
            // Checked before anything is cleared, so an invalid selection leaves the lower lists
            // as they are.
            if (event.index < 0 || lists_[0]->item(event.index) == nullptr) return true;
            lists_[1]->clear();
            // The third list belongs to the earlier choice in the second, so it is emptied too.
            lists_[2]->clear();
            LoadLevel(Level::Second, selected(0));
            return true;
        }
        if (event.senderName == QLatin1String("lstbox2")) {
            if (event.index < 0 || lists_[1]->item(event.index) == nullptr) return true;
            lists_[2]->clear();
            LoadLevel(Level::Third, selected(1));
            return true;
        }
        if (event.senderName == QLatin1String("lstbox3")) {
            if (event.index < 0 || lists_[2]->item(event.index) == nullptr) return true;
            LoadPhrase(selected(2));
            // Copies: the target may run a nested loop while these members change.
            const std::u16string feature = feature_, conclusion = conclusion_;
            Send(feature.c_str(), conclusion.c_str());
            return true;
        }
        return false;
    }
    if (event.id == EventId::Command) {
        if (event.senderName == QLatin1String("btn_close")) {
            hide();
            return true;
        }
        if (event.senderId >= kFirstQuickKeyId && event.senderId < kFirstQuickKeyId + kQuickKeyCount) {
            const auto* key = qobject_cast<const QAbstractButton*>(event.sender);
            // The button's own caption is sent; the table steps in only when the sender is not a
            // button.
            const std::u16string text = key != nullptr ? key->text().toStdU16String()
                                                       : QuickKeyText(event.senderId - kFirstQuickKeyId);
            Send(text.c_str(), nullptr);
            return true;
        }
    }
    return false;
}

}  // namespace workstation
