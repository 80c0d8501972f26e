#pragma once
// A panel as the program starts it, on the headless faces with the recording doubles of the
// icons and the text (display_double.h), torn down after each test.
#include <gtest/gtest.h>

#include "display/panel.h"
#include "display/player.h"
#include "display_double.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "script/event_list.h"
#include "test_player.h"

// The window texts of the tests' headless window.
inline HeadlessWindow headlessWindow;
inline HostWindow const kWindow = &headlessWindow;

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        displayDouble = DisplayDouble{};
        headlessWindow = HeadlessWindow{};
        SetUpPanel(testPlayer, nullptr);
        ShowFirstPanel(testPlayer);
    }
    void TearDown() override {
        if (Playing(testPlayer)) StopPlaying(testPlayer, kWindow);
        ClearEvents(testPlayer.playback.script);
        TearDownDisplay(testPlayer.panel);
    }
};
