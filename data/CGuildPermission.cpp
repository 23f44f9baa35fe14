/*
 * Decides whether a guild grade allows an action by comparing the record's grade byte with a
 * per-action limit. Each question supplies a limit and two refusal codes to one shared check, so a
 * new question needs only a new rule.
 */
#include "data/CGuildPermission.h"

namespace {

struct Rule {
    std::uint8_t m_ucHighestGrade;
    std::uint16_t m_usUnlisted;
    std::uint16_t m_usRefused;
};

// The null test must precede the grade read. With {2, 3345, 3346}, grade 2 gives 0, grade 3 gives
// 3346 and a null record gives 3345.
std::uint16_t Check(const std::uint8_t* record, const Rule& rule) {
    if (!record) {
        return rule.m_usUnlisted;
    }
    return record[CGuildPermission::kGradeOffset] <= rule.m_ucHighestGrade ? 0 : rule.m_usRefused;
}

} // namespace

bool CGuildPermission::IsMaster(const std::uint8_t* record) {
    return record && record[kGradeOffset] == 0;
}

std::uint16_t CGuildPermission::CheckDismissal(const std::uint8_t* record) {
    return Check(record, {0, 3329, 3330});
}

std::uint16_t CGuildPermission::CheckMasterAction(const std::uint8_t* record) {
    return Check(record, {0, 3305, 3307});
}

std::uint16_t CGuildPermission::CheckOfficerAction(const std::uint8_t* record) {
    return Check(record, {1, 3280, 3283});
}

std::uint16_t CGuildPermission::CheckGuildWinOfficerAction(const std::uint8_t* record) {
    return Check(record, {1, 3313, 3315});
}

std::uint16_t CGuildPermission::CheckWarAction(const std::uint8_t* record) {
    return Check(record, {1, 3361, 3362});
}

std::uint16_t CGuildPermission::CheckSeniorAction(const std::uint8_t* record) {
    return Check(record, {2, 3345, 3346});
}
