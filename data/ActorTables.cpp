#include "data/ActorTables.h"

MobInfo GetMobInfo(std::uint16_t id) {
    const MobInfoTab* table = MobInfoTab::GetInstance();
    if (!table) {
        return MobInfo();
    }
    const DataRow row = table->GetRowById(id);
    return MobInfo(row.Data(), row.Size());
}

MobViewInfo FindMobViewInfo(std::uint16_t id) {
    const MobViewInfoTab* table = MobViewInfoTab::GetInstance();
    if (!table) {
        return MobViewInfo();
    }
    const DataRow row = table->GetRowById(id);
    return MobViewInfo(row.Data(), row.Size());
}
