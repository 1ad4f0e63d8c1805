// The settings object of the long-term libraries. This header holds the object itself and
// the names of the user-defined template and event types; the settings groups join it.
//
// User-defined names: ids map to names, ordered by id. The template of id n is
// ETemplateType 18 + n, the event of id n is EEventType 200 + n. The names known on this
// workstation live in sections "CustomTemplate" and "CustomEvent" of the lab ini, one line
// name=id per entry; the id is taken from the name text itself ("Fast run(U3)" has id 3,
// "Template12" id 12), the value after "=" plays no part.
#pragma once

#include <HolterBase/Export.h>
#include <HolterBase/Kinds.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class HOLTERBASE_EXPORT CEnvSingleton {
public:
    using NameMap = std::map<int, std::string>;

    // The one object, created on first use; it lives until the library is unloaded.
    static CEnvSingleton* Instance();

    ~CEnvSingleton();
    CEnvSingleton(const CEnvSingleton&) = delete;
    CEnvSingleton& operator=(const CEnvSingleton&) = delete;

    // --- user-defined template and event names ---
    // Reload the known names of a kind from the lab ini.
    void UpdateCustomTmp();
    void UpdateCustomEvt();
    // Copies of the known names.
    void GetCustomTemplate(NameMap& names);
    void GetCustomEvent(NameMap& names);
    // Replace the known names (memory only).
    void SetCustomTemplate(const NameMap& names);
    void SetCustomEvent(const NameMap& names);
    // Copies of the pending names (handed over by a case, not yet merged).
    void GetUserDefCustomTemplate(NameMap& names);
    void GetUserDefCustomEvent(NameMap& names);
    // Adds (id, name) to the pending names unless the id is there already (memory only).
    void SaveUserDefCstTmp(int id, const std::string& name);
    void SaveUserDefEvtTmp(int id, const std::string& name);
    // Pending names := `names`; every pending id not yet known is added to the known names
    // and written to the ini as name=id.
    void SetUserDefCustomTemplate(const NameMap& names);
    void SetUserDefCustomEvent(const NameMap& names);
    // Pending names := `names`; the types of the ids not yet known (18 + id or 200 + id)
    // go to `unknown` and leave the pending names. Nothing is written.
    void SetUserDefCustomTemplate(std::vector<ETemplateType>& unknown, const NameMap& names);
    void SetUserDefCustomEvent(std::vector<EEventType>& unknown, const NameMap& names);

    // The id a name carries, or false when none can be read from it.
    static bool CustomNameId(const std::string& name, int& id);

protected:
    void InitCustomTemplate();
    void InitCutomEvent();

private:
    CEnvSingleton();
    struct Impl;
    std::unique_ptr<Impl> d;
};
