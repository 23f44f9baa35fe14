#pragma once
// What the data layer asks of higher layers (sound, network, the game's main character,
// the icons and play guide of the windows, the application clock). The client's start-up
// installs every service whose answering class exists (client/ServiceHooks.cpp); an empty
// one does nothing (or answers "none"), which is also what the data tests rely on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct DataServices {
    // Plays a voice by the main character's gender ("FemaleVoice\%s.wav" or
    // "MaleVoice\%s.wav").
    std::function<void(std::string_view name)> m_kPlayGenderVoice;
    // Plays an interface sound ("interface\%s.wav").
    std::function<void(std::string_view name)> m_kPlayInterfaceSound;
    // Plays the background music of the map with this id (the tracks of its MapViewInfo
    // row); SoundMgr::PlayMapBgm answers it.
    std::function<void(std::uint16_t mapId)> m_kPlayMapMusic;
    // Stops the background music (SoundMgr::StopBgm).
    std::function<void()> m_kStopMusic;
    // The main character's state byte (MainChar answers it); -1 when there is no main
    // character.
    std::function<int()> m_kMainCharacterState;
    // Sends a message (department, command, body) on the zone connection.
    std::function<void(std::uint8_t department, std::uint8_t command, const std::uint8_t* body,
                       std::size_t size)>
        m_kSendToZone;
    // The name of the item with this id (from its item-information row); empty when
    // there is no such item.
    std::function<std::string(std::uint16_t itemId)> m_kItemNameById;

    // The application clock in seconds (the game frame clock); unset, the monotonic
    // clock of the platform stands in.
    std::function<float()> m_kApplicationTime;
    // Shows a running cooldown on every shown icon keyed by the skill id (skill id, now,
    // cooldown length, elapsed). SetIconCoolTimeByKey of the icons answers it.
    std::function<void(std::uint16_t skillId, float now, float length, float elapsed)>
        m_kSetIconCoolTimeByKey;
    // The same for every icon whose item action shares the cool-time group of the item
    // action id. SetIconCoolTimeByGroup of the icons answers it.
    std::function<void(std::uint16_t itemActionId, float now, float length, float elapsed)>
        m_kSetIconCoolTimeByGroup;
    // Clears the cooling mark of every icon that has it set; answers how many it cleared.
    // Waits for the icons' cooling mark (IconWin keeps none yet) to answer it.
    std::function<int()> m_kClearIconCoolingMarks;
    // Refreshes every skill icon from its skill's empowerment (SkillIcon::RefreshAll).
    std::function<void()> m_kRefreshSkillIcons;
    // Shows a play-guide entry (once per entry, while the play guide is enabled).
    // Waits for GameFrameWork::ShowPlayGuideStep to answer it.
    std::function<void(int entry)> m_kShowPlayGuideStep;
    // Lowers the free-point counter of the stat-point request by the points spent.
    // Waits for StatPointReqTask to answer it.
    std::function<void(int points)> m_kSpendFreeStatPoints;

    // Hands the main character its maximum HP (MainChar::SetMaxHP); nothing while there
    // is no main character.
    std::function<void(std::uint32_t maxHp)> m_kSetMainCharacterMaxHP;
    // Whether the main character stands inside the named area of the map
    // (FieldScene::IsInArea at its position); none while there is no main character.
    std::function<std::optional<bool>(std::string_view area)> m_kIsMainCharacterInArea;
    // Loads the class action sets of the actors (ActionInfoSets::LoadClassSets), the
    // table loading's step after the action views; false when one cannot be loaded.
    std::function<bool()> m_kLoadClassActionSets;
};

// The application clock through the installed service.
float GetApplicationTime();

// The installed services (a process-wide object).
DataServices& GetDataServices();
