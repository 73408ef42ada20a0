#include "platform/kernel_templates.h"

namespace tavrin {
namespace {

struct Portable {
    template <class T>
    static constexpr int lanes = 1;

    // The product of two floats is exact in double precision.
    static float addExactProduct(float sum, float a, float b) {
        return static_cast<float>(sum + double{a} * b);
    }
};

}  // namespace

constinit const VectorUnit portableUnit = describeUnit<Portable>("portable");

}  // namespace tavrin
