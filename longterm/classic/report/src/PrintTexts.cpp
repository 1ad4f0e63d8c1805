// The library's own string table (language 2052).
#include <VelmoraPrint/DataManager.h>

#include <iterator>

namespace {

struct PrintTextEntry {
    unsigned Id;
    const char* Text;
};

// Some texts are printf-style formats, so the order and kinds of their conversions must match the
// caller's arguments: 49661 takes one integer, and day 2 gives " - 第2天".
constexpr PrintTextEntry kPrintTexts[] = {
    {49600, "姓名："},
    {49601, "病历号："},
    {49602, "检查时间："},
    {49603, "岁"},
    {49604, "男"},
    {49605, "女"},
    {49606, "开"},
    {49607, "关"},
    {49608, "最大抬高幅度 -，持续时间 -，发生在 - 导联;"},
    {49609, "最大抬高幅度 %.1fmm，持续时间 %.2f分钟，发生在 %s 导联;"},
    {49610, "最大压低幅度 -，持续时间 -，发生在 - 导联;"},
    {49611, "最大压低幅度 %.1fmm，持续时间 %.2f分钟，发生在 %s 导联;"},
    {49612, "总心搏数：%d\r\n%s\r\n%s\r\nST异常最长持续时间 %.2f分钟，抬高/压低 %.1fmm，发生在 %s 导联."},
    {49661, " - 第%d天"},
};

}  // namespace

// Searches the table from the top, so entries need no order and the first of two equal ids wins;
// an id not in the table gives an empty string, not an error.
std::string classic::PrintText(unsigned id)
{
    for (const PrintTextEntry& entry : kPrintTexts)
        if (entry.Id == id)
            return entry.Text;
    return {};
}
