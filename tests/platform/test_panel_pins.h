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
    kPinCount,
};

}  // namespace test_panel
