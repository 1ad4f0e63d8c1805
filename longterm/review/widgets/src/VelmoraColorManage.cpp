// The list colour store over the lab ini.
#include <HolterWidgets/VelmoraColorManage.h>

#include <HolterBase/Errors.h>
#include <HolterBase/IniReadWrite.h>

#include <string>

namespace {

// Keeps list colours as integers in the lab ini, addressed by a plain key, by a column or by an
// item's two numbers. The column and item forms build a key and hand over to the plain form; a
// kind other than 0 or 1 gives -1 before the ini is touched. No colour is held in memory, so each
// call goes to the ini.
constexpr int kUnknownKind = -1;

// The key of a column or an item colour of `kind`; empty for a kind other than 0 or 1.
std::string ColumnKey(int column, int kind) {
    if (kind != 0 && kind != 1) return {};
    // Column 3 gives "COLUNM_BK_3" for kind 0 and "COLUNM_TXT_3" for kind 1. The spelling is part
    // of the stored keys: changing it would lose the entries already written.
    return std::string(kind == 0 ? "COLUNM_BK" : "COLUNM_TXT") + "_" + std::to_string(column);
}

std::string ItemKey(int a, int b, int kind) {
    if (kind != 0 && kind != 1) return {};
    // Item 2, 5 of kind 1 gives "ITEM_TXT_2_5".
    return std::string(kind == 0 ? "ITEM_BK" : "ITEM_TXT") + "_" + std::to_string(a) + "_" + std::to_string(b);
}

}  // namespace

CVelmoraColorManage::~CVelmoraColorManage() = default;

// `colour` goes both ways: it comes in as the default and leaves as the stored value if there is
// one. The result is 1 even if saving the default fails.
int CVelmoraColorManage::CurrentColorSetting(const std::string& section, const std::string& key, int& colour) {
    int stored = 0;
    if (CIniReadWrite::LoadInt(section, key, stored, INI_LAB) == ERR_SUCCESS)
        colour = stored;
    else
        (void)CIniReadWrite::SaveInt(section, key, colour, INI_LAB);  // the caller's colour becomes the entry
    return 1;
}

int CVelmoraColorManage::CurrentColorSetting(const std::string& section, int column, int& colour, int kind) {
    const std::string key = ColumnKey(column, kind);
    if (key.empty()) return kUnknownKind;
    return CurrentColorSetting(section, key, colour);
}

int CVelmoraColorManage::CurrentColorSetting(const std::string& section, int a, int b, int& colour, int kind) {
    const std::string key = ItemKey(a, b, kind);
    if (key.empty()) return kUnknownKind;
    return CurrentColorSetting(section, key, colour);
}

// -1 stands for an entry that could not be loaded; the column and item forms return the same value
// for an unknown kind.
int CVelmoraColorManage::GetColor(const std::string& section, const std::string& key) {
    int stored = 0;
    return CIniReadWrite::LoadInt(section, key, stored, INI_LAB) == ERR_SUCCESS ? stored : -1;
}

int CVelmoraColorManage::GetColColor(const std::string& section, int column, int kind) {
    const std::string key = ColumnKey(column, kind);
    return key.empty() ? kUnknownKind : GetColor(section, key);
}

int CVelmoraColorManage::GetItemColor(const std::string& section, int a, int b, int kind) {
    const std::string key = ItemKey(a, b, kind);
    return key.empty() ? kUnknownKind : GetColor(section, key);
}

// Compare the result with 1: the column and item forms can also return -1, which counts as true.
int CVelmoraColorManage::SetColor(const std::string& section, const std::string& key, int colour) {
    return CIniReadWrite::SaveInt(section, key, colour, INI_LAB) == ERR_SUCCESS ? 1 : 0;
}

int CVelmoraColorManage::SetColColor(const std::string& section, int column, int kind, int colour) {
    const std::string key = ColumnKey(column, kind);
    return key.empty() ? kUnknownKind : SetColor(section, key, colour);
}

int CVelmoraColorManage::SetItemColor(const std::string& section, int a, int b, int kind, int colour) {
    const std::string key = ItemKey(a, b, kind);
    return key.empty() ? kUnknownKind : SetColor(section, key, colour);
}
