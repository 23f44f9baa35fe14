#pragma once
// One named animation clip (a walk, an attack) as a KF file holds it: channels, each an
// interpolator plus the names of the object, property, controller and interpolator slot
// it drives; the clip's text keys; its playback rules (cycle type, frequency, key
// range); and, while it plays, its state.
//
// A controller manager owns the sequences of one model, binds each sequence's channels
// to the model's controllers and their blend interpolators, and updates them every
// frame. Several sequences may be active at once: each writes its channels into the
// blends with its own weight, ease factor and priority, and the blends mix them.
//
// Time: the input time is the absolute time plus the sequence's offset (set from the
// first update after a restart). The frequency-scaled time accumulates from one update
// to the next and is mapped into the key range: a loop wraps (its high key time itself
// stays put), everything else clamps.
//
// States: inactive, animating, easing in or out (the ease factor ramps at full weight),
// blending as the source or the target of a transition (the weight ramps with ease 1),
// and the source of a morph, which becomes a blend source at its next update. Ramps are
// linear and start at the first update after they were asked for.
//
// A sequence may follow another through their "morph:" text keys, which must correspond
// one to one; such synchronisation may not close a cycle.

#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiHeapString.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class NiAVObject;
class NiAVObjectPalette;
class NiControllerManager;
class NiMultiTargetTransformController;
class NiSequence;
class NiTextKeyMatch;

NiSmartPointer(NiControllerSequence);

class NiControllerSequence : public NiObject {
    NiDeclareRTTI;

public:
    enum CycleType : std::uint32_t { LOOP = 0, REVERSE = 1, CLAMP = 2 };
    enum AnimState : std::uint32_t {
        INACTIVE = 0,
        ANIMATING = 1,
        EASINGIN = 2,
        EASINGOUT = 3,
        TRANSSOURCE = 4,
        TRANSDEST = 5,
        MORPHSOURCE = 6,
    };

    // The unset time, and what a text-key search that finds nothing answers.
    static constexpr float INVALID_TIME = -FLT_MAX;
    // The shortest transition: a duration of 0 or less becomes this.
    static constexpr float MIN_TRANSITION = 0.0001f;
    // The slot index of an item that has no blend slot.
    static constexpr unsigned char INVALID_BLEND_INDEX = 255;
    // Palette bytes made per item when the sequence makes its own palette.
    static constexpr std::uint32_t PALETTE_BYTES_PER_ITEM = 320;

    // The names of a channel's target: byte offsets into a string palette, NO_STRING for
    // none. Object name; class name of the property when the target is one; class name
    // of the controller; the controller's id; the interpolator's id in the controller.
    class IDTag {
    public:
        IDTag() = default;
        explicit IDTag(NiStringPalette* palette) : m_spPalette(palette) {}

        const char* GetAVObjectName() const { return Text(m_uiObjectName); }
        const char* GetPropertyType() const { return Text(m_uiPropertyType); }
        const char* GetControllerType() const { return Text(m_uiCtlrType); }
        const char* GetControllerID() const { return Text(m_uiCtlrID); }
        const char* GetInterpolatorID() const { return Text(m_uiInterpolatorID); }
        // Adds the texts to the palette (null gives no string).
        void SetNames(const char* object, const char* property, const char* controllerType,
                      const char* controllerID, const char* interpolatorID);
        void Reset() {
            m_uiObjectName = m_uiPropertyType = m_uiCtlrType = m_uiCtlrID = m_uiInterpolatorID =
                NiStringPalette::NO_STRING;
        }

        NiStringPalettePtr m_spPalette;
        std::uint32_t m_uiObjectName = NiStringPalette::NO_STRING;
        std::uint32_t m_uiPropertyType = NiStringPalette::NO_STRING;
        std::uint32_t m_uiCtlrType = NiStringPalette::NO_STRING;
        std::uint32_t m_uiCtlrID = NiStringPalette::NO_STRING;
        std::uint32_t m_uiInterpolatorID = NiStringPalette::NO_STRING;

        bool operator==(const IDTag& other) const;

    private:
        const char* Text(std::uint32_t offset) const {
            return m_spPalette ? m_spPalette->GetString(offset) : nullptr;
        }
    };

    // One channel. The controller and blend come from binding.
    struct InterpItem {
        NiInterpolatorPtr m_spInterpolator; // null marks a free item
        NiInterpControllerPtr m_spController;
        NiBlendInterpolator* m_pkBlendInterp = nullptr; // held through the controller
        unsigned char m_ucBlendIdx = INVALID_BLEND_INDEX;
    };

    // An empty sequence (what a file load starts from).
    NiControllerSequence();
    // `size` empty items; with no palette given (and size > 0) a new one of
    // PALETTE_BYTES_PER_ITEM bytes per item.
    NiControllerSequence(const char* name, unsigned int size, unsigned int growBy = 1,
                         NiStringPalette* palette = nullptr);
    ~NiControllerSequence() override;
    static NiObject* CreateObject() { return new NiControllerSequence; }

    // --- content ----------------------------------------------------------------------
    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    const char* GetAccumRootName() const { return m_kAccumRootName.Get(); }
    void SetAccumRootName(const char* name) { m_kAccumRootName.Set(name); }
    NiAVObject* GetAccumRoot() const { return m_pkAccumRoot; }
    NiStringPalette* GetStringPalette() const { return m_spStringPalette; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* keys) { m_spTextKeys = keys; }

    unsigned int GetArraySize() const { return m_uiArraySize; }
    unsigned int GetArrayGrowBy() const { return m_uiArrayGrowBy; }
    // Null past the items.
    const InterpItem* GetItemAt(unsigned int index) const;
    const IDTag* GetIDTagAt(unsigned int index) const;
    NiInterpolator* GetInterpolatorAt(unsigned int index) const;
    // Puts a controller into an item (nothing past the items); binding falls back to it
    // where the model has no controller of the item's own.
    void SetControllerAt(unsigned int index, NiInterpController* controller);

    // Stores the interpolator and a copy of the tag in the first free item (growing the
    // arrays when all are used); the index, or -1 when they cannot grow.
    int AddInterpolator(NiInterpolator* interpolator, const IDTag& tag);
    // Adds `growBy` items; false when the grow-by is 0.
    bool GrowItems();
    // Gives the controller this sequence's cycle type and frequency (playing forwards),
    // then adds a channel per interpolator slot of it. The description is the object's
    // name, then optionally "\nPROP\n" and the class name of the animated property.
    bool AddController(const char* description, NiTimeController* controller);
    bool AddControllerInterps(const char* description, NiInterpController* controller);

    float GetSequenceWeight() const { return m_fWeight; }
    void SetSequenceWeight(float weight) { m_fWeight = weight; }
    CycleType GetCycleType() const { return static_cast<CycleType>(m_uiCycleType); }
    void SetCycleType(CycleType type) { m_uiCycleType = type; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetBeginKeyTime() const { return m_fLoKeyTime; }
    float GetEndKeyTime() const { return m_fHiKeyTime; }
    void SetBeginKeyTime(float time) { m_fLoKeyTime = time; }
    void SetEndKeyTime(float time) { m_fHiKeyTime = time; }

    // --- run-time state -----------------------------------------------------------------
    AnimState GetState() const { return m_eState; }
    NiControllerManager* GetOwner() const { return m_pkOwner; }
    NiControllerSequence* GetSyncSequence() const { return m_pkSyncSequence; }
    float GetTimeOffset() const { return m_fTimeOffset; }
    // INVALID_TIME starts the sequence over at its next update.
    void SetTimeOffset(float offset) { m_fTimeOffset = offset; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastScaledTime() const { return m_fLastSeqTime; }
    float GetTargetFrame() const { return m_fTargetFrame; }
    float GetRampStart() const { return m_fRampStart; }
    float GetRampEnd() const { return m_fRampEnd; }

    // --- playback -------------------------------------------------------------------------
    bool Activate(signed char priority, bool startOver, float weight, float easeInTime,
                  NiControllerSequence* timeSync, bool transition);
    bool Deactivate(float easeOutTime, bool transition);
    void Update(float time, bool updateInterpolators);
    // Holds this sequence where it is (playing on at frequency 1) and `target` at
    // `targetFrame` while the weights cross over `duration`; the target then plays on
    // from that frame.
    bool StartTransition(NiControllerSequence* target, float duration, float targetFrame,
                         signed char priority, float sourceWeight, float targetWeight,
                         NiControllerSequence* timeSync);
    // As StartTransition, with the target frame of a text key of the target (0 when the
    // text is null or no key has it).
    bool StartTransitionAtKey(NiControllerSequence* target, float duration, const char* keyText,
                              signed char priority, float sourceWeight, float targetWeight,
                              NiControllerSequence* timeSync);
    // Both run synchronised through their "morph:" keys while this one fades out and the
    // target fades in.
    bool StartMorph(NiControllerSequence* target, float duration, signed char priority,
                    float sourceWeight, float targetWeight);

    // The sequence time of an input time; `remember` makes it the last update's.
    float ComputeScaledTime(float time, bool remember);
    // The time of the first text key (in key order) that matches; INVALID_TIME when none.
    float GetTextKeyTime(const char* keyText) const;
    float GetTextKeyTime(NiTextKeyMatch& match) const;
    // The absolute time at which a matching key is next reached; INVALID_TIME when none.
    float FindNextKeyTime(const char* keyText, float time);
    float FindNextKeyTime(NiTextKeyMatch& match, float time);
    // The time in this sequence that corresponds, through the "morph:" keys, to the
    // input time `time` of `source`.
    float FindMorphFrame(NiControllerSequence* source, float time);
    // True when the "morph:" keys of both sequences correspond one to one.
    bool CanSyncTo(const NiControllerSequence* other) const;

    // --- binding --------------------------------------------------------------------------
    // Finds each channel's object, controller and blend interpolator through the owner's
    // object palette, making blends and a multi-target transform controller on `root`
    // where needed. Always true.
    bool Bind(NiAVObject* root);
    // Releases every channel's controller and forgets its blend.
    void Unbind();
    void AttachToBlends(signed char priority);
    void DetachFromBlends();
    void SetBlendEntries(float weight, float easeSpinner, float time);

    // --- files ----------------------------------------------------------------------------
    static NiControllerSequencePtr LoadFromFile(const char* fileName, unsigned int index = 0);
    // From 5.0.0.0 the top object at `index` when it is a sequence; older files hold a
    // legacy sequence, which is converted.
    static NiControllerSequencePtr LoadFromStream(NiStream& stream, unsigned int index = 0);
    // True when LoadFromStream hands out the stream's own objects unchanged, so that one
    // loaded file serves every sequence taken from it; the conversion of older files
    // changes the loaded objects.
    static bool LoadsUnchangedFrom(const NiStream& stream);
    // A sequence with the legacy sequence's name, text keys (shared) and pairs; the
    // first pair's controller gives the playback rules.
    static NiControllerSequencePtr CreateFromLegacy(NiSequence* legacy);

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void FinishClone(NiCloneContext& context) override;

    // Files before 10.1.0.104 name a controller per channel instead of an interpolator:
    // once the file is linked, the channels are rebuilt from the controllers. Runs once;
    // the owner calls it before binding so the order of the file does not matter.
    void ConvertOldItems();

private:
    friend class NiControllerManager;

    void SetOwner(NiControllerManager* owner) { m_pkOwner = owner; }
    // Sizes both arrays to `size` items (keeping what fits); new tags use the palette.
    void ResizeArrays(unsigned int size);
    // The sync rule of Activate: `other` may not lead back here and must correspond.
    bool AcceptSync(NiControllerSequence* other);
    bool NotInSyncChain(const NiControllerSequence* other) const;
    // The weight factor and ease factor of this update; false when it deactivated.
    bool AdvanceState(float time, float& weight, float& ease);
    // The state and ramp of a transition's or morph's target.
    void BeginRamp(AnimState rampState, float duration);
    bool SetupMultiTargetController(NiAVObject* root, NiAVObjectPalette* palette);
    void SortItems();
    void SwapItems(unsigned int a, unsigned int b);
    bool LoadOldLayout(NiStream& stream);

    NiHeapString m_kName;
    unsigned int m_uiArraySize = 0;
    unsigned int m_uiArrayGrowBy = 1;
    std::unique_ptr<InterpItem[]> m_pkInterpArray;
    std::unique_ptr<IDTag[]> m_pkIDTagArray;
    float m_fWeight = 1.0f;
    NiTextKeyExtraDataPtr m_spTextKeys;
    std::uint32_t m_uiCycleType = LOOP;
    float m_fFrequency = 1.0f;
    float m_fLoKeyTime = FLT_MAX;
    float m_fHiKeyTime = -FLT_MAX;
    float m_fLastTime = INVALID_TIME;
    float m_fScaledAccumTime = INVALID_TIME;
    float m_fLastSeqTime = INVALID_TIME;
    NiControllerManager* m_pkOwner = nullptr;
    AnimState m_eState = INACTIVE;
    float m_fTimeOffset = INVALID_TIME;
    float m_fRampStart = INVALID_TIME;
    float m_fRampEnd = INVALID_TIME;
    float m_fTargetFrame = INVALID_TIME;
    NiControllerSequence* m_pkSyncSequence = nullptr;
    NiHeapString m_kAccumRootName;
    NiAVObject* m_pkAccumRoot = nullptr;
    NiStringPalettePtr m_spStringPalette;
    // Files before 10.1.0.104: each channel's controller (its object name is in the
    // tag), until the channels are rebuilt from them.
    std::unique_ptr<std::vector<NiTimeControllerPtr>> m_pkOldControllers;
};
