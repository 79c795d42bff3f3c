// What the host is told besides the pin rows: the texts of the build, the
// lists and ranges the pin table shares, and the about text.
#pragma once

#include "envelope_build.h"

namespace contoura {

// Kept apart from the shared lists because the names and the highest selectable stage depend on N.
struct BuildTexts {
    const char* moduleName;
    const char* uniqueId;
    const char* sustainList;  // "Sustain Stage": OFF or points 1 to N - 1
    const char* repeatList;   // "Repeat From Stage": OFF, Start or stages 1 to N - 2
};
// It has to be constexpr and defined ahead of the Module class, whose constexpr kPinTable takes
// its list pointers from here; inline lets several source files include the header and share one
// object. With 8 stages the sustain list ends at 7 and the repeat list at 6, the same limits the
// pin handlers apply to wired values.
inline constexpr BuildTexts kBuild =
    N == 16 ? BuildTexts{"QV_Contoura_16", "Contoura_16_Stage_v3_QV2008",
                         "OFF=-1,1=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                         "OFF=-1,Start,1,2,3,4,5,6,7,8,9,10,11,12,13,14"}
            : BuildTexts{"QV_Contoura_8", "Contoura_8_Stage_v3_QV2008", "OFF=-1,1=1,2,3,4,5,6,7",
                         "OFF=-1,Start,1,2,3,4,5,6"};

// The position is the value, from Linear = 0 to Step = 13, so a new shape belongs at the end if
// the existing numbers are to keep their meaning.
inline constexpr const char* kShapeList =
    "Linear,Exp,Inv.Exp,Exp2,Inv.Exp2,Root,Inv.Root,Exp.Root,Inv.Exp.Root,S_Crv,Inv.S_Crv,S_Crv2,Inv.S_Crv2,Step";
inline constexpr const char* kLevelRange = "10,-10,10,-10";
// Serves both the retrigger and the repeat pin: ReStart is 0, PickUp 1.
inline constexpr const char* kModeList = "ReStart,PickUp";
// OFF has to stay first, since the code tests these choices against 0.
inline constexpr const char* kOffOn = "OFF,ON";

inline constexpr const char* kAboutText =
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

}  // namespace contoura
