#pragma once

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <mpvplayer/mpvplayer.h>

// A player panel on the screen with the real engine, made afresh for each
// test: the engine embeds into its native window, so it must be shown.
class ShownPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = std::make_unique<MpvPlayer>();
        player->resize(320, 240);
        player->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player.get()));
    }

    void TearDown() override { player.reset(); }

    std::unique_ptr<MpvPlayer> player;
};
