// The window texts without a window: kept in the HeadlessWindow the handle points to.
#include "playback/headless.h"
#include "playback/host_window.h"

namespace {
HeadlessWindow* Texts(HostWindow mainWindow) {
    return static_cast<HeadlessWindow*>(mainWindow);
}
}  // namespace

void SetMessagePaneText(HostWindow mainWindow, const char* text932) {
    if (HeadlessWindow* texts = Texts(mainWindow)) texts->messagePane = text932;
}

void SetMainWindowTitle(HostWindow mainWindow, const char* text932) {
    if (HeadlessWindow* texts = Texts(mainWindow)) texts->title = text932;
}

void SetPlayButtonText(HostWindow mainWindow, const char* text932) {
    if (HeadlessWindow* texts = Texts(mainWindow)) texts->playButton = text932;
}
