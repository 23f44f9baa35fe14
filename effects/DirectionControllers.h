#pragma once
// Staging sequences of a character: short, named series of timed parts that start
// together and each fire once after their own delay (the animation of a shape change,
// then the change of model). A character owns one set and runs at most one sequence at a
// time; while one runs it refuses other sequences, shape changes and skill actions.

#include "app/TimerController.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Char;

// One sequence: its parts in the order added.
class DirectionController : public NiRefObject {
public:
    void AddPart(TimerController* pkPart);
    // Every part becomes active with its repeat count (remaining times are kept).
    void Start();
    void Update(float fTime);
    // While any part is active.
    bool IsActive() const;
    unsigned int GetPartCount() const { return static_cast<unsigned int>(m_kParts.size()); }
    TimerController* GetPart(unsigned int uiIndex) const { return m_kParts[uiIndex]; }

private:
    std::vector<NiPointer<TimerController>> m_kParts;
};

NiSmartPointer(DirectionController);

// A character's named sequences and the one running.
class DirectionControllers : public NiRefObject {
public:
    // False, releasing the offered sequence, when the name is taken.
    bool Add(const std::string& kName, DirectionController* pkSequence);
    // False while a sequence runs or when no sequence has the name.
    bool Start(const std::string& kName);
    // Passes the time (absolute seconds) to the running sequence's parts; drops the
    // sequence once none is active any more.
    void Update(float fTime);
    bool IsRunning() const { return m_spRunning != nullptr; }
    DirectionController* Find(const std::string& kName) const;

private:
    std::map<std::string, DirectionControllerPtr> m_kSequences;
    DirectionControllerPtr m_spRunning;
};

NiSmartPointer(DirectionControllers);

// What the staging sequences ask of their character. The character core installs its
// play-action-by-name and end-of-metamorphosis operations here (the effects library sits
// below the actors and cannot call them directly).
struct DirectionCharHooks {
    std::function<void(Char&, const char* pcAction)> m_kPlayAction;
    std::function<void(Char&)> m_kEndMetamorphosis;
};
void SetDirectionCharHooks(DirectionCharHooks kHooks);
const DirectionCharHooks& GetDirectionCharHooks();

// The two sequences of every character: "Metamorphosis" (play "Metamorphosis" at once,
// "bird_idle" 2 s later) and "UnMetamorphosis" (play "UnMetamorphosis" at once, end the
// metamorphosis 2 s later).
DirectionControllers* BuildMetamorphosisDirections(Char& kChar);
