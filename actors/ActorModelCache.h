#pragma once
// The cache of actor models by class, preloaded at start-up and cleared at shut-down.
// So far only its lifetime exists: the start-up list makes it in its place of the
// start-up order and destroys it in reverse, and it is published while it lives.

class ActorModelCache {
public:
    ActorModelCache();
    ~ActorModelCache();
    ActorModelCache(const ActorModelCache&) = delete;
    ActorModelCache& operator=(const ActorModelCache&) = delete;

    // The one living instance, or null.
    static ActorModelCache* GetInstance() { return ms_pkInstance; }

    // Loads the models of the character classes ahead of use. The class models are
    // not loaded by this program yet, so nothing is cached; true.
    bool PreloadClassModels();
    // Drops every cached model.
    void Clear();
    bool IsPreloaded() const { return m_bPreloaded; }

private:
    static ActorModelCache* ms_pkInstance;
    bool m_bPreloaded = false;
};
