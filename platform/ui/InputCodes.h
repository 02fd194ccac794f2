#pragma once
// The codes the mouse and key events of the controls carry: buttons and
// shift keys as bit masks, keys as the classic key codes (37 left arrow,
// 39 right arrow, 65 "A" ...).

#include <Qt>

namespace ui {

// Mouse buttons and shift keys of the mouse events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Key codes.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112;

int vbButton(Qt::MouseButton b);   // the one button of a press or release
int vbButtons(Qt::MouseButtons b); // the buttons held
int vbShift(Qt::KeyboardModifiers m);
int vbKeyCode(int qtKey); // 0 for keys without a code

} // namespace ui
