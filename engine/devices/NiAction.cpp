#include "engine/devices/NiAction.h"

NiAction::NiAction(const char* name, std::uint32_t appData, std::uint32_t semantic,
                   std::uint32_t control, std::uint32_t flags, std::int32_t rangeLow,
                   std::int32_t rangeHigh, std::uint32_t modifiers, void* context)
    : m_kName(name), m_uiAppData(appData), m_uiSemantic(semantic), m_uiControl(control),
      m_uiFlags(flags), m_iRangeLow(rangeLow), m_iRangeHigh(rangeHigh), m_uiModifiers(modifiers),
      m_pvContext(context) {}
