/*
 * Gives each information table a type of its own by deriving an empty class from CatalogueTable,
 * passing the class itself and a number. All behaviour comes from the base. Since each class names
 * itself, each has a separate base instantiation, and any static state in that template is
 * separate per table.
 */
#pragma once
// The tables of the game's information windows: kingdom-quest descriptions and votes,
// NPC dialogues, guild-tournament skills and requirements, title views, the basic-info
// guide, collect cards and the chat colours.

#include "data/CatalogueTable.h"

// The first argument must be the class being declared. When a line is copied for a new table, both
// names have to change, or the new class would derive from the other table's base.
class KQDescTable : public CatalogueTable<KQDescTable, 68> {};
class NpcDialogDataTable : public CatalogueTable<NpcDialogDataTable, 101> {};
class GuildTournamentStateDescTab : public CatalogueTable<GuildTournamentStateDescTab, 691> {};
class GuildTournamentStateTab : public CatalogueTable<GuildTournamentStateTab, 251> {};
class GTRequireTab : public CatalogueTable<GTRequireTab, 24> {};
class CharacterTitleStateViewTab : public CatalogueTable<CharacterTitleStateViewTab, 538> {};
class GTIViewInfoTab : public CatalogueTable<GTIViewInfoTab, 140> {};
class BasicInfoTitleTab : public CatalogueTable<BasicInfoTitleTab, 268> {};
class BasicInfoLinkTab : public CatalogueTable<BasicInfoLinkTab, 2260> {};
class BasicInfoTipTab : public CatalogueTable<BasicInfoTipTab, 285> {};
class BasicInfoTipCycleTab : public CatalogueTable<BasicInfoTipCycleTab, 1> {};
class BasicInfoFindTab : public CatalogueTable<BasicInfoFindTab, 18> {};
class BasicInfoFindUITab : public CatalogueTable<BasicInfoFindUITab, 51> {};
class BasicInfoFindWordTab : public CatalogueTable<BasicInfoFindWordTab, 76> {};
class CollectCardTab : public CatalogueTable<CollectCardTab, 126> {};
class CollectCardViewTab : public CatalogueTable<CollectCardViewTab, 1177> {};
// The number need not be unique: 76 is also used by BasicInfoFindWordTab, and the two bases still
// differ through their first argument.
class CollectCardGroupDescTab : public CatalogueTable<CollectCardGroupDescTab, 76> {};
class CollectCardRewardTab : public CatalogueTable<CollectCardRewardTab, 273> {};
class CollectCardTitleTab : public CatalogueTable<CollectCardTitleTab, 44> {};
class KQVoteDescTable : public CatalogueTable<KQVoteDescTable, 609> {};
class KQVoteMajorityRateTable : public CatalogueTable<KQVoteMajorityRateTable, 1> {};
class KQIsVoteTable : public CatalogueTable<KQIsVoteTable, 5> {};
class KQTeamTable : public CatalogueTable<KQTeamTable, 241> {};
class ChatColorTab : public CatalogueTable<ChatColorTab, 22> {};
