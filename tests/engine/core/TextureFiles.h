#pragma once
// A data folder with the engine started: NIF scenes and images written into it, loaded
// back through the search path and the path resolver.

#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/engine/core/TempDataRoot.h"

#include <memory>
#include <vector>

class TextureFileTest : public TempDataRoot {
protected:
    void SetUp() override {
        TempDataRoot::SetUp();
        NiMainInit();
        m_uiLiveAtStart = NiRefObject::GetLiveObjectCount();
    }
    void TearDown() override {
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), m_uiLiveAtStart) << "objects leaked";
        NiMainShutdown();
        TempDataRoot::TearDown();
    }

    // Saves the objects as one NIF file below the data folder.
    void WriteNif(const std::string& relative, const std::vector<NiObject*>& top) {
        NiStream stream;
        for (NiObject* object : top) {
            stream.InsertObject(object);
        }
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        ASSERT_TRUE(stream.SaveToMemory(block, size));
        WriteBytes(relative, std::vector<unsigned char>(block.get(), block.get() + size));
    }

    // A 4 x 4 RGBA image whose pixels count up from `seed`.
    static NiPixelData* MakeImage(std::uint8_t seed) {
        auto* image = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1);
        for (std::uint32_t i = 0; i < image->GetTotalSizeInBytes(); ++i) {
            image->GetPixels()[i] = static_cast<std::uint8_t>(seed + i);
        }
        return image;
    }

    // An image file holding one pixel-data object.
    void WriteImage(const std::string& relative, std::uint8_t seed) {
        NiPixelDataPtr image = MakeImage(seed);
        WriteNif(relative, {image});
    }

    // A node whose texturing property names the image file (not loaded).
    static NiNode* MakeScene(const char* imageName) {
        auto* root = new NiNode;
        auto* property = new NiTexturingProperty;
        property->SetBaseTexture(
            NiSourceTexture::CreateFromFile(imageName, NiTexture::GetDefaultFormatPrefs()));
        root->AddProperty(property);
        return root;
    }

    static NiSourceTexture* BaseTexture(NiObject* root) {
        auto* node = NiDynamicCast<NiNode>(root);
        auto* property =
            node ? NiDynamicCast<NiTexturingProperty>(node->GetProperty(NiProperty::TEXTURING))
                 : nullptr;
        return property ? NiDynamicCast<NiSourceTexture>(property->GetBaseTexture()) : nullptr;
    }

    std::uint32_t m_uiLiveAtStart = 0;
};
