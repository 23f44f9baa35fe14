// The class loader registry: class names to create functions, and the functions run
// on every top object after a load. Created by the main library's start-up.

#include "engine/core/NiStream.h"

#include "engine/core/NiTStringMap.h"

namespace {

struct LoaderRegistry {
    // The names are string constants of the program: not copied.
    NiTStringPointerMap<NiCreateFunction> m_kLoaders{59, false};
    NiTArray<NiPostProcessFunction> m_kPostProcess{0, 3};
};

LoaderRegistry*& Registry() {
    static LoaderRegistry* registry = nullptr;
    return registry;
}

} // namespace

void NiStream::CreateLoaderRegistry() {
    if (!Registry()) {
        Registry() = new LoaderRegistry;
    }
}

void NiStream::DestroyLoaderRegistry() {
    delete Registry();
    Registry() = nullptr;
}

void NiStream::RegisterLoader(const char* name, NiCreateFunction create) {
    if (Registry() && name && create) {
        Registry()->m_kLoaders.SetAt(name, create);
    }
}

bool NiStream::UnregisterLoader(const char* name) {
    return Registry() && name && Registry()->m_kLoaders.RemoveAt(name);
}

NiCreateFunction NiStream::FindLoader(const char* name) {
    NiCreateFunction create = nullptr;
    if (Registry() && name) {
        Registry()->m_kLoaders.Lookup(name, create);
    }
    return create;
}

NiObject* NiStream::CreateObjectByName(const char* name) {
    const NiCreateFunction create = FindLoader(name);
    return create ? create() : nullptr;
}

int NiStream::AddPostProcessFunction(NiPostProcessFunction function) {
    if (!Registry() || !function) {
        return -1;
    }
    return static_cast<int>(Registry()->m_kPostProcess.AddInFirstFreeSlot(function));
}

void NiStream::RemovePostProcessFunction(NiPostProcessFunction function) {
    if (!Registry()) {
        return;
    }
    NiTArray<NiPostProcessFunction>& functions = Registry()->m_kPostProcess;
    for (unsigned int i = 0; i < functions.GetSize(); ++i) {
        if (functions.GetAt(i) == function) {
            functions.RemoveAt(i);
            return;
        }
    }
}

void NiStream::RunPostProcessFunctions() {
    if (!Registry() || Registry()->m_kPostProcess.GetEffectiveSize() == 0) {
        return;
    }
    const NiTArray<NiPostProcessFunction>& functions = Registry()->m_kPostProcess;
    for (unsigned int top = 0; top < m_kTopObjects.GetSize(); ++top) {
        NiObjectPtr object = m_kTopObjects.GetAt(top);
        if (!object) {
            continue;
        }
        for (unsigned int i = 0; i < functions.GetSize(); ++i) {
            if (const NiPostProcessFunction function = functions.GetAt(i)) {
                function(*this, object);
            }
        }
    }
}
