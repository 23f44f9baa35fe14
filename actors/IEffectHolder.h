#pragma once
// What the effect manager knows of an object that effects are attached to: it can be
// deleted through this base. Every Char is one.

class IEffectHolder {
public:
    IEffectHolder() = default;
    IEffectHolder(const IEffectHolder&) = delete;
    IEffectHolder& operator=(const IEffectHolder&) = delete;
    virtual ~IEffectHolder() = default;
};
