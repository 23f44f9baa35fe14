#pragma once
// A reference-counted test object, and a fixture that checks every object made during a
// test is gone at its end (a container that keeps or drops one reference too many
// fails it).

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <gtest/gtest.h>

#include <functional>

class CountedObject : public NiRefObject {
public:
    explicit CountedObject(int id = 0) : m_iId(id) {}
    ~CountedObject() override {
        if (m_kOnDestroy) {
            m_kOnDestroy();
        }
    }

    int m_iId;
    std::function<void()> m_kOnDestroy;
};
using CountedObjectPtr = NiPointer<CountedObject>;

class LiveObjectTest : public ::testing::Test {
protected:
    void SetUp() override { m_uiLiveAtStart = NiRefObject::GetLiveObjectCount(); }
    void TearDown() override { EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveAtStart); }

    std::uint32_t Live() const { return NiRefObject::GetLiveObjectCount() - m_uiLiveAtStart; }

private:
    std::uint32_t m_uiLiveAtStart = 0;
};
