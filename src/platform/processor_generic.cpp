#include "platform/denormals.h"
#include "platform/vector_unit.h"

namespace tavrin {

std::span<const VectorUnit* const> availableVectorUnits() {
    static constexpr const VectorUnit* units[] = {&portableUnit};
    return units;
}

// Standard C++ has no such mode.
FlushDenormals::FlushDenormals() = default;
FlushDenormals::~FlushDenormals() = default;

}  // namespace tavrin
