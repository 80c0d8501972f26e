// Two players in one process: each keeps its own playback and panel, so the same command gives
// the same pictures and window texts on both, tick for tick, while they play side by side; and
// what one of them does (a stop, a skin, a background) never reaches the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/player.h"
#include "display_double.h"
#include "playback/headless.h"

namespace {

struct Shown {
    HeadlessWindow window;
    Player player;
};

void Start(Shown& s) {
    StartHeadlessPanel(s.player, nullptr, nullptr);
}

// The pictures of `command` on a player alone, one a tick, the first before the first tick.
std::vector<std::vector<uint32_t>> PicturesAlone(const std::u16string& command) {
    Shown alone;
    Start(alone);
    PlayCommand(alone.player, &alone.window, command.c_str());
    std::vector<std::vector<uint32_t>> pictures{BackBufferPixels(alone.player.panel)};
    while (Playing(alone.player)) {
        DeliverTicks(alone.player, &alone.window, 1);
        pictures.push_back(BackBufferPixels(alone.player.panel));
    }
    return pictures;
}

TEST(TwoPlayers, TheSameCommandShowsTheSameOnBothTickForTick) {
    const char16_t* commands[] = {u"\"Fireball\" (A1) #FF8000 \"x\" 2 3 6+A [3] _ 5a [2]",
                                  u"[4] 6+A+B 4ab", u"(A12)", u""};
    for (const char16_t* command : commands) {
        SCOPED_TRACE(std::u16string(command).size());
        const std::vector<std::vector<uint32_t>> alone = PicturesAlone(command);
        Shown a, b;
        Start(a);
        Start(b);
        PlayCommand(a.player, &a.window, command);
        PlayCommand(b.player, &b.window, command);
        EXPECT_EQ(a.window.messagePane, b.window.messagePane);
        EXPECT_EQ(a.window.title, b.window.title);
        size_t tick = 0;
        EXPECT_EQ(BackBufferPixels(a.player.panel), alone[tick]);
        while (Playing(a.player) || Playing(b.player)) {
            ASSERT_EQ(Playing(a.player), Playing(b.player)) << "tick " << tick;
            ASSERT_EQ(DeliverTicks(a.player, &a.window, 1), 1u);
            ASSERT_EQ(DeliverTicks(b.player, &b.window, 1), 1u);
            ++tick;
            ASSERT_LT(tick, alone.size());
            EXPECT_EQ(BackBufferPixels(a.player.panel), alone[tick]) << "tick " << tick;
            EXPECT_EQ(BackBufferPixels(b.player.panel), alone[tick]) << "tick " << tick;
        }
        EXPECT_EQ(tick + 1, alone.size());
        EXPECT_EQ(a.window.title, b.window.title);
        EXPECT_EQ(a.player.panel.headless.presents, b.player.panel.headless.presents);
    }
}

TEST(TwoPlayers, OneStoppingLeavesTheOtherPlaying) {
    const std::vector<std::vector<uint32_t>> alone = PicturesAlone(u"6 [5] 2");
    Shown a, b;
    Start(a);
    Start(b);
    PlayCommand(a.player, &a.window, u"6 [5] 2");
    PlayCommand(b.player, &b.window, u"6 [5] 2");
    DeliverTicks(a.player, &a.window, 2);
    DeliverTicks(b.player, &b.window, 2);
    StopPlaying(a.player, &a.window);
    EXPECT_FALSE(Playing(a.player));
    EXPECT_EQ(a.window.title, "Kazanami");
    EXPECT_TRUE(Playing(b.player));
    EXPECT_EQ(b.window.title, "Kazanami ->-");
    // The other plays on to its own stop, as it would have alone.
    EXPECT_EQ(DeliverTicks(b.player, &b.window, 100), alone.size() - 3);
    EXPECT_EQ(BackBufferPixels(b.player.panel), alone.back());
}

TEST(TwoPlayers, ASkinAndABackgroundStayWithTheirPanel) {
    static const DoubleSkin kSkin = {"x", nullptr, {}};
    Shown skinned, black, plain;
    black.player.panel.background = 0;
    Start(skinned);
    Start(black);
    Start(plain);
    ActivateSkin(skinned.player, const_cast<DoubleSkin*>(&kSkin), "test.dll");
    for (Shown* s : {&skinned, &black, &plain}) PlayCommand(s->player, &s->window, u"\"axb\" 6A");
    for (Shown* s : {&skinned, &black, &plain}) DeliverTicks(s->player, &s->window, 1);
    EXPECT_STREQ(skinned.player.panel.skin.currentSkinName, "test.dll");
    EXPECT_STREQ(plain.player.panel.skin.currentSkinName, "");
    EXPECT_STREQ(skinned.player.playback.state.description, "a b") << "the skin's filter";
    EXPECT_STREQ(plain.player.playback.state.description, "axb");
    EXPECT_STREQ(black.player.playback.state.description, "axb");
    const std::vector<uint32_t> shown = BackBufferPixels(plain.player.panel);
    EXPECT_NE(BackBufferPixels(skinned.player.panel), shown);
    EXPECT_NE(BackBufferPixels(black.player.panel), shown);
    EXPECT_EQ(shown, PicturesAlone(u"\"axb\" 6A")[1]);
}

}  // namespace
