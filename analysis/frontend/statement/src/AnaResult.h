// The statement catalogue object behind IECGResult: one language object per language and a
// selector that remembers the language chosen by the last call.
#pragma once

#include <memory>

#include "EcgStatementCatalog.h"
#include "LangStrategy.h"

namespace ecgstatement {

class CAnaResult final : public IECGResult {
public:
    CAnaResult();
    ~CAnaResult();

    int CheckTables() override;
    const char16_t* GetCodeText(int language, uint32_t code, uint32_t* grade) override;
    void FormatMonitorText(std::u16string& text, int english, uint32_t rhythmBits, uint32_t eventBits) override;

    // The language object for a language number (any unknown number selects English).
    const ILangStrategy& Language(int language) const;

private:
    std::unique_ptr<ILangStrategy> languages_[10];
    const ILangStrategy* selected_ = nullptr;
};

}  // namespace ecgstatement
