#pragma once
// Ids of the program's resources, shared by the resource scripts (program.rc, icons.rc, the
// skins' scripts) and the C++ code: the main window's dialog template and its controls, the
// accelerator table and its commands, and the icons. Plain macros, so that the resource
// compiler reads the same file.

// The main window: dialog template 101 with the panel, the command box, the label, the
// play/stop button and the message pane.
#define KZ_DIALOG_MAIN 101
#define KZ_CONTROL_PANEL 1000
#define KZ_CONTROL_COMMAND_BOX 1001
#define KZ_CONTROL_LABEL 1002
#define KZ_CONTROL_PLAY_BUTTON 1003
#define KZ_CONTROL_MESSAGE_PANE 1004

// Accelerator table 118 and the commands it gives.
#define KZ_ACCELERATORS 118
#define KZ_COMMAND_SELECT_ALL 40005
#define KZ_COMMAND_PASTE_ALL 40006
#define KZ_COMMAND_COPY_ALL 40007
#define KZ_COMMAND_CUT_ALL 40008
#define KZ_COMMAND_TOGGLE_PLAYBACK 40010

// Icons. The program has one released and one pressed button picture for all seven buttons;
// a skin has one of each per button (121..127 and 400..406). The lever is 201..209, one per
// direction in numeric-keypad notation, in the program and in a skin alike.
#define KZ_ICON_PROGRAM 104
#define KZ_ICON_RELEASED_BUTTON 121
#define KZ_ICON_PRESSED_BUTTON 400
#define KZ_ICON_LEVER_1 201
#define KZ_ICON_LEVER_2 202
#define KZ_ICON_LEVER_3 203
#define KZ_ICON_LEVER_4 204
#define KZ_ICON_LEVER_5 205
#define KZ_ICON_LEVER_6 206
#define KZ_ICON_LEVER_7 207
#define KZ_ICON_LEVER_8 208
#define KZ_ICON_LEVER_9 209

// A skin's own description, beside strings 30 and 31 (its character sets, which the program
// loads): string 32 names the game family the skin is drawn for, and strings 40..46 name
// buttons 0..6 as the game writes them ("LP"), none for a button the family does not have.
// The headless shells read them to list skins and label combo sheets; the program ignores them.
#define KZ_SKIN_STRING_FAMILY 32
#define KZ_SKIN_STRING_BUTTON_NAME 40
