#pragma once
// The process-wide pool of one kind of pooled shader record (passes, texture stages,
// stage groups): made on first use, destroyed with the renderer library. The record's
// own ReturnToPool decides whether a record goes back to it.

#include "engine/core/NiTObjectPool.h"

template <class T> class NiD3DPool {
public:
    static NiTObjectPool<T>* Get() {
        if (!ms_pkPool) {
            ms_pkPool = new NiTObjectPool<T>(8);
        }
        return ms_pkPool;
    }
    static void Destroy() { NiTObjectPool<T>::Destroy(ms_pkPool); }
    static T* Take() { return Get()->Take(); }
    // Nothing happens once the pool is gone.
    static void Return(T* pkRecord) {
        if (ms_pkPool) {
            ms_pkPool->Return(pkRecord);
        }
    }

private:
    static inline NiTObjectPool<T>* ms_pkPool = nullptr;
};
