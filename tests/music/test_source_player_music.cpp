// A MUSIC statement of a running program plays through a MusicBox.
#include <gtest/gtest.h>

#include "app/core/dazaRorirUtil.h"
#include "music/player/MusicBoxNotes.h"
#include "player/rbSrcPlayerClass.h"

// The player and the sound run on separate hand-set clocks, so moving one never advances the other
// and the test needs no real waiting.
TEST(SourcePlayerMusic, TempoAndMusicStatementsPlayTheMelody) {
    double playerUs = 0;
    qint64 musicUs = 0;
    // Declared before the player, so it is destroyed after it; the notes made by the factory hold
    // its address.
    music::RecordingNotePlayer sound;
    sound.clock = [&] { return musicUs; };
    music::MusicBoxNotes* notes = nullptr;
    rbSrcPlayerClass player;
    player.SetClock([&] { return playerUs; });
    player.SetNotePlayerFactory([&] {
        auto n = std::make_unique<music::MusicBoxNotes>(&sound);
        n->box().setClock([&] { return musicUs; });
        // A borrowed pointer: ownership goes to the player with the return value.
        notes = n.get();
        return n;
    });
    player.STOP_EVENT = [](rbSrcPlayerClass& p) { p.Stop(); };
    ASSERT_TRUE(player.Start(QStringList{"TEMPO 100", "MUSIC \"O3C\""}.join(dazaRorirUtil::gEOM)));
    // At most 20 passes of 10 ms each, so a program that does not stop cannot hang the test. The
    // music clock stays at 0 here, which leaves the note sounding.
    for (int i = 0; i < 20 && player.Mode != rbSrcPlayerClass::TimerMode::Off; ++i) {
        playerUs += 10000;
        player.Event_Action();
    }
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(sound.instruments, QList<int>{7});
    ASSERT_EQ(sound.calls.size(), 1);
    EXPECT_EQ(sound.calls[0].note, 60);
    EXPECT_EQ(sound.calls[0].velocity, 100);
    // 500 / 0.6212 is about 804.9, so 804 ms falls just before the note's end and 805 ms just
    // after it.
    musicUs = 804000;
    notes->box().tim->step();
    EXPECT_EQ(sound.calls.size(), 1) << "500 ms at speed 0.6212 lasts about 805 ms";
    musicUs = 805000;
    notes->box().tim->step();
    ASSERT_EQ(sound.calls.size(), 2);
    EXPECT_EQ(sound.calls[1].note, 60);
    EXPECT_EQ(sound.calls[1].velocity, 0);
}
