#pragma once
// The attached effects registered on an object (every Char is one): shown and hidden
// together, and removed from the effect manager when the holder goes away.

#include <cstdint>
#include <list>

class AttachEff;

class IEffectHolder {
public:
    IEffectHolder() = default;
    IEffectHolder(const IEffectHolder&) = delete;
    IEffectHolder& operator=(const IEffectHolder&) = delete;
    // Every registered effect leaves the effect manager.
    virtual ~IEffectHolder();

    // Registers the effect at the tail and gives it the holder's visibility.
    void Add(AttachEff* pkEffect);
    // Takes the effect out of the list (its first entry).
    void Remove(AttachEff* pkEffect);
    // Shows or hides every registered effect through the effect manager (which hangs
    // them on or takes them off the scene); nothing when the flag is unchanged. The main
    // character's own effects stay as they are while it wears a world costume.
    void SetEffectsVisible(bool bVisible);
    bool AreEffectsVisible() const { return m_bEffectsVisible != 0; }
    const std::list<AttachEff*>& GetEffects() const { return m_kEffects; }

private:
    std::uint8_t m_bEffectsVisible = 1;
    std::list<AttachEff*> m_kEffects;
};
