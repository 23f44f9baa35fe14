#pragma once
// A furniture model: a plain NIF scene or an animated KFM actor, loaded from a file or
// cloned from another element. Its root (the scene, or the actor's NIF root) carries the
// element's name. mhResTableElement is the room's cache entry: the model of one furniture
// item, loaded from the furniture model folder by the model name of its furniture row.

#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>
#include <string_view>

class ResElement {
public:
    ResElement() = default;
    virtual ~ResElement();
    ResElement(const ResElement&) = delete;
    ResElement& operator=(const ResElement&) = delete;

    // By the path's last character: 'f' a NIF, 'm' a KFM; anything else fails. Loading
    // again replaces what the element held.
    bool Load(std::string_view path, std::string_view name);
    bool LoadNif(std::string_view path, std::string_view name);
    bool LoadKfm(std::string_view path, std::string_view name);
    // A copy of the source's scene or actor under the name; false for a null source or
    // one without its model.
    bool MakeClone(const ResElement* pkSource, std::string_view name);
    void Unload();
    // Holds the given scene as its plain model.
    void Adopt(NiAVObject* pkScene) {
        Unload();
        m_spScene = pkScene;
    }

    // The model's root: the scene root, or the actor's NIF root.
    NiAVObject* GetRoot() const;
    NiActorManager* GetActor() const { return m_spActor; }
    bool IsAnimated() const { return m_bAnimated; }
    const std::string& GetPath() const { return m_kPath; }

private:
    NiAVObjectPtr m_spScene;
    NiPointer<NiActorManager> m_spActor;
    bool m_bAnimated = false;
    std::string m_kPath;
};

// The file of a variant model: the text put before the first "." of the path
// ("Chair.nif" with "_02" gives "Chair_02.nif"); a path without "." gets it at its end.
std::string InsertBeforeDot(std::string_view path, std::string_view text);

class mhResTableElement : public ResElement {
public:
    // The element name the room gives its cache entries; the item id follows it.
    static constexpr std::string_view kElementName = "ResEleRoot";
    // Loads the model of the furniture row whose model name (offset 103) is the name,
    // from `folder` + name + "\" + name + ".nif" (".kfm" when the row's byte 138 is 1):
    // 1 loaded, 2 loaded without a root, 3 no such row or the file does not load.
    int Load(std::string_view folder, std::string_view modelName, std::uint16_t usItemId);
    std::uint16_t GetItemId() const { return m_usItemId; }

private:
    std::uint16_t m_usItemId = 0xFFFF;
};
