// The on-line beat classifier as an object with its own state. The whole-recording entry and
// PVCDetect share one library instance in the long-term form; the real-time monitor keeps its own
// instance in the earlier monitor form, so the two never disturb each other.
#pragma once

#include <VelmoraZip/BeatDetect.h>
#include <VelmoraZip/Export.h>

#include <memory>

namespace velmora::beat {

// What tells the two forms of the classifier apart.
struct ClassifierForm {
    int templates = 24;            // template slots per channel; this number also means "no template"
    int learningBeats = 0;         // beats after an initialisation that only learn (code 30)
    int normalChoiceBeat = 30;     // beat at which a normal template is chosen while none is the reference
    bool monitorNormalChoice = false;  // the monitor's normal-template choice (see the classifier)
    float jumpLimitMv = 0.2f;      // baseline-jump limit
    float slopeFloorMv = 0.0f;     // slope floor of the QRS boundary search (0: fixed 8 units)
    bool monitorAcceptance = false;  // RR after limited to 4 s and the pre-R offset checked

    // The whole-recording form (24 templates).
    static ClassifierForm LongTerm() { return {}; }
    // The monitor's earlier form: 8 templates, 15 learning beats, normal template chosen at the
    // 15th beat, 0.35 mV baseline-jump limit, 0.01 mV boundary step. (The monitor itself turns
    // early normal beats into supraventricular premature ones from its own RR intervals.)
    static ClassifierForm Monitor()
    {
        ClassifierForm f;
        f.templates = 8;
        f.learningBeats = 15;
        f.normalChoiceBeat = 15;
        f.monitorNormalChoice = true;
        f.jumpLimitMv = 0.35f;
        f.slopeFloorMv = 0.01f;
        f.monitorAcceptance = true;
        return f;
    }
};

class VELMORAZIP_EXPORT OnlineClassifier {
public:
    explicit OnlineClassifier(const ClassifierForm& form = ClassifierForm::LongTerm());
    ~OnlineClassifier();
    OnlineClassifier(const OnlineClassifier&) = delete;
    OnlineClassifier& operator=(const OnlineClassifier&) = delete;

    // One beat window (input word 7 = 1 initialises instead). Returns the template (the form's
    // template count when none) and sets *code: 1 normal, 5 ventricular, 13 unknown, and 30 for
    // the learning beats of the monitor form. kClassifyRefused for a null pointer or a rate
    // outside 100..1000.
    static constexpr int kClassifyRefused = -1;
    int Classify(SPvcInput* in, int* code);
    const ClassifierForm& Form() const;

    struct State;
    State& Internal() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

}  // namespace velmora::beat
