// Passes, texture stages, state groups, their pools and the shader's pass loop over the
// null device.

#include "tests/engine/renderer_dx9/ShaderTestSupport.h"

namespace {

using Group = NiD3DTextureStageGroup;

// The pools are static and shared, so this test makes them first and destroys them last, after all
// it took has gone back.
TEST(D3DShaderPoolTest, PoolsRefillInDoublingBlocksAndIgnoreASecondReturn) {
    NiD3DShaderInterface::CreatePools();
    NiTObjectPool<NiD3DPass>* pool = NiD3DPass::GetPool();
    std::vector<NiD3DPass*> passes;
    // Nine passes are more than the first block holds, so the pool has to add at least one more.
    // Each comes out with one reference, which belongs to the caller.
    for (int i = 0; i < 9; ++i) {
        passes.push_back(NiD3DPass::CreateFromPool());
        EXPECT_TRUE(passes.back()->GetFromPool());
        EXPECT_EQ(passes.back()->GetRefCount(), 1);
    }
    EXPECT_GE(pool->GetBlockCount(), 2u);
    const unsigned int freeCount = pool->GetFreeCount();
    passes[0]->DecRefCount(); // last reference: back to the pool
    EXPECT_EQ(pool->GetFreeCount(), freeCount + 1);
    // The pointer can still be used because the pool keeps the memory of a returned pass. Were the
    // pass entered twice, two later callers would be handed the same object.
    NiD3DPass::ReturnToPool(passes[0]); // a second return leaves one free entry
    EXPECT_EQ(pool->GetFreeCount(), freeCount + 1);
    // Starts at 1 because passes[0] has already gone back.
    for (std::size_t i = 1; i < passes.size(); ++i) {
        passes[i]->DecRefCount();
    }

    // Render-state groups give their nodes back with themselves.
    NiD3DRenderStateGroup* group = NiD3DRenderStateGroup::CreateFromPool();
    // Each state takes one node from the node pool, whichever list it goes to. One unsaved and one
    // saved state therefore give two nodes back.
    group->SetRenderState(D3DRS_ZENABLE, 0, false);
    group->SetRenderState(D3DRS_CULLMODE, 1, true);
    const unsigned int nodes = NiD3DRenderStateGroup::GetNodePool()->GetFreeCount();
    NiD3DRenderStateGroup::ReturnToPool(group);
    EXPECT_EQ(NiD3DRenderStateGroup::GetNodePool()->GetFreeCount(), nodes + 2);
    NiD3DShaderInterface::DestroyPools();
}

TEST(D3DShaderGroupTest, RenderStateMovesBetweenItsLists) {
    NiD3DShaderInterface::CreatePools();
    {
        // The inner scope ends the group's life before DestroyPools, as its nodes come from the
        // node pool and must return while that still exists.
        NiD3DRenderStateGroup group;
        group.SetRenderState(D3DRS_ZENABLE, 1, false);
        // Setting the same state again with the other save flag moves it to the other list and
        // replaces its value. It must not stay in both, or one state would have two values.
        group.SetRenderState(D3DRS_ZENABLE, 0, true);
        EXPECT_EQ(group.GetUnsavedCount(), 0u);
        EXPECT_EQ(group.GetSavedCount(), 1u);
        // The starting values differ from those expected, so a read that reports success without
        // writing them would be noticed.
        std::uint32_t value = 7;
        bool save = false;
        ASSERT_TRUE(group.GetRenderState(D3DRS_ZENABLE, value, save));
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(save);
        group.SetRenderState(D3DRS_ZENABLE, 2, false);
        EXPECT_EQ(group.GetUnsavedCount(), 1u);
        EXPECT_EQ(group.GetSavedCount(), 0u);
        EXPECT_FALSE(group.GetRenderState(D3DRS_CULLMODE, value, save));
    }
    NiD3DShaderInterface::DestroyPools();
}

TEST(D3DShaderGroupTest, StageStatesLiveInOneSetAndIgnoreOutOfRangeStates) {
    Group group;
    group.SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, true);
    // The second call changes both the value and the save flag, and the saved set must end up
    // empty.
    group.SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    EXPECT_EQ(group.GetSavedStageStateCount(), 0u);
    EXPECT_EQ(group.GetUnsavedStageStateCount(), 1u);
    std::uint32_t value = 0;
    bool save = true;
    ASSERT_TRUE(group.GetStageState(D3DTSS_COLOROP, value, save));
    EXPECT_EQ(value, D3DTOP_MODULATE);
    EXPECT_FALSE(save);
    // 33 and 14 lie one past the highest Direct3D 9 stage state and sampler state. The calls
    // return nothing, so the unchanged counts are the only sign that they were ignored.
    group.SetStageState(33, 1, false);
    group.SetSamplerState(14, 1, false);
    EXPECT_FALSE(group.GetStageState(33, value, save));
    EXPECT_EQ(group.GetUnsavedStageStateCount(), 1u);
    EXPECT_EQ(group.GetUnsavedSamplerStateCount(), 0u);
    // The last argument marks the state as taking its value from the map. Setting the state again
    // without it drops the mark and also moves the state from the saved to the unsaved set.
    group.SetSamplerState(Group::SAMP_MIPFILTER, D3DTEXF_LINEAR, true, true);
    EXPECT_EQ(group.GetUseMapValueCount(), 1u);
    group.SetSamplerState(Group::SAMP_MIPFILTER, D3DTEXF_POINT, false, false);
    EXPECT_EQ(group.GetUseMapValueCount(), 0u);
    EXPECT_EQ(group.GetSavedSamplerStateCount(), 0u);
    EXPECT_EQ(group.GetUnsavedSamplerStateCount(), 1u);
}

// The renderer pointers and limits are static and so shared by all passes, stages and groups. They
// are filled in when a renderer is made and the pointers must be null once it is gone, or later
// objects would reach a dead renderer.
TEST_F(ShaderTest, AttachSetsTheSharedStateAndTheDeviceLimits) {
    Create("old");
    EXPECT_EQ(NiD3DPass::GetD3DRenderer(), m_spRenderer.Get());
    EXPECT_EQ(NiD3DTextureStage::GetD3DRenderer(), m_spRenderer.Get());
    EXPECT_EQ(NiD3DRenderStateGroup::GetD3DRenderer(), m_spRenderer.Get());
    EXPECT_EQ(NiD3DPass::GetMaxTextureStages(), 8u);
    EXPECT_EQ(NiD3DPass::GetMaxSimultaneousTextures(), 4u);
    EXPECT_EQ(NiD3DPass::GetMaxSamplerStages(), 8u); // pixel shaders below 2.0
    // The fixture's reference is the last one, so clearing it destroys the renderer at this point.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiD3DPass::GetD3DRenderer(), nullptr);
    EXPECT_EQ(NiD3DTextureStage::GetD3DRenderer(), nullptr);
    EXPECT_EQ(NiD3DRenderStateGroup::GetD3DRenderer(), nullptr);
}

// SetStage returns 0 when the slot was taken and 1 when it was refused. Slots may be filled out of
// order, so the number of stages set and the stage count are separate figures.
TEST_F(ShaderTest, SetStageCountsAndRefusesSlotsPastTheSamplers) {
    Create();
    NiD3DPassPtr pass = new NiD3DPass;
    NiSourceTexturePtr texture = MakeTexture(8, 8, true);
    NiD3DTextureStagePtr a = new NiD3DTextureStage;
    a->SetTexture(texture);
    NiD3DTextureStagePtr b = new NiD3DTextureStage;
    EXPECT_EQ(pass->SetStage(0, a), 0u);
    EXPECT_EQ(pass->SetStage(2, b), 0u);
    EXPECT_EQ(b->GetStage(), 2u);
    EXPECT_EQ(pass->GetStageCount(), 1u); // 2 is not appended
    EXPECT_EQ(pass->GetStagesSet(), 2u);
    // Only a has a texture; b is set but does not count here.
    EXPECT_EQ(pass->GetTexturedStageCount(), 1u);
    // A refused slot must leave the figures as they were, so the number set is still 2.
    EXPECT_EQ(pass->SetStage(16, b), 1u);
    EXPECT_EQ(pass->GetStagesSet(), 2u);
    EXPECT_EQ(pass->SetStage(12, b), 0u); // past the blend stages, below the samplers
    EXPECT_GE(pass->GetStageArraySize(), 16u);
    NiD3DTextureStage* read = pass->GetStage(0);
    EXPECT_EQ(read, a.Get());
    // GetStage adds a reference for its caller. The three are the local pointer, the pass and this
    // read, and the caller has to release its own.
    EXPECT_EQ(read->GetRefCount(), 3);
    read->DecRefCount();
    EXPECT_EQ(pass->GetStage(40), nullptr);
    EXPECT_EQ(pass->SetStage(0, nullptr), 0u);
    EXPECT_EQ(pass->GetStageCount(), 0u);
    EXPECT_TRUE(pass->CanAddStages(7, 7)); // one textured stage was counted
    // With that one counted, seven more make eight and still fit, while eight more make nine and
    // do not. Nine stages are refused even when none has a texture.
    EXPECT_FALSE(pass->CanAddStages(0, 8));
    EXPECT_FALSE(pass->CanAddStages(9, 0));
}

// Slot 1 is left empty between two complete stages. Configuring must stop there, so the third
// stage has no effect although it has both a texture and an operation.
TEST_F(ShaderTest, APassConfiguresStagesUpToTheFirstGapAndDisablesTheRest) {
    Create();
    NiSourceTexturePtr texture = MakeTexture(8, 8, true);
    NiD3DPassPtr pass = new NiD3DPass;
    NiD3DTextureStagePtr first = new NiD3DTextureStage;
    first->SetTexture(texture);
    first->GetTextureStageGroup()->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    NiD3DTextureStagePtr third = new NiD3DTextureStage;
    third->SetTexture(texture);
    third->GetTextureStageGroup()->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    pass->SetStage(0, first);
    pass->SetStage(2, third);
    // Stages 1 and 2 are given an active operation beforehand, so finding them disabled afterwards
    // proves that the pass wrote it.
    State()->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE);
    State()->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);

    const NiTransform world;
    const NiBound bound;
    EXPECT_TRUE(
        pass->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound));
    EXPECT_EQ(State()->GetTextureStageState(0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_NE(State()->GetTexture(0), nullptr);
    for (std::uint32_t stage = 1; stage < 8; ++stage) {
        EXPECT_EQ(State()->GetTextureStageState(stage, D3DTSS_COLOROP), D3DTOP_DISABLE) << stage;
        EXPECT_EQ(State()->GetTextureStageState(stage, D3DTSS_ALPHAOP), D3DTOP_DISABLE) << stage;
    }
    // The texture of the third stage must not be bound, as that stage lies behind the gap.
    EXPECT_EQ(State()->GetTexture(2), nullptr);
    EXPECT_EQ(State()->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX), 0u);
}

TEST_F(ShaderTest, ATextureWithoutMipLevelsGetsNoMipFilter) {
    Create();
    NiSourceTexturePtr texture = MakeTexture(8, 8, false);
    NiD3DTextureStagePtr stage = new NiD3DTextureStage;
    stage->SetTexture(texture);
    stage->SetFilterMode(2); // trilinear asks for a linear mip filter
    ASSERT_TRUE(stage->ConfigureStage());
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_MIPFILTER), D3DTEXF_NONE);
    // Only the mip filter is overridden; the filter mode's linear minification stays.
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_MINFILTER), D3DTEXF_LINEAR);

    NiSourceTexturePtr mipmapped = MakeTexture(8, 8, true);
    // The same stage is used again with its filter mode untouched. The linear mip filter returns,
    // so the override applied to the device state and did not change the stage's own setting.
    stage->SetTexture(mipmapped);
    ASSERT_TRUE(stage->ConfigureStage());
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_MIPFILTER), D3DTEXF_LINEAR);
}

TEST_F(ShaderTest, NonPowerOfTwoTexturesClampOnConditionalDevices) {
    Create("mixed-VP");
    // Without this capability the device would have no reason to clamp and the checks below would
    // mean nothing.
    ASSERT_TRUE(m_spRenderer->GetFlags() & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT);
    // Both wrap states start non-zero so that their clearing can be seen. One comes from the WRAP0
    // group and one from the separate WRAP8 group, because the two ranges of render states are not
    // contiguous.
    State()->SetRenderState(D3DRS_WRAP0, 1);
    State()->SetRenderState(D3DRS_WRAP8 + 3, 1);
    // Only the width, 24, is not a power of two, yet both directions are expected to clamp.
    NiSourceTexturePtr texture = MakeTexture(24, 16, false);
    NiD3DTextureStagePtr stage = new NiD3DTextureStage;
    stage->SetTexture(texture);
    stage->SetClampMode(3); // wrap, wrap
    ASSERT_TRUE(stage->ConfigureStage());
    ASSERT_NE(State()->GetTexture(0), nullptr);
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_ADDRESSU), D3DTADDRESS_CLAMP);
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_ADDRESSV), D3DTADDRESS_CLAMP);
    EXPECT_EQ(State()->GetRenderState(D3DRS_WRAP0), 0u);
    EXPECT_EQ(State()->GetRenderState(D3DRS_WRAP8 + 3), 0u);

    // A power-of-two texture keeps its wrap.
    NiSourceTexturePtr square = MakeTexture(16, 16, false);
    // Wrap comes back without setting the clamp mode again, so the stage kept the mode it was
    // given.
    stage->SetTexture(square);
    ASSERT_TRUE(stage->ConfigureStage());
    EXPECT_EQ(State()->GetSamplerState(0, Group::SAMP_ADDRESSU), D3DTADDRESS_WRAP);
}

TEST_F(ShaderTest, StageTransformsFollowTheirSource) {
    Create();
    NiSourceTexturePtr texture = MakeTexture(8, 8, true);
    NiD3DTextureStagePtr stage = new NiD3DTextureStage;
    stage->SetTexture(texture);
    stage->SetStage(1);
    // An identity matrix with an offset of 0.25 in its fourth row.
    D3DMATRIX matrix{};
    matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
    matrix._41 = 0.25f;
    stage->SetTextureTransformation(matrix);
    // Flags 0 (the stage's own matrix) do not turn the transform on by themselves.
    stage->SetTextureTransformFlags(NiD3DTextureStage::TT_SOURCE_STAGE);
    EXPECT_FALSE(stage->GetUseTextureTransform());
    stage->SetUseTextureTransform(true);
    ASSERT_TRUE(stage->ConfigureStage());
    EXPECT_TRUE(Logged("SetTransform(17)")); // D3DTS_TEXTURE0 + 1

    // The log still holds the SetTransform call from the first half, which would hide whether a
    // new one was made.
    m_spLog->Clear();
    stage->SetTextureTransformFlags(NiD3DTextureStage::TT_SOURCE_GLOBAL |
                                    NiD3DTextureStage::TT_WORLD_PARALLEL);
    ASSERT_TRUE(stage->ConfigureStage()); // no global matrix found: nothing set
    EXPECT_FALSE(Logged("SetTransform("));

    stage->SetUseTextureTransform(false);
    // Puts a left-over value on the device, so the 0 read below can come only from the stage
    // switching the transform off.
    State()->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    ASSERT_TRUE(stage->ConfigureStage());
    EXPECT_EQ(State()->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), 0u);
}

TEST_F(ShaderTest, FirstPassOnAShaderWithoutPassesDrawsNothing) {
    Create();
    NiD3DShaderPtr shader = new NiD3DShader;
    EXPECT_EQ(shader->FirstPass(), 0u);
    EXPECT_EQ(shader->NextPass(), 0u);
    // With no passes, "all" is true because no pass lacks a program, and "any" is false because no
    // pass has one. Callers that need a program must not rely on the "all" form alone.
    EXPECT_TRUE(shader->VertexShaderPresentAllPasses());
    EXPECT_TRUE(shader->PixelShaderPresentAllPasses());
    EXPECT_FALSE(shader->VertexShaderPresentAnyPass());
    EXPECT_FALSE(shader->PixelShaderPresentAnyPass());
    const NiTransform world;
    const NiBound bound;
    // Not initialised: the geometry is refused.
    EXPECT_EQ(shader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound),
              0xFFFFFFFFu);
    // A failed call leaves the shader uninitialised but does not spoil it: the next call with a
    // real renderer succeeds, and the same geometry call then returns 0 instead of 0xFFFFFFFF.
    EXPECT_FALSE(shader->Initialize(nullptr));
    EXPECT_TRUE(shader->Initialize(m_spRenderer));
    EXPECT_EQ(shader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound),
              0u);
}

// FirstPass and NextPass return how many passes are left, counting the current one: 3, 2, 1, then
// 0. A loop can run until it gets 0, and asking again at the end stays at 0.
TEST_F(ShaderTest, PassLoopVisitsEveryPassAndRestoresSavedStates) {
    Create();
    NiD3DShaderPtr shader = MakeTestShader(m_spRenderer, nullptr, 3);
    NiD3DRenderStateGroup* group = NiD3DRenderStateGroup::CreateFromPool();
    // One state is marked to be saved and the other is not, so the two ways of leaving a pass can
    // be told apart.
    group->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, true);
    group->SetRenderState(D3DRS_DITHERENABLE, 1, false);
    shader->GetPass(1)->SetRenderStateGroup(group);
    // Must be read before the pass is set up, as this is the value NextPass has to put back.
    const std::uint32_t cull = State()->GetRenderState(D3DRS_CULLMODE);

    ASSERT_EQ(shader->FirstPass(), 3u);
    EXPECT_EQ(shader->GetCurrentPass(), shader->GetPass(0));
    EXPECT_EQ(shader->NextPass(), 2u);
    const NiTransform world;
    const NiBound bound;
    // The group belongs to pass 1, which became the current pass with the NextPass call above.
    shader->SetupRenderingPass(nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
    EXPECT_EQ(State()->GetRenderState(D3DRS_CULLMODE), std::uint32_t{D3DCULL_NONE});
    EXPECT_EQ(State()->GetRenderState(D3DRS_DITHERENABLE), 1u);
    EXPECT_EQ(shader->NextPass(), 1u); // the pass's saved state goes back
    EXPECT_EQ(State()->GetRenderState(D3DRS_CULLMODE), cull);
    // Nothing was saved for this state, so it keeps the pass's value after the pass has ended.
    EXPECT_EQ(State()->GetRenderState(D3DRS_DITHERENABLE), 1u);
    EXPECT_EQ(shader->NextPass(), 0u);
    EXPECT_EQ(shader->NextPass(), 0u);

    shader->ResetPasses();
    EXPECT_EQ(shader->GetPassCount(), 0u);
    EXPECT_EQ(shader->FirstPass(), 0u);
}

TEST_F(ShaderTest, ProgramsAreBoundOnlyWhenAPassHasThem) {
    Create();
    NiD3DShaderPtr shader = MakeTestShader(m_spRenderer, nullptr, 2);
    EXPECT_FALSE(shader->VertexShaderPresentAnyPass());
    // The program has no code and no device object. Whether a program is present depends only on
    // the pass having a pointer to one.
    NiPointer<NiD3DVertexShader> program = new NiD3DVertexShader;
    shader->GetPass(1)->SetVertexShader(program);
    EXPECT_TRUE(shader->VertexShaderPresentAnyPass());
    EXPECT_FALSE(shader->VertexShaderPresentAllPasses());
    shader->GetPass(0)->SetVertexShader(program);
    EXPECT_TRUE(shader->VertexShaderPresentAllPasses());
    // One reference is the local pointer and two are the passes'. ResetPasses gives back the two,
    // so the program outlives the passes.
    EXPECT_EQ(program->GetRefCount(), 3u);
    shader->ResetPasses();
    EXPECT_EQ(program->GetRefCount(), 1u);
}

TEST_F(ShaderTest, PooledPassesComeBackCleared) {
    Create();
    NiD3DPass* pass = NiD3DPass::CreateFromPool();
    pass->SetName("a long pass name beyond sixteen");
    // Fifteen characters are kept, which with the terminating zero fill sixteen bytes; the rest is
    // cut without an error.
    EXPECT_STREQ(pass->GetName(), "a long pass nam");
    pass->SetPixelShaderProgramFileName("ps.hlsl");
    // An empty string is read back as null, so callers have only one form of "not set" to test
    // for.
    pass->SetVertexShaderProgramEntryPoint("");
    EXPECT_EQ(pass->GetVertexShaderProgramEntryPoint(), nullptr);
    NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
    pass->SetStage(0, stage);
    // The pass took its own reference in SetStage, so the one from CreateFromPool can go and the
    // pass becomes the sole owner.
    stage->DecRefCount();
    EXPECT_EQ(stage->GetRefCount(), 1);
    pass->SetRenderStateGroup(NiD3DRenderStateGroup::CreateFromPool());
    pass->SetSoftwareVertexProcessing(true);
    // This was the last reference. The pass and the stage are still read below, which works only
    // because pooled objects return to their pool and are not deleted. The fields must already be
    // cleared then, or the next user would inherit them.
    pass->DecRefCount();
    // The stage went back with the pass.
    EXPECT_EQ(stage->GetRefCount(), 0);
    EXPECT_EQ(pass->GetStageCount(), 0u);
    EXPECT_EQ(pass->GetPixelShaderProgramFileName(), nullptr);
    EXPECT_EQ(pass->GetRenderStateGroup(), nullptr);
    EXPECT_FALSE(pass->GetSoftwareVertexProcessing());
    EXPECT_EQ(pass->GetStage(0), nullptr);
}

} // namespace

namespace {

// Counts the device notifications it gets.
class CountingShader : public NiD3DShader {
public:
    void OnDeviceLost() override { ++m_iLost; }
    void OnDeviceReset() override { ++m_iReset; }
    // Counts and then passes the call on, so the shader still gets the base class's handling. The
    // two notifications above only count.
    void HandleLostDevice() override {
        ++m_iHandled;
        NiD3DShader::HandleLostDevice();
    }
    int m_iLost = 0;
    int m_iReset = 0;
    int m_iHandled = 0;
};

TEST_F(ShaderTest, RegisteredShadersHearOfResetsAndAreDetachedWithTheRenderer) {
    Create();
    NiPointer<CountingShader> shader = new CountingShader;
    ASSERT_TRUE(shader->Initialize(m_spRenderer));
    m_spRenderer->RegisterD3DShader(shader);
    // Registering the same shader again must not add a second entry, as it would then be told of
    // one reset twice. The counts of 1 after ResetDevice depend on this.
    m_spRenderer->RegisterD3DShader(shader);
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 1u);
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(shader->m_iLost, 1);
    EXPECT_EQ(shader->m_iReset, 1);
    // Destroys the renderer while the shader lives on through the local pointer. The shader must
    // have been told once and must no longer point at the renderer.
    m_spRenderer = nullptr;
    EXPECT_EQ(shader->m_iHandled, 1);
    EXPECT_EQ(shader->GetD3DRenderer(), nullptr);
    EXPECT_FALSE(shader->IsInitialized());
}

TEST_F(ShaderTest, AShaderGoingAwayLeavesTheRegisteredList) {
    Create();
    {
        // The shader dies at the end of this scope, which can happen only if the registered list
        // does not hold a counted reference to it.
        NiPointer<CountingShader> shader = new CountingShader;
        shader->Initialize(m_spRenderer);
        m_spRenderer->RegisterD3DShader(shader);
        EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 1u);
    }
    EXPECT_EQ(m_spRenderer->GetRegisteredShaderCount(), 0u);
    // A reset notifies the registered shaders, so an entry left behind would mean a call on a
    // destroyed object here.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
}

} // namespace
