/*
 * Plays one effect scene by running its controllers and timed cues against the time since Start.
 * The constructor hangs the scene in a new node tree and only then gathers controllers, trails and
 * cue keys, since they are searched for in that tree. Each Update checks the owner's action, fires
 * and erases the cues that have come due, places the decal, updates the children and handles the
 * repeating sound last. IsFinished combines the same times with the stop and keep-alive flags. On
 * destruction the registered listeners are told.
 */
#include "effects/Effect.h"

#include "actors/Char.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "data/WorldTables.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiMatrix3.h"
#include "platform/Log.h"
#include "world/FieldScene.h"
#include "world/Oscillation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

NiImplementRootRTTI(Effect);

namespace {

constexpr std::size_t kSoundKeyLength = 7; // "AE" and five digits
constexpr std::size_t kShakeIdLength = 2;
constexpr float kShakeIdTolerance = 0.0001f;

// The decimal number at the start of the text (digits only; 0 when there are none).
int EffectLeadingNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text-key blocks of the named object's extra data, from the last entry to the first.
template <class Visit> void EffectForEachKeyBlock(NiAVObject* pkObject, Visit&& visit) {
    if (!pkObject) {
        return;
    }
    // The backward order matters for cues with equal times: a multimap keeps insertion order among
    // equal keys, so the last block's cue fires first.
    for (unsigned int i = pkObject->GetExtraDataCount(); i-- > 0;) {
        NiExtraData* pkExtra = pkObject->GetExtraDataAt(i);
        if (IsExactKindOf(&NiTextKeyExtraData::ms_RTTI, pkExtra)) {
            visit(*static_cast<NiTextKeyExtraData*>(pkExtra));
        }
    }
}

void EffectEmptyNode(NiNode& kNode) {
    for (unsigned int i = 0; i < kNode.GetArrayCount(); ++i) {
        kNode.DetachChildAt(i);
    }
}

bool EffectIsMainChar(const Char* pkChar) {
    return pkChar && g_pkMainChar && pkChar->GetHandle() == g_pkMainChar->GetHandle();
}

} // namespace

Effect::TrailMaker& Effect::GetTrailMaker() {
    static TrailMaker maker;
    return maker;
}

Effect::Effect(NiAVObject* pkScene, bool bAfterImage, Char* pkOwner)
    : m_spRoot(new NiNode()), m_spPosNode(new NiNode()), m_spCamNode(new NiNode()),
      m_pkOwner(pkOwner) {
    m_spRoot->AttachChild(m_spPosNode);
    m_spRoot->AttachChild(m_spCamNode);
    AttachObject(pkScene);
    m_kCtrl.Reset(m_spRoot);
    m_bAfterImage = bAfterImage;
    if (bAfterImage) {
        CollectAfterImages();
    }
    for (int kind : kShakeKinds) {
        // operator[] creates the empty list, so GetShakeKeys answers non-null for these kinds even
        // when the scene has no shake cue.
        m_kShakeKeys[kind];
    }
    ReadShakeKeys();
    ReadSoundKeys();
}

Effect::~Effect() {
    const char* pcName = m_spRoot ? m_spRoot->GetName() : nullptr;
    platform::Log(platform::LogLevel::Debug, "========================%s Clear!!!",
                  pcName ? pcName : "");
    m_spRoot = nullptr;
    m_spPosNode = nullptr;
    m_spCamNode = nullptr;
    m_kShakeKeys.clear();
    m_kSoundKeys.clear();
    m_iTrackKind = 0;
    m_sTrackOwnerHandle = -1;
    m_sTrackSkillId = -1;
    // Runs when the nodes are released and any derived part is already destroyed: a listener can
    // use the pointer to identify the effect, not to read its scene.
    NotifyDestroyed();
}

void Effect::SetNode(NiNode* pkRoot) {
    if (!pkRoot) {
        return;
    }
    m_spRoot = pkRoot;
    m_kCtrl.Reset(m_spRoot);
}

void Effect::AttachObject(NiAVObject* pkObject) {
    if (!m_spPosNode) {
        return;
    }
    EffectEmptyNode(*m_spPosNode);
    if (pkObject) {
        m_spPosNode->AttachChild(pkObject);
    }
}

void Effect::AttachCameraObject(NiAVObject* pkObject) {
    if (!m_spCamNode) {
        return;
    }
    EffectEmptyNode(*m_spCamNode);
    if (pkObject) {
        m_spCamNode->AttachChild(pkObject);
    }
}

NiAVObject* Effect::GetScene() const {
    return m_spPosNode && m_spPosNode->GetArrayCount() > 0 ? m_spPosNode->GetAt(0) : nullptr;
}

void Effect::SetTranslate(const NiPoint3& kPoint) {
    if (m_spPosNode) {
        m_spPosNode->SetTranslate(kPoint);
    }
}

NiPoint3 Effect::GetTranslate() const {
    return m_spPosNode ? m_spPosNode->GetTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
}

NiPoint3 Effect::GetWorldTranslate() const {
    return m_spPosNode ? m_spPosNode->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
}

void Effect::SetRotateAngles(const NiPoint3& kDirection) {
    m_kDirection = kDirection;
    if (m_spPosNode) {
        m_spPosNode->SetRotate(MakeFacingRotation(kDirection));
    }
}

void Effect::SetRotateAnglesAlt(const NiPoint3& kDirection) {
    m_kDirection = kDirection;
    if (!m_spPosNode) {
        return;
    }
    NiPoint3 direction = kDirection;
    direction.Unitize();
    // The axis of the direction's smallest component (ties go to x, then y).
    const float ax = std::fabs(direction.x);
    const float ay = std::fabs(direction.y);
    const float az = std::fabs(direction.z);
    NiPoint3 axis(0.0f, 0.0f, 1.0f);
    if (ax <= ay && ax <= az) {
        axis = NiPoint3(1.0f, 0.0f, 0.0f);
    } else if (ay <= az) {
        axis = NiPoint3(0.0f, 1.0f, 0.0f);
    }
    // Crossing with the least aligned axis keeps the product away from zero length. Straight up,
    // (0, 0, 1) picks x: first is (0, 1, 0) and third (1, 0, 0), so the columns are perpendicular
    // unit vectors.
    const NiPoint3 first = direction.NormalizedCross(axis);
    const NiPoint3 third = first.NormalizedCross(direction);
    NiMatrix3 rotation;
    rotation.SetCol(0, first);
    rotation.SetCol(1, direction);
    rotation.SetCol(2, third);
    m_spPosNode->SetRotate(rotation);
}

NiPointer<Effect> Effect::Clone() const {
    NiPointer<Effect> spCopy = new Effect();
    CopyTo(*spCopy);
    return spCopy;
}

void Effect::CopyTo(Effect& kOther) const {
    if (m_spRoot) {
        // With the names: the copy finds its cue and trail nodes by them.
        NiCloneContext::SetDefaultCopyType(COPY_EXACT);
        kOther.SetNode(NiDynamicCast<NiNode>(m_spRoot->Clone()));
    }
    kOther.m_fLifeTime = m_fLifeTime;
    kOther.m_bAfterImage = m_bAfterImage;
    // Comes after SetNode, because the trail nodes are looked up under the new root; the copy gets
    // trails of its own instead of sharing these children.
    if (m_bAfterImage) {
        kOther.CollectAfterImages();
    }
}

void Effect::Start(float fTime) {
    m_fStartTime = fTime;
    m_bStarted = true;
    m_kCtrl.StartAll(fTime);
    m_kDecal.StartElements(fTime);
    for (const EffectPtr& spChild : m_kChildren) {
        spChild->Start(fTime);
    }
}

// Stop wins over everything; keep-alive or not being started then holds the end back. Otherwise
// the shorter of controller length and life time decides: started at 10 with length 3 and life
// kNever, the effect is unfinished at 13 and finished just after; with a life of 2, just after 12.
bool Effect::IsFinished(float fTime) const {
    if (m_bStopped) {
        return true;
    }
    if (m_bKeepAlive || !m_bStarted) {
        return false;
    }
    const float fElapsed = fTime - m_fStartTime;
    return m_kCtrl.GetEndTime() < fElapsed || m_fLifeTime < fElapsed;
}

void Effect::SetVisible(bool bVisible) {
    for (NiNode* pkNode : {m_spRoot.Get(), m_spPosNode.Get(), m_spCamNode.Get()}) {
        if (pkNode) {
            pkNode->SetAppCulled(!bVisible);
        }
    }
}

void Effect::Update(float fTime) {
    m_fLastUpdateTime = fTime;
    const float fElapsed = fTime - m_fStartTime;
    if (m_pkOwner) {
        // Code 0 switches this check off. Otherwise an owner that has moved on to another action
        // ends the effect: cues, decal and children are skipped in this update, and IsFinished is
        // true from now on.
        if (m_iOwnerActionCode != 0 &&
            m_pkOwner->GetActionCode(false, nullptr, nullptr) != m_iOwnerActionCode) {
            Stop();
            SetVisible(false);
            return;
        }
        // With the option off, due shake cues stay queued; once it comes on, the overdue ones are
        // all handled in one update.
        if (GetSystemOptions().m_ucCameraShake == 1) {
            UpdateShakeKeys(fElapsed);
        }
    }
    UpdateSoundKeys(fElapsed);
    if (m_bDecal) {
        m_kDecal.PlaceAt(fTime, GetTranslate());
    }
    for (const EffectPtr& spChild : m_kChildren) {
        spChild->Update(fTime);
    }
    // Last, because it may call Start and move m_fStartTime, from which fElapsed was measured
    // above.
    UpdateLoopSound(fTime);
}

void Effect::ReadSoundKeys() {
    EffectForEachKeyBlock(FindObject(kSoundNode), [this](NiTextKeyExtraData& keys) {
        for (unsigned int i = 0; i < keys.GetNumKeys(); ++i) {
            const NiTextKey& key = keys.GetKeys()[i];
            const char* pcText = key.GetText();
            // Exactly seven characters: "AE00123" passes and gives id 123, while "AE123" is
            // skipped. An id without a row queues nothing.
            if (!pcText || std::strlen(pcText) != kSoundKeyLength ||
                std::strncmp(pcText, "AE", 2) != 0) {
                continue;
            }
            const int iId = EffectLeadingNumber(pcText + 2);
            if (const DataRow row = FindActionEffectInfo(static_cast<std::uint16_t>(iId))) {
                m_kSoundKeys.emplace(key.GetTime(), row);
            }
        }
    });
}

void Effect::ReadShakeKeys() {
    EffectForEachKeyBlock(FindObject(kShakeNode), [this](NiTextKeyExtraData& keys) {
        for (unsigned int i = 0; i < keys.GetNumKeys(); ++i) {
            const NiTextKey& key = keys.GetKeys()[i];
            const char* pcText = key.GetText();
            if (!pcText) {
                continue;
            }
            for (int kind : kShakeKinds) {
                const std::string_view name = GetOscillationName(kind);
                // An empty name would match every text, as strncmp over zero characters returns 0.
                // Names are compared as prefixes, so the text may go on after the kind.
                if (name.empty() || std::strncmp(pcText, name.data(), name.size()) != 0) {
                    continue;
                }
                // The shake id sits in a separate two-character key at the same time: a kind key
                // at 0.5 with a sibling "12" at 0.5 gives shake 12. Without such a sibling the id
                // stays 0 and the cue is queued all the same.
                int iId = 0;
                for (unsigned int j = 0; j < keys.GetNumKeys(); ++j) {
                    const NiTextKey& sibling = keys.GetKeys()[j];
                    const char* pcId = sibling.GetText();
                    if (pcId && std::strlen(pcId) == kShakeIdLength &&
                        std::fabs(sibling.GetTime() - key.GetTime()) <= kShakeIdTolerance) {
                        iId = EffectLeadingNumber(pcId);
                        break;
                    }
                }
                m_kShakeKeys[kind].emplace(key.GetTime(),
                                           FindShakeInfo(static_cast<std::int16_t>(iId)));
            }
        }
    });
}

const Effect::CueList* Effect::GetShakeKeys(int iKind) const {
    const auto found = m_kShakeKeys.find(iKind);
    return found == m_kShakeKeys.end() ? nullptr : &found->second;
}

void Effect::UpdateShakeKeys(float fElapsed) {
    FieldScene& scene = FieldScene::Instance();
    const bool bMine = EffectIsMainChar(m_pkOwner);
    // A due cue is erased whether or not it starts a shake, so one that is held back is dropped,
    // not delayed. The map goes through the kinds in ascending order: 0, 3, 4, 7.
    for (auto& [kind, cues] : m_kShakeKeys) {
        while (!cues.empty() && cues.begin()->first <= fElapsed) {
            const DataRow row = cues.begin()->second;
            cues.erase(cues.begin());
            const bool bFree = !scene.GetCameraShake().HasDuration();
            bool bStart = false;
            // Kinds 0 and 4 need the main character as owner, 3 and 7 accept any owner; 3 and 4
            // also need the current camera shake to have no duration.
            switch (kind) {
            case 0:
                bStart = bMine;
                break;
            case 4:
                bStart = bMine && bFree;
                break;
            case 7:
                bStart = true;
                break;
            case 3:
                bStart = bFree;
                break;
            default:
                break;
            }
            if (bStart) {
                scene.StartCameraShake(row);
            }
        }
    }
}

void Effect::UpdateSoundKeys(float fElapsed) {
    SoundMgr* pkSounds = SoundMgr::GetInstance();
    // A long frame can pass several keys: they are all played now, earliest first. Without a sound
    // manager they are erased unheard.
    while (!m_kSoundKeys.empty() && m_kSoundKeys.begin()->first <= fElapsed) {
        const DataRow row = m_kSoundKeys.begin()->second;
        m_kSoundKeys.erase(m_kSoundKeys.begin());
        if (pkSounds && row) {
            pkSounds->PlayTextKeySound(row, GetWorldTranslate());
        }
    }
}

void Effect::SetLoopSound(const char* pcName, float fTotal, float fFirstDelay, float fNow) {
    m_fLoopTotal = fTotal;
    m_fLoopFirstDelay = fFirstDelay;
    // Keeps IsFinished false unless the effect is stopped, so reaching the controllers' end
    // restarts the effect instead of ending it.
    m_bKeepAlive = true;
    m_fLoopLastPlay = fNow;
    m_fLoopStart = fNow;
    m_kLoopSound = pcName ? pcName : "";
}

// Set at 100 with a total of 10, a first delay of 1 and a controller length of 3, the sound plays
// just after 101, 104 and 107; past 110 the first test returns. The first play leaves the
// controllers alone, the later ones restart them. Each wait counts from the update that played, so
// late frames push later plays back.
void Effect::UpdateLoopSound(float fTime) {
    if (!m_bKeepAlive || m_kLoopSound.empty() || fTime - m_fLoopStart > m_fLoopTotal) {
        return;
    }
    SoundMgr* pkSounds = SoundMgr::GetInstance();
    if (m_fLoopFirstDelay > 0.0f) {
        if (fTime - m_fLoopLastPlay > m_fLoopFirstDelay) {
            if (pkSounds) {
                pkSounds->PlaySoundAt(m_kLoopSound.c_str(), GetTranslate());
            }
            m_fLoopFirstDelay = 0.0f;
            m_fLoopLastPlay = fTime;
        }
    } else if (fTime - m_fLoopLastPlay > m_kCtrl.GetEndTime()) {
        Start(fTime);
        if (pkSounds) {
            pkSounds->PlaySoundAt(m_kLoopSound.c_str(), GetTranslate());
        }
        m_fLoopLastPlay = fTime;
    }
}

void Effect::CollectAfterImages() {
    const TrailMaker& maker = GetTrailMaker();
    char acName[32];
    // Numbers must run from 000 without a gap: with 000, 001 and 003 the search ends at 002 and
    // finds two nodes. A second call adds the trails again.
    for (int n = 0;; ++n) {
        std::snprintf(acName, sizeof(acName), "AfterImg%03d", n);
        NiAVObject* pkNode = m_spRoot ? m_spRoot->GetObjectByName(acName) : nullptr;
        if (!pkNode) {
            break;
        }
        if (maker) {
            if (EffectPtr spTrail = maker(*this, *pkNode)) {
                m_kChildren.push_back(spTrail);
            }
        }
    }
}

void Effect::AddChild(Effect* pkChild) {
    if (pkChild) {
        m_kChildren.emplace_back(pkChild);
    }
}

std::uint16_t Effect::GetOwnerHandle() const {
    return m_pkOwner ? m_pkOwner->GetHandle() : kNoHandle;
}

NiAVObject* Effect::FindObject(const char* pcName) const {
    if (!pcName) {
        return nullptr;
    }
    for (NiNode* pkNode : {m_spRoot.Get(), m_spPosNode.Get(), m_spCamNode.Get()}) {
        if (NiAVObject* pkFound = pkNode ? pkNode->GetObjectByName(pcName) : nullptr) {
            return pkFound;
        }
    }
    return nullptr;
}

void Effect::SetScale(float fScale) {
    if (m_spPosNode) {
        m_spPosNode->SetScale(std::fabs(fScale));
    }
}

void Effect::SetDecalActive(bool bActive) {
    if (bActive && !m_kDecal.GetDecalNode()) {
        m_kDecal.Init(nullptr, nullptr);
    }
    m_bDecal = bActive;
    // The decal shares the camera node, so switching it on or off removes any camera object hung
    // there.
    AttachCameraObject(bActive ? m_kDecal.GetDecalNode() : nullptr);
}

// Listeners are not owned or checked for duplicates: one added twice is told twice, while a single
// removal takes out both entries.
void Effect::AddDestroyListener(IEffectDestroyMessenger* pkListener) {
    if (pkListener) {
        m_kListeners.push_back(pkListener);
    }
}

void Effect::RemoveDestroyListener(const IEffectDestroyMessenger* pkListener) {
    std::erase(m_kListeners, pkListener);
}

void Effect::NotifyDestroyed() {
    // The list is taken first, so each listener is told once even if it asks again.
    std::vector<IEffectDestroyMessenger*> listeners;
    listeners.swap(m_kListeners);
    for (IEffectDestroyMessenger* pkListener : listeners) {
        pkListener->OnEffectDestroyed(this);
    }
}
