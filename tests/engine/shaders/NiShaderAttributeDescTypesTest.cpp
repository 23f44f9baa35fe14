// Every attribute type against every getter, range setter and CopyFrom.

#include "engine/shaders/NiShaderAttributeDesc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using TypesAttr = NiShaderAttributeDesc;

// One attribute of a type with a value (and a range where the type has one).
struct Sample {
    // Printed through SCOPED_TRACE, so a failure inside a shared loop tells which type was being
    // checked.
    const char* m_pcName;
    // The type GetType() must report once m_kFill has run on a fresh attribute.
    std::uint32_t m_uiType;
    // Sets the value first and the range second. The value setter is what gives the attribute its
    // type, and a range setter returns false while the type does not match, so the reverse order
    // would leave the range unset.
    std::function<void(TypesAttr&)> m_kFill;
    // Reads back the value, and the range where m_kFill set one. It can run on a filled attribute
    // or on a copy of one. An ASSERT in here only leaves this function, so the calling test
    // carries on with its next check.
    std::function<void(const TypesAttr&)> m_kExpect;
};

// Shared source for the float-array types: point4 uses the first 4 values, matrix3 the first 9 and
// matrix4 all 16. The values all differ, so a shifted or swapped element fails the comparison.
const float kFloats[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Range bounds for point4, different in each component and different from kHigh4, so mixing up
// components or the two bounds is noticed.
const float kLow4[4] = {-1, -2, -3, -4};
const float kHigh4[4] = {11, 12, 13, 14};
// Three elements of 4 bytes. The array sample passes count 3 and size 4, and its memcmp calls
// compare 3 * 4 = 12 bytes; these numbers have to change together.
const std::uint32_t kArray[3] = {7, 8, 9};
const std::uint32_t kArrayLow[3] = {1, 1, 1};
const std::uint32_t kArrayHigh[3] = {20, 20, 20};

// Compares exactly, without a tolerance, because the values are only stored and read back, never
// computed. Both arrays must hold at least n floats.
bool SameFloats(const float* a, const float* b, unsigned int n) {
    return std::equal(a, a + n, b);
}

// Builds the table once, on the first call, and hands out the same one afterwards, so the tests
// can nest loops over it cheaply. The tests below cover a new attribute type as soon as it has a
// row here, but its getter and range setter also need rows in Getters() and in the setter table.
// The undefined row fills nothing, which makes it the check of a freshly constructed attribute.
const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"undefined", TypesAttr::ATTRIB_TYPE_UNDEFINED, [](TypesAttr&) {}, [](const TypesAttr&) {}},
        {"bool", TypesAttr::ATTRIB_TYPE_BOOL, [](TypesAttr& a) { a.SetValue_Bool(true); },
         [](const TypesAttr& a) {
             bool v = false;
             // v starts as false, so the second half of the condition proves that the getter wrote
             // to it.
             EXPECT_TRUE(a.GetValue_Bool(v) && v);
         }},
        {"string", TypesAttr::ATTRIB_TYPE_STRING,
         [](TypesAttr& a) {
             a.SetValue_String("Glow");
             // A string attribute has no range type of its own: it takes the unsigned int range,
             // which is why the accept lists below name both types for those range calls.
             a.SetRange_UnsignedInt(1, 8);
         },
         [](const TypesAttr& a) {
             const char* v = nullptr;
             std::uint32_t lo = 0, hi = 0;
             ASSERT_TRUE(a.GetValue_String(v));
             EXPECT_STREQ(v, "Glow");
             // Four characters of "Glow" plus the terminating zero give 5.
             EXPECT_EQ(a.GetStringCapacity(), 5u);
             EXPECT_TRUE(a.GetRange_UnsignedInt(lo, hi) && lo == 1 && hi == 8);
         }},
        {"unsigned int", TypesAttr::ATTRIB_TYPE_UNSIGNEDINT,
         [](TypesAttr& a) {
             a.SetValue_UnsignedInt(7);
             a.SetRange_UnsignedInt(2, 9);
         },
         [](const TypesAttr& a) {
             // The outputs start at 0, which is none of the expected values 7, 2 and 9, so a
             // getter that returned true without writing would fail.
             std::uint32_t v = 0, lo = 0, hi = 0;
             EXPECT_TRUE(a.GetValue_UnsignedInt(v) && v == 7);
             EXPECT_TRUE(a.GetRange_UnsignedInt(lo, hi) && lo == 2 && hi == 9);
         }},
        {"float", TypesAttr::ATTRIB_TYPE_FLOAT,
         [](TypesAttr& a) {
             a.SetValue_Float(0.5f);
             a.SetRange_Float(-1.0f, 2.0f);
         },
         [](const TypesAttr& a) {
             float v = 0, lo = 0, hi = 0;
             EXPECT_TRUE(a.GetValue_Float(v) && v == 0.5f);
             EXPECT_TRUE(a.GetRange_Float(lo, hi) && lo == -1.0f && hi == 2.0f);
         }},
        {"point2", TypesAttr::ATTRIB_TYPE_POINT2,
         [](TypesAttr& a) {
             a.SetValue_Point2(NiPoint2(1, 2));
             a.SetRange_Point2(NiPoint2(0, 0), NiPoint2(3, 4));
         },
         [](const TypesAttr& a) {
             NiPoint2 v, lo, hi;
             EXPECT_TRUE(a.GetValue_Point2(v) && v == NiPoint2(1, 2));
             EXPECT_TRUE(a.GetRange_Point2(lo, hi) && lo == NiPoint2(0, 0) && hi == NiPoint2(3, 4));
         }},
        {"point3", TypesAttr::ATTRIB_TYPE_POINT3,
         [](TypesAttr& a) {
             a.SetValue_Point3(NiPoint3(1, 2, 3));
             a.SetRange_Point3(NiPoint3(-1, -1, -1), NiPoint3(5, 6, 7));
         },
         [](const TypesAttr& a) {
             NiPoint3 v, lo, hi;
             EXPECT_TRUE(a.GetValue_Point3(v) && v == NiPoint3(1, 2, 3));
             EXPECT_TRUE(a.GetRange_Point3(lo, hi) && lo == NiPoint3(-1, -1, -1) &&
                         hi == NiPoint3(5, 6, 7));
         }},
        {"point4", TypesAttr::ATTRIB_TYPE_POINT4,
         [](TypesAttr& a) {
             a.SetValue_Point4(kFloats);
             a.SetRange_Point4(kLow4, kHigh4);
         },
         [](const TypesAttr& a) {
             // Left uninitialised on purpose of the && below: the arrays are compared only after
             // the getter has returned true and filled them.
             float v[4], lo[4], hi[4];
             EXPECT_TRUE(a.GetValue_Point4(v) && SameFloats(v, kFloats, 4));
             EXPECT_TRUE(a.GetRange_Point4(lo, hi) && SameFloats(lo, kLow4, 4) &&
                         SameFloats(hi, kHigh4, 4));
         }},
        {"matrix3", TypesAttr::ATTRIB_TYPE_MATRIX3,
         [](TypesAttr& a) { a.SetValue_Matrix3(kFloats); },
         [](const TypesAttr& a) {
             float v[9];
             EXPECT_TRUE(a.GetValue_Matrix3(v) && SameFloats(v, kFloats, 9));
         }},
        {"matrix4", TypesAttr::ATTRIB_TYPE_MATRIX4,
         [](TypesAttr& a) { a.SetValue_Matrix4(kFloats); },
         [](const TypesAttr& a) {
             float v[16];
             EXPECT_TRUE(a.GetValue_Matrix4(v) && SameFloats(v, kFloats, 16));
         }},
        {"colour", TypesAttr::ATTRIB_TYPE_COLOR,
         [](TypesAttr& a) {
             a.SetValue_ColorRGBA(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
             // The upper alpha of 0.5 differs from the other upper channels, so an alpha that was
             // dropped or set to a default of 1 would show.
             a.SetRange_ColorRGBA(NiColorA(0, 0, 0, 0), NiColorA(1, 1, 1, 0.5f));
         },
         [](const TypesAttr& a) {
             NiColorA v, lo, hi;
             EXPECT_TRUE(a.GetValue_Color(v) && v == NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
             EXPECT_TRUE(a.GetRange_Color(lo, hi) && lo == NiColorA(0, 0, 0, 0) &&
                         hi == NiColorA(1, 1, 1, 0.5f));
         }},
        {"texture", TypesAttr::ATTRIB_TYPE_TEXTURE,
         [](TypesAttr& a) { a.SetValue_Texture(2, "Detail.dds"); },
         [](const TypesAttr& a) {
             std::uint32_t slot = 0;
             const char* name = nullptr;
             // Stops here on failure, since slot and name mean nothing when the getter refuses.
             ASSERT_TRUE(a.GetValue_Texture(slot, name));
             EXPECT_EQ(slot, 2u);
             EXPECT_STREQ(name, "Detail.dds");
         }},
        {"array", TypesAttr::ATTRIB_TYPE_ARRAY,
         [](TypesAttr& a) {
             // The arguments after the data are the element type, the element count and the size
             // of one element in bytes, as the reads below confirm with 3 and 4.
             a.SetValue_Array(kArray, TypesAttr::ATTRIB_TYPE_UNSIGNEDINT, 3, 4);
             // Repeats the count and element size given with the value, so each bound is an array
             // as long as the value itself.
             a.SetRange_Array(3, 4, kArrayLow, kArrayHigh);
         },
         [](const TypesAttr& a) {
             const void *v = nullptr, *lo = nullptr, *hi = nullptr;
             std::uint32_t type = 0, count = 0, size = 0;
             ASSERT_TRUE(a.GetValue_Array(v, type, count, size));
             EXPECT_EQ(type, TypesAttr::ATTRIB_TYPE_UNSIGNEDINT);
             EXPECT_EQ(count, 3u);
             EXPECT_EQ(size, 4u);
             // The null check comes first because memcmp must not be given a null pointer.
             EXPECT_TRUE(v && std::memcmp(v, kArray, 12) == 0);
             ASSERT_TRUE(a.GetRange_Array(lo, hi));
             EXPECT_TRUE(lo && std::memcmp(lo, kArrayLow, 12) == 0);
             EXPECT_TRUE(hi && std::memcmp(hi, kArrayHigh, 12) == 0);
         }},
    };
    return samples;
}

// A getter run with sentinel outputs: its result and whether the outputs stayed as they were.
struct Probe {
    const char* m_pcName;
    // The attribute types for which the getter has to return true. For a type that is not listed
    // it must return false and leave its outputs alone.
    std::vector<std::uint32_t> m_kAccepts;
    // Returns the getter's own result and reports through untouched whether the outputs still
    // equal their sentinels. The flag is meaningful only after a refusal, since a successful call
    // is expected to overwrite them.
    std::function<bool(const TypesAttr&, bool& untouched)> m_kRun;
};

// Wraps a getter with one output reference. The sentinel and the member pointer are captured by
// value, so the probe stays valid after this function returns. T is deduced from the sentinel and
// has to match the getter's parameter type exactly, as the output is bound by reference.
template <class T, class Get>
Probe Single(const char* name, std::uint32_t type, T sentinel, Get get) {
    return {name, {type}, [sentinel, get](const TypesAttr& a, bool& untouched) {
                T out = sentinel;
                const bool ok = (a.*get)(out);
                untouched = out == sentinel;
                return ok;
            }};
}

// The same for range getters, with a low and a high output. Both start from the sentinel and both
// must keep it, so a getter that writes one bound before refusing is caught. The types come as a
// list because one range getter can serve several types.
template <class T, class Get>
Probe Pair(const char* name, std::vector<std::uint32_t> types, T sentinel, Get get) {
    return {name, std::move(types), [sentinel, get](const TypesAttr& a, bool& untouched) {
                T low = sentinel, high = sentinel;
                const bool ok = (a.*get)(low, high);
                untouched = low == sentinel && high == sentinel;
                return ok;
            }};
}

// For getters that fill a plain float array, where the length is not part of the signature and has
// to be given as n.
Probe Floats(const char* name, std::uint32_t type, unsigned int n,
             bool (TypesAttr::*get)(float*) const) {
    return {name, {type}, [n, get](const TypesAttr& a, bool& untouched) {
                // Sixteen floats hold the largest result, a matrix4. n must not exceed this.
                float out[16];
                std::fill_n(out, 16, -7.0f);
                const bool ok = (a.*get)(out);
                // Checks just the n elements the getter may write: 4 for point4, 9 for matrix3.
                untouched = std::all_of(out, out + n, [](float f) { return f == -7.0f; });
                return ok;
            }};
}

const std::vector<Probe>& Getters() {
    // One pointer shared by the string, texture and array probes. They compare the address and not
    // the text, so it has to be the same object when the output is set and when it is checked.
    static const char* const kSentinel = "sentinel";
    static const std::vector<Probe> probes = {
        Single("GetValue_Bool", TypesAttr::ATTRIB_TYPE_BOOL, false, &TypesAttr::GetValue_Bool),
        Single("GetValue_String", TypesAttr::ATTRIB_TYPE_STRING, kSentinel,
               &TypesAttr::GetValue_String),
        Single("GetValue_UnsignedInt", TypesAttr::ATTRIB_TYPE_UNSIGNEDINT, 12345u,
               &TypesAttr::GetValue_UnsignedInt),
        Single("GetValue_Float", TypesAttr::ATTRIB_TYPE_FLOAT, -7.0f, &TypesAttr::GetValue_Float),
        Single("GetValue_Point2", TypesAttr::ATTRIB_TYPE_POINT2, NiPoint2(-7, -7),
               &TypesAttr::GetValue_Point2),
        Single("GetValue_Point3", TypesAttr::ATTRIB_TYPE_POINT3, NiPoint3(-7, -7, -7),
               &TypesAttr::GetValue_Point3),
        Floats("GetValue_Point4", TypesAttr::ATTRIB_TYPE_POINT4, 4, &TypesAttr::GetValue_Point4),
        Floats("GetValue_Matrix3", TypesAttr::ATTRIB_TYPE_MATRIX3, 9, &TypesAttr::GetValue_Matrix3),
        Floats("GetValue_Matrix4", TypesAttr::ATTRIB_TYPE_MATRIX4, 16,
               &TypesAttr::GetValue_Matrix4),
        Single("GetValue_Color", TypesAttr::ATTRIB_TYPE_COLOR, NiColorA(-7, -7, -7, -7),
               &TypesAttr::GetValue_Color),
        {"GetValue_Texture",
         {TypesAttr::ATTRIB_TYPE_TEXTURE},
         [](const TypesAttr& a, bool& untouched) {
             std::uint32_t slot = 99;
             const char* name = kSentinel;
             const bool ok = a.GetValue_Texture(slot, name);
             // Both outputs must survive a refusal, so a getter that stores the slot and then
             // fails on the type does not pass.
             untouched = slot == 99 && name == kSentinel;
             return ok;
         }},
        {"GetValue_Array",
         {TypesAttr::ATTRIB_TYPE_ARRAY},
         [](const TypesAttr& a, bool& untouched) {
             const void* data = kSentinel;
             std::uint32_t type = 99, count = 99, size = 99;
             const bool ok = a.GetValue_Array(data, type, count, size);
             untouched = data == kSentinel && type == 99 && count == 99 && size == 99;
             return ok;
         }},
        Pair("GetRange_UnsignedInt",
             {TypesAttr::ATTRIB_TYPE_UNSIGNEDINT, TypesAttr::ATTRIB_TYPE_STRING}, 12345u,
             &TypesAttr::GetRange_UnsignedInt),
        Pair("GetRange_Float", {TypesAttr::ATTRIB_TYPE_FLOAT}, -7.0f, &TypesAttr::GetRange_Float),
        Pair("GetRange_Point2", {TypesAttr::ATTRIB_TYPE_POINT2}, NiPoint2(-7, -7),
             &TypesAttr::GetRange_Point2),
        Pair("GetRange_Point3", {TypesAttr::ATTRIB_TYPE_POINT3}, NiPoint3(-7, -7, -7),
             &TypesAttr::GetRange_Point3),
        Pair("GetRange_Color", {TypesAttr::ATTRIB_TYPE_COLOR}, NiColorA(-7, -7, -7, -7),
             &TypesAttr::GetRange_Color),
        Pair("GetRange_Array", {TypesAttr::ATTRIB_TYPE_ARRAY}, static_cast<const void*>(kSentinel),
             &TypesAttr::GetRange_Array),
    };
    return probes;
}

// An empty list accepts nothing.
bool Accepts(const std::vector<std::uint32_t>& types, std::uint32_t type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Runs each getter in the table against each sample. The undefined sample is in no accept list, so
// all of these getters must refuse it. The string sample is accepted twice, by GetValue_String and
// by GetRange_UnsignedInt.
TEST(ShaderAttributeDescTypes, GettersAnswerOnlyForTheirTypeAndLeaveOutputsOtherwise) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.m_pcName);
        TypesAttr attr;
        sample.m_kFill(attr);
        EXPECT_EQ(attr.GetType(), sample.m_uiType);
        // Confirms the stored values first, so that a later mismatch in the probes is not merely a
        // failed fill.
        sample.m_kExpect(attr);
        for (const Probe& probe : Getters()) {
            bool untouched = false;
            const bool accepted = probe.m_kRun(attr, untouched);
            EXPECT_EQ(accepted, Accepts(probe.m_kAccepts, sample.m_uiType)) << probe.m_pcName;
            if (!accepted) {
                EXPECT_TRUE(untouched) << probe.m_pcName;
            }
        }
    }
}

// One range setter with the types it must accept. m_kSet passes on the setter's result and uses
// bounds that differ from those in Samples(), so a write that should have been refused can be seen
// afterwards.
struct RangeSetter {
    const char* m_pcName;
    std::vector<std::uint32_t> m_kAccepts;
    std::function<bool(TypesAttr&)> m_kSet;
};

TEST(ShaderAttributeDescTypes, RangeSettersOfAnotherTypeRefuseAndChangeNothing) {
    // The bounds need not be ordered: the array row passes its high values as the low bound, the
    // point4 row passes the same array twice, and both must still return true for their own type.
    const std::vector<RangeSetter> setters = {
        {"SetRange_UnsignedInt",
         {TypesAttr::ATTRIB_TYPE_UNSIGNEDINT, TypesAttr::ATTRIB_TYPE_STRING},
         [](TypesAttr& a) { return a.SetRange_UnsignedInt(100, 200); }},
        {"SetRange_Float",
         {TypesAttr::ATTRIB_TYPE_FLOAT},
         [](TypesAttr& a) { return a.SetRange_Float(100, 200); }},
        {"SetRange_Point2",
         {TypesAttr::ATTRIB_TYPE_POINT2},
         [](TypesAttr& a) { return a.SetRange_Point2(NiPoint2(100, 100), NiPoint2(200, 200)); }},
        {"SetRange_Point3",
         {TypesAttr::ATTRIB_TYPE_POINT3},
         [](TypesAttr& a) {
             return a.SetRange_Point3(NiPoint3(100, 100, 100), NiPoint3(200, 200, 200));
         }},
        {"SetRange_Point4",
         {TypesAttr::ATTRIB_TYPE_POINT4},
         [](TypesAttr& a) { return a.SetRange_Point4(kFloats, kFloats); }},
        {"SetRange_ColorRGB",
         {TypesAttr::ATTRIB_TYPE_COLOR},
         [](TypesAttr& a) { return a.SetRange_ColorRGB(NiColor(9, 9, 9), NiColor(9, 9, 9)); }},
        {"SetRange_ColorRGBA",
         {TypesAttr::ATTRIB_TYPE_COLOR},
         [](TypesAttr& a) {
             return a.SetRange_ColorRGBA(NiColorA(9, 9, 9, 9), NiColorA(9, 9, 9, 9));
         }},
        {"SetRange_Array",
         {TypesAttr::ATTRIB_TYPE_ARRAY},
         [](TypesAttr& a) { return a.SetRange_Array(3, 4, kArrayHigh, kArrayLow); }},
    };
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.m_pcName);
        for (const RangeSetter& setter : setters) {
            // For a matching type only the result is checked. m_kExpect would fail here, because
            // the setter has just replaced the sample's range: the float sample now holds 100 to
            // 200 and no longer -1 to 2.
            if (Accepts(setter.m_kAccepts, sample.m_uiType)) {
                TypesAttr attr;
                sample.m_kFill(attr);
                EXPECT_TRUE(setter.m_kSet(attr)) << setter.m_pcName;
                continue;
            }
            // A fresh attribute for each setter, so a change made by one cannot be blamed on the
            // next.
            TypesAttr attr;
            sample.m_kFill(attr);
            EXPECT_FALSE(setter.m_kSet(attr)) << setter.m_pcName;
            EXPECT_EQ(attr.GetType(), sample.m_uiType) << setter.m_pcName;
            // Reads back the value and range from the fill. For a sample without a range, such as
            // bool or a matrix, this covers the value and the line above covers the type.
            sample.m_kExpect(attr);
        }
    }
}

// Takes all ordered pairs of the 13 samples, 169 in total, including a type copied over itself.
// The target is loaded with leftovers of several kinds first, since the copy has to replace the
// old state and not merge with it.
TEST(ShaderAttributeDescTypes, CopyFromTakesTheSourcesTypeAndValuesWhateverTheTargetHeld) {
    for (const Sample& source : Samples()) {
        for (const Sample& before : Samples()) {
            SCOPED_TRACE(std::string(source.m_pcName) + " over " + before.m_pcName);
            TypesAttr target;
            before.m_kFill(target);
            target.SetValue_Texture(1, "Stale.dds"); // a texture name CopyFrom must drop
            // Puts the target back to the type named by before, now with a texture name in its
            // past. For the undefined sample this fill does nothing, so there the target goes into
            // the copy still holding the texture.
            before.m_kFill(target);
            target.SetName("Old");
            target.SetDescription("old");
            target.SetHidden(true);

            // Held by a counted pointer so that clearing it below destroys the source.
            NiShaderAttributeDescPtr from = new TypesAttr;
            from->SetName("New");
            source.m_kFill(*from);
            from->SetRanged(true);
            target.CopyFrom(from);
            from = nullptr; // the copy owns its own storage

            EXPECT_EQ(target.GetType(), source.m_uiType);
            EXPECT_STREQ(target.GetName(), "New");
            // The source has no description, so the target must lose "old" instead of keeping it.
            EXPECT_EQ(target.GetDescription(), nullptr);
            // The target was hidden and the source is ranged. Exact equality shows that the flags
            // were replaced: a merge would leave the hidden flag set as well.
            EXPECT_EQ(target.GetFlags(), TypesAttr::ATTRIB_FLAGS_RANGED);
            // Runs after the source is gone, so the string, texture name and array data read here
            // have to be the target's own.
            source.m_kExpect(target);
            if (source.m_uiType != TypesAttr::ATTRIB_TYPE_TEXTURE) {
                // A capacity of 0 means that the buffer for "Stale.dds" was let go and not just
                // ignored because of the new type.
                EXPECT_EQ(target.GetTextureNameCapacity(), 0u);
            }
            if (source.m_uiType != TypesAttr::ATTRIB_TYPE_STRING) {
                EXPECT_EQ(target.GetStringCapacity(), 0u);
            }
        }
    }
}

// Copying from itself is the delicate case: a copy that cleared the target before reading the
// source would wipe the name and the values it was about to read.
TEST(ShaderAttributeDescTypes, CopyFromNullOrItselfChangesNothing) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.m_pcName);
        TypesAttr attr;
        attr.SetName("Keep");
        sample.m_kFill(attr);
        attr.CopyFrom(nullptr);
        attr.CopyFrom(&attr);
        EXPECT_STREQ(attr.GetName(), "Keep");
        EXPECT_EQ(attr.GetType(), sample.m_uiType);
        sample.m_kExpect(attr);
    }
}

} // namespace
