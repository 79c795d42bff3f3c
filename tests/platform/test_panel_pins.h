// Pin indices of the test panel plug-in (tp_panel), shared with its tests.
#pragma once

namespace test_panel {

enum Pin {
    kBackgroundRed = 0,
    kBackgroundGreen,
    kBackgroundBlue,
    kBackgroundAlpha,
    kBoxRed,
    kBoxGreen,
    kBoxBlue,
    kBoxAlpha,
    kShadingRed,
    kShadingGreen,
    kShadingBlue,
    kShadingAlpha,
    kShadingX,
    kShadingY,
    kFxMode,
    kCaption,
    kTick,     // written at start with the tick count
    kWarning,  // a change shows its text in a warning box
    kPinCount,
};

}  // namespace test_panel
