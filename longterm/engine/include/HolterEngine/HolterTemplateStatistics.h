// The template statistics: rebuilds the result store's three template tables from the beat map
// (beats per template type, per class within a type, per template type on each lead), and
// offers two maintenance operations on the class table.
#pragma once

#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterStatisticsInterface.h>

class HOLTERENGINE_EXPORT CHolterTemplateStatistics : public CHolterStatisticsInterface {
public:
    CHolterTemplateStatistics() = default;

    // The beat map becomes the subject when it is a beat container (else null); then the
    // tables are rebuilt. The table pointers stay as InitParam left them.
    void Update(CHolterDataSubjectInterface* subject) override;
    // The beat map and the three tables of the result store.
    void InitParam() override;
    void ExecuteStatistics() override;

    // Clears and refills the three tables; progress {0, 10}, one report per beat, {1, 100}.
    void TemplateClasssify();
    // Renumbers the classes of each template type by size (1 = a largest class, class 0
    // untouched) and writes the numbers into the beats.
    void AdjustSubTemplateIndex();
    // Moves beats of class 0 of the types N, V and S into the first class whose latest beat
    // they match on their own lead.
    void AdjustClassifyTemplate();

private:
    void Report(int state, int percent);

    CHolterDataStructInterface<tagDecResult>* m_pQRSRst = nullptr;
    HolterTemplateClassMap* m_pTemplate = nullptr;
    HolterTemplateClassMap2* m_pSubTemplate = nullptr;
    HolterTemplateClassMap2* m_pChannelTemplate = nullptr;
};
