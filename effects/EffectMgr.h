#pragma once
// The effect manager and the text-effect manager (damage numbers and the like). Only
// their lifetime exists so far: the start-up list makes them, and they are published
// while they live.

class EffectMgr {
public:
    EffectMgr();
    ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;
    static EffectMgr* GetInstance() { return ms_pkInstance; }

private:
    static EffectMgr* ms_pkInstance;
};

class TextEffMgr {
public:
    TextEffMgr();
    ~TextEffMgr();
    TextEffMgr(const TextEffMgr&) = delete;
    TextEffMgr& operator=(const TextEffMgr&) = delete;
    static TextEffMgr* GetInstance() { return ms_pkInstance; }

private:
    static TextEffMgr* ms_pkInstance;
};
