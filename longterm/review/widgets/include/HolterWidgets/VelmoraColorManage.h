// CVelmoraColorManage: colours of list columns and items kept in the lab ini (ini kind 0,
// VelmoraEcgLab.ini in the data folder) under the section the caller names. Colours are COLORREF
// values stored as decimal integers. Keys: "COLUNM_BK_<column>" (kind 0) and
// "COLUNM_TXT_<column>" (kind 1) for columns, "ITEM_BK_<a>_<b>" (kind 0) and
// "ITEM_TXT_<a>_<b>" (kind 1) for items, or a key of the caller's own.
//
// The ini access treats a stored -1 as an absent key, so -1 cannot be stored as a colour. A
// failed read counts as an absent key. Stateless: every call goes to the file.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>

#include <string>

class HOLTERWIDGETS_EXPORT CVelmoraColorManage {
public:
    virtual ~CVelmoraColorManage();

    // Kind 0 (background) or 1 (text) of a column: a stored colour is copied into `colour`;
    // without one, `colour` as passed in is stored as the new entry. Returns 1; -1 for another
    // kind, without touching the file.
    int CurrentColorSetting(const std::string& section, int column, int& colour, int kind);
    // The same on a key of the caller's own; returns 1.
    int CurrentColorSetting(const std::string& section, const std::string& key, int& colour);
    // The same on the item key of a and b; -1 for a kind other than 0 or 1.
    int CurrentColorSetting(const std::string& section, int a, int b, int& colour, int kind);

    // The stored colour, or -1 when absent or for a kind other than 0 or 1.
    int GetColColor(const std::string& section, int column, int kind);
    int GetItemColor(const std::string& section, int a, int b, int kind);
    int GetColor(const std::string& section, const std::string& key);

    // Stores the colour: 1 when written, 0 when the write failed, -1 for a kind other than 0 or 1.
    int SetColColor(const std::string& section, int column, int kind, int colour);
    int SetItemColor(const std::string& section, int a, int b, int kind, int colour);
    int SetColor(const std::string& section, const std::string& key, int colour);
};
