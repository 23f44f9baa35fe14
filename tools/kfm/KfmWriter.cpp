/*
 * Holds a model's sequences, transitions and layer groups, and writes them as line-based text or
 * as binary. The Add methods fill the lists; SaveText and SaveBinary only read them, choosing
 * fields by the number parsed from the version string. Their results go to disk through WriteFile,
 * while WriteSequences puts several KfWriter sequences into one file. A change to a field's order
 * or version limit changes the format that readers must follow.
 */
#include "tools/kfm/KfmWriter.h"

#include "engine/animation/NiKFMTool.h"
#include "engine/core/NiFile.h"
#include "engine/core/NiStream.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

// Text form tells an unset name, written as NULL, from a set but empty one, which leaves the field
// blank.
std::string KfmWriterText(const KfmWriter::Name& name) {
    return name.m_bSet ? name.m_kText : "NULL";
}

// Nine significant digits are enough to read back the same float: 0.25 is written as "0.25" and
// 0.1 as "0.100000001".
std::string KfmWriterNumber(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
    return buffer;
}

// Values of the binary form in the file's byte order.
class KfmWriterBytes {
public:
    // The byte order is fixed for the whole output and governs everything that goes through
    // UInt32, floats and string lengths included.
    explicit KfmWriterBytes(bool bigEndian) : m_bBigEndian(bigEndian) {}

    void UInt8(std::uint8_t value) { m_kBytes.push_back(value); }
    void UInt32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // For 0x01020600 the big-endian shifts 24, 16, 8, 0 give 01 02 06 00; the
            // little-endian shifts 0, 8, 16, 24 give 00 06 02 01.
            const int shift = m_bBigEndian ? 24 - 8 * i : 8 * i;
            m_kBytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void Float(float value) {
        std::uint32_t bits = 0;
        // Copies the bit pattern rather than converting the value, so 1.0 goes out as 0x3F800000.
        std::memcpy(&bits, &value, sizeof(bits));
        UInt32(bits);
    }
    // Writes a 32-bit length and then the characters with no terminator. Unset and empty names
    // both become a length of 0, so binary form cannot tell them apart.
    void String(const KfmWriter::Name& name) {
        UInt32(name.m_bSet ? static_cast<std::uint32_t>(name.m_kText.size()) : 0u);
        if (name.m_bSet) {
            m_kBytes.insert(m_kBytes.end(), name.m_kText.begin(), name.m_kText.end());
        }
    }
    // Raw characters with no length in front, as the header line needs.
    void Text(const std::string& text) { m_kBytes.insert(m_kBytes.end(), text.begin(), text.end()); }
    // Moves the bytes out, so this is the last call on the object.
    std::vector<std::uint8_t> Take() { return std::move(m_kBytes); }

private:
    bool m_bBigEndian;
    std::vector<std::uint8_t> m_kBytes;
};

// Appends the parts one by one: building "#" + text as a temporary first is what g++ 12's
// optimiser misreads as an overlapping copy.
void KfmWriterAppend(std::string& text, std::initializer_list<std::string> parts) {
    for (const std::string& part : parts) {
        text += part;
    }
}

} // namespace

// Sequence ids are unique in the list. For a known id the existing entry is returned as it is, and
// fileName and animIndex are ignored.
KfmWriter::Sequence& KfmWriter::AddSequence(std::uint32_t id, const char* fileName, int animIndex) {
    for (Sequence& sequence : m_kSequences) {
        if (sequence.m_uiSequenceID == id) {
            return sequence;
        }
    }
    Sequence sequence;
    sequence.m_uiSequenceID = id;
    sequence.m_kFileName = Name(fileName);
    sequence.m_iAnimIndex = animIndex;
    m_kSequences.push_back(std::move(sequence));
    return m_kSequences.back();
}

// Creates the source sequence if its id is new, with a null file name. Call AddSequence first when
// the source needs a file name, because a later call will not fill it in. The destination id is
// not checked against the list.
KfmWriter::Transition& KfmWriter::AddTransition(std::uint32_t source, std::uint32_t destination,
                                                std::uint32_t type, float duration) {
    Sequence& sequence = AddSequence(source, nullptr);
    Transition transition;
    transition.m_uiDestination = destination;
    transition.m_uiType = type;
    transition.m_fDuration = duration;
    sequence.m_kTransitions.push_back(std::move(transition));
    return sequence.m_kTransitions.back();
}

// Links each ordered pair of the sequences present now, so three sequences gain six transitions.
// Sequences added later are not linked, and a second call adds the transitions again.
void KfmWriter::AddTransitionsBetweenAll(std::uint32_t type, float duration) {
    for (Sequence& source : m_kSequences) {
        for (const Sequence& destination : m_kSequences) {
            if (&source == &destination) {
                continue;
            }
            Transition transition;
            transition.m_uiDestination = destination.m_uiSequenceID;
            transition.m_uiType = type;
            transition.m_fDuration = duration;
            source.m_kTransitions.push_back(std::move(transition));
        }
    }
}

// Writes one line per item with fields parted by "#"; a transition line follows its source
// sequence and starts with a tab.
std::string KfmWriter::SaveText(const std::string& version, bool anImmerse, bool endLine) const {
    std::string text = anImmerse ? ";AnImmerse Version " + version + "\n"
                                 : ";Lodestar KFM File Version " + version + "\n";
    const std::uint32_t number = NiKFMTool::GetVersionFromString(version.c_str());
    // Picks the short transition form below, which applies to AnImmerse headers under this version
    // number and to no others.
    const bool oldAnImmerse = anImmerse && number < 0x02000000;
    text += "; written by our KFM writer\n";
    // One set path is enough to write the whole block; the other then reads NULL.
    if (m_kDefaultModelPath.m_bSet || m_kDefaultKFPath.m_bSet) {
        text += "DEFAULTPATHS#1\n";
        text += "DEFAULTNIFPATH#" + KfmWriterText(m_kDefaultModelPath) + "\n";
        text += "DEFAULTKFPATH#" + KfmWriterText(m_kDefaultKFPath) + "\n";
    }
    text += "MODEL#" + KfmWriterText(m_kModelPath) + "#" + KfmWriterText(m_kModelRoot) + "\n";
    for (const Sequence& sequence : m_kSequences) {
        text += "ANIMATION#EVENTCODE " + std::to_string(sequence.m_uiSequenceID) + "#" +
                sequence.m_kName + "#" + KfmWriterText(sequence.m_kFileName) + "#INDEX " +
                std::to_string(sequence.m_iAnimIndex) + "\n";
        for (const Transition& transition : sequence.m_kTransitions) {
            // Text form has two type words: type 1 becomes MORPH and every other value BLEND.
            text += "\tTRANSITION#EVENTCODE " + std::to_string(transition.m_uiDestination) +
                    "#TYPE " + (transition.m_uiType == 1 ? "MORPH" : "BLEND") + "#DURATION " +
                    KfmWriterNumber(transition.m_fDuration);
            if (oldAnImmerse) {
                // The short form has room for exactly one key pair and no counts. The first pair
                // is taken, or a default one if there is none; further pairs and the chain are not
                // written.
                const BlendPair pair = transition.m_kPairs.empty() ? BlendPair{} : transition.m_kPairs[0];
                KfmWriterAppend(text, {"#", KfmWriterText(pair.m_kStartKey), "#",
                                       KfmWriterText(pair.m_kTargetKey)});
            } else {
                // Each count comes before its items, so a chain of sequences 5 and 7 reads
                // "#INTERMEDIATEANIMS 2#5#7". The chain's durations appear in binary form only.
                text += "#INTERMEDIATEANIMS " + std::to_string(transition.m_kChain.size());
                for (const ChainElement& element : transition.m_kChain) {
                    KfmWriterAppend(text, {"#", std::to_string(element.m_uiSequenceID)});
                }
                text += "#TEXTKEYPAIRS " + std::to_string(transition.m_kPairs.size());
                for (const BlendPair& pair : transition.m_kPairs) {
                    KfmWriterAppend(text, {"#", KfmWriterText(pair.m_kStartKey), "#",
                                           KfmWriterText(pair.m_kTargetKey)});
                }
            }
            text += "\n";
        }
    }
    for (const Group& group : m_kGroups) {
        text += "LAYERGROUP#GROUPID " + std::to_string(group.m_uiGroupID) + "#" +
                KfmWriterText(group.m_kName) + "#LAYERS " + std::to_string(group.m_kMembers.size());
        // Text carries just the id and priority of a member; weight, ease times and synchronize id
        // go into binary form.
        for (const Member& member : group.m_kMembers) {
            KfmWriterAppend(text, {"#", std::to_string(member.m_uiSequenceID), "#",
                                   std::to_string(member.m_iPriority)});
        }
        text += "\n";
    }
    // The end marker is optional, so a caller can also produce a text without it.
    if (endLine) {
        text += "END_KFM_FILE\n";
    }
    return text;
}

// Writes the fields in a fixed sequence with no names or tags, so a reader must apply the same
// version tests to stay in step.
std::vector<std::uint8_t> KfmWriter::SaveBinary(const std::string& version,
                                                std::uint8_t byteOrder) const {
    const std::uint32_t number = NiKFMTool::GetVersionFromString(version.c_str());
    // Versions below this number are always little-endian and ignore byteOrder. From it on, 1
    // means little-endian and any other value big-endian.
    KfmWriterBytes out(number >= 0x01020600 && byteOrder != 1);
    out.Text(";Lodestar KFM File Version " + version + "b\n");
    if (number >= 0x01020600) {
        // A single byte reads the same in either order, so it can come before the first multi-byte
        // value.
        out.UInt8(byteOrder);
    }
    // Only versions below this limit carry the default paths: a flag byte, then both strings if
    // either path is set.
    if (number < 0x01020300) {
        const bool paths = m_kDefaultModelPath.m_bSet || m_kDefaultKFPath.m_bSet;
        out.UInt8(paths ? 1 : 0);
        if (paths) {
            out.String(m_kDefaultModelPath);
            out.String(m_kDefaultKFPath);
        }
    }
    out.String(m_kModelPath);
    out.String(m_kModelRoot);
    if (number >= 0x01020200) {
        out.UInt32(m_uiDefaultSyncType);
        out.UInt32(m_uiDefaultNonSyncType);
        out.Float(m_fDefaultSyncDuration);
        out.Float(m_fDefaultNonSyncDuration);
    }
    out.UInt32(static_cast<std::uint32_t>(m_kSequences.size()));
    for (const Sequence& sequence : m_kSequences) {
        out.UInt32(sequence.m_uiSequenceID);
        // Older versions store the sequence name inline; from this limit on it is left out.
        if (number < 0x01020500) {
            out.String(Name(sequence.m_kName));
        }
        out.String(sequence.m_kFileName);
        // A negative index keeps its two's complement bits, so -1 is written as 0xFFFFFFFF.
        out.UInt32(static_cast<std::uint32_t>(sequence.m_iAnimIndex));
        out.UInt32(static_cast<std::uint32_t>(sequence.m_kTransitions.size()));
        for (const Transition& transition : sequence.m_kTransitions) {
            out.UInt32(transition.m_uiDestination);
            out.UInt32(transition.m_uiType);
            // For these two types the record ends after the type, with no duration, pairs or
            // chain.
            if (transition.m_uiType == 4 || transition.m_uiType == 5) {
                continue;
            }
            out.Float(transition.m_fDuration);
            out.UInt32(static_cast<std::uint32_t>(transition.m_kPairs.size()));
            for (const BlendPair& pair : transition.m_kPairs) {
                out.String(pair.m_kStartKey);
                out.String(pair.m_kTargetKey);
            }
            // The extra element is counted as well: a chain of two is written with a count of 3,
            // while an empty chain stays at 0 and gets none.
            const bool leading = number < 0x01020400 && !transition.m_kChain.empty();
            out.UInt32(static_cast<std::uint32_t>(transition.m_kChain.size() + (leading ? 1 : 0)));
            if (leading) {
                // Files of these versions carry one element in front that readers skip.
                out.UInt32(0xFFFFFFFEu);
                out.Float(0.0f);
            }
            for (const ChainElement& element : transition.m_kChain) {
                out.UInt32(element.m_uiSequenceID);
                out.Float(element.m_fDuration);
            }
        }
    }
    out.UInt32(static_cast<std::uint32_t>(m_kGroups.size()));
    for (const Group& group : m_kGroups) {
        out.UInt32(group.m_uiGroupID);
        out.String(group.m_kName);
        out.UInt32(static_cast<std::uint32_t>(group.m_kMembers.size()));
        for (const Member& member : group.m_kMembers) {
            out.UInt32(member.m_uiSequenceID);
            out.UInt32(static_cast<std::uint32_t>(member.m_iPriority));
            out.Float(member.m_fWeight);
            out.Float(member.m_fEaseIn);
            out.Float(member.m_fEaseOut);
            // The synchronize id closes the member record in versions that have it.
            if (number >= 0x01020100) {
                out.UInt32(member.m_uiSynchronizeID);
            }
        }
    }
    return out.Take();
}

// Succeeds only if every byte was accepted and the file is still good afterwards; a failed write
// may leave a partial file.
bool KfmWriter::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<NiBinaryStream> file = NiFile::Open(path.c_str(), NiFile::WRITE_ONLY);
    if (!file || !file->IsGood()) {
        return false;
    }
    const auto size = static_cast<unsigned int>(bytes.size());
    return file->Write(bytes.data(), size) == size && file->IsGood();
}

// Passes the characters on unchanged as bytes, so text and binary share one way of writing.
bool KfmWriter::WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Inserts the sequences in list order. The pointers must not be null, and the writers stay with
// the caller.
bool KfmWriter::WriteSequences(const std::string& path, const std::vector<const KfWriter*>& sequences) {
    NiStream stream;
    for (const KfWriter* writer : sequences) {
        NiControllerSequencePtr sequence = writer->Build();
        stream.InsertObject(sequence);
    }
    return stream.Save(path.c_str());
}
