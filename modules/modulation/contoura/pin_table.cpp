// What the host is told: the descriptor of the build and its pin table.
#include "envelope_module.h"
#include "se_plugin.h"

namespace contoura {
namespace {

// The texts that differ between the 16-stage and the 8-stage build; lists that suit both builds
// stand as separate constants below.
struct BuildTexts {
    const char* moduleName;
    const char* uniqueId;
    // OFF is -1 and the next item is set to 1 explicitly, so each item's value is the sustain
    // point itself. Without "=1" the count would go on from -1 and item 1 would arrive as 0, which
    // OnPinStatus takes as OFF.
    const char* sustainList;
    // Start follows OFF=-1 and so takes 0, which makes item 1 equal 1 with no explicit value.
    const char* repeatList;
};
// Chosen at compile time; N can only be 16 or 8, so the second branch is the 8-stage build. The
// lists end where the pin handlers limit a wired value: for 16 stages, sustain at N - 1 = 15 and
// repeat at N - 2 = 14. Change a list and its limit together.
constexpr BuildTexts kBuild =
    N == 16 ? BuildTexts{"QV_Contoura_16", "Contoura_16_Stage_v3_QV2008",
                         "OFF=-1,1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                         "OFF=-1,Start,1,2,3,4,5,6,7,8,9,10,11,12,13,14"}
            : BuildTexts{"QV_Contoura_8", "Contoura_8_Stage_v3_QV2008", "OFF=-1,1=1,2,3,4,5,6,7",
                         "OFF=-1,Start,1,2,3,4,5,6"};

// Indexed from 0, so entry i names stage i + 1. An 8-stage build uses the first eight entries.
const char* const kLevelLabels[] = {"Level 1",  "Level 2",  "Level 3",  "Level 4",  "Level 5",  "Level 6",
                                    "Level 7",  "Level 8",  "Level 9",  "Level 10", "Level 11", "Level 12",
                                    "Level 13", "Level 14", "Level 15", "Level 16"};
const char* const kTimeLabels[] = {"Time 1",  "Time 2",  "Time 3",  "Time 4",  "Time 5",  "Time 6",
                                   "Time 7",  "Time 8",  "Time 9",  "Time 10", "Time 11", "Time 12",
                                   "Time 13", "Time 14", "Time 15", "Time 16"};
const char* const kShapeLabels[] = {"Shape 1",  "Shape 2",  "Shape 3",  "Shape 4",  "Shape 5",  "Shape 6",
                                    "Shape 7",  "Shape 8",  "Shape 9",  "Shape 10", "Shape 11", "Shape 12",
                                    "Shape 13", "Shape 14", "Shape 15", "Shape 16"};
// The Time and Shape tables must be as long as this one, because DescribePin indexes all three
// with i up to N - 1.
static_assert(sizeof kLevelLabels / sizeof kLevelLabels[0] >= N, "a label per stage");

// Items count from 0, Linear = 0 to Step = 13, and that number is what lands in m_shapes and in
// the GUI record. Inserting or reordering names changes the meaning of the numbers.
const char* const kShapeList =
    "Linear,Exp,Inv.Exp,Exp2,Inv.Exp2,Root,Inv.Root,Exp.Root,Inv.Exp.Root,S_Crv,Inv.S_Crv,S_Crv2,Inv.S_Crv2,Step";
const char* const kLevelRange = "10,-10,10,-10";
const char* const kModeList = "ReStart,PickUp";
const char* const kOffOn = "OFF,ON";

const char* const kAboutText =
    "Independent Multi-Stage Envelope Generator with Repeat & One_shot capability\n"
    "Ver:4.00\n"
    "\n"
    "Each stage has Independent Level/Time and Shape (Contour)\n"
    "This envelope has a variable Sustain stage with stage Repeating capability\n"
    "For a 'one-shot' envelope set:- 'Sustain Stage'=OFF and 'Repeat From Stage'= OFF\n"
    "For an 'All repeating' envelope set:- 'Sustain Stage'= OFF and 'Repeat From Stage'= Start\n"
    "\n"
    "Gate/Trigger: When High (non zero) the Envelope will trigger and repeat if required until released (Off)\n"
    "Time Scaler: Adjusts all stage times by this ratio - for Keyboard tracking etc\n"
    "Sustain Stage: Sets which stage is 'sustained' (Held) while the Gate is High\n"
    "   OFF: no sustain stage - the envelope will continue to the end\n"
    "Repeat From Stage: If set the envelope will go back to this stage when the 'Sustain Stage' point is reached\n"
    "   If 'Sustain_Stage' is OFF the envelope will repeat from this stage when the envelope ends\n"
    "ReTrigger/Repeat Mode: ReStart: Uses the Level set in the envelope\n"
    "   PickUp: Uses the Last envelope output level\n"
    "Fast Gate/Osc Mode: Set to ON *Only* if triggering the Envelope at *Audio Rates*\n"
    "   Output stays 'Running' and module uses less CPU\n"
    "Active: Off,On\n";

// Writes all seven fields on each call, so an omitted argument becomes null or 0 and no earlier
// value stays behind. Since variable is a void*, the compiler can't check it against datatype:
// DT_FSAMPLE goes with the address of a float* and DT_CHOICE with that of an int16_t. The result
// is true so that DescribePin can return the call directly.
bool Describe(SEPinProperties* p, void* variable, int32_t direction, int32_t datatype, const char* label,
              const char* initialText, const char* extraText = nullptr, int32_t flags = 0) {
    p->variable = variable;
    p->direction = direction;
    p->datatype = datatype;
    p->label = label;
    p->initialText = initialText;
    p->extraText = extraText;
    p->flags = flags;
    return true;
}

}  // namespace

// Handles the three per-stage runs by range, then the single pins by case; an index that matches
// neither returns false and leaves p untouched.
bool Module::DescribePin(int32_t index, SEPinProperties* p) {
    if (index >= kPinFirstLevel && index < kPinFirstLevel + N) {
        // Index kPinFirstLevel + 2 gives i = 2, hence m_levelPins[2] and the label "Level 3".
        const int32_t i = index - kPinFirstLevel;
        return Describe(p, &m_levelPins[i], DR_INPUT, DT_FSAMPLE, kLevelLabels[i], "0.0", kLevelRange);
    }
    if (index >= kPinFirstTime && index < kPinFirstTime + N) {
        const int32_t i = index - kPinFirstTime;
        return Describe(p, &m_timePins[i], DR_INPUT, DT_FSAMPLE, kTimeLabels[i], "0.0");
    }
    if (index >= kPinFirstShape && index < kPinFirstShape + N) {
        const int32_t i = index - kPinFirstShape;
        return Describe(p, &m_shapes[i], DR_INPUT, DT_CHOICE, kShapeLabels[i], "0", kShapeList);
    }
    switch (index) {
    case kPinGate: return Describe(p, &m_gate, DR_INPUT, DT_FSAMPLE, "Gate/Trigger", "0.0");
    case kPinTimeScaler: return Describe(p, &m_timeScaler, DR_INPUT, DT_FSAMPLE, "Time Scaler (Ratio)", "1.00", "2,0,2,0");
    case kPinLevelScaler: return Describe(p, &m_levelScaler, DR_INPUT, DT_FSAMPLE, "Level Scaler (*Latched)", "10.00");
    case kPinOut: return Describe(p, &m_out, DR_OUT, DT_FSAMPLE, "Env.Out", nullptr);
    case kPinSustain: return Describe(p, &m_sustainChoice, DR_INPUT, DT_CHOICE, "Sustain Stage", "3", kBuild.sustainList);
    // The initial text is a list value: "-1" is OFF, while "0" would select Start.
    case kPinRepeat: return Describe(p, &m_repeatChoice, DR_INPUT, DT_CHOICE, "Repeat From Stage", "-1", kBuild.repeatList);
    case kPinStartLevel: return Describe(p, &m_startLevel, DR_INPUT, DT_FSAMPLE, "Start Level", "0.0", kLevelRange);
    case kPinTimeMode: return Describe(p, &m_timeMode, DR_INPUT, DT_CHOICE, "Time Mode", "0", "Time(s),Time(ms)");
    case kPinRetriggerMode:
        return Describe(p, &m_retriggerMode, DR_INPUT, DT_CHOICE, "ReTrigger Mode", "0", kModeList, IO_HOST_FLAG_4000);
    case kPinRepeatMode: return Describe(p, &m_repeatMode, DR_INPUT, DT_CHOICE, "Repeat Mode", "0", kModeList);
    case kPinGateMode: return Describe(p, &m_gateMode, DR_INPUT, DT_CHOICE, "Gate Mode", "0", "Release,Hold");
    case kPinFastMode: return Describe(p, &m_fastMode, DR_INPUT, DT_CHOICE, "Fast Gate/Osc Mode", "0", kOffOn);
    case kPinActive: return Describe(p, &m_activeChoice, DR_INPUT, DT_CHOICE, "Active", "0", kOffOn);
    // Initially Med, matching m_displayRate's own initial 1. At a rate of 44100, Med refreshes
    // every 4410 samples and Fast every 1102; at 0, Slow, PeriodicRefreshRuns is false.
    case kPinDisplayRate: return Describe(p, &m_displayRate, DR_INPUT, DT_CHOICE, "Display Update Rate", "1", "Slow,Med,Fast");
    // No variable is bound, because the GUI object writes this pin and the DSP object has no
    // member for it.
    case kPinInfo: return Describe(p, nullptr, DR_OUT, DT_INT32, "QV_Envelope Info>", nullptr, nullptr, IO_UI_COMMUNICATION);
    default: return false;
    }
}

}  // namespace contoura

// Stands outside the namespace, hence the contoura:: prefixes. The descriptor receives pointers to
// string literals, which live as long as the module is loaded, so nothing needs copying or
// freeing.
void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = contoura::kBuild.moduleName;
    descriptor->uniqueId = contoura::kBuild.uniqueId;
    descriptor->aboutText = contoura::kAboutText;
    descriptor->moduleFlags = MODULE_FLAG_200;
    descriptor->sdkVersion = SDK_VERSION_2240;
}
