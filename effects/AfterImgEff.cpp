/*
 * Draws a ribbon behind a moving model by sampling the world positions of one or two dummy nodes.
 * The first text key on the node supplies the parameters, from which the Create functions build
 * the trail, its shape and a root node that takes over the model's look. Start must run before
 * Update, because it records the points and time from which the first movement is measured. Update
 * splits the time since the last sample into sub-steps, adds a sample for them, trims old ones and
 * lets the base effect continue.
 */
#include "effects/AfterImgEff.h"

#include "app/ResourcePaths.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

NiImplementRTTI(AfterImgEff, Effect);

namespace {

constexpr std::size_t kTrailTextLimit = 255;
// The upgrade level byte of an item that was never upgraded.
constexpr std::uint8_t kNoUpgradeLevel = 255;

// Shared by all trails and keyed by upgrade level. Entries, including null ones for failed loads,
// stay until ClearUpgradeCaches.
std::map<std::uint8_t, NiNodePtr>& UpgradeModels() {
    static std::map<std::uint8_t, NiNodePtr> models;
    return models;
}

std::map<std::uint8_t, NiPointer<NiSourceTexture>>& UpgradeTextures() {
    static std::map<std::uint8_t, NiPointer<NiSourceTexture>> textures;
    return textures;
}

// The words are views into the given text, so that text must outlive them.
std::vector<std::string_view> TrailWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < text.size()) {
        while (i < text.size() && blank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !blank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// A leading decimal integer of the word (as a "%d" read takes it).
bool TrailInt(std::string_view word, std::int32_t& out) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars accepts a minus sign but no plus, so the plus is stepped over. Characters after
    // the number are ignored: "+12ab" gives 12.
    if (first != last && *first == '+') {
        ++first;
    }
    return std::from_chars(first, last, out).ec == std::errc();
}

// A leading float of the word (as a "%f" read takes it).
bool TrailFloat(std::string_view word, float& out) {
    // strtof needs a terminated string, which a view into the middle of a text does not provide.
    const std::string copy(word);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) {
        return false;
    }
    out = value;
    return true;
}

NiGeometry* TrailFirstGeometry(NiAVObject* pkObject) {
    NiAVObject* pkGeometry = nullptr;
    return FindFirstGeometry(pkObject, pkGeometry) ? NiDynamicCast<NiGeometry>(pkGeometry) : nullptr;
}

NiTextKeyExtraData* TrailTextKeys(NiAVObject* pkNode) {
    for (unsigned int i = 0; pkNode && i < pkNode->GetExtraDataCount(); ++i) {
        if (auto* pkKeys = NiDynamicCast<NiTextKeyExtraData>(pkNode->GetExtraDataAt(i))) {
            return pkKeys;
        }
    }
    return nullptr;
}

// A missing dummy yields the origin each time, so for one-dummy trails point B never appears to
// move and does not affect the step count.
NiPoint3 TrailWorldPoint(const NiAVObject* pkDummy) {
    return pkDummy ? pkDummy->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
}

} // namespace

// Reads name and value pairs such as "Type 1 ExpandTime 0.5 Width 3", in any order. An unknown
// name, an unreadable value or a name without a value rejects the whole text; a repeated name
// keeps the last value, and a name left out keeps its default.
std::optional<TrailParams> TrailParams::Parse(std::string_view text) {
    const std::vector<std::string_view> words = TrailWords(text.substr(0, kTrailTextLimit));
    if (words.empty()) {
        return std::nullopt;
    }
    TrailParams params;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (i + 1 >= words.size()) {
            return std::nullopt;
        }
        const std::string_view value = words[++i];
        bool ok = false;
        if (word == "Type") {
            ok = TrailInt(value, params.m_iType);
        } else if (word == "ExpandTime") {
            ok = TrailFloat(value, params.m_fExpandTime);
        } else if (word == "Width") {
            ok = TrailFloat(value, params.m_fWidth);
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return params;
}

AfterImgEff::AfterImgEff() {
    m_kParams.m_fExpandTime = 1.0f;
    m_kParams.m_fWidth = 0.0f;
}

AfterImgEff::~AfterImgEff() {
    m_spActorManager = nullptr;
    m_pkShape.reset();
}

void AfterImgEff::SetParams(const TrailParams& kParams) {
    m_kParams = kParams;
}

void AfterImgEff::SetActorManager(NiActorManager* pkManager) {
    // This reference is counted in the test in Update that detects when nobody else holds the
    // manager.
    m_spActorManager = pkManager;
}

NiPointer<AfterImgEff> AfterImgEff::CreateTrailFromNode(NiAVObject* pkNode) {
    NiPointer<AfterImgEff> spTrail = CreateTrailFromNodeEx(pkNode);
    if (spTrail) {
        // Storing the keys turns on the visibility cues and keeps IsFinished false, so such a
        // trail does not end by its lifetime. Trails made directly through CreateTrailFromNodeEx
        // have neither.
        spTrail->m_pkTextKeys = TrailTextKeys(pkNode);
    }
    return spTrail;
}

NiPointer<AfterImgEff> AfterImgEff::CreateTrailFromNodeEx(NiAVObject* pkNode,
                                                          std::span<const std::uint8_t> kItem,
                                                          std::size_t uiLevelIndex) {
    const NiTextKeyExtraData* pkKeys = TrailTextKeys(pkNode);
    if (!pkKeys || pkKeys->GetNumKeys() == 0) {
        return nullptr;
    }
    // Only the first key carries parameters; a key without text becomes an empty string, which
    // Parse rejects.
    const char* pcText = pkKeys->GetKeys()[0].GetText();
    const std::optional<TrailParams> params = TrailParams::Parse(pcText ? pcText : "");
    if (!params) {
        return nullptr;
    }
    NiPointer<AfterImgEff> spTrail = new AfterImgEff();
    spTrail->SetParams(*params);
    spTrail->SetupFromNode(pkNode, kItem, uiLevelIndex);
    return spTrail;
}

bool AfterImgEff::SetupFromNode(NiAVObject* pkNode, std::span<const std::uint8_t> kItem,
                                std::size_t uiLevelIndex) {
    m_spSourceNode = pkNode;
    NiGeometry* pkSource = TrailFirstGeometry(pkNode);
    if (!pkSource) {
        return false;
    }
    // Type 0 stretches the ribbon between two dummies and needs both. Every other type follows
    // dummy A alone and gives the shape the same point for both edges.
    if (m_kParams.m_iType == 0) {
        m_pkDummyA = pkNode->GetObjectByName(kDummyA);
        m_pkDummyB = pkNode->GetObjectByName(kDummyB);
        if (!m_pkDummyA || !m_pkDummyB) {
            return false;
        }
        m_pkShape = std::make_unique<AfterImgShape0>();
    } else {
        m_pkDummyA = pkNode->GetObjectByName(kDummyA);
        m_pkDummyB = nullptr;
        if (!m_pkDummyA) {
            return false;
        }
        m_pkShape = std::make_unique<AfterImgShape1>();
    }
    m_pkShape->Init(kRingSize);
    m_pkShape->SetWidth(m_kParams.m_fWidth);
    NiTriShape* pkRibbon = m_pkShape->GetGeometry();
    // The ribbon takes the model's texture, material and blending.
    const NiPropertyList& kProperties = pkSource->GetPropertyList();
    for (auto pos = kProperties.GetHeadPos(); pos;) {
        NiProperty* pkProperty = kProperties.GetNext(pos);
        if (!pkProperty) {
            continue;
        }
        // The old property of the same type goes first so that the new one replaces it. Cloning
        // gives the ribbon its own copy, so later changes for the upgrade look do not reach the
        // source model.
        pkRibbon->RemoveProperty(pkProperty->GetType());
        pkRibbon->AddProperty(static_cast<NiProperty*>(pkProperty->Clone()));
    }
    // An index beyond the item bytes, as with an empty item, means no upgrade look, and so does
    // the level byte 255.
    if (uiLevelIndex < kItem.size() && kItem[uiLevelIndex] != kNoUpgradeLevel) {
        ApplyUpgradeLook(*pkRibbon, kItem[uiLevelIndex]);
    }
    NiNodePtr spRoot = new NiNode();
    spRoot->SetAppCulled(false);
    spRoot->AttachChild(pkRibbon);
    // Called after the child is attached and its properties are final, so that the ribbon picks up
    // the finished property state.
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();
    spRoot->Update(0.0f);
    SetNode(spRoot);
    return true;
}

void AfterImgEff::ClearUpgradeCaches() {
    UpgradeModels().clear();
    UpgradeTextures().clear();
}

void AfterImgEff::ApplyUpgradeLook(NiTriShape& kRibbon, std::uint8_t ucLevel) {
    char acName[32];
    // Level 7 gives "UpAftImgEf07"; three-digit levels simply come out one character longer.
    std::snprintf(acName, sizeof(acName), "UpAftImgEf%02u", unsigned{ucLevel});
    const std::string kBase = std::string(GetEffectResourcePath()) + acName;
    // A level whose files are missing is remembered as missing too: loaded once per level.
    auto [model, newModel] = UpgradeModels().try_emplace(ucLevel);
    // try_emplace reports true only for the first request of a level, so a null entry from a
    // failed load is not tried again.
    if (newModel) {
        model->second = LoadNifObject((kBase + ".nif").c_str());
    }
    auto [texture, newTexture] = UpgradeTextures().try_emplace(ucLevel);
    if (newTexture) {
        NiSourceTexture::FormatPrefs kPrefs;
        texture->second = NiSourceTexture::CreateFromFile((kBase + ".dds").c_str(), kPrefs);
    }
    NiGeometry* pkLook = model->second ? TrailFirstGeometry(model->second) : nullptr;
    // Both the model and the texture are required; with either missing, the ribbon keeps the look
    // copied from the source model.
    if (!pkLook || !texture->second) {
        return;
    }
    for (const int iType : {NiProperty::ALPHA, NiProperty::TEXTURING}) {
        if (NiProperty* pkProperty = pkLook->GetProperty(iType)) {
            kRibbon.RemoveProperty(iType);
            kRibbon.AddProperty(static_cast<NiProperty*>(pkProperty->Clone()));
        }
    }
    auto* pkTexturing =
        static_cast<NiTexturingProperty*>(kRibbon.GetProperty(NiProperty::TEXTURING));
    if (!pkTexturing) {
        pkTexturing = new NiTexturingProperty();
        kRibbon.AddProperty(pkTexturing);
    }
    // The property is the ribbon's own clone or newly made, so setting the texture leaves the
    // cached model unchanged.
    pkTexturing->SetBaseTexture(texture->second);
}

void AfterImgEff::Start(float fTime) {
    m_kSampleTimer.Restart(fTime);
    m_kSampleTimer.m_fInterval = kSampleAge;
    // Without these starting points the first Update would measure a jump from wherever the
    // dummies were last recorded and fill it with samples.
    m_kLastPointA = TrailWorldPoint(m_pkDummyA);
    m_kLastPointB = TrailWorldPoint(m_pkDummyB);
    m_fLastSampleTime = fTime;
    if (m_pkShape) {
        m_pkShape->Start();
    }
    Effect::Start(fTime);
}

bool AfterImgEff::IsFinished(float fTime) const {
    if (m_pkTextKeys) {
        return false;
    }
    return m_fLifeTime < fTime - m_fStartTime;
}

// Applies the keys that fall after the previous update and up to now: with 0.30 and 0.35 seconds
// elapsed, a key at 0.33 takes effect once. If several fall in the gap, the last one decides.
// Stopping at the first later key relies on the keys being sorted by time.
void AfterImgEff::ApplyTextKeyCues(float fTime) {
    NiNode* pkRoot = GetNode();
    if (!m_pkTextKeys || !pkRoot) {
        return;
    }
    const float fElapsed = fTime - m_fStartTime;
    const float fPrevious = m_fLastUpdateTime - m_fStartTime;
    for (unsigned int i = 0; i < m_pkTextKeys->GetNumKeys(); ++i) {
        const NiTextKey& key = m_pkTextKeys->GetKeys()[i];
        if (key.GetTime() > fElapsed) {
            break;
        }
        const char* pcText = key.GetText();
        if (key.GetTime() < 0.0f || key.GetTime() <= fPrevious || !pcText) {
            continue;
        }
        if (std::string_view(pcText).starts_with("on")) {
            pkRoot->SetAppCulled(false);
        } else if (std::string_view(pcText).starts_with("off")) {
            pkRoot->SetAppCulled(true);
        }
    }
}

void AfterImgEff::Update(float fTime) {
    ApplyTextKeyCues(fTime);
    // Setup makes the shape only after finding the geometry and dummies; without one there is
    // nothing to sample and only the base effect runs.
    if (!m_pkShape) {
        Effect::Update(fTime);
        return;
    }
    NiAVObject* pkModelRoot = nullptr;
    NiControllerSequence* pkSequence = nullptr;
    if (m_spActorManager) {
        // A count of 1 means this trail holds the last reference. Once it is dropped, later
        // updates sample the dummies where they stand.
        if (m_spActorManager->GetRefCount() == 1) {
            // Nobody else animates the dummies any more.
            m_spActorManager = nullptr;
            return;
        }
        pkSequence = m_spActorManager->GetSequence(m_spActorManager->GetCurrentSequenceID());
        // The last sample time is left alone, so the next update that finds a sequence also covers
        // this gap.
        if (!pkSequence) {
            return;
        }
        pkModelRoot = m_spActorManager->GetNIFRoot();
        if (pkModelRoot) {
            // Poses the model for the current time first, so that the distance below is measured
            // to where the dummies are now.
            pkModelRoot->Update(fTime);
        }
    }
    NiPoint3 kA = TrailWorldPoint(m_pkDummyA);
    NiPoint3 kB = TrailWorldPoint(m_pkDummyB);
    const float dt = fTime - m_fLastSampleTime;
    const float fMove = std::max((kA - m_kLastPointA).Length(), (kB - m_kLastPointB).Length());
    // A move of 2.5 step lengths gives 3 sub-steps, and no movement still gives 1. The cap is
    // applied before the cast so that a huge jump cannot overflow the int or demand endless
    // sub-steps.
    const int n = 1 + static_cast<int>(std::min(fMove / kStepLength, 100000.0f));
    const float fStep = dt / static_cast<float>(n);
    NiPoint3 kDirection = kA - m_kLastPointA;
    kDirection.Unitize();
    // The time the actor's current sequence began (sub-steps before it sample nothing).
    const float fOffset = pkSequence ? pkSequence->GetTimeOffset() : 0.0f;
    const bool bBeginKnown = pkSequence && fOffset > -FLT_MAX && std::isfinite(fOffset);
    // An offset of -12.5 means the sequence began at 12.5. With no usable offset the lowest float
    // is taken, so no sub-step is held back.
    const float fBegin = bBeginKnown ? -fOffset : -FLT_MAX;
    NiPoint3 kNewA = kA;
    NiPoint3 kNewB = kB;
    float t = m_fLastSampleTime;
    for (int i = 0; i < n; ++i, t += fStep) {
        if (m_kParams.m_iType != 0) {
            // Points are laid on a straight line from the last one: a move of 2.5 step lengths
            // places them at 0, 1 and 2. The last placed point is remembered below, so the
            // remaining half step counts towards the next update.
            kNewA = m_kLastPointA + kDirection * (kStepLength * static_cast<float>(i));
            m_pkShape->AddSample(kNewA, kNewA);
            continue;
        }
        if (!pkSequence || t >= fBegin) {
            if (pkModelRoot) {
                // The model is posed again at each sub-step so that the ribbon follows the real
                // arc of a swing. From 1.00 to 1.04 with 4 sub-steps it samples at 1.00, 1.01,
                // 1.02 and 1.03; the next update begins at 1.04.
                pkModelRoot->Update(t);
            }
            kNewA = TrailWorldPoint(m_pkDummyA);
            kNewB = TrailWorldPoint(m_pkDummyB);
            m_pkShape->AddSample(kNewA, kNewB);
        }
    }
    m_fLastSampleTime = fTime;
    m_kLastPointA = kNewA;
    m_kLastPointB = kNewB;
    if (pkModelRoot) {
        // The sub-steps left the model posed at an earlier time, so it is brought back to the
        // current one.
        pkModelRoot->Update(fTime);
    }
    const std::uint32_t uiAged = m_kSampleTimer.Update(fTime);
    if (uiAged > 0) {
        // Limited to the largest int, since a bigger count would turn negative in the cast.
        m_pkShape->Trim(static_cast<int>(std::min<std::uint32_t>(uiAged, 0x7FFFFFFF)));
    }
    m_pkShape->Update(fTime);
    Effect::Update(fTime);
}

void AfterImgEff::InstallTrailMaker() {
    // Uses the variant that stores the text keys, so trails made through this hook obey the on and
    // off cues. A node without valid parameters gives a null effect.
    Effect::SetTrailMaker([](Effect&, NiAVObject& kNode) -> EffectPtr {
        return EffectPtr(CreateTrailFromNode(&kNode).Get());
    });
}
