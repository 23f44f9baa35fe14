#pragma once
// The crafting window of one trade (a production skill, 29100-29199): the trade's recipes
// grouped by mastery grade, the player's mastery in the trade with a gauge, and for the
// chosen recipe the product, up to eight materials with the amounts held and needed, and
// how many to make. The production task (ProductTask) makes it, opens it for a trade
// (message 33) and runs the production: the window asks it to start (message 34 with the
// recipe id) or to stop (message 35), and hears back when a product is done.
//
// Recipes are production skills: one can be made only when it is in the player's
// production list, whose values are the mastery points earned with each recipe.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class ItemIcon;
class RkWinBar;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;
class DataRow;

class ProductionWin : public RkWinFrame, public IProductionView {
public:
    static constexpr int kMaterialSlots = 10;
    static constexpr int kRecipeMaterials = 8;
    static constexpr int kGrades = 5;
    static constexpr std::int32_t kHeaderRow = -1;
    static constexpr std::int32_t kNoLimit = 999999999;
    enum Command : std::int32_t {
        CMD_PRODUCE = 1,
        CMD_LESS = 2,
        CMD_MORE = 3,
        CMD_LIST_BAR = 4,
        CMD_SELECT = 5,
        CMD_CLOSE = 6,
        CMD_HELP = 7,
    };
    static constexpr std::uint32_t kTextMessage = 25;
    static constexpr std::uint32_t kStartMessage = 34;
    static constexpr std::uint32_t kCancelMessage = 35;
    static constexpr std::uint32_t kProduceCaption = 0xD8FAF1F6;    // TextData
    static constexpr std::uint32_t kProducingCaption = 0xA4B2F8FA;  // TextData
    static constexpr std::uint32_t kNoQuantityText = 0x29313778;    // TextData
    static constexpr std::uint32_t kBusyText = 0x0B312958;          // TextData
    static constexpr std::uint32_t kNotLearnedText = 0x2534818C;    // TextData

    // A recipe's material: its item and the count one product takes.
    struct Material {
        std::uint16_t m_usItem = 0xFFFF;
        std::uint32_t m_uiNeeded = 0;
        std::uint32_t m_uiHeld = 0;
    };

    ~ProductionWin() override;

    // Registered and built from "Game\ProductWin.nif"; null without the layout or "Frame".
    static ProductionWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // ---- mastery ----
    // The sum of the production-list values of the listed recipes of the kind.
    static std::uint32_t GetMasteryOfKind(std::uint32_t uiKind);
    // 0 below 1000, 1 to 11999, 2 to 34999, 3 to 99999, else 4.
    static int GetMasteryGrade(std::uint32_t uiMastery);
    // The mastery grade G ends at (0 for grade 4).
    static std::uint32_t GetNextThreshold(int iGrade);
    // How many products the materials make: the smallest held / needed; a material that
    // needs none sets no limit; kNoLimit without any.
    static std::int32_t GetMaxQuantity(const std::vector<Material>& kMaterials);
    // The recipe's materials (up to eight, ending at "-") with the amounts in the bag.
    static std::vector<Material> ReadMaterials(const DataRow& kRecipe);

    // ---- the task's calls (IProductionView) ----
    void SetReady(std::uint32_t uiCaptionText) override;
    // Message 33: the window opens for the trade.
    void SelectRecipe(std::uint16_t usSkill) override { OpenForSkill(usSkill); }
    void RefreshSelection() override;
    bool OnProduced() override { return ProduceNext(); }

    void OpenForSkill(std::uint16_t usSkill);
    // The chosen row's recipe shown (a header row gives the row below it).
    void SelectListRecipe();
    // The recipe again, when not producing (the bag changed).
    void ReselectRecipe();
    void StartProduction();
    void StopProduction();
    // A product was made: false when that was the last (the window is idle again).
    bool ProduceNext();

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;

    // ---- parts (tests, captures) ----
    SlideListWin* GetList() const { return m_pkList; }
    RkWinText* GetTitle() const { return m_pkTitle; }
    RkWinText* GetGaugeCaption() const { return m_pkGaugeCaption; }
    RkWinBar* GetGauge() const { return m_pkGauge; }
    RkWinText* GetProductName() const { return m_pkProductName; }
    RkWinText* GetMaterialName(int i) const;
    RkWinText* GetMaterialCount(int i) const;
    ItemIcon* GetMaterialIcon(int i) const;
    ItemIcon* GetTargetIcon() const { return m_pkTarget; }
    RkWinText* GetProductCaption() const { return m_pkProductCaption; }
    RkWinBut* GetMoreButton() const { return m_pkMore; }
    std::int32_t GetQuantity() const { return m_iQuantity; }
    void SetQuantity(std::int32_t iQuantity) { m_iQuantity = iQuantity; }
    std::int32_t GetMaxQuantity() const { return m_iMaxQuantity; }
    bool IsProducing() const { return m_bProducing; }
    std::uint16_t GetSkill() const { return m_usSkill; }
    // The production skill the window last opened for.
    static std::uint16_t GetCurrentSkill() { return ms_usCurrentSkill; }

private:
    void AddRecipeRows(std::uint32_t uiKind, int iGrade, std::uint32_t uiMastery);
    void ShowRecipe(const DataRow& kRecipe, bool bResetQuantity);
    void Report(const char* pcText);
    void LockControls(bool bLock);
    // The list to the top, the selection refreshed, row 1 chosen and shown.
    void ShowFromTop();

    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkProductName = nullptr;
    RkWinText* m_pkProductIntro = nullptr;
    ItemIcon* m_pkTarget = nullptr;
    std::array<RkWinText*, kMaterialSlots> m_apMaterialNames{};
    std::array<RkWinText*, kMaterialSlots> m_apMaterialCounts{};
    std::array<ItemIcon*, kMaterialSlots> m_apMaterialIcons{};
    RkWinText* m_pkQuantity = nullptr;
    RkWinBut* m_pkProduce = nullptr;
    RkWinText* m_pkProductCaption = nullptr;
    RkWinBut* m_pkMore = nullptr;
    RkWinBut* m_pkLess = nullptr;
    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    RkWinBar* m_pkGauge = nullptr;
    RkWinText* m_pkGaugeCaption = nullptr;
    std::int32_t m_iMaxQuantity = 0;
    std::int32_t m_iQuantity = 0;
    bool m_bProducing = false;
    std::uint16_t m_usSkill = 0xFFFF;
    static std::uint16_t ms_usCurrentSkill;
};
