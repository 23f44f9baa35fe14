// Reading KFM files: the header line picks the form and version; the text form is cut
// into tokens line by line, the binary form is read record by record.

#include "engine/animation/NiKFMTool.h"
#include "engine/core/NiFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Size of the line buffers in LoadFromStream and ReadText, passed to ReadLine as its limit.
constexpr unsigned int kKFMLineSize = 256;
// Begins with a space because it is searched for after a product word, while the AnImmerse header
// carries its own ';' and must match from the first character.
constexpr char kKFMEngineHeader[] = " KFM File Version ";
constexpr char kKFMAnImmerseHeader[] = ";AnImmerse Version ";
// Versions as GetVersionFromString packs them, so a plain integer comparison orders them: 1.2.6 is
// 0x01020600, which lies above 1.2 and below 2.0.
constexpr std::uint32_t kKFMV1_1 = 0x01010000;
constexpr std::uint32_t kKFMV1_2 = 0x01020000;
constexpr std::uint32_t kKFMV1_2_1 = 0x01020100;
constexpr std::uint32_t kKFMV1_2_2 = 0x01020200;
constexpr std::uint32_t kKFMV1_2_3 = 0x01020300;
constexpr std::uint32_t kKFMV1_2_4 = 0x01020400;
constexpr std::uint32_t kKFMV1_2_5 = 0x01020500;
constexpr std::uint32_t kKFMV1_2_6 = 0x01020600;
constexpr std::uint32_t kKFMV2_0 = 0x02000000;
constexpr std::uint32_t kKFMV2_1 = 0x02010000;
constexpr std::uint32_t kKFMV5_0 = 0x05000000;

// One setting for the whole process, not per tool. LoadFromStream consults it after the header and
// the byte order mark are read.
bool g_bKFMRefuseByteOrderConversion = false;

// The three delimiter sets of a text line (the line end always ends a token).
constexpr char kKFMFieldSet[] = "#";
// A keyword and its value share one '#' field, parted by a space. In "ANIMATION#EVENTCODE
// 12#x#walk.kf#INDEX 0", Field gives "ANIMATION", Word gives "EVENTCODE" and the next Field gives
// "12". Each caller must therefore ask for words and fields in exactly the order the line holds
// them.
constexpr char kKFMWordSet[] = " ";

// Cuts one line into tokens from left to right, each with its own delimiter set: a
// token skips leading delimiters of its set and ends at the next one, which is used up.
class KFMLineTokens {
public:
    // Tokens are cut inside the caller's buffer by writing terminators into it, so they stay valid
    // only until that buffer is refilled.
    explicit KFMLineTokens(char* line) : m_pcNext(line) {}

    const char* Next(const char* delimiters) {
        if (!m_pcNext) {
            return nullptr;
        }
        // A run of delimiters counts as one, so "a##b" gives "a" and "b" with no empty token
        // between them. An absent name has to be written out as "NULL", or the later fields would
        // shift left.
        char* start = m_pcNext + std::strspn(m_pcNext, delimiters);
        if (*start == '\0') {
            m_pcNext = nullptr;
            return nullptr;
        }
        char* end = start + std::strcspn(start, delimiters);
        if (*end == '\0') {
            // The last token reaches the end of the line. Clearing the pointer makes every later
            // call return null, which the typed readers report as a missing field.
            m_pcNext = nullptr;
        } else {
            *end = '\0';
            // Only the one delimiter is used up, so the next call can continue with a different
            // set from the character right after it.
            m_pcNext = end + 1;
        }
        return start;
    }
    const char* Field() { return Next(kKFMFieldSet); }
    const char* Word() { return Next(kKFMWordSet); }
    // A keyword token of the word set; false when missing or different.
    bool Keyword(const char* keyword) {
        const char* token = Word();
        return token && std::strcmp(token, keyword) == 0;
    }
    // A decimal integer field (leading digits; out of range clamps).
    bool Integer(int& value) {
        const char* token = Field();
        if (!token) {
            return false;
        }
        // False means the field is missing, not that it is malformed: text without leading digits
        // reads as 0, and 5000000000 clamps to 2147483647.
        const long long parsed = std::strtoll(token, nullptr, 10);
        value = static_cast<int>(std::clamp<long long>(parsed, INT_MIN, INT_MAX));
        return true;
    }
    bool Code(std::uint32_t& value) {
        int parsed = 0;
        if (!Integer(parsed)) {
            return false;
        }
        // Codes pass through a signed int, so "-2" becomes 0xFFFFFFFE, the value of
        // NO_SEQUENCE_ID.
        value = static_cast<std::uint32_t>(parsed);
        return true;
    }
    bool Float(float& value) {
        const char* token = Field();
        if (!token) {
            return false;
        }
        // Text that is not a number gives 0 and still counts as present.
        value = std::strtof(token, nullptr);
        return true;
    }
    // A name or path field; "NULL" is no string.
    bool Name(std::string& value, bool& present) {
        const char* token = Field();
        if (!token) {
            return false;
        }
        present = std::strcmp(token, "NULL") != 0;
        // The text is copied out of the line buffer, so names outlive the line. For "NULL" the
        // string is emptied and the call still succeeds; callers tell the two cases apart by the
        // flag.
        value = present ? token : "";
        return true;
    }

private:
    char* m_pcNext;
};

// The prefix joined to a name read after it, when both exist.
const char* KFMJoin(std::string& joined, const std::string& prefix, bool hasPrefix,
                    const std::string& name, bool hasName) {
    // No name gives null even when a prefix exists, so a default folder alone is not taken for a
    // path.
    if (!hasName) {
        return nullptr;
    }
    // No separator is inserted: the prefix "anim\" and the name "walk.kf" give "anim\walk.kf", so
    // the prefix must end in its own. The returned pointer refers to the caller's string and holds
    // until the next join into it.
    joined = hasPrefix ? prefix + name : name;
    return joined.c_str();
}

// The binary form's values, remembering whether the data ran out.
class KFMBinaryReader {
public:
    explicit KFMBinaryReader(NiBinaryStream& stream) : m_kStream(stream) {}

    // The flag is sticky. Once a read fails, later reads leave the stream alone and return 0 or no
    // string, so callers can read several values in a row and check once before storing them.
    bool Good() const { return m_bGood; }
    std::uint32_t UInt32() {
        std::uint32_t value = 0;
        m_bGood = m_bGood && m_kStream.ReadUInt32(value);
        return value;
    }
    int Int32() { return static_cast<int>(UInt32()); }
    float Float() {
        float value = 0.0f;
        m_bGood = m_bGood && m_kStream.ReadFloat(value);
        return value;
    }
    std::uint8_t UInt8() {
        std::uint8_t value = 0;
        m_bGood = m_bGood && m_kStream.ReadUInt8(value);
        return value;
    }
    // An int32 length and the characters; a length below 1 is no string. Memory grows
    // only with the bytes actually present.
    bool String(std::string& text) {
        // Clearing first keeps a previous value from showing through when the string is absent. A
        // false result covers both an absent string and data that ran out; Good tells which.
        text.clear();
        const int length = Int32();
        if (!m_bGood || length < 1) {
            return false;
        }
        constexpr unsigned int kChunk = 4096;
        unsigned int left = static_cast<unsigned int>(length);
        while (left > 0 && m_bGood) {
            // A length of 10000 is read as 4096, 4096 and 1808 bytes. A length far beyond the real
            // data stops at the first short chunk, at most one chunk past what was there.
            const unsigned int want = std::min(left, kChunk);
            const size_t old = text.size();
            text.resize(old + want);
            m_bGood = m_kStream.Read(text.data() + old, want) == want;
            left -= want;
        }
        return m_bGood;
    }

private:
    NiBinaryStream& m_kStream;
    bool m_bGood = true;
};

} // namespace

std::uint32_t NiKFMTool::GetVersionFromString(const char* text) {
    if (!text) {
        return 0;
    }
    const std::string copy(text, strnlen(text, 15));
    std::uint32_t version = 0;
    const char* part = copy.c_str();
    for (int n = 0; n < 4 && part; ++n) {
        const long long value = std::strtoll(part, nullptr, 10);
        // The parts land at shifts 24, 16, 8 and 0: "1.2.6" gives 0x01000000, 0x00020000 and
        // 0x00000600, together 0x01020600. Each part keeps its low 8 bits, and missing parts stay
        // 0.
        version |= (static_cast<std::uint32_t>(value) & 0xFFu) << (24 - 8 * n);
        // The search starts at the current part and finds the dot that ends it; without one the
        // pointer becomes null and the loop stops.
        part = std::strchr(part, '.');
        if (part) {
            ++part;
        }
    }
    return version;
}

void NiKFMTool::SetRefuseByteOrderConversion(bool refuse) {
    g_bKFMRefuseByteOrderConversion = refuse;
}

bool NiKFMTool::GetRefuseByteOrderConversion() {
    return g_bKFMRefuseByteOrderConversion;
}

NiKFMTool::ResultCode NiKFMTool::LoadFile(const char* path) {
    if (!path) {
        return RESULT_CANNOT_OPEN;
    }
    std::unique_ptr<NiBinaryStream> stream = NiFile::Open(path, NiFile::READ_ONLY, 32768);
    if (!stream || !stream->IsGood()) {
        return RESULT_CANNOT_OPEN;
    }
    // The stream belongs to this function and stays open for the whole read, then closes on return
    // whatever the result.
    return LoadFromStream(*stream, path);
}

NiKFMTool::ResultCode NiKFMTool::LoadFromStream(NiBinaryStream& input, const char* path) {
    NiBinaryStream* stream = &input;
    // Puts the stream in a known state, since the caller may hand over one that was already
    // swapping. The swap is decided again below, once the byte order is known.
    stream->SetEndianSwap(false);
    // Zeroed so that a stream yielding no line leaves an empty header, which ends in
    // RESULT_BAD_VERSION.
    char line[kKFMLineSize] = {};
    stream->ReadLine(line, sizeof(line));

    // The header: ";<product> KFM File Version <version>[b]" (the product word is not
    // checked) or ";AnImmerse Version <x.y>".
    bool anImmerse = false;
    bool binary = false;
    std::string versionText;
    const char* engine = line[0] == ';' ? std::strstr(line, kKFMEngineHeader) : nullptr;
    if (std::strncmp(line, kKFMAnImmerseHeader, sizeof(kKFMAnImmerseHeader) - 1) == 0) {
        anImmerse = true;
        // Takes at most three characters, so "2.1" is kept and whatever follows on the line is
        // ignored.
        versionText.assign(line + sizeof(kKFMAnImmerseHeader) - 1,
                           strnlen(line + sizeof(kKFMAnImmerseHeader) - 1, 3));
    } else if (engine) {
        versionText = engine + sizeof(kKFMEngineHeader) - 1;
        // A final 'b' marks the binary form and is cut off before parsing: "1.2.6b" becomes
        // "1.2.6" with the flag set.
        binary = !versionText.empty() && versionText.back() == 'b';
        if (binary) {
            versionText.pop_back();
        }
    } else {
        return RESULT_BAD_VERSION;
    }
    const std::uint32_t version = GetVersionFromString(versionText.c_str());
    if (anImmerse) {
        // AnImmerse files are accepted from 1.1 to 5.0, both ends included. Engine files have only
        // an upper bound, 2.0; the lower ones are sent to the text reader further down.
        if (version < kKFMV1_1 || version > kKFMV5_0) {
            return RESULT_BAD_VERSION;
        }
    } else if (version >= kKFMV1_2 && version > kKFMV2_0) {
        return RESULT_BAD_VERSION;
    }

    // Relative model and KF paths are composed against the file's folder.
    const char* lastSeparator = path ? std::strrchr(path, '\\') : nullptr;
    // Either kind of slash may come last, so the later of the two wins: for "data\models/hero.kfm"
    // the folder is "data\models/".
    if (const char* slash = path ? std::strrchr(path, '/') : nullptr; slash && (!lastSeparator || slash > lastSeparator)) {
        lastSeparator = slash;
    }
    if (lastSeparator) {
        // The separator stays in the base path, because relative paths are appended to it. A path
        // without a folder, or a null one, clears the base path instead.
        SetBasePath(std::string(path, lastSeparator + 1).c_str());
    } else {
        SetBasePath(nullptr);
    }

    // AnImmerse files are text at every version, engine files only below 1.2. From there on an
    // engine file must carry the 'b' mark.
    if (anImmerse || version < kKFMV1_2) {
        return ReadText(*stream, version, anImmerse);
    }
    if (!binary) {
        return RESULT_BAD_FORMAT;
    }
    // Files before 1.2.6 have no byte order mark, so the default of 1 reads them without swapping.
    std::uint8_t order = 1;
    if (version >= kKFMV1_2_6 && !stream->ReadUInt8(order)) {
        return RESULT_BAD_FORMAT;
    }
    if (order != 1 && g_bKFMRefuseByteOrderConversion) {
        return RESULT_BYTE_ORDER;
    }
    // Must come before ReadBinary, whose first multi-byte value already depends on it. Any mark
    // other than 1 turns swapping on.
    stream->SetEndianSwap(order != 1);
    return ReadBinary(*stream, version);
}

NiKFMTool::ResultCode NiKFMTool::ReadText(NiBinaryStream& stream, std::uint32_t version,
                                          bool anImmerse) {
    // The default folders apply from the line that sets them onwards; MODEL and ANIMATION lines
    // read earlier were joined without them.
    std::string defaultModelPath;
    std::string defaultKFPath;
    bool hasDefaultModelPath = false;
    bool hasDefaultKFPath = false;
    // A transition line does not name its source: it belongs to the latest ANIMATION line, and one
    // that comes before any such line is a format error.
    bool hasCurrent = false;
    std::uint32_t current = 0;
    std::string joined;
    char line[kKFMLineSize];

    while (stream.ReadLine(line, sizeof(line)) != 0) {
        KFMLineTokens tokens(line);
        const char* first = tokens.Field();
        // Lines with no field, such as empty ones or a lone "#", are skipped like ';' comments.
        if (!first || first[0] == ';') {
            continue;
        }
        if (std::strcmp(first, "END_KFM_FILE") == 0) {
            // Whatever follows the end mark is ignored. The mark is optional, as running out of
            // lines ends the loop with the same result.
            break;
        }
        if (std::strcmp(first, "DEFAULTPATHS") == 0) {
            int value = 0;
            if (!tokens.Integer(value)) {
                return RESULT_BAD_FORMAT;
            }
            // Here the line stands alone. If path lines followed it anyway, they would reach the
            // unknown keyword branch and fail the load.
            if (value != 1 || (anImmerse && version < kKFMV2_1)) {
                continue;
            }
            // The two path lines follow at once.
            if (stream.ReadLine(line, sizeof(line)) == 0) {
                return RESULT_BAD_FORMAT;
            }
            // The buffer now holds a new line, so the tokens cut from the DEFAULTPATHS line are
            // gone and must not be used in the rest of this branch.
            KFMLineTokens nifLine(line);
            const char* keyword = nifLine.Field();
            if (!keyword || std::strcmp(keyword, "DEFAULTNIFPATH") != 0 ||
                !nifLine.Name(defaultModelPath, hasDefaultModelPath)) {
                return RESULT_BAD_FORMAT;
            }
            if (stream.ReadLine(line, sizeof(line)) == 0) {
                return RESULT_BAD_FORMAT;
            }
            KFMLineTokens kfLine(line);
            keyword = kfLine.Field();
            if (!keyword || std::strcmp(keyword, "DEFAULTKFPATH") != 0 ||
                !kfLine.Name(defaultKFPath, hasDefaultKFPath)) {
                return RESULT_BAD_FORMAT;
            }
        } else if (std::strcmp(first, "MODEL") == 0) {
            std::string path;
            std::string root;
            bool hasPath = false;
            bool hasRoot = false;
            // Both fields must be present, but either may be "NULL", which clears that value in
            // the tool.
            if (!tokens.Name(path, hasPath) || !tokens.Name(root, hasRoot)) {
                return RESULT_BAD_FORMAT;
            }
            SetModelPath(KFMJoin(joined, defaultModelPath, hasDefaultModelPath, path, hasPath));
            SetModelRoot(hasRoot ? root.c_str() : nullptr);
        } else if (std::strcmp(first, "ANIMATION") == 0) {
            std::uint32_t code = 0;
            // The first name after the code must be there to keep the later fields in place, but
            // its value is not used.
            std::string ignored;
            std::string file;
            bool hasIgnored = false;
            bool hasFile = false;
            int index = 0;
            if (!tokens.Keyword("EVENTCODE") || !tokens.Code(code) ||
                !tokens.Name(ignored, hasIgnored) || !tokens.Name(file, hasFile) ||
                !tokens.Keyword("INDEX") || !tokens.Integer(index)) {
                return RESULT_BAD_FORMAT;
            }
            // The joined path is used up by this call, so the same string can serve the next line.
            AddSequence(code, KFMJoin(joined, defaultKFPath, hasDefaultKFPath, file, hasFile), index);
            current = code;
            hasCurrent = true;
        } else if (std::strcmp(first, "\tTRANSITION") == 0) {
            // The tab is part of the keyword, since it is in neither delimiter set. The same word
            // without it would be refused as unknown.
            std::uint32_t destination = 0;
            float duration = 0.0f;
            if (!hasCurrent || !tokens.Keyword("EVENTCODE") || !tokens.Code(destination) ||
                !tokens.Keyword("TYPE")) {
                return RESULT_BAD_FORMAT;
            }
            const char* typeName = tokens.Field();
            // The text form names only these two types. A chain is recognised further down by its
            // intermediate codes.
            std::uint32_t type = TRANS_BLEND;
            if (typeName && std::strcmp(typeName, "BLEND") == 0) {
                type = TRANS_BLEND;
            } else if (typeName && std::strcmp(typeName, "MORPH") == 0) {
                type = TRANS_MORPH;
            } else {
                return RESULT_BAD_FORMAT;
            }
            if (!tokens.Keyword("DURATION") || !tokens.Float(duration)) {
                return RESULT_BAD_FORMAT;
            }
            std::vector<std::uint32_t> chain;
            std::vector<BlendPair> pairs;
            // AnImmerse lines before 2.0 carry neither count: one key pair follows the duration
            // directly, hence the starting value of 1.
            int pairCount = 1;
            if (!anImmerse || version >= kKFMV2_0) {
                int chainCount = 0;
                if (!tokens.Keyword("INTERMEDIATEANIMS") || !tokens.Integer(chainCount)) {
                    return RESULT_BAD_FORMAT;
                }
                for (int i = 0; i < chainCount; ++i) {
                    std::uint32_t code = 0;
                    if (!tokens.Code(code)) {
                        return RESULT_BAD_FORMAT;
                    }
                    chain.push_back(code);
                }
                if (!tokens.Keyword("TEXTKEYPAIRS") || !tokens.Integer(pairCount)) {
                    return RESULT_BAD_FORMAT;
                }
            }
            // Chain codes and pairs are gathered in locals first, so a line that breaks off here
            // returns before its transition is stored.
            for (int i = 0; i < pairCount; ++i) {
                BlendPair pair;
                if (!tokens.Name(pair.m_kStartKey, pair.m_bHasStartKey) ||
                    !tokens.Name(pair.m_kTargetKey, pair.m_bHasTargetKey)) {
                    return RESULT_BAD_FORMAT;
                }
                pairs.push_back(std::move(pair));
            }
            SetTransition(current, destination, type, duration);
            if (!chain.empty()) {
                // A line with intermediate codes becomes a chain whatever type it names. The type
                // is changed before the elements are added. The text form has no duration per
                // element, so each one starts as "play to the end".
                GetTransition(current, destination)->m_eType = TRANS_CHAIN;
                for (std::uint32_t code : chain) {
                    AddChainElement(current, destination, code, CHAIN_TO_END);
                }
            }
            for (const BlendPair& pair : pairs) {
                // A pair of two "NULL" names carries nothing and is dropped; a pair with one key
                // is kept.
                if (pair.m_bHasStartKey || pair.m_bHasTargetKey) {
                    AddBlendPair(current, destination, pair.GetStartKey(), pair.GetTargetKey());
                }
            }
        } else if (std::strcmp(first, "LAYERGROUP") == 0) {
            std::uint32_t groupID = 0;
            std::string name;
            bool hasName = false;
            int count = 0;
            if (!tokens.Keyword("GROUPID") || !tokens.Code(groupID) || !tokens.Name(name, hasName) ||
                !tokens.Keyword("LAYERS") || !tokens.Integer(count)) {
                return RESULT_BAD_FORMAT;
            }
            // The members are complete before the group is created. "LAYERGROUP#GROUPID
            // 1#upper#LAYERS 2#10#0#11#5" gives sequence 10 at priority 0 and sequence 11 at
            // priority 5.
            std::vector<std::pair<std::uint32_t, int>> members;
            for (int i = 0; i < count; ++i) {
                std::uint32_t code = 0;
                int priority = 0;
                if (!tokens.Code(code) || !tokens.Integer(priority)) {
                    return RESULT_BAD_FORMAT;
                }
                members.emplace_back(code, priority);
            }
            AddSequenceGroup(groupID, hasName ? name.c_str() : nullptr);
            for (const auto& [code, priority] : members) {
                // The text form stores only code and priority, so members get full weight, no
                // easing and no sequence to synchronize with.
                AddSequenceToGroup(groupID, code, priority, 1.0f, 0.0f, 0.0f, NO_SEQUENCE_ID);
            }
        } else {
            return RESULT_BAD_FORMAT;
        }
    }
    // Runs after the last line because a chain step's onward transition may be defined further
    // down than the chain itself. The binary form stores a duration per element and is taken as it
    // stands.
    FixChainDurations();
    return RESULT_OK;
}

NiKFMTool::ResultCode NiKFMTool::ReadBinary(NiBinaryStream& stream, std::uint32_t version) {
    KFMBinaryReader in(stream);
    std::string defaultModelPath;
    std::string defaultKFPath;
    bool hasDefaultModelPath = false;
    bool hasDefaultKFPath = false;
    std::string text;
    std::string joined;

    // Older files start with a flag byte, and a non-zero one announces two default folders. The
    // version test comes first so that newer files do not lose a byte here.
    if (version < kKFMV1_2_3 && in.UInt8() != 0) {
        hasDefaultModelPath = in.String(defaultModelPath);
        hasDefaultKFPath = in.String(defaultKFPath);
    }
    const bool hasModel = in.String(text);
    SetModelPath(KFMJoin(joined, defaultModelPath, hasDefaultModelPath, text, hasModel));
    const bool hasRoot = in.String(text);
    SetModelRoot(hasRoot ? text.c_str() : nullptr);
    // Both types come first, then both durations. Older files lack these values and leave the
    // tool's shared defaults as they were.
    if (version >= kKFMV1_2_2) {
        m_pkDefaultSyncTrans->m_eType = in.UInt32();
        m_pkDefaultNonSyncTrans->m_eType = in.UInt32();
        m_pkDefaultSyncTrans->m_fDuration = in.Float();
        m_pkDefaultNonSyncTrans->m_fDuration = in.Float();
    }

    const std::uint32_t sequenceCount = in.UInt32();
    // The count alone does not bound the loop: once the data runs out Good turns false, so an
    // oversized count stops there.
    for (std::uint32_t s = 0; s < sequenceCount && in.Good(); ++s) {
        const std::uint32_t code = in.UInt32();
        // Older records hold one more string before the file name. It is read and overwritten,
        // since skipping the read would shift everything after it.
        if (version < kKFMV1_2_5) {
            in.String(text);
        }
        const bool hasFile = in.String(text);
        const int index = in.Int32();
        // Checked before storing, so a record cut off in the middle adds no sequence.
        if (!in.Good()) {
            break;
        }
        AddSequence(code, KFMJoin(joined, defaultKFPath, hasDefaultKFPath, text, hasFile), index);
        Sequence& sequence = *GetSequence(code);
        const std::uint32_t transitionCount = in.UInt32();
        for (std::uint32_t t = 0; t < transitionCount && in.Good(); ++t) {
            const std::uint32_t destination = in.UInt32();
            const std::uint32_t type = in.UInt32();
            if (!in.Good()) {
                break;
            }
            // For the shared defaults the file holds just the destination and the type. Going on
            // to read a duration or counts would eat into the next transition.
            if (type == TRANS_DEFAULT_SYNC || type == TRANS_DEFAULT_NONSYNC) {
                SetTransition(code, destination, type, 0.0f);
                continue;
            }
            auto* transition = new Transition;
            transition->m_eType = type;
            // The sequence takes ownership at once and the rest is filled in through the pointer,
            // so no early exit leaks it. A repeated destination frees the transition stored
            // before.
            StoreTransition(sequence, destination, transition);
            transition->m_fDuration = in.Float();
            const std::uint32_t pairCount = in.UInt32();
            for (std::uint32_t p = 0; p < pairCount && in.Good(); ++p) {
                BlendPair pair;
                pair.m_bHasStartKey = in.String(pair.m_kStartKey);
                pair.m_bHasTargetKey = in.String(pair.m_kTargetKey);
                if (in.Good()) {
                    // Pairs without any key are kept here, unlike in the text form.
                    transition->m_aBlendPairs.push_back(std::move(pair));
                }
            }
            std::uint32_t chainCount = in.UInt32();
            // Before 1.2.4 the first chain element is read and discarded: a stored count of 3
            // leaves 2 elements. The test for 0 keeps the decrement from wrapping to 4294967295.
            if (version < kKFMV1_2_4 && chainCount != 0) {
                in.UInt32();
                in.Float();
                --chainCount;
            }
            for (std::uint32_t c = 0; c < chainCount && in.Good(); ++c) {
                ChainInfo element;
                element.m_uiSequenceID = in.UInt32();
                element.m_fDuration = in.Float();
                if (in.Good()) {
                    transition->m_aChainInfo.push_back(element);
                }
            }
        }
    }

    const std::uint32_t groupCount = in.UInt32();
    for (std::uint32_t g = 0; g < groupCount && in.Good(); ++g) {
        const std::uint32_t groupID = in.UInt32();
        const bool hasName = in.String(text);
        const std::uint32_t memberCount = in.UInt32();
        // One check covers the id, name and member count, so a group whose header is cut off is
        // not created.
        if (!in.Good()) {
            break;
        }
        AddSequenceGroup(groupID, hasName ? text.c_str() : nullptr);
        for (std::uint32_t m = 0; m < memberCount && in.Good(); ++m) {
            SequenceInfo info;
            info.m_uiSequenceID = in.UInt32();
            info.m_iPriority = in.Int32();
            info.m_fWeight = in.Float();
            info.m_fEaseInTime = in.Float();
            info.m_fEaseOutTime = in.Float();
            // The field must not be read for files before 1.2.1, or the next member would start
            // four bytes late.
            info.m_uiSynchronizeSequenceID = version >= kKFMV1_2_1 ? in.UInt32() : NO_SEQUENCE_ID;
            if (in.Good()) {
                AddSequenceToGroup(groupID, info.m_uiSequenceID, info.m_iPriority, info.m_fWeight,
                                   info.m_fEaseInTime, info.m_fEaseOutTime,
                                   info.m_uiSynchronizeSequenceID);
            }
        }
    }
    // The breaks above need no error code of their own, because the sticky flag still records the
    // failure here. Bytes after the last group are not looked at.
    return in.Good() ? RESULT_OK : RESULT_BAD_FORMAT;
}
