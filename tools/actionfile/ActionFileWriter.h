#pragma once
// Writer of action files ("ResChar\Action\<set>.dat"): a 32-bit record count and that
// many 352-byte action records (id, index name, action name, weapon mask, action code,
// then up to three effects and two sounds with their link points and start times). Tests,
// fuzz seeds and the demo data build their action sets with it.

#include <cstdint>
#include <string>
#include <vector>

class ActionFileWriter {
public:
    struct Cue {
        std::string m_kName = "-";
        std::int32_t m_iLinkPoint = 9;
        std::uint32_t m_uiStartMs = 0;
    };
    struct Record {
        std::int16_t m_sId = 0;
        std::string m_kIndexName;
        std::string m_kActionName;
        std::int32_t m_iWeaponMask = -1;
        std::int32_t m_iCode = 0;
        Cue m_akEffects[3];
        std::int32_t m_aiEffectFlagA[3] = {};
        std::int32_t m_aiEffectFlagB[3] = {};
        Cue m_akSounds[2];
        std::int32_t m_iRandomSound = 0;
    };

    // Adds a record; the id is its position + 1 unless given.
    Record& Add(std::string indexName, std::string actionName, std::int32_t weaponMask,
                std::int32_t code);
    std::vector<Record>& Records() { return m_kRecords; }

    // The file's bytes. Names longer than 32 characters are cut (the field keeps its
    // terminator).
    std::vector<std::uint8_t> Build() const;
    // The same with another record count in the header (for refused-file fixtures).
    std::vector<std::uint8_t> BuildWithCount(std::uint32_t count) const;

    // The demo data's records: stand, walk and run, jump, the idles and attacks of every
    // class line's weapons, death and reactions.
    static ActionFileWriter DemoClassSet();

private:
    std::vector<Record> m_kRecords;
};
