/*
 * Collects channels, text keys and playback settings, and turns them into one controller sequence.
 * Build does the conversion and changes nothing in the writer; Save and Write each call it afresh,
 * then stream the result to memory or to a path. A writer can therefore be saved repeatedly and
 * extended in between.
 */
#include "tools/kf/KfWriter.h"

#include "engine/animation/NiPosKey.h"
#include "engine/animation/NiRotKey.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cfloat>

namespace {

// A new[] array of linear keys, as the key data takes it; null for none.
template <class Key, class Source, class Assign>
NiAnimKey* KfWriterKeys(const std::vector<Source>& source, Assign assign) {
    if (source.empty()) {
        return nullptr;
    }
    Key* keys = new Key[source.size()];
    // Keys are copied in the order they were added, with no sorting by time, so the caller must
    // supply them in ascending order.
    for (std::size_t i = 0; i < source.size(); ++i) {
        keys[i].SetTime(source[i].m_fTime);
        assign(keys[i], source[i]);
    }
    return keys;
}

// Stretches the range in low and high to cover these keys; an empty list leaves both as they were.
template <class Source> void KfWriterWiden(const std::vector<Source>& keys, float& low, float& high) {
    for (const Source& key : keys) {
        low = std::min(low, key.m_fTime);
        high = std::max(high, key.m_fTime);
    }
}

} // namespace

// An explicit range replaces the one found from the keys, and nothing here checks that begin comes
// before end.
void KfWriter::SetKeyRange(float begin, float end) {
    m_bKeyRangeSet = true;
    m_fBeginTime = begin;
    m_fEndTime = end;
}

// Gives each channel its own key data, interpolator and tag, gathering the time range on the way,
// then sets the text keys and playback rules.
NiControllerSequencePtr KfWriter::Build() const {
    const auto count = static_cast<unsigned int>(m_kChannels.size());
    NiControllerSequencePtr sequence = new NiControllerSequence(m_kName.c_str(), count, 1);
    // The range starts inverted so that the first key replaces both ends. If low is still above
    // high afterwards, no channel had a key.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (const TransformChannel& channel : m_kChannels) {
        NiTransformDataPtr data = new NiTransformData;
        const auto translations = static_cast<unsigned int>(channel.m_kTranslations.size());
        const auto rotations = static_cast<unsigned int>(channel.m_kRotations.size());
        const auto scales = static_cast<unsigned int>(channel.m_kScales.size());
        // The three key kinds are independent: a list without keys passes null with a count of
        // zero.
        data->ReplacePosKeys(KfWriterKeys<NiPosKeyLin>(channel.m_kTranslations,
                                                       [](NiPosKeyLin& key, const TranslationKey& k) {
                                                           key.SetValue(k.m_kValue);
                                                       }),
                             translations, LINKEY);
        data->ReplaceRotKeys(KfWriterKeys<NiRotKeyLin>(channel.m_kRotations,
                                                       [](NiRotKeyLin& key, const RotationKey& k) {
                                                           key.SetValue(k.m_kValue);
                                                       }),
                             rotations, LINKEY);
        data->ReplaceScaleKeys(KfWriterKeys<NiFloatKeyLin>(channel.m_kScales,
                                                           [](NiFloatKeyLin& key, const ScaleKey& k) {
                                                               key.SetValue(k.m_fValue);
                                                           }),
                               scales, LINKEY);
        KfWriterWiden(channel.m_kTranslations, low, high);
        KfWriterWiden(channel.m_kRotations, low, high);
        KfWriterWiden(channel.m_kScales, low, high);

        // The tag stores its names through this sequence's own string palette, so the sequence has
        // to exist before its tags are made.
        NiControllerSequence::IDTag tag(sequence->GetStringPalette());
        tag.SetNames(channel.m_kObjectName.c_str(), nullptr, "NiTransformController", nullptr,
                     nullptr);
        NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator(data);
        sequence->AddInterpolator(interpolator, tag);
    }
    if (!m_kTextKeys.empty()) {
        std::vector<NiTextKey> keys;
        for (const TextKey& key : m_kTextKeys) {
            keys.emplace_back(key.m_fTime, key.m_kText.c_str());
        }
        NiTextKeyExtraDataPtr textKeys = new NiTextKeyExtraData;
        textKeys->SetKeys(std::move(keys));
        sequence->SetTextKeys(textKeys);
    }
    sequence->SetCycleType(m_eCycleType);
    sequence->SetFrequency(m_fFrequency);
    if (m_bKeyRangeSet) {
        sequence->SetBeginKeyTime(m_fBeginTime);
        sequence->SetEndKeyTime(m_fEndTime);
    } else {
        // Channel keys at 0.5 and 2.0 give a range of 0.5 to 2.0, and no keys at all give 0 to 0.
        // Text keys do not count: one at 3.0 would not extend that range.
        const bool any = low <= high;
        sequence->SetBeginKeyTime(any ? low : 0.0f);
        sequence->SetEndKeyTime(any ? high : 0.0f);
    }
    if (!m_kAccumRootName.empty()) {
        sequence->SetAccumRootName(m_kAccumRootName.c_str());
    }
    return sequence;
}

// Returns an empty vector when the stream cannot save. Otherwise the bytes are copied out, since
// the block is freed on return.
std::vector<std::uint8_t> KfWriter::Save() const {
    NiControllerSequencePtr sequence = Build();
    NiStream stream;
    stream.InsertObject(sequence);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

// Builds the same sequence as Save, but lets the stream write the path itself and returns its
// result.
bool KfWriter::Write(const std::string& path) const {
    NiControllerSequencePtr sequence = Build();
    NiStream stream;
    stream.InsertObject(sequence);
    return stream.Save(path.c_str());
}
