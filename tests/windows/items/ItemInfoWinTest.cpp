// The item tooltip on the demo data: the exact lines and colours of a table of items (a
// weapon with an upgrade level and random options, armour of a set, a potion, an item with
// a time limit, a socketed weapon), the fitting of the box to its lines and to the screen,
// and prices as 64-bit copper in the four units.

#include "windows/items/ItemInfoWin.h"

#include "data/AccountCharData.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/ServerCalendar.h"
#include "tests/ui/IconTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/AutoSizingTextWin.h"
#include "ui/FontSlots.h"
#include "ui/RkFont.h"
#include "ui/IconSlotWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Colour = ItemInfoColour;
namespace C = ItemInfoColours;

constexpr std::uint16_t kSword = 143;
constexpr std::uint16_t kArmour = 106;
constexpr std::uint16_t kBoot = 108;
constexpr std::uint16_t kPotion = 211;
constexpr Colour kSwordGrade{13, 194, 254, 255};
constexpr Colour kCommonGrade{0, 255, 0, 255};

struct Expected {
    std::string m_kText;
    Colour m_kColour;
};

// An item of the id whose attribute bytes the edit changes (offsets count from the first
// attribute byte).
template <class Edit> NiPointer<Item> MakeItem(std::uint16_t usId, Edit edit) {
    ItemRecord kRecord;
    kRecord.SetItemId(usId);
    edit(kRecord.m_aucBytes + ItemRecord::kAttributeOffset);
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

// A weapon record without titles or gems.
void NoTitlesOrGems(std::uint8_t* pucAttr) {
    for (std::size_t at : {7u, 13u, 19u, 48u, 51u, 54u}) {
        pucAttr[at] = 0xFF;
        pucAttr[at + 1] = 0xFF;
    }
}

class ItemInfoWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ReleaseDataTables();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        AccountCharData& kMe = AccountCharData::Instance();
        m_ucSavedClass = kMe.GetClass();
        m_ucSavedLevel = kMe.GetLevel();
        m_ulSavedMoney = kMe.GetMoney();
        kMe.SetClass(1);
        kMe.SetLevel(10);
        kMe.SetMoney(1000);
        ItemContainer::Instance().ClearAll();
        ServerCalendar::Instance().Clear();
        m_uiSavedScreenW = RkWin::ms_uiScreenWidth;
        m_uiSavedScreenH = RkWin::ms_uiScreenHeight;
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        m_pkWin = ItemInfoWin::New(GetInterfaceTexture(1), 7, 7);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
    }
    void TearDown() override {
        AccountCharData& kMe = AccountCharData::Instance();
        kMe.SetClass(m_ucSavedClass);
        kMe.SetLevel(m_ucSavedLevel);
        kMe.SetMoney(m_ulSavedMoney);
        ItemContainer::Instance().ClearAll();
        ServerCalendar::Instance().Clear();
        RkWin::ms_uiScreenWidth = m_uiSavedScreenW;
        RkWin::ms_uiScreenHeight = m_uiSavedScreenH;
        SingleDataTable::Clear();
        IconTest::TearDown();
    }

    std::vector<Expected> Lines() const {
        std::vector<Expected> kLines;
        const ItemInfoPage& kPage = m_pkWin->GetPage();
        for (int i = 0; i < kPage.GetCount(); ++i) {
            kLines.push_back({kPage.GetLine(i).m_kText, kPage.GetLine(i).m_kColour});
        }
        return kLines;
    }
    // The figures shown in a money row, gem first ("" for a hidden coin).
    std::vector<std::string> Figures(int iRow) const {
        std::vector<std::string> kFigures;
        for (int c = 0; c < ItemInfoWin::kCoinCount; ++c) {
            AutoSizingTextWin* pkFigure = m_pkWin->GetFigure(iRow, c);
            RkWinSpr* pkCoin = m_pkWin->GetCoin(iRow, c);
            const bool bShown = pkFigure && pkFigure->IsShown() && pkCoin && pkCoin->IsShown();
            kFigures.push_back(bShown && pkFigure->GetText() ? pkFigure->GetText() : "");
        }
        return kFigures;
    }

    ItemInfoWin* m_pkWin = nullptr;
    std::uint8_t m_ucSavedClass = 0;
    std::uint8_t m_ucSavedLevel = 0;
    std::uint64_t m_ulSavedMoney = 0;
    std::uint32_t m_uiSavedScreenW = 0;
    std::uint32_t m_uiSavedScreenH = 0;
};

std::string T(const char* pcUtf8) {
    return DemoText(pcUtf8);
}

std::string Dump(const std::vector<Expected>& kLines) {
    std::string kOut;
    for (const Expected& kLine : kLines) {
        kOut += "\"" + kLine.m_kText + "\" " + std::to_string(kLine.m_kColour.r) + "," +
                std::to_string(kLine.m_kColour.g) + "," + std::to_string(kLine.m_kColour.b) + "\n";
    }
    return kOut;
}

} // namespace

TEST_F(ItemInfoWinTest, ATableOfItemsGivesTheirLinesAndColours) {
    // Armour and boots of the guard set are worn: two pieces light the two-piece effect.
    ItemContainer::Instance().StoreEquipment(MakeItem(kArmour, [](std::uint8_t*) {}), 0);
    ItemContainer::Instance().StoreEquipment(MakeItem(kBoot, [](std::uint8_t*) {}), 3);
    // The server's calendar: 2026-12-17 21:00:00.
    std::uint8_t aucCalendar[ServerCalendar::kBodySize] = {};
    const std::int32_t aiFields[9] = {0, 0, 21, 17, 11, 126, 4, 350, 0};
    std::memcpy(aucCalendar, aiFields, sizeof(aiFields));
    ServerCalendar::Instance().Read(aucCalendar, 0.0f, 0.0);

    const Colour W = C::kWhite;
    const Colour Y = C::kYellow;
    const Colour O = C::kOrange;
    const std::vector<Expected> kSetLines = {{T("[수호자 세트]"), C::kSetName}, {" ", W}, {T("세트 구성"), W},
                                             {"DemoArmor", Y}, {"DemoBoot", Y}, {" ", W},
                                             {T("2 세트 효과"), C::kSetHeader}, {T("방어력 +10"), Y}, {" ", W},
                                             {T("조합 재료"), Y}};
    const auto armour = [&](std::vector<Expected> kBody) {
        std::vector<Expected> kLines = {{"DemoArmor", kCommonGrade}, {" ", W}, {T("착용 가능: 모든 클래스"), W},
                                        {T("요구 레벨 1"), W}, {" ", W}, {T("방어력 20"), W}, {" ", W}};
        kLines.insert(kLines.end(), kBody.begin(), kBody.end());
        kLines.insert(kLines.end(), kSetLines.begin(), kSetLines.end());
        return kLines;
    };
    const std::vector<Expected> kSwordHead = {{T("착용 가능: 모든 클래스"), W}, {T("요구 레벨 5"), W},
                                              {T("양손 무기"), W}, {" ", W}};
    const auto sword = [&](const char* pcName, std::vector<Expected> kStats, std::vector<Expected> kTail) {
        std::vector<Expected> kLines = {{T(pcName), kSwordGrade}, {" ", W}};
        kLines.insert(kLines.end(), kSwordHead.begin(), kSwordHead.end());
        kLines.insert(kLines.end(), kStats.begin(), kStats.end());
        kLines.push_back({T("공격 속도 1.5초"), W});
        kLines.push_back({" ", W});
        kLines.push_back({T("잘 벼린 연습용 검."), W});
        kLines.push_back({" ", W});
        kLines.insert(kLines.end(), kTail.begin(), kTail.end());
        return kLines;
    };
    const struct {
        const char* m_pcName;
        NiPointer<Item> m_spItem;
        std::vector<Expected> m_kLines;
    } kCases[] = {
        // The upgrade (2 a level) and the attack option add up in yellow; the option
        // record leaves five option changes.
        {"a sword +3 with strength +2 and attack +4",
         MakeItem(kSword,
                  [](std::uint8_t* a) {
                      NoTitlesOrGems(a);
                      a[0] = 3;
                      const std::uint8_t options[] = {2 << 1 | 1, 0, 2, 0, 7, 4, 0};
                      std::memcpy(a + 64, options, sizeof(options));
                  }),
         sword("검[+3]", {{T("힘 (+2)"), W}, {T("공격력 12 ~ 18 (+10)"), Y}}, {{T("옵션 변경 가능 5회"), O}})},
        {"armour of a worn set", MakeItem(kArmour, [](std::uint8_t*) {}), armour({})},
        // An item that is used, not worn, names no classes.
        {"a potion",
         MakeItem(kPotion, [](std::uint8_t* a) { a[0] = 5; }),
         {{T("체력 물약"), kCommonGrade},
          {" ", W},
          {T("요구 레벨 1"), W},
          {" ", W},
          {T("체력을 회복한다."), W}}},
        // Three days less the half hour past midnight: 2 days, 3 hours and 30 minutes.
        {"armour with a time limit",
         MakeItem(kArmour,
                  [](std::uint8_t* a) {
                      const std::uint32_t uiDate = ItemExpiryTime::Encode(2026, 12, 20, 0, 30);
                      std::memcpy(a + 7, &uiDate, 4);
                  }),
         armour({{T("남은 시간: 2일 3시간 30분"), W}, {T("사용 기한: 2026-12-20 00:30"), W}, {" ", W}})},
        {"a sword with one of two sockets filled",
         MakeItem(kSword,
                  [](std::uint8_t* a) {
                      NoTitlesOrGems(a);
                      a[48] = 200;
                      a[49] = 0;
                      a[57] = 2;
                  }),
         sword("검", {{T("공격력 12 ~ 18"), W}}, {{T("빈 소켓 1개"), O}, {T("소켓 2개"), O}})},
    };
    for (const auto& kCase : kCases) {
        m_pkWin->SetItem(kCase.m_spItem);
        EXPECT_EQ(Dump(Lines()), Dump(kCase.m_kLines)) << kCase.m_pcName;
        EXPECT_EQ(m_pkWin->GetShownItem(), kCase.m_spItem) << kCase.m_pcName;
    }
}

TEST_F(ItemInfoWinTest, TheBoxFitsItsLongestLineAndLineCountWithinTheScreen) {
    const platform::FontDC* pkDC = GetFontByIndex(0)->GetDC();
    ASSERT_NE(pkDC, nullptr);
    const auto measure = [&](const std::string& kText) {
        int w = 0;
        int h = 0;
        pkDC->GetTextExtent(kText, w, h);
        return w;
    };
    NiPointer<Item> spPotion = MakeItem(kPotion, [](std::uint8_t* a) { a[0] = 1; });
    m_pkWin->SetItem(spPotion);
    const std::vector<Expected> kLines = Lines();
    ASSERT_EQ(kLines.size(), 5u);
    int iWidest = 0;
    for (const Expected& kLine : kLines) {
        iWidest = std::max(iWidest, measure(kLine.m_kText));
    }
    ASSERT_GT(iWidest, 0);
    EXPECT_EQ(m_pkWin->GetBoxWidth(), iWidest + 2 * 7 + 14);
    EXPECT_EQ(m_pkWin->GetBoxHeight(), 5 * (m_pkWin->GetLineHeight() + 2) + 2 * 7);
    // A short name keeps the smallest wrap width; the lines stand one above the other.
    EXPECT_EQ(m_pkWin->GetWrapWidth(), ItemInfoPage::kMinWrapWidth);
    EXPECT_EQ(m_pkWin->GetLine(1)->GetY() - m_pkWin->GetLine(0)->GetY(), m_pkWin->GetLineHeight() + 2);
    const auto shown = [&](int i) {
        const char* pcText = m_pkWin->GetLine(i)->GetText();
        return std::string(pcText ? pcText : "");
    };
    EXPECT_EQ(shown(4), kLines[4].m_kText);
    EXPECT_EQ(shown(5), "");

    // More lines give a taller box; a screen smaller than the box holds it.
    NiPointer<Item> spArmour = MakeItem(kArmour, [](std::uint8_t*) {});
    m_pkWin->SetItem(spArmour);
    EXPECT_EQ(m_pkWin->GetBoxHeight(),
              m_pkWin->GetPage().GetCount() * (m_pkWin->GetLineHeight() + 2) + 2 * 7);
    RkWin::ms_uiScreenWidth = 90;
    RkWin::ms_uiScreenHeight = 70;
    m_pkWin->SetItem(spArmour);
    EXPECT_EQ(m_pkWin->GetBoxWidth(), 90);
    EXPECT_EQ(m_pkWin->GetBoxHeight(), 70);

    // No item: no line, nothing remembered, and the box keeps its size.
    m_pkWin->SetItem(nullptr);
    EXPECT_EQ(m_pkWin->GetPage().GetCount(), 0);
    EXPECT_EQ(m_pkWin->GetShownItem(), nullptr);
    EXPECT_FALSE(m_pkWin->GetShownRow());
    EXPECT_EQ(m_pkWin->GetBoxWidth(), 90);
}

TEST_F(ItemInfoWinTest, PricesAre64BitCopperInFourUnits) {
    NiPointer<Item> spPotions = MakeItem(kPotion, [](std::uint8_t* a) { a[0] = 5; });
    const int n = 5; // the potion's lines before the price block

    // A private store's price: each part in its unit, and the total for the count. Kind 0
    // is always affordable, however little the player holds.
    m_pkWin->SetPricedItem(spPotions, 1234567890, 2);
    std::vector<Expected> kLines = Lines();
    ASSERT_EQ(kLines.size(), static_cast<std::size_t>(n + 4));
    EXPECT_EQ(Dump({kLines.begin() + n, kLines.end()}),
              Dump({{T("가격 (2개)"), C::kWhite}, {"", C::kWhite}, {T("합계"), C::kWhite}, {" ", C::kWhite}}));
    EXPECT_EQ(Figures(0), (std::vector<std::string>{"12", "34", "567", "890"}));
    EXPECT_EQ(Figures(1), (std::vector<std::string>{"24", "69", "135", "780"}));
    EXPECT_EQ(m_pkWin->GetFigure(0, 0)->GetY(), 7 + n * (m_pkWin->GetLineHeight() + 2) + 3);
    // The box holds the rows once the framework fits it for showing.
    m_pkWin->OnTooltipShown();
    const AutoSizingTextWin* pkCopper = m_pkWin->GetFigure(0, 3);
    EXPECT_GE(m_pkWin->GetBoxWidth(), m_pkWin->GetCoin(0, 3)->GetX() + m_pkWin->GetCoin(0, 3)->GetWidth());
    EXPECT_GT(pkCopper->GetX(), m_pkWin->GetRowX(0));

    // A total past the largest amount stays at the largest amount.
    m_pkWin->SetPricedItem(spPotions, ~std::uint64_t{0} / 2, 3);
    EXPECT_EQ(Figures(1), (std::vector<std::string>{"184467440737", "9", "551", "615"}));

    // Nothing costs nothing: "0" with the copper coin, for the item's own count of five.
    m_pkWin->SetStoreItem(spPotions, 0);
    EXPECT_EQ(Lines()[static_cast<std::size_t>(n)].m_kText, T("개당 가격 (5개)"));
    EXPECT_EQ(Figures(0), (std::vector<std::string>{"", "", "", "0"}));
    EXPECT_EQ(Figures(1), (std::vector<std::string>{"", "", "", "0"}));

    // A shop's item at the row's price of 15: red labels and figures while the player
    // holds less than one piece costs, even for a count of one.
    NiPointer<Item> spOne = MakeItem(kPotion, [](std::uint8_t* a) { a[0] = 1; });
    AccountCharData::Instance().SetMoney(14);
    m_pkWin->SetShopItem(spOne);
    kLines = Lines();
    ASSERT_EQ(kLines.size(), static_cast<std::size_t>(n + 4));
    EXPECT_EQ(kLines[static_cast<std::size_t>(n)].m_kColour, C::kRed);
    EXPECT_EQ(kLines[static_cast<std::size_t>(n + 2)].m_kColour, C::kRed);
    EXPECT_EQ(Figures(0), (std::vector<std::string>{"", "", "", "15"}));
    // The shop's item is no item of the player's.
    EXPECT_EQ(m_pkWin->GetShownItem(), nullptr);
    AccountCharData::Instance().SetMoney(15);
    m_pkWin->SetShopItem(spOne);
    EXPECT_EQ(Lines()[static_cast<std::size_t>(n)].m_kColour, C::kWhite);

    // The money icons alone: no line, the row at the top left.
    m_pkWin->ShowMoneyIcons(2000000);
    EXPECT_EQ(m_pkWin->GetPage().GetCount(), 0);
    EXPECT_EQ(Figures(0), (std::vector<std::string>{"", "2", "", ""}));
    EXPECT_EQ(Figures(1), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(ItemInfoWinTest, ARidingItemShowsTheUpgradeLinesOfItsLevel) {
    constexpr std::uint16_t kRiding = 123; // the demo item of class 23
    const std::vector<std::string> kUpgradeTexts = {T("이동 속도 +2"), T("방어력 +3")};
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucLevel;
        bool m_bShown;
    } cases[] = {
        // Level 3: 25 tenths of speed show as 2, 30 of the fourth value as 3; its zeros
        // and its "-" texts write nothing.
        {"level 3", 3, true},
        // Level 1's row holds only zeros; level 0 has no upgrade.
        {"level 1", 1, false},
        {"level 0", 0, false},
        {"a level past the table", 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        const std::uint8_t ucLevel = c.m_ucLevel;
        m_pkWin->SetItem(MakeItem(kRiding, [ucLevel](std::uint8_t* a) { a[16] = ucLevel; }));
        std::vector<std::string> kFound;
        for (const Expected& kLine : Lines()) {
            for (const std::string& kText : {T("이동 속도"), T("공격력 +"), T("방어력 +"), T("최대 체력"),
                                             T("등급 효과")}) {
                if (kLine.m_kText.starts_with(kText)) {
                    kFound.push_back(kLine.m_kText);
                    EXPECT_EQ(kLine.m_kColour, C::kWhite);
                }
            }
        }
        EXPECT_EQ(kFound, c.m_bShown ? kUpgradeTexts : std::vector<std::string>{});
    }
}
