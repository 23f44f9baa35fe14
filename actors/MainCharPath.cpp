// The main character's path following: a destination is planned over the block grid,
// walked waypoint by waypoint, and each straight leg is cut into sub-goals of 250 units.
// This only decides the point to walk to next (m_kMovePoint); the game framework walks
// whenever the pending interaction is 1, and hears the arrival as an interaction request.

#include "actors/MainChar.h"

#include "world/FieldScene.h"

#include <cmath>

namespace {

// One path buffer for every plan.
float g_afMainCharPathBuffer[MainChar::kPathCapacity][2];

constexpr float kMainCharReachTolerance = 1.0f;
constexpr float kMainCharArrivalMargin = 50.0f - 10.0f;

// The legs lie on the ground plane; the mover keeps the height a placement gave it, so
// how far it went is measured in x and y only.
NiPoint3 MainCharFlat(const NiPoint3& point) {
    return {point.x, point.y, 0.0f};
}

} // namespace

void MainChar::SetMoveDestination(const NiPoint3& point) {
    m_kMovePoint = MainCharFlat(point);
    m_bDestinationPending = 1;
}

void MainChar::TakePendingDestination() {
    m_kSavedDestination = m_kMovePoint;
    m_iLegCount = 0;
    m_bDestinationPending = 0;
    m_iMoveState = 3;
    PlanPath();
}

void MainChar::StartPendingMove() {
    if (m_bDestinationPending) {
        TakePendingDestination();
    }
    AdvancePath();
    StepMoveState();
}

void MainChar::ResetPath(const NiPoint3& point) {
    m_iMoveState = 0;
    m_bPathActive = 0;
    m_kLegEnd = point;
    m_kMovePoint = point;
}

void MainChar::PlanPath() {
    const NiPoint3& from = m_kMover.GetPositionRef();
    bool reachesGoal = false;
    const int count = FieldScene::Instance().FindPath(from.x, from.y, m_kMovePoint.x, m_kMovePoint.y,
                                                      g_afMainCharPathBuffer, kPathCapacity, reachesGoal);
    // Nothing to walk leaves the path being followed as it is.
    if (count <= 0) {
        return;
    }
    m_bPathReachesGoal = reachesGoal ? 1 : 0;
    m_bPathActive = 1;
    m_iPathCount = count < kPathCapacity ? count : kPathCapacity;
    m_iPathIndex = 0;
    for (int i = 0; i < m_iPathCount; ++i) {
        m_akPath[i] = NiPoint3(g_afMainCharPathBuffer[i][0], g_afMainCharPathBuffer[i][1], 0.0f);
    }
    // The planner's points lie on its grid; the goal itself is where the player clicked.
    if (reachesGoal) {
        m_akPath[m_iPathCount - 1] = MainCharFlat(m_kMovePoint);
    }
}

void MainChar::AdvancePath() {
    if (m_bDestinationPending) {
        TakePendingDestination();
    }
    if (!m_bPathActive || m_iMoveState != 3) {
        return;
    }
    if (m_iPathIndex < m_iPathCount) {
        m_kMovePoint = m_akPath[m_iPathIndex];
        ++m_iPathIndex;
        ++m_iLegCount;
        m_iMoveState = 1;
        return;
    }
    m_bPathActive = 0;
    if (!m_bPathReachesGoal) {
        m_kMovePoint = m_kSavedDestination;
        PlanPath();
    }
}

void MainChar::AdvanceStep() {
    m_kStepStart = m_kStepPoint;
    m_kMovePoint = m_kStepStart + m_kLegDir * m_fStepLength;
    if ((m_kMovePoint - m_kLegOrigin).Length() >= m_fLegLength) {
        m_kMovePoint = m_kLegEnd;
        m_bLegClamped = 1;
    }
    m_kStepPoint = m_kMovePoint;
}

bool MainChar::HasReachedStep() {
    NiPoint3 position;
    m_kMover.GetPosition(position);
    const float distance = (MainCharFlat(position) - m_kStepStart).Length();
    if (distance < m_fStepLength && std::fabs(distance - m_fStepLength) >= kMainCharReachTolerance) {
        return false;
    }
    m_kMover.Warp(position);
    return true;
}

bool MainChar::HasReachedLegEnd() const {
    NiPoint3 position;
    m_kMover.GetPosition(position);
    const float distance = (MainCharFlat(position) - m_kLegOrigin).Length();
    return distance >= m_fLegLength || std::fabs(distance - m_fLegLength) < kMainCharReachTolerance;
}

void MainChar::StepMoveState() {
    if (m_iMoveState == 1) {
        m_kLegOrigin = MainCharFlat(m_kMover.GetPositionRef());
        const NiPoint3 leg = m_kMovePoint - m_kLegOrigin;
        m_fLegLength = leg.Length();
        m_kLegEnd = m_kMovePoint;
        m_kLegDir = m_fLegLength > 0.0f ? leg / m_fLegLength : NiPoint3(0.0f, 0.0f, 0.0f);
        m_kStepStart = m_kMovePoint = m_kStepPoint = m_kLegOrigin;
        m_bLegClamped = 0;
        if (m_iInteraction == 4 || m_iInteraction == 0) {
            m_iInteraction = 1;
        }
        m_iMoveState = 2;
        AdvanceStep();
        return;
    }
    if (m_iMoveState != 2) {
        return;
    }
    if (HasReachedLegEnd()) {
        m_iMoveState = 3;
        // The index already points past this leg's waypoint: only the leg to the last
        // waypoint arrives, once.
        if (m_iPathIndex < m_iPathCount) {
            return;
        }
        if (m_iAutoMoveKind != 1) {
            if (m_iAutoMoveKind == 3) {
                m_bArrived = 1;
            }
            RequestInteraction(m_iAutoMoveKind);
            m_kMovePoint = m_kLegEnd;
        }
        return;
    }
    if (HasReachedStep()) {
        if (m_bChaseTarget) {
            m_kMovePoint = m_kSavedDestination;
            m_iLegCount = 0;
            m_iMoveState = 3;
            if (m_pkTarget) {
                m_kMovePoint = *m_pkTarget->GetNodePosition();
            }
            PlanPath();
            return;
        }
        AdvanceStep();
        m_kMover.Warp(m_kStepStart);
        if (m_iInteraction == 4 || m_iInteraction == 0) {
            m_iInteraction = 1;
        }
        return;
    }
    if ((m_iAutoMoveKind == 3 || m_iAutoMoveKind == 4) && m_pkTarget) {
        if (GetDirectionTo(m_pkTarget).Length() < GetBodyRadius(m_pkTarget) + kMainCharArrivalMargin) {
            m_bArrived = 1;
            RequestInteraction(m_iAutoMoveKind);
            m_kMovePoint = *GetNodePosition();
        }
    }
}
