#pragma once
// The renderer's own faces of the platform seams: the panel's back buffer and the sprite
// sheet are heap memory of this module, icons come from a skin file or the built-in set, text
// is drawn with FreeType (panel_text.cpp), the playback timer is a simulated clock that the
// renderer ticks, and the window texts are kept in `cliHost` instead of being shown.
// Nothing here fails: a missing font leaves texts undrawn (PanelFontName says so).
#include <cstdint>
#include <string>

#include "cli/skin_file.h"

// The panel's client size as the program's dialog gets it with the project's fonts.
inline constexpr int kPanelWidth = 306;
inline constexpr int kPanelHeight = 98;

struct CliHost {
    std::string command932;     // what the command box holds (ReadCommandBox)
    std::string messagePane;    // the last SetMessagePaneText
    std::string title;          // the last SetMainWindowTitle
    std::string playButton;     // the last SetPlayButtonText
    uint32_t timerRunning = 0;  // 1 between StartPlaybackTimer and StopPlaybackTimer
    uint64_t presents = 0;      // PresentPanel calls so far
};
extern CliHost cliHost;

// Switches the sheet to `skin` as the program loads a skin module (every cell from the skin,
// else from the built-in icon; the skin sets from its strings 30 and 31), or with null back
// to the default skin. The skin must outlive its use; `name` is kept as the current skin name.
void UseSkin(const SkinFile* skin, const char* name);

// The face name the panel text is drawn with, or empty when no font was found.
const std::string& PanelFontName();
// Opens the panel font if not done yet (SetUpDisplay calls it); it stays open until
// ClosePanelFont.
void OpenPanelFont();
void ClosePanelFont();
