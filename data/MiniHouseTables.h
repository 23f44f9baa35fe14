#pragma once
// The further tables of the mini house and the gamble house: furniture, object
// animations, endurance, furniture effects, emotions and the dice dividends.

#include "data/CatalogueTable.h"

class MiniHouseFuritureInfoTab : public CatalogueTable<MiniHouseFuritureInfoTab, 1017> {};
class MiniHouseObjAniInfoTab : public CatalogueTable<MiniHouseObjAniInfoTab, 625> {};
class MiniHouseEndureInfoTable : public CatalogueTable<MiniHouseEndureInfoTable, 251> {};
class MHFurnitureObjEffectTab : public CatalogueTable<MHFurnitureObjEffectTab, 4627> {};
class MiniHouseEmotionTab : public CatalogueTable<MiniHouseEmotionTab, 483> {};
class GBHouseTab : public CatalogueTable<GBHouseTab, 40> {};
// "DiceDividind.zrn" and "GBDICEDividind.zrn" share their layout and table id.
class DiceDividIndTab : public CatalogueTable<DiceDividIndTab, 2686> {};
class GBDiceDividIndTab : public CatalogueTable<GBDiceDividIndTab, 2686> {};
