// QV_Tessera's pin indices; every pin is a GUI pin.
#pragma once

#include <cstdint>

namespace tessera {

// Numbers the pins for both the pin table and the code that reads and writes them, and names the
// values the shape list delivers. A pin's index has to equal its row's place in the table.
enum Pin : int32_t {
    kBackgroundRed = 0,
    kBackgroundGreen = 1,
    kBackgroundBlue = 2,
    kBackgroundAlpha = 3,
    kShadingRed = 4,
    kShadingGreen = 5,
    kShadingBlue = 6,
    kShadingAlpha = 7,
    kShadingX = 8,
    kShadingY = 9,
    kText1 = 10,
    kText1X = 11,
    kText1Y = 12,
    kText1Red = 13,
    kText1Green = 14,
    kText1Blue = 15,
    kText1Alpha = 16,
    kText1Font = 17,
    kText1Style = 18,
    kText1Size = 19,
    kText2 = 20,
    kText2X = 21,
    kText2Y = 22,
    kText2Red = 23,
    kText2Green = 24,
    kText2Blue = 25,
    kText2Alpha = 26,
    kText2Font = 27,
    kText2Style = 28,
    kText2Size = 29,
    kDisplay = 30,
    kBrightness = 31,
    kShape = 32,
    kShadingMode = 33,
    kText1Smoothing = 34,
    kText2Smoothing = 35,
    kPinCount = 36,
};

// Values of "Shape".
enum Shape : int32_t {
    kRectangle = 0,
    kCorner1 = 1,
    kCorner2 = 2,
    // Jumps to 10 to match "Circle/Ellipse=10" in the choice list, whose next entry follows as 11.
    kEllipse = 10,
    kBoxedEllipse = 11,
};

}  // namespace tessera
