#pragma once
// Writer of KFM files (animation sets) in the text form and in the binary form of every
// binary version, so tests, fuzz seeds and demo data describe their animated models with
// the same bytes the game reads. Also writes KF files that hold several sequences (the
// set's animation index picks one).

#include "tools/kf/KfWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class KfmWriter {
public:
    // What a name or path field holds when it is absent ("NULL" in the text form,
    // length 0 in the binary form).
    struct Name {
        Name() = default;
        Name(const char* text) : m_bSet(text != nullptr), m_kText(text ? text : "") {}
        Name(std::string text) : m_bSet(true), m_kText(std::move(text)) {}
        bool m_bSet = false;
        std::string m_kText;
    };
    struct BlendPair {
        Name m_kStartKey;
        Name m_kTargetKey;
    };
    struct ChainElement {
        std::uint32_t m_uiSequenceID = 0;
        float m_fDuration = -1.0f; // the text form always writes -1
    };
    struct Transition {
        std::uint32_t m_uiDestination = 0;
        // 0 blend, 1 morph, 2 cross-fade, 3 chain; 4 and 5 the shared defaults (binary).
        // The text form writes MORPH for 1 and BLEND otherwise, and its chains are the
        // intermediate sequences.
        std::uint32_t m_uiType = 0;
        float m_fDuration = 0.25f;
        std::vector<BlendPair> m_kPairs;
        std::vector<ChainElement> m_kChain;
    };
    struct Sequence {
        std::uint32_t m_uiSequenceID = 0;
        Name m_kFileName;
        int m_iAnimIndex = 0;
        std::string m_kName = "seq"; // the ignored field of the text form
        std::vector<Transition> m_kTransitions;
    };
    struct Member {
        std::uint32_t m_uiSequenceID = 0;
        int m_iPriority = 0;
        float m_fWeight = 1.0f;
        float m_fEaseIn = 0.0f;
        float m_fEaseOut = 0.0f;
        std::uint32_t m_uiSynchronizeID = 0xFFFFFFFEu;
    };
    struct Group {
        std::uint32_t m_uiGroupID = 0;
        Name m_kName;
        std::vector<Member> m_kMembers;
    };

    Name m_kModelPath;
    Name m_kModelRoot;
    // Prefixes written as the file's default paths (text: when set; binary: before 1.2.3.0).
    Name m_kDefaultModelPath;
    Name m_kDefaultKFPath;
    std::uint32_t m_uiDefaultSyncType = 1;
    std::uint32_t m_uiDefaultNonSyncType = 2;
    float m_fDefaultSyncDuration = 0.25f;
    float m_fDefaultNonSyncDuration = 0.25f;
    std::vector<Sequence> m_kSequences;
    std::vector<Group> m_kGroups;

    // The sequence with this code, added when missing.
    Sequence& AddSequence(std::uint32_t id, const char* fileName, int animIndex = 0);
    Transition& AddTransition(std::uint32_t source, std::uint32_t destination, std::uint32_t type,
                              float duration);
    // A transition of `type` from every sequence to every other one (the actor manager
    // changes sequences only along the transitions a set lists).
    void AddTransitionsBetweenAll(std::uint32_t type, float duration);

    // Text form under ";<product> KFM File Version <version>" (versions below 1.2.0.0)
    // or, with `anImmerse`, ";AnImmerse Version <version>" (x.y).
    std::string SaveText(const std::string& version = "1.1.0.0", bool anImmerse = false,
                         bool endLine = true) const;
    // Binary form of `version` (1.2.0.0 to 2.0.0.0); from 1.2.6.0 with the byte-order
    // byte, the values in that order (1 little-endian, 0 big-endian).
    std::vector<std::uint8_t> SaveBinary(const std::string& version = "2.0.0.0",
                                         std::uint8_t byteOrder = 1) const;

    // Writes bytes at a data path; false when the file cannot be written.
    static bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static bool WriteFile(const std::string& path, const std::string& text);
    // A KF file holding the writers' sequences in order (animation index 0, 1, ...).
    static bool WriteSequences(const std::string& path, const std::vector<const KfWriter*>& sequences);
};
