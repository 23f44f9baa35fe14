/*
 * Drives one NiInputDI8Keyboard over a scripted device and checks what it reports after each
 * update. The fixture builds the description and the keyboard by hand, with no input system
 * created. Frame() writes the set of held scan codes into the device and calls UpdateDevice(), and
 * the tests then read key states, edges, modifiers and errors. Edges compare one frame with the
 * one before, so the order of Frame() calls within a test matters. The failure tests script the
 * device's result codes instead.
 */
#include "InputTestSupport.h"

#include "engine/devices/NiInputDI8Keyboard.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the keyboard is built: its constructor hands this window to the device.
        NiDI8InputSystem::SetOwnerWindow(&window);
        description = new NiDI8InputSystem::DI8Description;
        keyboard = new NiInputDI8Keyboard(description, device, kFlags);
    }

    // One frame with the given keys (scan codes) held.
    InputError Frame(std::initializer_list<std::uint8_t> held) {
        // Clearing first makes the argument the complete set of held keys, so Frame({}) releases
        // everything.
        device->keys.fill(0);
        for (std::uint8_t scan : held) {
            device->SetKey(scan, true);
        }
        return keyboard->UpdateDevice();
    }

    static constexpr std::uint32_t kFlags = NiInputSystem::FOREGROUND | NiInputSystem::NONEXCLUSIVE;
    int window = 0;
    // The backend is a temporary; the shared pointer keeps the device alive after it. Being
    // declared before the keyboard, the device also outlives it.
    std::shared_ptr<platform::FakeInputDevice> device = platform::FakeInputBackend().AddKeyboard();
    NiPointer<NiDI8InputSystem::DI8Description> description;
    NiPointer<NiInputDI8Keyboard> keyboard;
};

TEST_F(KeyboardTest, ConstructionSetsTheDeviceUpAndAcquiresIt) {
    EXPECT_EQ(device->dataFormat, platform::InputDataFormat::Keyboard);
    EXPECT_EQ(device->window, &window);
    EXPECT_EQ(device->cooperativeLevel,
              platform::kInputCoopForeground | platform::kInputCoopNonExclusive);
    EXPECT_TRUE(device->acquired);
    EXPECT_EQ(keyboard->GetLastError(), NIIERR_OK);
    EXPECT_TRUE(description->IsInUse());
    // Dropping the only reference destroys the keyboard, which frees the description for reuse and
    // unacquires the device.
    keyboard = nullptr;
    EXPECT_FALSE(description->IsInUse());
    EXPECT_FALSE(device->acquired);
}

TEST_F(KeyboardTest, SetUpFailuresAreRecordedButTheKeyboardStillWorks) {
    auto failing = platform::FakeInputBackend().AddKeyboard();
    failing->setCooperativeLevelResult = platform::kInputErrInvalidParam;
    NiPointer<NiInputDI8Keyboard> other = new NiInputDI8Keyboard(description, failing, 0);
    EXPECT_EQ(other->GetLastError(), NIIERR_DEVICESETUPFAILED);

    // The assignment below releases the first keyboard only after the second is constructed, so
    // the flag is cleared by hand to make the second one really acquire. The scripted cooperative
    // level failure still stands, yet the later acquire error is the one reported.
    failing->acquired = false;
    failing->acquireResult = platform::kInputErrOtherAppHasPriority;
    other = new NiInputDI8Keyboard(description, failing, kFlags);
    EXPECT_EQ(other->GetLastError(), NIIERR_DEVICELOST);

    failing->acquireResult = platform::kInputOk;
    failing->SetKey(0x1E, true);
    // An update that finds the device unacquired reports the loss even when its own acquire
    // succeeds. Keys are read from the next update on.
    EXPECT_EQ(other->UpdateDevice(), NIIERR_DEVICELOST) << "not acquired yet: acquires now";
    EXPECT_EQ(other->UpdateDevice(), NIIERR_OK);
    EXPECT_TRUE(other->KeyWentDown(KEY_A));
}

TEST_F(KeyboardTest, KeyHeldAcrossFrames) {
    ASSERT_EQ(Frame({0x1E}), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    EXPECT_TRUE(keyboard->KeyWentDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWasReleased(KEY_A));

    ASSERT_EQ(Frame({0x1E}), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWentDown(KEY_A));

    ASSERT_EQ(Frame({}), NIIERR_OK);
    EXPECT_FALSE(keyboard->KeyIsDown(KEY_A));
    EXPECT_TRUE(keyboard->KeyWasReleased(KEY_A));

    ASSERT_EQ(Frame({}), NIIERR_OK);
    EXPECT_FALSE(keyboard->KeyWasReleased(KEY_A));
}

TEST_F(KeyboardTest, ExtendedKeysUseTheirOwnCodes) {
    ASSERT_EQ(Frame({0x9C, 0xC8, 0xDB}), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWentDown(KEY_NUMPADENTER));
    EXPECT_TRUE(keyboard->KeyWentDown(121)); // Up
    EXPECT_TRUE(keyboard->KeyWentDown(KEY_LWIN));
    // 0x9C is 0x1C, the main Enter key, with the high bit set; the two must not be merged.
    EXPECT_FALSE(keyboard->KeyIsDown(KEY_RETURN));
    EXPECT_EQ(keyboard->GetKeyCode(0x9C), 106);
    // Bit k of byte k / 8.
    EXPECT_EQ(keyboard->GetCurrentKeyBits()[13], 0x04) << "key 106 is bit 2 of byte 13";
}

TEST_F(KeyboardTest, ScanCodesWithoutAKeyCodeNeverShow) {
    ASSERT_EQ(Frame({0x54, 0x00, 0xFF}), NIIERR_OK);
    for (std::uint8_t byte = 0; byte < NiInputKeyboard::KEY_BITMAP_BYTES; ++byte) {
        EXPECT_EQ(keyboard->GetCurrentKeyBits()[byte], 0) << int(byte);
    }
    EXPECT_FALSE(keyboard->KeyIsDown(KEY_NOKEY));
    EXPECT_FALSE(keyboard->KeyIsDown(300));
}

TEST_F(KeyboardTest, ModifierKeysSetTheirBits) {
    struct Case {
        std::uint8_t scan;
        std::uint32_t bit;
    };
    const Case cases[] = {{0x1D, 0x001}, {0x9D, 0x002}, {0x38, 0x004}, {0xB8, 0x008}, {0xDB, 0x010},
                          {0xDC, 0x020}, {0x2A, 0x040}, {0x36, 0x080}, {0x3A, 0x100}, {0x1E, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(Frame({c.scan}), NIIERR_OK);
        EXPECT_EQ(keyboard->GetModifiers(), c.bit) << int(c.scan);
        // The empty frame keeps one case's bit out of the next. After 0x3A it also shows that bit
        // 0x100 follows the held key, not the Caps Lock toggle.
        ASSERT_EQ(Frame({}), NIIERR_OK);
        EXPECT_EQ(keyboard->GetModifiers(), 0u);
    }
    ASSERT_EQ(Frame({0x2A, 0x1D}), NIIERR_OK);
    // 0x040 for scan code 0x2A plus 0x001 for 0x1D.
    EXPECT_EQ(keyboard->GetModifiers(), 0x41u);
}

TEST_F(KeyboardTest, CapsLockTogglesOnEveryPress) {
    ASSERT_EQ(Frame({0x3A}), NIIERR_OK);
    EXPECT_TRUE(keyboard->GetCapsLock());
    ASSERT_EQ(Frame({0x3A}), NIIERR_OK);
    EXPECT_TRUE(keyboard->GetCapsLock()) << "held is not pressed again";
    ASSERT_EQ(Frame({}), NIIERR_OK);
    ASSERT_EQ(Frame({0x3A}), NIIERR_OK);
    EXPECT_FALSE(keyboard->GetCapsLock());
}

TEST_F(KeyboardTest, ALostKeyboardKeepsItsKeysAndAcquiresAgain) {
    ASSERT_EQ(Frame({0x1E}), NIIERR_OK);
    device->Lose();
    device->acquireResult = platform::kInputErrOtherAppHasPriority;
    // Construction has already acquired once, so the count is compared with this baseline.
    const int acquires = device->acquireCalls;
    EXPECT_EQ(Frame({}), NIIERR_DEVICELOST);
    EXPECT_EQ(keyboard->GetLastError(), NIIERR_DEVICELOST);
    EXPECT_EQ(device->acquireCalls, acquires + 1);
    // The lost frame keeps the old key state but clears both edges, although the script now holds
    // no key.
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWentDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWasReleased(KEY_A));

    device->acquireResult = platform::kInputOk;
    // Acquiring explicitly lets the next frame read at once. Its release edge is measured against
    // the state kept through the loss.
    EXPECT_EQ(keyboard->Acquire(), NIIERR_OK);
    EXPECT_EQ(Frame({}), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyWasReleased(KEY_A));
}

TEST_F(KeyboardTest, OtherReadFailuresChangeNothing) {
    ASSERT_EQ(Frame({0x1E}), NIIERR_OK);
    device->stateResult = platform::kInputErrGeneric;
    // A generic read error is not passed on: the update returns OK, keeps the held keys and raises
    // no new edge.
    EXPECT_EQ(Frame({}), NIIERR_OK);
    EXPECT_TRUE(keyboard->KeyIsDown(KEY_A));
    EXPECT_FALSE(keyboard->KeyWentDown(KEY_A));
}

TEST_F(KeyboardTest, AcquireResults) {
    struct Case {
        platform::InputResult result;
        InputError error;
    };
    const Case cases[] = {
        {platform::kInputOk, NIIERR_OK},
        {platform::kInputErrInputLost, NIIERR_DEVICELOST},
        {platform::kInputErrNotAcquired, NIIERR_DEVICELOST},
        {platform::kInputErrOtherAppHasPriority, NIIERR_DEVICELOST},
        {platform::kInputErrGeneric, NIIERR_DEVICEREADFAILED},
    };
    for (const Case& c : cases) {
        // Without this, the keyboard acquired earlier would count as already acquired and the
        // scripted result would not show.
        device->acquired = false;
        device->acquireResult = c.result;
        EXPECT_EQ(keyboard->Acquire(), c.error) << std::hex << c.result;
        EXPECT_EQ(keyboard->GetLastError(), c.error);
    }
    device->acquireResult = platform::kInputOk;
    EXPECT_EQ(keyboard->Acquire(), NIIERR_OK);
    EXPECT_EQ(keyboard->Acquire(), NIIERR_OK) << "already acquired is not a failure";
}

} // namespace
