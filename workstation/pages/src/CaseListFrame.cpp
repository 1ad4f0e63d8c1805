/*
 * Supplies the shared groundwork of the case list pages: column titles and widths, the default
 * query condition, page arithmetic and cell text rules. Two pieces of state outlive a page and are
 * common to the pages that use them: the column widths, kept in memory under a page key, and the
 * direction of the next sort. A width of 0 stands for a hidden column throughout, so "nothing
 * stored" needs a marker of its own.
 */
#include <WorkstationPages/CaseListFrame.h>

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <map>

namespace workstation::pages {

namespace {

struct ColumnInfo {
    int id;
    const char16_t* title;
    int width;
};

// Columns are looked up by id, not by title: 120 and 203 carry the same title.
constexpr ColumnInfo kColumns[] = {
    {100, u"状态", 60},      {101, u"打印", 60},      {102, u"姓名", 100},     {103, u"性别", 50},
    {104, u"年龄", 50},      {105, u"检查类型", 100}, {106, u"设备号", 100},   {107, u"检查时间", 120},
    {108, u"报告时间", 120}, {109, u"上传时间", 120}, {110, u"ID编码", 120},   {111, u"子ID", 120},
    {112, u"申请医生", 120}, {113, u"申请科室", 100}, {114, u"住院号", 90},    {115, u"门诊号", 100},
    {116, u"床号", 80},      {117, u"报告医生", 100}, {118, u"诊断结论", 100}, {119, u"单位", 100},
    {120, u"索引", 100},     {121, u"检查科室", 100},
    {200, u"会诊状态", 50},  {201, u"诊断评级", 50},  {202, u"退回原因", 100}, {203, u"索引", 100},
    {204, u"申请机构", 100}, {205, u"申请者", 80},    {206, u"申请日期", 100}, {207, u"属性", 100},
    {208, u"临床诊断", 100}, {209, u"条形码", 100},   {210, u"创建日期", 100},
    {300, u"电话", 100},     {301, u"设定医生", 100}, {302, u"设定日期", 100}, {303, u"登记医生", 100},
    {304, u"登记日期", 100}, {305, u"结论", 100},     {306, u"病历号", 100},   {307, u"锁定病历", 100},
    {308, u"记录时间", 100}, {309, u"记录时长", 100}, {310, u"导联类型", 100},
    {311, u"电池耗尽时间", 100}, {312, u"分析时间", 100}, {313, u"打印时间", 100},
};

const ColumnInfo* FindColumn(int id)
{
    for (const ColumnInfo& info : kColumns)
        if (info.id == id)
            return &info;
    return nullptr;
}

std::map<std::string, ColumnVector>& WidthStore()
{
    // Built on first use and kept until the process ends, so a page created again under the same
    // key finds its widths.
    static std::map<std::string, ColumnVector> store;
    return store;
}

bool g_sortAscending = true;

void SetWide(char16_t* target, size_t capacity, const char16_t* text)
{
    // Longer text is cut to capacity - 1 units to leave room for the closing zero. The capacity
    // must be at least 1, or the unsigned subtraction wraps.
    size_t n = std::char_traits<char16_t>::length(text);
    n = std::min(n, capacity - 1);
    std::memcpy(target, text, n * sizeof(char16_t));
    target[n] = 0;
}

}  // namespace

QString GetColumnTitle(int columnId)
{
    const ColumnInfo* info = FindColumn(columnId);
    return info ? QString::fromUtf16(info->title) : QString();
}

int GetDefaultColumnWidth(int columnId)
{
    const ColumnInfo* info = FindColumn(columnId);
    // An unknown id still gets a usable width of 100, whereas its title is a null string.
    return info ? info->width : 100;
}

int GetStoredColumnWidth(const std::string& pageKey, int columnId)
{
    const auto& store = WidthStore();
    auto page = store.find(pageKey);
    if (page == store.end())
        return kNoStoredWidth;
    for (const ColumnEntry& entry : page->second)
        if (entry.first == columnId)
            return entry.second;
    return kNoStoredWidth;
}

void StoreColumnWidths(const std::string& pageKey, const ColumnVector& columns)
{
    WidthStore()[pageKey] = columns;
}

void ClearColumnWidthStore()
{
    WidthStore().clear();
}

int InitialColumnWidth(const std::string& pageKey, int columnId)
{
    int width = GetStoredColumnWidth(pageKey, columnId);
    // Compares with the marker and not with 0, so a column the user hid stays hidden when the page
    // is built again.
    return width == kNoStoredWidth ? GetDefaultColumnWidth(columnId) : width;
}

void FillQueryCondition(tagQueryConditon& condition, const PageQueryValues& values,
                        const QuerySystemTime& today)
{
    // Must come first: the fields not set below stay zero, and the structure has to remain plain
    // data for this to be valid.
    std::memset(&condition, 0, sizeof condition);
    condition.CheckBeginTime.Year = 1900;
    condition.CheckBeginTime.Month = 1;
    condition.CheckBeginTime.Day = 1;
    // The range runs from 1900-01-01 to the last second of the given day; only the clock time is
    // replaced, the date comes from the caller.
    condition.CheckEndTime = today;
    condition.CheckEndTime.Hour = 23;
    condition.CheckEndTime.Minute = 59;
    condition.CheckEndTime.Second = 59;
    SetWide(condition.OrderField, std::size(condition.OrderField), u"AdviceTime");
    SetWide(condition.Order, std::size(condition.Order), u"DESC");
    condition.CheckItem = values.checkItem;
    condition.State = values.state;
    condition.PageSize = values.pageSize;
    condition.PageIndex = values.pageIndex;
}

QuerySystemTime LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    QuerySystemTime t{};
    t.Year = static_cast<uint16_t>(date.year());
    t.Month = static_cast<uint16_t>(date.month());
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves the other
    // days alone.
    t.DayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    t.Day = static_cast<uint16_t>(date.day());
    t.Hour = static_cast<uint16_t>(time.hour());
    t.Minute = static_cast<uint16_t>(time.minute());
    t.Second = static_cast<uint16_t>(time.second());
    t.Milliseconds = static_cast<uint16_t>(time.msec());
    return t;
}

int PageCountFor(int total, int pageSize)
{
    if (total <= 0 || pageSize < 1)
        return 0;
    // Rounds up: 41 rows at 20 a page give 60 / 20 = 3 pages. The sum is taken in 64 bits so that
    // a total near the int limit cannot overflow.
    return static_cast<int>((static_cast<int64_t>(total) + pageSize - 1) / pageSize);
}

int RunningRowNumber(int pageSize, int currentPage, int position)
{
    // Pages and positions count from 0, the shown number from 1: page 2 of size 20, position 0,
    // gives 41.
    return pageSize * currentPage + position + 1;
}

QString CutCellText(const QString& text)
{
    return text.size() > 127 ? text.left(127) : text;
}

int CompareCellTexts(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Compares UTF-16 units, not numbers or locale order, so "10" sorts before "9". A text
        // that is the start of the other comes first.
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool TakeSortDirectionAscending()
{
    const bool ascending = g_sortAscending;
    // Each call flips the shared direction, so a caller should take it once per sort. The first
    // call after a reset returns ascending.
    g_sortAscending = !g_sortAscending;
    return ascending;
}

void ResetSortDirection()
{
    g_sortAscending = true;
}

void ApplyColumnSetting(ColumnEntry& entry, bool checked)
{
    // Ticking a hidden column restores its default width; ticking a visible one keeps the width it
    // has.
    if (!checked)
        entry.second = 0;
    else if (entry.second == 0)
        entry.second = GetDefaultColumnWidth(entry.first);
}

}  // namespace workstation::pages
