#pragma once
// The captures of the game screen share one started game. Starting the client, loading the
// demo data and entering the game cost about six processor seconds, far more than most
// captures themselves, so the tests of the GameScreenCapture suite run in one process (one
// CTest entry, test_client_gl/GameScreenCapture, see FAMILIES in cmake/ClientBuild.cmake):
// the first one starts the game, each plays its frames on it, and the game ends after the
// last one with the usual check that no engine object leaked. Run alone
// (--gtest_filter=GameScreenCapture.<Name>) a capture starts the game itself, and it must
// see the same screen either way: every capture begins on the game as it stood after
// entering. After each one the actors it brought in are removed, the player stands where
// it entered, the windows it opened are closed, those open on entering are open and shown
// or hidden as then, and the frame clock's step is a thirtieth of a second again.
// Anything else a capture changes that shows on the screen (the character's level and
// points, quest tracker lines, announcements, system message lines, worn items) it puts
// back in its last step; a capture that cannot stays with CaptureRun (the hud, tournament,
// inventory, items, shop and quest captures, whose scenarios leave such state, do so for
// now; so do the fight, ground skill, ride, scene, skills, tutorial and weapon trail
// captures: their scenarios show the welcome line once, which a later capture that
// expects it then lacks, or leave the server's clock, worn items, the player's heading or
// the skill's aiming behind). CAPTURE_DIFFERING_DIR=<folder> keeps the pictures that differ for a look.
//
// Adding a capture: one TEST_F(GameScreenCapture, <WhatItShows>) in a file of its own whose
// body calls Play with a step that is called once a frame on the game, frames counted from
// 1, and calls EndCapture() once it read the window back:
//
//     TEST_F(GameScreenCapture, TheFriendListWithTheFriendsState) {
//         FriendsSeen seen;
//         ASSERT_TRUE(Play(kFriendsFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
//             if (frame == 1) { ...hand messages, open the window...; return; }
//             if (frame < kFriendsSettleFrames) { return; }
//             seen.m_kShot = ReadBackWindow(app);
//             EndCapture();
//         }));
//         ...expectations, then ExpectNearReference or WriteCaptureReference...
//     }
//
// A capture written the old way (its own CaptureRun and a frame step on CaptureGameOnFrame)
// moves over by dropping the CaptureRun, its Run call and CaptureGameOnFrame: the step gets
// the game as an argument and its frames count from 1 (the old first frame with the game was
// 4), RequestQuit(0) becomes EndCapture(), and ASSERT_TRUE(result.m_bInitialized) becomes
// ASSERT_TRUE(Play(...)). It must then pass both in the family, as CTest runs it
//     CLIENT_TEST_EACH_FORKED=0 build-ci/tests/client/gl/test_client_gl --gtest_filter='GameScreenCapture.*'
// and alone, and so must the captures after it. Captures of the screens before the game
// (login, selection, creation, loading) and those that start the program with arguments of
// their own stay with CaptureRun.

#include "tests/client/gl/CaptureRun.h"

#include <gtest/gtest.h>

#include <functional>

class GameFrameWork;
class MainApp;

class GameScreenCapture : public ::testing::Test {
public:
    // Called once a frame on the program's thread, with the game running and its main
    // character in; `frame` counts this capture's frames from 1.
    using Step = std::function<void(MainApp& app, GameFrameWork& game, unsigned frame)>;

    // From a step: the capture is done; no further frame of it runs.
    static void EndCapture();

protected:
    // Plays the capture on the shared game (started on first use): `step` each frame until
    // it calls EndCapture. Fails when the game could not be started or ended, or when the
    // step had not ended after `frameLimit` frames.
    ::testing::AssertionResult Play(unsigned frameLimit, Step step);
};
