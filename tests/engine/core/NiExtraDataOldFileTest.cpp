// Bodies of older files, built by hand, and damaged bodies.

#include "tests/engine/core/ExtraDataTestUtil.h"

namespace {

// Packs four parts into one number. BaseBody compares such numbers with >= and <=, so the packing
// has to order versions by the first part, then the second, and so on.
constexpr std::uint32_t OldFileVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                       std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

// The extra-data base body of a version: the group index (5.0.0.6 to 10.1.0.113), then
// the name (from 5.0.0.11) or the chain link and the byte count of the kind's data.
NifBytes BaseBody(std::uint32_t version, const std::string& name, std::uint32_t byteCount,
                    std::uint32_t chainLink = NiStream::NULL_LINKID) {
    NifBytes out;
    if (version >= OldFileVersion(5, 0, 0, 6) && version <= OldFileVersion(10, 1, 0, 113)) {
        out.U32(0);
    }
    if (version >= OldFileVersion(5, 0, 0, 11)) {
        out.Str(name);
    } else {
        out.U32(chainLink).U32(byteCount);
    }
    return out;
}

// A hand-built file body without its top-object section, for bodies that overrun it.
std::vector<unsigned char> WithoutTopObjects(std::uint32_t version, const HandObject& object) {
    // An empty top-object list leaves the count as the whole section, so removing four bytes
    // removes all of it. Otherwise a damaged body could read those bytes as its own data.
    std::vector<unsigned char> bytes = BuildFileBody(version, {object}, {});
    // The body always ends with the uint32 top-object count; drop it.
    bytes.erase(bytes.end() - std::min<std::size_t>(4, bytes.size()), bytes.end());
    return bytes;
}

TEST_F(ExtraDataTest, FourFloatKindsReadThreeFloatsBefore5_0_0_14) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bColour;
        unsigned int m_uiStored; // floats in the body
        float m_fFourth;         // expected fourth component
    };
    const Case cases[] = {
        {OldFileVersion(4, 2, 2, 0), true, 3, 1.0f},
        {OldFileVersion(5, 0, 0, 13), true, 3, 1.0f},
        {OldFileVersion(5, 0, 0, 14), true, 4, 0.75f},
        {OldFileVersion(20, 0, 0, 4), true, 4, 0.75f},
        {OldFileVersion(4, 2, 2, 0), false, 3, 0.0f},
        {OldFileVersion(5, 0, 0, 13), false, 3, 0.0f},
        {OldFileVersion(5, 0, 0, 14), false, 4, 0.75f},
        {OldFileVersion(20, 0, 0, 4), false, 4, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.m_uiVersion << " colour " << c.m_bColour);
        NifBytes body = BaseBody(c.m_uiVersion, "value", 4 * c.m_uiStored);
        body.F32(0.25f).F32(0.5f).F32(-1.0f);
        // The value 0.75 differs from both fill values, so a fourth component that was read cannot
        // be mistaken for one that was filled in.
        if (c.m_uiStored == 4) {
            body.F32(0.75f);
        }
        const char* className = c.m_bColour ? "NiColorExtraData" : "NiVectorExtraData";
        VersionedStream stream(c.m_uiVersion);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(c.m_uiVersion, {{className, body.Bytes()}}, {0})))
            << stream.GetLastErrorMessage();
        ASSERT_EQ(stream.GetObjectCount(), 1u);
        if (c.m_bColour) {
            auto* colour = NiDynamicCast<NiColorExtraData>(stream.GetObjectAt(0));
            ASSERT_TRUE(colour);
            EXPECT_EQ(colour->GetValue(), NiColorA(0.25f, 0.5f, -1.0f, c.m_fFourth));
        } else {
            auto* vector = NiDynamicCast<NiVectorExtraData>(stream.GetObjectAt(0));
            ASSERT_TRUE(vector);
            EXPECT_EQ(vector->GetX(), 0.25f);
            EXPECT_EQ(vector->GetZ(), -1.0f);
            EXPECT_EQ(vector->GetW(), c.m_fFourth);
        }
        const char* name = static_cast<NiExtraData*>(stream.GetObjectAt(0))->GetName();
        if (c.m_uiVersion >= OldFileVersion(5, 0, 0, 11)) {
            EXPECT_STREQ(name, "value");
        } else {
            EXPECT_EQ(name, nullptr);
        }
    }
}

TEST_F(ExtraDataTest, OldBaseBlockWithDataBecomesBinaryExtraData) {
    const std::uint32_t version = OldFileVersion(4, 0, 0, 2);
    const std::vector<unsigned char> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF};
    // Object 0 chains to object 1, the base block whose data becomes a binary extra data.
    NifBytes integer = BaseBody(version, "", 4, 1);
    integer.I32(99);
    NifBytes base = BaseBody(version, "", 12);
    base.Append(data);
    // Serves as the counterpart with a byte count of zero, where there is nothing that a binary
    // object would need to hold.
    NifBytes empty = BaseBody(version, "", 0);

    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(version,
                                              {{"NiIntegerExtraData", integer.Bytes()},
                                               {"NiExtraData", base.Bytes()},
                                               {"NiExtraData", empty.Bytes()}},
                                              {0, 1, 2})))
        << stream.GetLastErrorMessage();
    ASSERT_EQ(stream.GetObjectCount(), 3u);

    // The replacement takes the same position in the object list, so file indices still fit after
    // the exchange.
    NiObject* replaced = stream.GetObjectAt(1);
    ASSERT_TRUE(IsExactKindOf(NiGetRTTI(NiBinaryExtraData), replaced));
    auto* binary = static_cast<NiBinaryExtraData*>(replaced);
    ASSERT_EQ(binary->GetSize(), 12u);
    EXPECT_EQ(std::vector<unsigned char>(binary->GetValue(), binary->GetValue() + 12), data);

    // The link to the replaced block leads to its replacement.
    auto* integerData = NiDynamicCast<NiIntegerExtraData>(stream.GetObjectAt(0));
    ASSERT_TRUE(integerData);
    EXPECT_EQ(integerData->GetValue(), 99);
    EXPECT_EQ(integerData->GetChainLink(), binary);

    // A base block without data stays what it is.
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiExtraData), stream.GetObjectAt(2)));
}

TEST_F(ExtraDataTest, VertWeightsValuesAreReadAndDroppedUpTo5_0_0_15) {
    struct Case {
        std::uint32_t m_uiVersion;
        bool m_bHasValues;
    };
    const Case cases[] = {{OldFileVersion(5, 0, 0, 1), true},
                          {OldFileVersion(5, 0, 0, 15), true},
                          {OldFileVersion(10, 0, 1, 0), false},
                          {OldFileVersion(20, 0, 0, 4), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.m_uiVersion);
        NifBytes weights = BaseBody(c.m_uiVersion, "weights", 16);
        if (c.m_bHasValues) {
            weights.U32(3).U32(10).U32(20).U32(30);
        }
        // The integer object acts as a probe: if too few or too many bytes were consumed before
        // it, its value would not come out as 5.
        NifBytes integer = BaseBody(c.m_uiVersion, "after", 4);
        integer.I32(5);
        VersionedStream stream(c.m_uiVersion);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(
            c.m_uiVersion,
            {{"NiVertWeightsExtraData", weights.Bytes()}, {"NiIntegerExtraData", integer.Bytes()}},
            {0, 1})))
            << stream.GetLastErrorMessage();
        ASSERT_EQ(stream.GetObjectCount(), 2u);
        EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiVertWeightsExtraData), stream.GetObjectAt(0)));
        // The next body starts right after the dropped values.
        auto* next = NiDynamicCast<NiIntegerExtraData>(stream.GetObjectAt(1));
        ASSERT_TRUE(next);
        EXPECT_EQ(next->GetValue(), 5);
    }
}

TEST_F(ExtraDataTest, CountsBeyondTheDataFailTheLoadCleanly) {
    const std::uint32_t current = NiStream::GetCurrentVersion();
    // Each case describes a body that promises more data than it holds. The label appears in the
    // failure trace, because several cases share a version and differ only in the body.
    struct Case {
        const char* m_pcLabel;
        std::uint32_t m_uiVersion;
        const char* m_pcClassName;
        NifBytes m_kBody;
    };
    std::vector<Case> cases;
    // A thousand floats need 4000 bytes, but only 8 follow the count.
    cases.push_back({"floats", current, "NiFloatsExtraData",
                     BaseBody(current, "f", 0).U32(1000).F32(1).F32(2)});
    // The largest count times four bytes does not fit in 32 bits, so a size computed in that width
    // would wrap round.
    cases.push_back({"integers", current, "NiIntegersExtraData",
                     BaseBody(current, "i", 0).U32(0xFFFFFFFFu).I32(1)});
    cases.push_back(
        {"strings", current, "NiStringsExtraData", BaseBody(current, "s", 0).U32(3).Str("one")});
    cases.push_back({"string length", current, "NiStringExtraData",
                     BaseBody(current, "s", 0).U32(100).Raw("abc", 3)});
    // Skips BaseBody because the damage is in the name itself, the first field of a current body.
    cases.push_back(
        {"name length", current, "NiIntegerExtraData", NifBytes().U32(0x10000000).Raw("abc", 3)});
    cases.push_back(
        {"bytes", current, "NiBinaryExtraData", BaseBody(current, "b", 0).U32(0x7FFFFFFF).U32(0)});
    // The string list is complete here, and the data ends where the index should follow.
    cases.push_back({"switch index", current, "NiSwitchStringExtraData",
                     BaseBody(current, "w", 0).U32(1).Str("a")});
    cases.push_back({"colour", current, "NiColorExtraData", BaseBody(current, "c", 0).F32(1)});
    // The byte count of 8 agrees with the two words present, so the element count inside them is
    // what has to be rejected.
    cases.push_back({"weights", OldFileVersion(5, 0, 0, 1), "NiVertWeightsExtraData",
                     BaseBody(OldFileVersion(5, 0, 0, 1), "", 8).U32(1000000).U32(1)});
    cases.push_back({"old base data", OldFileVersion(4, 0, 0, 2), "NiExtraData",
                     BaseBody(OldFileVersion(4, 0, 0, 2), "", 1000).U32(1).U32(2).U32(3)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcLabel);
        VersionedStream stream(c.m_uiVersion);
        EXPECT_FALSE(
            stream.LoadBody(WithoutTopObjects(c.m_uiVersion, {c.m_pcClassName, c.m_kBody.Bytes()})));
        // The precise error matters as much as the failure, and the object count of zero shows
        // that a failed load leaves no half-read objects behind.
        EXPECT_EQ(stream.GetLastError(), NiStream::DAMAGED_FILE);
        EXPECT_EQ(stream.GetObjectCount(), 0u);
    }
}

TEST_F(ExtraDataTest, AnOldChainLinkPastTheObjectsFailsTheLoad) {
    const std::uint32_t version = OldFileVersion(4, 2, 2, 0);
    // Link 7 points past a file whose only object has index 0. The body is otherwise complete and
    // the top-object section is present, so the link alone causes the failure.
    NifBytes integer = BaseBody(version, "", 4, 7);
    integer.I32(1);
    VersionedStream stream(version);
    EXPECT_FALSE(
        stream.LoadBody(BuildFileBody(version, {{"NiIntegerExtraData", integer.Bytes()}}, {0})));
    EXPECT_EQ(stream.GetLastError(), NiStream::DAMAGED_FILE);
    EXPECT_EQ(stream.GetObjectCount(), 0u);
}

} // namespace
