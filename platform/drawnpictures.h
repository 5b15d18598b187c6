// The pictures the project draws in code: the block pictures and the default block picture, the
// macro box, the pins in their four orientations, the digits, the node, the identifier label, the
// arrow heads, the macro symbol, the grid tile, the 27 tool-button pictures and the program's icon.
//
//   RegisterDrawnPictures   registers every picture under its resource name
//   ButtonPictureName       the resource name of a tool button's picture
//
// Every picture has a pure white background where it shows nothing, so that pins and nodes can
// be ANDed onto the drawing. Each connection ring sits where a grid point falls when its object
// lies on the grid: for the 17 x 9 side pins at (4, 4) on the left side and (12, 4) on the right
// side, for the 9 x 19 pins at (4, 4) on the top side and (4, 14) on the bottom side, for the node
// at (4, 4).
#pragma once

// Sizes of the pictures the editor lays its objects out by.
constexpr int MODEL_PICTURE_WIDTH = 41;
constexpr int MODEL_PICTURE_HEIGHT = 37;
constexpr int MAKRO_PICTURE_WIDTH = 74;
constexpr int MAKRO_PICTURE_HEIGHT = 37;
constexpr int SIDE_PIN_WIDTH = 17, SIDE_PIN_HEIGHT = 9;     // left and right sides
constexpr int END_PIN_WIDTH = 9, END_PIN_HEIGHT = 19;       // top and bottom sides
constexpr int DIGIT_WIDTH = 3, DIGIT_HEIGHT = 5;
constexpr int NODE_SIZE = 9;
constexpr int ID_PICTURE_WIDTH = 7, ID_PICTURE_HEIGHT = 5;
constexpr int MSYMBOL_SIZE = 23;
constexpr int RASTER_WIDTH = 308, RASTER_HEIGHT = 209;
constexpr int BUTTON_PICTURE_SIZE = 32;
constexpr int ICON_SIZE = 64;  // the program's icon, "Icon"

namespace platform {

// Registers every picture; registering again replaces the factories with the same ones. Block
// pictures are registered under the block names, the stand-in for blocks without a picture of
// their own under `defaultBlockPicture`.
void RegisterDrawnPictures(const char* defaultBlockPicture);

// Picture names of the tool buttons: slot 0 ... 8, look 0 "a" (normal), 1 "b" (active or
// pressed), 2 "c" (disabled).
const char* ButtonPictureName(int slot, int look);

}  // namespace platform
